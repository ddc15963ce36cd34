#include "dataview/ReportViewerSetup.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/CReportMan.h"
#include "platform/base/DbTypes.h"
#include "platform/base/Decimal.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/FileDialog.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "platform/os/ShownPath.h"
#include "platform/reportman/Exports.h"
#include "platform/reportman/Report.h"
#include "platform/reportman/ReportViewer.h"

#include <QAction>
#include <QColor>
#include <QDir>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>

#include <memory>
#include <stdexcept>

namespace vemak::dataview {

namespace {

// "1234567" -> "1,234,567".
QString grouped(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

// The three number formats of report fields, as the platform's Format writes them: "#" shows
// no digit for a zero part, "0" shows one; "###" after the point drops trailing zeros and
// leaves the point when nothing is left after it. Rounding is half away from zero.
enum class NumberFormat { Whole, BelowOne, Grouped };  // "#,#", "0.###", "#,#.###"

QString formatNumber(const Decimal &value, NumberFormat format)
{
    const int scale = format == NumberFormat::Whole ? 0 : 3;
    const Decimal rounded = value.rescaled(scale);
    const std::int64_t mantissa = rounded.mantissa();
    const std::uint64_t magnitude = mantissa < 0 ? std::uint64_t(0) - std::uint64_t(mantissa) : std::uint64_t(mantissa);
    std::uint64_t divisor = 1;
    for (int i = 0; i < scale; ++i)
        divisor *= 10;
    const std::uint64_t whole = magnitude / divisor;
    const std::uint64_t fraction = magnitude % divisor;

    QString text;
    if (whole != 0)
        text = format == NumberFormat::BelowOne ? QString::number(whole) : grouped(QString::number(whole));
    else if (format == NumberFormat::BelowOne)
        text = QStringLiteral("0");
    if (scale > 0) {
        QString digits = QString::number(fraction).rightJustified(scale, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    // A value that rounds to nothing carries no sign.
    if (magnitude != 0 && mantissa < 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

// The tools the set-up appends, in order, and the order HandleReportToolbar compares them in.
enum class Tool { Save, Load, Pdf, Rtf, Excel, Text, Stop, Back };
struct ToolCaption {
    Tool tool;
    const char *caption;
};
const ToolCaption kAppendedTools[] = {
    {Tool::Save, "ذخيره"}, {Tool::Load, "بازيابي"}, {Tool::Pdf, "PDF"},  {Tool::Rtf, "RTF"},
    {Tool::Excel, "Excel"}, {Tool::Text, "Text"},    {Tool::Stop, "توقف"}, {Tool::Back, "بازگشت"},
};
const ToolCaption kDispatchOrder[] = {
    {Tool::Back, "بازگشت"}, {Tool::Save, "ذخيره"}, {Tool::Load, "بازيابي"}, {Tool::Pdf, "PDF"},
    {Tool::Rtf, "RTF"},     {Tool::Excel, "Excel"}, {Tool::Text, "Text"},    {Tool::Stop, "توقف"},
};

// The engine's captions and the Persian ones they become.
const struct {
    const char *engine;
    const char *persian;
} kRenamed[] = {
    {"&Back", "قبلي"},
    {"F&orward", "بعدي"},
    {"&Print...", "چاپ"},
};

const char *const kViewerTexts[] = {"فهرست", "عرض صفحه", "كل صفحه"};

// The set-up's own tools carry this mark on their actions: a report may add a tool of the same
// caption, which stays its own.
constexpr char kSetUpToolMark[] = "vemakSetUpTool";

bool isSetUpTool(const reportman::ToolbarTool &tool)
{
    return tool.action() && tool.action()->property(kSetUpToolMark).toBool();
}

// The print flag of the user logged in: the report manager is handed it at every login, the
// login that keeps the manager included. Without a report manager nobody has been limited.
bool userMayOnlyViewReports()
{
    const auto *reports = dynamic_cast<const CReportMan *>(core::session().gReportMan.get());
    return reports && reports->printFlag();
}

QString reportDocumentFilter()
{
    return QStringLiteral("Report Document File (*.rdf)|*.rdf");
}

QString reportDocumentExt()
{
    return QStringLiteral(".rdf");
}

// Where a preview stands that is not in the main window: 15 twips from the left, 600 down.
constexpr int kFreeLeftTwips = 15;
constexpr int kFreeTopTwips = 600;
using reportman::kTwipsPerPixel;

// A preview in the main window's MDI area (its frame the sub-window), or placed inside the
// main window itself.
QWidget *mainWindowFrame(QWidget *viewer)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(viewer->parentWidget()))
        return sub;
    QWidget *main = core::mainWindow();
    if (main && main != viewer && main->isAncestorOf(viewer))
        return viewer;
    return nullptr;
}

void showWriteFailure(const QString &what, const QString &reason)
{
    os::messageBox(what + QLatin1Char('\n') + reason, os::MbCritical | os::MbRightAlign | os::MbRtlReading);
}

QString saveFailed()
{
    return QStringLiteral("ذخيره فايل انجام نشد");
}

QString loadFailed()
{
    return QStringLiteral("بازيابي فايل انجام نشد");
}

std::unique_ptr<reportman::Exporter> makeExporter(int kind)
{
    switch (kind) {
    case 0:
        return std::make_unique<reportman::TextExport>();
    case 1:
        return std::make_unique<reportman::ExcelExport>();
    case 2:
        return std::make_unique<reportman::PdfExport>();
    case 3:
        return std::make_unique<reportman::RtfExport>();
    default:
        return nullptr;
    }
}

}  // namespace

QString formatNumberField(const QVariant &value)
{
    const std::optional<Decimal> parsed = dbvalue::toDecimal(value);
    if (!parsed) {
        // A number the field does not hold: NULL shows 0 as zero does, a text stays itself.
        return dbvalue::isNull(value) ? QStringLiteral("0") : value.toString();
    }
    const Decimal v = *parsed;
    QString text;
    try {
        const NumberFormat format = v.isInteger() ? NumberFormat::Whole
                                    : v < Decimal(1) ? NumberFormat::BelowOne
                                                     : NumberFormat::Grouped;
        text = formatNumber(v, format);
        if (text.isEmpty())
            return QStringLiteral("0");
        // The decimals were lost at three places and only the point is left ("1,234."): the
        // text read back is a whole number, so it is shown as one.
        if (text.endsWith(QLatin1Char('.')))
            text = formatNumber(v, NumberFormat::Whole);
    } catch (const std::exception &) {
        // Beyond what a fixed-point value with three decimals holds: shown as the value reads.
        text = v.toString();
    }
    return text;
}

QColor systemColor(qint32 colour)
{
    return datalib::FlexGrid::toQColor(quint32(colour));
}

QString ColorToHtml(qint32 colour)
{
    quint32 rgb = quint32(colour);
    // Eight hexadecimal digits beginning with 8: the system-colour flag and an index.
    if ((rgb & 0xF0000000u) == 0x80000000u) {
        const QColor c = systemColor(colour);
        rgb = quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
    }
    rgb &= 0x00FFFFFFu;
    const auto pair = [](quint32 byte) { return QStringLiteral("%1").arg(byte & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); };
    return QLatin1Char('"') + QLatin1Char('#') + pair(rgb) + pair(rgb >> 8) + pair(rgb >> 16) + QLatin1Char('"');
}

QString ReportDateTimeLine()
{
    // The stored six-digit form: today's short form has eight digits from 1400 on.
    const QString date = core::InsertDateSlashes(core::ShamsiStoredDate(core::TodayShamsi(QStringLiteral("LONG"))));
    return date + QStringLiteral(" - ") + os::clock().now().time().toString(QStringLiteral("HH:mm"));
}

QString AskFileName(const QString &aFilter, const QString &aDefaultExt, bool aShowOpen)
{
    os::FileDialogRequest request;
    request.mode = aShowOpen ? os::FileDialogRequest::Open : os::FileDialogRequest::Save;
    request.filter = aFilter;
    request.defaultExtension = aDefaultExt;
    return os::chooseFile(request);
}

void FormatNumberField(reportman::Field &field, bool, bool)
{
    field.setText(formatNumberField(field.value()));
}

// ---------------------------------------------------------------------------------------
// The preview

void SetupReportViewer(reportman::Report &report, bool &flag)
{
    reportman::ReportViewer *viewer = report.viewer();
    if (flag) {
        if (QWidget *frame = mainWindowFrame(viewer))
            frame->move(0, 0);
        else
            viewer->move(kFreeLeftTwips / kTwipsPerPixel, kFreeTopTwips / kTwipsPerPixel);
        report.dataControl().setConnection(core::session().gConnection.get());
    }
    report.setPrintQuality(-3);
    // A report that runs again keeps the tools it has.
    bool added = false;
    for (int i = 0; i < viewer->toolCount() && !added; ++i)
        added = isSetUpTool(viewer->tool(i));
    if (!added) {
        for (const ToolCaption &t : kAppendedTools)
            viewer->addTool(QString::fromUtf8(t.caption)).action()->setProperty(kSetUpToolMark, true);
    }
    // They keep, reload and export the pages and stop and close the run: a user who may only
    // look at reports is offered none of them, and a report run again after another user logged
    // in follows that user. The engine's print is left as the report has it (the report manager
    // takes it away itself).
    const bool offered = !userMayOnlyViewReports();
    for (int i = 0; i < viewer->toolCount(); ++i) {
        reportman::ToolbarTool &tool = viewer->tool(i);
        if (isSetUpTool(tool)) {
            tool.setVisible(offered);
            tool.setEnabled(offered);
        }
    }
    viewer->setToolbarFont(QStringLiteral("TAHOMA"), 8, false);
    viewer->setToolbarVisible(true);
    viewer->setZoom(-1);
    for (int i = 0; i < 3; ++i)
        viewer->setViewerText(i, QString::fromUtf8(kViewerTexts[i]));
    for (int i = 0; i < viewer->toolCount(); ++i) {
        reportman::ToolbarTool &tool = viewer->tool(i);
        for (const auto &r : kRenamed) {
            if (tool.caption() == QLatin1String(r.engine))
                tool.setCaption(QString::fromUtf8(r.persian));
        }
    }
}

void HandleReportToolbar(reportman::Report &report, reportman::ToolbarTool &tool)
{
    const QString caption = tool.caption();
    for (const ToolCaption &t : kDispatchOrder) {
        if (caption != QString::fromUtf8(t.caption))
            continue;
        switch (t.tool) {
        case Tool::Back:
            report.Close();
            break;
        case Tool::Save:
            SaveReportPages(report);
            break;
        case Tool::Load:
            LoadReportPages(report);
            break;
        case Tool::Pdf:
            ExportReport(2, report);
            break;
        case Tool::Rtf:
            ExportReport(3, report);
            break;
        case Tool::Excel:
            ExportReport(1, report);
            break;
        case Tool::Text:
            ExportReport(0, report);
            break;
        case Tool::Stop:
            report.Stop();
            break;
        }
        return;
    }
}

namespace {

// Every preview of the program has the Persian toolbar and its tools, a print-out whose
// layout does not set its viewer up among them: the set-up without the placing and the
// connection, which are the layout's own. The tools it added work in every preview, beside
// a report's handler of its own tools.
[[maybe_unused]] const bool kEveryPreviewPersian = [] {
    reportman::ReportViewer::setStandardSetUp({[](reportman::Report &report) {
                                                   bool placeAndConnect = false;
                                                   SetupReportViewer(report, placeAndConnect);
                                               },
                                               [](reportman::Report &report, reportman::ToolbarTool &tool) {
                                                   if (!isSetUpTool(tool))
                                                       return false;
                                                   HandleReportToolbar(report, tool);
                                                   return true;
                                               }});
    return true;
}();

}  // namespace

bool SaveReportPages(reportman::Report &report)
{
    const QString file = AskFileName(reportDocumentFilter(), reportDocumentExt(), false);
    if (file.isEmpty())
        return false;
    try {
        report.pages().Save(file);
    } catch (const DbError &e) {
        showWriteFailure(saveFailed(), e.message());
        return false;
    }
    return true;
}

bool LoadReportPages(reportman::Report &report)
{
    const QString file = AskFileName(reportDocumentFilter(), reportDocumentExt(), true);
    if (file.isEmpty())
        return false;
    try {
        report.pages().Load(file);
    } catch (const DbError &e) {
        showWriteFailure(loadFailed(), e.message());
        return false;
    }
    return true;
}

std::optional<ReportExportKind> reportExportKind(int kind)
{
    switch (kind) {
    case 0:
        return ReportExportKind{0, QStringLiteral("Text Format (*.txt)|*.txt"), QStringLiteral(".txt")};
    case 1:
        // The workbook written here is an .xlsx one, so the dialog offers that extension.
        return ReportExportKind{1, QStringLiteral("Excel Format (*.xlsx)|*.xlsx"), QStringLiteral(".xlsx")};
    case 2:
        return ReportExportKind{2, QStringLiteral("Portable Document Format (*.pdf)|*.pdf"), QStringLiteral(".pdf")};
    case 3:
        return ReportExportKind{3, QStringLiteral("Rich Text Format (*.rtf)|*.rtf"), QStringLiteral(".rtf")};
    default:
        return std::nullopt;
    }
}

bool ExportReport(int kind, reportman::Report &report)
{
    std::unique_ptr<reportman::Exporter> exporter = makeExporter(kind);
    const std::optional<ReportExportKind> k = reportExportKind(kind);
    if (!exporter || !k)
        return false;
    // The file dialog and the boxes after it hand the activation back to the main window on
    // closing: the viewer, a window of its own, came out behind it. It is brought back in front
    // whichever way the export ends.
    const QPointer<QWidget> viewer = report.hasViewer() ? report.viewer() : nullptr;
    const auto inFront = qScopeGuard([&viewer] {
        if (viewer && viewer->isVisible()) {
            viewer->raise();
            viewer->activateWindow();
        }
    });
    const QString file = AskFileName(k->filter, k->defaultExt, false);
    if (file.isEmpty())
        return false;
    exporter->setFileName(file);
    try {
        exporter->Export(report.pages());
    } catch (const DbError &e) {
        showWriteFailure(saveFailed(), e.message());
        return false;
    }
    // The clerk is told where the file went, as the grid's export tells it: an export that
    // says nothing looks like a tool that did nothing.
    static const char *const kTitles[] = {"Text", "Excel", "PDF", "RTF"};
    os::messageBox(QStringLiteral("فايل ذخيره شد") + QLatin1Char('\n') + os::shownPath(file),
                   os::MbInformation | os::MbRightAlign | os::MbRtlReading, QString::fromLatin1(kTitles[k->kind]));
    return true;
}

void SendGridToExcel(datalib::FlexGrid &grid)
{
    QString message;
    if (grid.Rows() >= 2) {
        const QString file = AskFileName(QStringLiteral("Excel Format (*.xls)|*.xls|"), QStringLiteral(".xls"), false);
        if (file.isEmpty())
            return;
        message = grid.SaveGrid(file, datalib::FlexGrid::FileTabText, true) ? QStringLiteral("عمليات انجام شد")
                                                                             : QStringLiteral("ذخيره فايل انجام نشد");
    } else {
        message = QStringLiteral("گزارشي موجود نيست");
    }
    core::TemplateMsgBox(message, os::MbInformation | os::MbRtlReading, QStringLiteral("EXCEL"));
}

bool SaveGridAsExcelText(datalib::FlexGrid &grid)
{
    const QString file = AskFileName(QStringLiteral("Excel Format (*.xls)|*.xls"), QStringLiteral(".xls"), false);
    if (file.isEmpty())
        return false;
    bool saved = false;
    {
        core::Hourglass hourglass;
        saved = grid.SaveGrid(file, datalib::FlexGrid::FileTabText, true);
    }
    if (!saved) {
        core::TemplateMsgBox(QStringLiteral("ذخيره فايل انجام نشد"), os::MbCritical | os::MbRtlReading, QStringLiteral("EXCEL"));
        return false;
    }
    core::TemplateMsgBox(QStringLiteral("فايل ذخيره شد"), os::MbInformation | os::MbRtlReading, QStringLiteral("EXCEL"));
    return true;
}

}  // namespace vemak::dataview
