#pragma once
// What the gate's print-outs share: a group's line of column captions, the detail line of one
// field per column beneath it, and the report viewer's set-up and toolbar.

#include "dataview/ReportViewerSetup.h"
#include "platform/reportman/Controls.h"
#include "platform/reportman/Report.h"
#include "platform/reportman/Section.h"

#include <QRect>
#include <QString>

namespace vemak::receiving {

// A box of a print-out's band: the field of a column, or a caption (column nullptr); left,
// top, width and height in twips.
struct PrintBox {
    const char *name;
    const char *column;
    const char *caption;
    QRect twips;
};

// Adds the boxes to a band in Tahoma, captions bold, each at the size `points(box)` gives.
template <class Boxes, class Points>
void addPrintBoxes(reportman::Section &band, const Boxes &boxes, Points points, bool wrapFields = true)
{
    for (const PrintBox &b : boxes) {
        if (b.column) {
            reportman::Field *f = band.addField(QString::fromLatin1(b.name), QString::fromLatin1(b.column), b.twips);
            f->setFont(QStringLiteral("Tahoma"), points(b), false);
            f->setWordWrap(wrapFields);
        } else {
            band.addLabel(QString::fromLatin1(b.name), QString::fromUtf8(b.caption), b.twips)
                ->setFont(QStringLiteral("Tahoma"), points(b), true);
        }
    }
}

// A column of a print-out's lines, its caption and width (twips).
struct PrintColumn {
    const char *column;
    const char *caption;
    int width;
};

// The captions at `y` of a group section, then the detail line of the columns' fields, one
// `height` high; both run from the first column on.
template <class Columns>
void addPrintColumns(reportman::Report &r, reportman::Section &group, const Columns &columns, int y, int height,
                     const QString &fieldPrefix)
{
    int x = 0;
    for (const PrintColumn &c : columns) {
        reportman::Label *caption = group.addLabel(QStringLiteral("hdr") + QString::fromLatin1(c.column), QString::fromUtf8(c.caption),
                                                   {x, y, c.width, height});
        caption->setFont(QStringLiteral("Tahoma"), 9, true);
        x += c.width;
    }
    reportman::Section &d = r.detail();
    d.setHeight(height);
    x = 0;
    for (const PrintColumn &c : columns) {
        const QString column = QString::fromLatin1(c.column);
        d.addField(fieldPrefix + column, column, {x, 0, c.width, height});
        x += c.width;
    }
}

// The report viewer's settings when the report starts, and its toolbar.
inline void connectReportViewer(reportman::Report &r)
{
    r.onReportStart([&r] {
        bool flag = true;
        dataview::SetupReportViewer(r, flag);
    });
    r.onToolbarClick([&r](reportman::ToolbarTool &tool) { dataview::HandleReportToolbar(r, tool); });
}

}  // namespace vemak::receiving
