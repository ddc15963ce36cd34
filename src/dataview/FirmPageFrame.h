#pragma once
// The page frame of the planning and monitoring printouts that carry the firm's name: the
// firm line and the report's title in the page header, with the report's date and time at the
// left and the page number beside "صفحه ", and the reporting user in the page footer. A
// layout adds the frame once, then its own group, detail and footer bands.
//
// The date and time are today's Shamsi date as yy/mm/dd (the last two digits of the year,
// whatever the length of today's form) and the time HH:MM, set each time the page header is
// formatted; the page number is the engine's own, so each page shows its own number.

#include <QString>

namespace vemak::reportman {
class Report;
}

namespace vemak::dataview {

// The firm line the frame prints; the program may set another before a printout is made.
QString firmLine();
void setFirmLine(const QString &line);

// Adds the frame to the report's page header and footer, across `printWidth` twips measured
// from the left of the printable area. Controls: lblFirm, lblTitle, lblDateTimeCaption,
// txtDateTime, lblPage, txtPageNo; lblReporterCaption, txtReporter.
void addFirmPageFrame(reportman::Report &report, int printWidth);
// A landscape A4 page read right to left (positions measured from the left), `printWidth`
// twips wide and centred, with the frame added.
void addFirmLandscapePage(reportman::Report &report, int printWidth);
// The title label's text: the title, CR LF, "از تاريخ " and the from date with slashes,
// "    تا تاريخ " and the to date with slashes.
void setFirmPageTitle(reportman::Report &report, const QString &title, const QString &from, const QString &to);
// yy/mm/dd of a Shamsi date text of six or eight digits; other texts as they are.
QString shortShamsiWithSlashes(const QString &date);

}  // namespace vemak::dataview
