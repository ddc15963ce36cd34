#pragma once
// What the permit print and the request print share: right-to-left layouts measured from the
// left of the sheet, the page header (the title with the company under it, the print date and
// time, the page number, the red mark of a record not approved), the page footer with the
// three users' names and the reporter, the group of one record, and the layout events (the
// viewer's set-up at start, the common toolbar). Each layout builds its own bands through the
// heading, value and label helpers so that the border, the light-yellow background and the
// fonts are written once.

#include "platform/reportman/Report.h"

#include <QRect>

#include <initializer_list>

namespace vemak::reportman {
class ToolbarTool;
}

namespace vemak::permits {

class PermitPrintLayout : public reportman::Report {
    Q_OBJECT
public:
    // The mark "فاقد اعتبار": shown for a record that is not approved.
    void setNotApprovedMark(bool shown);
    bool notApprovedMarkShown() const;

    // The print date and time as the page header shows them: the stored six-digit form of
    // today as yy/mm/dd, " - " and the time HH:MM.
    static QString dateTimeLine();

    static constexpr const char16_t *kTitle = u"گزارش مجوزها ";
    static constexpr const char16_t *kMark = u"فاقد اعتبار";

protected:
    // Where the page header's controls stand, and whether its title and mark are bold.
    struct PageHeaderGeometry {
        int height;
        QRect title, dateCaption, dateTime, pageCaption, pageNumber, mark;
        bool bold;
    };
    PermitPrintLayout(const PageHeaderGeometry &header, int pageFooterHeight, bool namesShown, QObject *parent);

    // The group of one record (its column set by the print) and its footer.
    reportman::Section &recordGroup() const { return groupHeader(0); }

    // A row of a layout's table: a heading (its caption) or a value (its column, if the layout
    // binds it itself), where it stands, its size in points and whether it is right-aligned.
    struct ControlSpec {
        enum Kind { Heading, Value } kind;
        const char *name;
        const char *text;
        QRect rect;
        double size = 8;
        bool alignRight = false;
    };
    void addControls(reportman::Section &section, std::initializer_list<ControlSpec> controls);

    // A column heading: 8-point, centred, thin border, light yellow.
    reportman::Label *heading(reportman::Section &section, const char *name, const QString &caption, QRect rect);
    // A value: centred, thin border, of the given size.
    reportman::Field *value(reportman::Section &section, const char *name, QRect rect, double size,
                            const char *column = nullptr);
    // A label without a border.
    reportman::Label *plainLabel(reportman::Section &section, const char *name, const QString &caption, QRect rect,
                                 double size);

private:
    void ActiveReport_Initialize();
    void ActiveReport_ToolbarClick(reportman::ToolbarTool &tool);
    void PageHeader_Format();
};

}  // namespace vemak::permits
