#pragma once
// The print form of the grid print: a report whose page header holds the title label Label1
// and whose detail and page footer the library's report control fills. The title is the
// caption of the screen the grid is on (the view's TableName when the screen has none); the
// preview has an extra tool "Design" that opens the
// control's design window; before each print of the page header and of the detail their
// labels and fields take Tahoma 8 (bold in the header).

#include "platform/datalib/ui/ReportForms.h"
#include "platform/reportman/Report.h"

#include <QPointer>

namespace vemak::datalib {
class GridReportCtrl;
}

namespace vemak::reportman {
class ToolbarTool;
}

namespace vemak::dataview {

class rptPublic : public reportman::Report, public datalib::GridReportForm {
    Q_OBJECT
public:
    explicit rptPublic(QObject *parent = nullptr);
    ~rptPublic() override;

    // Stores the report control and takes the title from it (GridReportCtrl::title).
    void setReportCtrl(datalib::GridReportCtrl *ctrl) override;
    datalib::GridReportCtrl *reportCtrl() const override;
    reportman::Report &report() override { return *this; }

    reportman::Label *Label1 = nullptr;

private:
    void ActiveReport_Initialize();
    void ActiveReport_FetchData(bool &eof);
    void ActiveReport_ToolbarClick(reportman::ToolbarTool &tool);

    QPointer<datalib::GridReportCtrl> m_reportCtrl;
};

// Gives every label and field of the section, first to last, the font name, size and bold
// flag; other controls keep theirs.
void SetSectionFonts(reportman::Section &section, const QString &fontName, double size, bool bold);

}  // namespace vemak::dataview
