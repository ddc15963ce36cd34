#include "accounting/importerror.h"

#include "dataview/ReportViewerSetup.h"
#include "platform/reportman/Controls.h"
#include "platform/reportman/Section.h"

#include <QPointer>

namespace vemak::accounting {

using namespace reportman;

namespace {

const QString kIeTahoma = QStringLiteral("Tahoma");

}  // namespace

importerror::importerror(QObject *parent) : Report(parent)
{
    setCaption(QStringLiteral("ليست اشكالات فايل سند"));
    setRightToLeft(true);
    // The positions are the layout's own, measured from the left of an 11,520-twip page.
    setPositionsFromRight(false);
    pageSettings().orientation = Orientation::Portrait;
    pageSettings().paperSize = PaperSize::Letter;
    pageSettings().leftMargin = 0;
    pageSettings().topMargin = 0;
    m_rowCounter = 0;
    m_pageCounter = 0;
    setPrintWidth(11520);

    reportHeader().setHeight(0);
    Section &top = pageHeader();
    top.setHeight(1860);
    Label *title = top.addLabel(QStringLiteral("Label2"), QStringLiteral("ليست اشكالات فايل سند"), {240, 600, 11280, 360});
    title->setFont(kIeTahoma, 12, true);
    title->setAlignment(Align::Center);
    top.addLabel(QStringLiteral("pagel"), QString(), {600, 120, 2160, 360})->setFont(kIeTahoma, 11.5, false);
    for (const auto &[name, caption, rect] : {std::tuple{"Label29", u"رديف", QRect(10866, 1417, 662, 426)},
                                              std::tuple{"Label24", u"عنوان اشكال", QRect(283, 1417, 10583, 426)}}) {
        Label *heading = top.addLabel(QString::fromLatin1(name), QString::fromUtf16(caption), rect);
        heading->setFont(kIeTahoma, 11, true);
        heading->setAlignment(Align::Center);
        heading->setBorder(true);
    }
    detail().setHeight(555);
    Label *number = detail().addLabel(QStringLiteral("Labelr"), QString(), {10860, 0, 660, 550});
    number->setFont(kIeTahoma, 9, false);
    number->setAlignment(Align::Center);
    number->setBorder(true);
    Field *message = detail().addField(QStringLiteral("Field19"), QStringLiteral("message"), {285, 0, 10590, 550});
    message->setFont(kIeTahoma, 8.5, false);
    message->setAlignment(Align::Right);
    message->setBorder(true);
    pageFooter().setHeight(180);
    reportFooter().setHeight(0);

    top.onFormat([this] { PageHeader_Format(); });
    detail().onFormat([this] { Detail_Format(); });
    // The counters start again at every run, so a second send's errors are numbered from 1;
    // the viewer set-up is repeated at each run so the data control always holds the
    // session's connection of the moment, not that of the session the instance was made in.
    onReportStart([this] {
        m_rowCounter = 0;
        m_pageCounter = 0;
        bool flag = true;
        dataview::SetupReportViewer(*this, flag);
    });
    onToolbarClick([this](ToolbarTool &tool) { dataview::HandleReportToolbar(*this, tool); });
}

void importerror::PageHeader_Format()
{
    ++m_pageCounter;
    label(QStringLiteral("pagel"))->setCaption(QStringLiteral(" صفحه ") + QString::number(m_pageCounter));
}

void importerror::Detail_Format()
{
    ++m_rowCounter;
    label(QStringLiteral("Labelr"))->setCaption(QString::number(m_rowCounter));
}

importerror &importerror::instance()
{
    // Never destroyed before the program ends: a preview closed by the user keeps it.
    static QPointer<importerror> report;
    if (!report)
        report = new importerror;
    return *report;
}

void importerror::showErrors(const datalib::Recordset &errors)
{
    importerror &report = instance();
    report.dataControl().setRecordset(errors);
    report.Show(false);
}

}  // namespace vemak::accounting
