/*
 * Builds the grid print's report and routes its work to the grid's report control. The constructor
 * lays out the header label, hooks the fetch, toolbar-click and before-print callbacks to the
 * handlers below, and adds the Design tool. setReportCtrl, called later, supplies both the rows
 * and the title. Until a control is set, or once it is gone, fetching ends at once and the Design
 * tool does nothing.
 */
#include "dataview/rptPublic.h"

#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/ui/GridReportCtrl.h"
#include "platform/reportman/ReportViewer.h"

namespace vemak::dataview {

namespace {

// One text serves both for adding the tool and for recognizing its click, so the two cannot
// disagree.
QString designCaption()
{
    return QStringLiteral("Design");
}

}  // namespace

rptPublic::rptPublic(QObject *parent) : reportman::Report(parent)
{
    setObjectName(QStringLiteral("rptPublic"));
    setRightToLeft(true);
    pageHeader().setHeight(400);
    Label1 = pageHeader().addLabel(QStringLiteral("Label1"), QString(), QRect(0, 0, 9000, 400));
    Label1->setAlignment(reportman::Align::Center);

    onFetchData([this](bool &eof) { ActiveReport_FetchData(eof); });
    onToolbarClick([this](reportman::ToolbarTool &tool) { ActiveReport_ToolbarClick(tool); });
    pageHeader().onBeforePrint([this] { SetSectionFonts(pageHeader(), QStringLiteral("Tahoma"), 8, true); });
    detail().onBeforePrint([this] { SetSectionFonts(detail(), QStringLiteral("Tahoma"), 8, false); });
    ActiveReport_Initialize();
}

rptPublic::~rptPublic() = default;

void rptPublic::ActiveReport_Initialize()
{
    viewer()->addTool(designCaption());
}

void rptPublic::setReportCtrl(datalib::GridReportCtrl *ctrl)
{
    m_reportCtrl = ctrl;
    // The screen's caption names what is printed, on the page and on the preview's title bar.
    // A view without one prints its table's name, which the title bar leaves to the program's.
    const QString title = ctrl ? ctrl->title() : QString();
    Label1->setCaption(title);
    const datalib::DataViewEngine *view = ctrl ? ctrl->DataView() : nullptr;
    // For example, a screen titled with its table's name "Goods" sets an empty caption; any other
    // title, or a null view, sets the title itself.
    setCaption(view && title == view->TableName() ? QString() : title);
}

datalib::GridReportCtrl *rptPublic::reportCtrl() const
{
    return m_reportCtrl;
}

void rptPublic::ActiveReport_FetchData(bool &eof)
{
    // Without a control there are no rows.
    if (!m_reportCtrl) {
        eof = true;
        return;
    }
    m_reportCtrl->FetchData(eof);
}

void rptPublic::ActiveReport_ToolbarClick(reportman::ToolbarTool &tool)
{
    if (tool.caption() == designCaption() && m_reportCtrl)
        m_reportCtrl->ShowDesignForm();
}

void SetSectionFonts(reportman::Section &section, const QString &fontName, double size, bool bold)
{
    for (int i = 0; i < section.controlCount(); ++i) {
        // Only text controls take the font; the cast yields null for any other kind of control,
        // which is skipped.
        if (auto *text = dynamic_cast<reportman::TextControl *>(section.controlAt(i)))
            text->setFont(fontName, size, bold);
    }
}

}  // namespace vemak::dataview
