#include "dataview/CXInterface.h"

#include "dataview/frmDesign.h"
#include "dataview/icons/CommandIcons.h"
#include "dataview/rptPublic.h"
#include "platform/datalib/ui/DataView.h"

#include <QAbstractButton>
#include <QToolButton>

namespace vemak::dataview {

namespace {

struct CommandLook {
    const char *command;
    const char *icon;
    bool appearanceFlag;
    bool keepCaption;
};

const CommandLook kCommandLooks[] = {
    {"First", "SkipTop2", false, false},  {"Prev", "NextOver", false, false},
    {"Next", "BACKOVER", false, false},   {"Last", "SkipTop1", false, false},
    {"New", "mNew", false, false},        {"Edit", "mEdit", false, false},
    {"Delete", "XDel3", true, false},     {"Find", "mFind", false, false},
    {"Filter", "mFilter", false, false},  {"Refresh", "mDataeX", true, false},
    {"Print", "mPrint", false, false},    {"Close", "mClose", false, false},
    {"Save", "mSave", false, false},      {"Abort", "F1", false, false},
    {"BatchSave", "mSave", false, true},  {"BatchAbort", "F1", false, true},
};

const CommandLook *lookOf(const QString &command)
{
    for (const CommandLook &look : kCommandLooks) {
        if (command == QLatin1String(look.command))
            return &look;
    }
    return nullptr;
}

// The class a button reports: the command bar marks its own; any other is its Qt class.
QString classNameOf(const QAbstractButton *button)
{
    const QVariant marked = button->property(datalib::kCommandClassProperty);
    return marked.isValid() ? marked.toString() : QString::fromLatin1(button->metaObject()->className());
}

}  // namespace

void CXInterface::SetCommandProperties(datalib::DataView &aDataView, QAbstractButton *&aCommand, QString &aCommandName,
                                       bool aVertical)
{
    if (!aCommand || classNameOf(aCommand) != QLatin1String(datalib::kCommandButtonClass))
        return;
    ApplyCommandLook(aDataView, aCommand, aCommandName, aVertical);
}

void CXInterface::ApplyCommandLook(datalib::DataView &, QAbstractButton *&aCommand, const QString &aCommandName, bool)
{
    const CommandLook *look = lookOf(aCommandName);
    if (!look)
        return;
    // The picture comes straight from the program's resources: no file passes through the
    // shared temporary folder.
    aCommand->setIcon(iconResource(QString::fromLatin1(look->icon)));
    aCommand->setProperty(kAppearanceProperty, 0);
    if (auto *tool = qobject_cast<QToolButton *>(aCommand))
        tool->setAutoRaise(true);
    if (look->appearanceFlag)
        aCommand->setProperty(kAppearanceFlagProperty, true);
    if (aCommand->toolTip().isEmpty())
        aCommand->setToolTip(aCommand->text());
    if (look->keepCaption) {
        if (auto *tool = qobject_cast<QToolButton *>(aCommand))
            tool->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    } else {
        aCommand->setText(QString());
    }
}

void CXInterface::GetReportForm(std::unique_ptr<datalib::GridReportForm> &aReportForm, datalib::GridReportCtrl *)
{
    aReportForm = std::make_unique<rptPublic>();
}

void CXInterface::GetDesignForm(std::unique_ptr<datalib::GridDesignForm> &aDesignForm, datalib::GridReportCtrl *,
                                QString &apicDetailName, QString &apicHeaderName)
{
    aDesignForm = std::make_unique<frmDesign>();
    apicDetailName = QStringLiteral("picDetail");
    apicHeaderName = QStringLiteral("picHeader");
}

CXInterface &programInterface()
{
    static CXInterface object;
    return object;
}

void installCommandLook()
{
    datalib::setCommandPropertiesHook([](datalib::DataView &view, QAbstractButton *button, const QString &name, bool vertical) {
        QString commandName = name;
        programInterface().SetCommandProperties(view, button, commandName, vertical);
    });
}

}  // namespace vemak::dataview
