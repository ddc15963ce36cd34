#include "dataview/FirmPageFrame.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "platform/os/Clock.h"
#include "platform/reportman/Controls.h"
#include "platform/reportman/Report.h"
#include "platform/reportman/Section.h"

namespace vemak::dataview {

namespace {

QString &storedFirmLine()
{
    static QString line = QStringLiteral("شركت توليد و شيمياي تورلو ");
    return line;
}

constexpr int kFrameRow = 300;

reportman::TextControl *frameText(reportman::TextControl *c, double size, bool bold, reportman::Align align)
{
    c->setFont(QStringLiteral("Tahoma"), size, bold);
    c->setAlignment(align);
    return c;
}

bool allDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

}  // namespace

QString firmLine()
{
    return storedFirmLine();
}

void setFirmLine(const QString &line)
{
    storedFirmLine() = line;
}

QString shortShamsiWithSlashes(const QString &date)
{
    if (!allDigits(date) || (date.size() != 6 && date.size() != 8))
        return date;
    return core::InsertDateSlashes(date.right(6));
}

void addFirmPageFrame(reportman::Report &report, int printWidth)
{
    using reportman::Align;
    reportman::Section &ph = report.pageHeader();
    ph.setHeight(1300);
    const int titleWidth = printWidth / 2;
    frameText(ph.addLabel(QStringLiteral("lblFirm"), firmLine(), {(printWidth - titleWidth) / 2, 40, titleWidth, 400}), 12,
              true, Align::Center);
    auto *title = frameText(ph.addLabel(QStringLiteral("lblTitle"), QString(), {(printWidth - titleWidth) / 2, 460, titleWidth, 640}),
                            10, true, Align::Center);
    title->setWordWrap(true);
    frameText(ph.addLabel(QStringLiteral("lblDateTimeCaption"), QStringLiteral("تاريخ و ساعت گزارش"), {0, 40, 2200, kFrameRow}),
              8, true, Align::Center);
    frameText(ph.addLabel(QStringLiteral("txtDateTime"), QString(), {0, 360, 2200, kFrameRow}), 8, false, Align::Center);
    frameText(ph.addLabel(QStringLiteral("lblPage"), QStringLiteral("صفحه "), {900, 700, 800, kFrameRow}), 8, true, Align::Right);
    reportman::Field *pageNo = ph.addField(QStringLiteral("txtPageNo"), QString(), {100, 700, 800, kFrameRow});
    frameText(pageNo, 8, false, Align::Center);
    pageNo->setSpecial(reportman::SpecialField::PageNumber);
    ph.onFormat([&report] {
        const QDateTime now = os::clock().now();
        report.label(QStringLiteral("txtDateTime"))
            ->setCaption(shortShamsiWithSlashes(core::TodayShamsi()) + QStringLiteral(" - ") +
                         now.time().toString(QStringLiteral("HH:mm")));
    });

    reportman::Section &pf = report.pageFooter();
    pf.setHeight(400);
    frameText(pf.addLabel(QStringLiteral("lblReporterCaption"), QStringLiteral("گزارش گيرنده"), {printWidth - 1500, 50, 1500, kFrameRow}),
              8, true, Align::Right);
    frameText(pf.addLabel(QStringLiteral("txtReporter"), QString(), {printWidth - 4600, 50, 3000, kFrameRow}), 8, false,
              Align::Right);
    pf.onFormat([&report] { report.label(QStringLiteral("txtReporter"))->setCaption(core::session().gUserName); });
}

void addFirmLandscapePage(reportman::Report &report, int printWidth)
{
    report.setRightToLeft(true);
    report.setPositionsFromRight(false);
    reportman::PageSettings &page = report.pageSettings();
    page.paperSize = reportman::PaperSize::A4;
    page.orientation = reportman::Orientation::Landscape;
    page.leftMargin = page.rightMargin = (16838 - printWidth) / 2;
    page.topMargin = page.bottomMargin = 400;
    report.setPrintWidth(printWidth);
    addFirmPageFrame(report, printWidth);
}

void setFirmPageTitle(reportman::Report &report, const QString &title, const QString &from, const QString &to)
{
    report.label(QStringLiteral("lblTitle"))
        ->setCaption(title + QStringLiteral("\r\n") + QStringLiteral("از تاريخ ") + core::InsertDateSlashes(from) +
                     QStringLiteral("    تا تاريخ ") + core::InsertDateSlashes(to));
}

}  // namespace vemak::dataview
