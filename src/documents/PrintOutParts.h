#pragma once
// What the documents' print-outs share: the A4 portrait page read right to left, Tahoma text
// boxes, and the heading pairs of caption and value (positions in twips from the right edge).

#include "platform/reportman/Controls.h"
#include "platform/reportman/Report.h"
#include "platform/reportman/Section.h"

#include <QString>

namespace vemak::documents::printout {

inline constexpr int kWidth = 10800;
inline constexpr int kLine = 330;

// The A4 portrait page, right to left, half-inch margins less a little, kWidth wide.
inline void setA4Portrait(reportman::Report &r)
{
    r.setRightToLeft(true);
    r.pageSettings().paperSize = reportman::PaperSize::A4;
    r.pageSettings().orientation = reportman::Orientation::Portrait;
    r.pageSettings().leftMargin = r.pageSettings().rightMargin = 500;
    r.pageSettings().topMargin = r.pageSettings().bottomMargin = 500;
    r.setPrintWidth(kWidth);
}

inline reportman::TextControl *styled(reportman::TextControl *c, bool bold, reportman::Align align = reportman::Align::Right,
                                      double size = 9)
{
    c->setFont(QStringLiteral("Tahoma"), size, bold);
    c->setAlignment(align);
    return c;
}

// A heading pair: the caption and, left of it, the value of a column.
inline void headingPair(reportman::Section &s, const char *name, const QString &caption, const char *column, int right, int top,
                        int width)
{
    const int captionWidth = 1400;
    styled(s.addLabel(QStringLiteral("lbl") + QLatin1String(name), caption + QStringLiteral(" :"), {right, top, captionWidth, kLine}),
           true);
    styled(s.addField(QStringLiteral("F_") + QLatin1String(name), QLatin1String(column), {right + captionWidth, top, width, kLine}),
           false);
}

// The page footer: the page number at the right, the print date in the middle, the user at
// the left.
inline void addPageFooter(reportman::Report &r)
{
    using namespace reportman;
    Section &page = r.pageFooter();
    page.setHeight(kLine);
    const int third = kWidth / 3;
    styled(page.addLabel(QStringLiteral("lblPage"), QStringLiteral("صفحه :"), {0, 0, 1000, kLine}), true);
    Field *number = page.addField(QStringLiteral("F_Page"), QString(), {1000, 0, third - 1000, kLine});
    number->setSpecial(SpecialField::PageNumber);
    styled(number, false);
    Field *date = page.addField(QStringLiteral("F_PrintDate"), QString(), {third, 0, third, kLine});
    date->setSpecial(SpecialField::PrintDate);
    styled(date, false, Align::Center);
    Field *user = page.addField(QStringLiteral("F_User"), QString(), {2 * third, 0, third, kLine});
    user->setSpecial(SpecialField::UserName);
    styled(user, false, Align::Left);
}

}  // namespace vemak::documents::printout
