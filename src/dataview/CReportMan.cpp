/*
 * Builds and previews two kinds of reports. Catalogue reports are described by rows in aReports,
 * aReportColumns and aReportGroups. catalogueReport reads those rows, layoutReport turns the
 * columns and groups into header, group, detail and footer sections, and the data comes from a
 * stored procedure or a statement bound with the values that parameters resolves. Print-outs are
 * factories kept in one process-wide table under upper-cased names; ShowReport builds one and
 * reads its rows only if the layout did not. Both paths end in show, which applies the session's
 * user, date and print flag and owns each report until its viewer closes or Done runs.
 */
#include "dataview/CReportMan.h"

#include "core/ShamsiCalendar.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ReportViewerSetup.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/MessageBox.h"
#include "platform/reportman/Report.h"
#include "platform/reportman/ReportViewer.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace vemak::dataview {

using reportman::Align;
using reportman::Field;
using reportman::Label;
using reportman::Report;
using reportman::Section;
using reportman::SpecialField;
using reportman::SummaryFunc;
using reportman::SummaryRunning;
using reportman::SummaryType;

namespace {

// Caption of every problem message box, and of any preview whose report has no caption of its own.
constexpr char16_t kTitle[] = u"گزارشات";
constexpr int kMargin = 567;  // one centimetre
const QString kFont = QStringLiteral("Tahoma");
const QColor kHeadingColour(220, 220, 220);
const QColor kTotalColour(240, 240, 240);

// A function-local static, so the table exists on first use whatever the order of registrations.
// Keys are upper-cased names, so registering and looking up ignore case.
QHash<QString, PrintOutWithArguments> &printOuts()
{
    static QHash<QString, PrintOutWithArguments> layouts;
    return layouts;
}

// One column of a catalogue report as read from aReportColumns. width is in the report's units and
// stays 1500 when the stored width is not positive. An empty format leaves the column's numbers to
// formatNumbersOnPrint.
struct ColumnDef {
    QString field;
    QString caption;
    int width = 1500;
    QString format;
    Align alignment = Align::Right;
    bool total = false;
    int running = 0;  // 1 within the innermost group, 2 over the whole report
};

// One grouping level from aReportGroups; newPage puts each new group value at the top of a fresh
// page.
struct GroupDef {
    QString field;
    QString caption;
    bool newPage = false;
};

// Blanks and case are ignored, so " c " gives centre. Any other code, including an empty one,
// gives right alignment.
Align alignmentOf(const QString &code)
{
    const QString c = code.trimmed().toUpper();
    if (c == QLatin1String("L"))
        return Align::Left;
    if (c == QLatin1String("C"))
        return Align::Center;
    return Align::Right;
}

// Decides whether a source is run as a stored procedure: one identifier that starts with a letter,
// underscore, # or @ and goes on with word characters, dots, #, @ or $, such as dbo.spr_List. A
// SELECT statement contains blanks, fails the match and is run as a statement.
bool isProcedureName(const QString &source)
{
    static const QRegularExpression name(QStringLiteral(R"(^[A-Za-z_#@][\w.#@$]*$)"));
    return name.match(source).hasMatch();
}

// A row of labels or fields across the columns, from the right edge.
template <class Make>
void acrossColumns(const QList<ColumnDef> &columns, Make make)
{
    // Offsets accumulate, so each column starts at the sum of the widths before it: widths 1800,
    // 4200 and 1300 give x = 0, 1800 and 6000.
    int x = 0;
    for (int i = 0; i < columns.size(); ++i) {
        make(i, columns.at(i), x);
        x += columns.at(i).width;
    }
}

// Every text of the layout uses the one report font. Callers set border and colour on the returned
// label.
Label *addText(Section &section, const QString &name, const QString &text, const QRect &rect, double size, bool bold,
               Align align)
{
    Label *label = section.addLabel(name, text, rect);
    label->setFont(kFont, size, bold);
    label->setAlignment(align);
    return label;
}

// Numbers of a column without a format of its own print by the program's number rule.
void formatNumbersOnPrint(Section &section, const QStringList &fieldNames)
{
    // With no plain fields, no format handler is registered at all.
    if (fieldNames.isEmpty())
        return;
    // The names are copied into the handler. It runs each time the section is formatted and looks
    // each field up again by name.
    section.onFormat([&section, fieldNames] {
        for (const QString &name : fieldNames) {
            Field *field = section.field(name);
            const QVariant value = field ? field->value() : QVariant();
            // Missing fields, null values and text values are skipped, so only numbers are passed
            // to FormatNumberField and a text column keeps its characters.
            if (!field || dbvalue::isNull(value) || value.typeId() == QMetaType::QString)
                continue;
            FormatNumberField(*field);
        }
    });
}

// A report laid out from its columns and groups (outer first), its rows not yet given.
std::unique_ptr<Report> layoutReport(const QString &name, const QString &title, QList<ColumnDef> columns,
                                     const QList<GroupDef> &groups, bool landscape, const QStringList &chosenTexts,
                                     const QString &companyName)
{
    auto report = std::make_unique<Report>();
    report->setObjectName(name);
    report->setRightToLeft(true);
    reportman::PageSettings &page = report->pageSettings();
    page.paperSize = reportman::PaperSize::A4;
    page.orientation = landscape ? reportman::Orientation::Landscape : reportman::Orientation::Portrait;
    page.leftMargin = page.rightMargin = page.topMargin = page.bottomMargin = kMargin;
    // The printable width between the two margins; the size of every row below is based on it.
    const int width = page.sheetSize().width() - 2 * kMargin;
    // Columns wider than the paper are narrowed together, keeping their proportions.
    int total = 0;
    // columns arrives by value, so narrowing changes only this report's copy.
    for (const ColumnDef &c : columns)
        total += c.width;
    // Integer scaling. On a 5000-wide page, widths 6000 and 4000 (total 10000) become 3000 and
    // 2000. Each width is rounded down, so the row may end a little short of the page but not
    // beyond it.
    if (total > width)
        for (ColumnDef &c : columns)
            c.width = c.width * width / total;

    report->setCaption(title);

    // Page header: title, company, print date and user, page N of M, the column headings.
    // The values the user chose, on one line under the print date.
    const int headingTop = chosenTexts.isEmpty() ? 1150 : 1500;
    Section &top = report->pageHeader();
    // Leaves 350 below headingTop for the heading row.
    top.setHeight(headingTop + 350);
    if (!chosenTexts.isEmpty())
        addText(top, QStringLiteral("lblParams"), chosenTexts.join(QStringLiteral("   ")), {0, 1150, width, 300}, 9, false,
                Align::Right);
    addText(top, QStringLiteral("lblTitle"), title, {0, 0, width, 450}, 14, true, Align::Center);
    addText(top, QStringLiteral("lblCompany"), companyName, {0, 480, width / 2, 300}, 9, false, Align::Right);
    addText(top, QStringLiteral("lblPrintDate"), QStringLiteral("تاريخ چاپ :"), {0, 800, 1200, 300}, 9, false,
            Align::Right);
    Field *date = top.addField(QStringLiteral("txtPrintDate"), {}, {1200, 800, 1500, 300});
    date->setSpecial(SpecialField::PrintDate);
    date->setFont(kFont, 9, false);
    addText(top, QStringLiteral("lblUser"), QStringLiteral("كاربر :"), {2900, 800, 900, 300}, 9, false, Align::Right);
    Field *user = top.addField(QStringLiteral("txtUser"), {}, {3800, 800, 2500, 300});
    user->setSpecial(SpecialField::UserName);
    user->setFont(kFont, 9, false);
    // The page number and page count are placed back from width, so they keep to the far end in
    // either orientation.
    addText(top, QStringLiteral("lblPage"), QStringLiteral("صفحه"), {width - 2400, 800, 700, 300}, 9, false,
            Align::Right);
    Field *pageNo = top.addField(QStringLiteral("txtPageNo"), {}, {width - 1700, 800, 500, 300});
    pageNo->setSpecial(SpecialField::PageNumber);
    pageNo->setAlignment(Align::Center);
    addText(top, QStringLiteral("lblOf"), QStringLiteral("از"), {width - 1200, 800, 500, 300}, 9, false, Align::Center);
    Field *pageCount = top.addField(QStringLiteral("txtPageCount"), {}, {width - 700, 800, 500, 300});
    pageCount->setSpecial(SpecialField::PageCount);
    pageCount->setAlignment(Align::Center);
    // Headings are named lblCol1, lblCol2 and so on, in column order, and get the same x and width
    // as their detail fields.
    acrossColumns(columns, [&](int i, const ColumnDef &c, int x) {
        Label *heading = addText(top, QStringLiteral("lblCol%1").arg(i + 1), c.caption, {x, headingTop, c.width, 350}, 9,
                                 true, Align::Center);
        heading->setBorder(true);
        heading->setBackColor(kHeadingColour);
    });

    // Groups, outer first: the value in the header, the totals in the footer.
    QStringList groupNames;
    // Each header is named GroupHeaderN and kept in groupNames, because totals and running sums
    // name their group by that header name and not by its field.
    for (int g = 0; g < groups.size(); ++g) {
        const QString headerName = QStringLiteral("GroupHeader%1").arg(g + 1);
        groupNames << headerName;
        Section &header = report->addGroup(headerName, QStringLiteral("GroupFooter%1").arg(g + 1), groups.at(g).field);
        header.setHeight(380);
        if (groups.at(g).newPage)
            header.setNewPage(Section::NewPage::Before);
        addText(header, QStringLiteral("lblGroup%1").arg(g + 1), groups.at(g).caption + QStringLiteral(" :"),
                {0, 40, 2000, 320}, 10, true, Align::Right);
        Field *value = header.addField(QStringLiteral("txtGroup%1").arg(g + 1), groups.at(g).field, {2000, 40, 5000, 320});
        value->setFont(kFont, 10, true);
        value->setAlignment(Align::Right);
    }
    // Builds one total row: a summed field under each column marked total, and a caption label
    // over only the columns before the first total. For columns A and B without totals and C with
    // one, labelWidth grows to A+B and then stops. With a total in the first column, labelWidth
    // stays 0 and no caption is made.
    const auto addTotals = [&](Section &section, const QString &prefix, SummaryType type, const QString &group,
                               const QString &caption) {
        section.setHeight(360);
        int labelWidth = 0;
        QStringList plain;
        acrossColumns(columns, [&](int i, const ColumnDef &c, int x) {
            if (c.total) {
                Field *sum = section.addField(prefix + QString::number(i + 1), c.field, {x, 0, c.width, 360});
                sum->setSummary(type, SummaryFunc::Sum, SummaryRunning::None, group);
                sum->setOutputFormat(c.format);
                sum->setAlignment(c.alignment);
                sum->setFont(kFont, 9, true);
                sum->setBorder(true);
                sum->setBackColor(kTotalColour);
                // Totals without a format are formatted when printed, in the same way as the plain
                // detail numbers.
                if (c.format.isEmpty())
                    plain << sum->name();
            } else if (labelWidth == x) {
                labelWidth += c.width;  // the caption spans the leading columns without totals
            }
        });
        if (labelWidth > 0) {
            Label *label = addText(section, prefix + QStringLiteral("Caption"), caption, {0, 0, labelWidth, 360}, 9,
                                   true, Align::Center);
            label->setBorder(true);
            label->setBackColor(kTotalColour);
        }
        formatNumbersOnPrint(section, plain);
    };
    // A group's total row only where a column adds up: a caption over empty cells reads as a
    // total that failed.
    const bool anyTotal = std::any_of(columns.begin(), columns.end(), [](const ColumnDef &c) { return c.total; });
    // Runs from the innermost group out. Each footer sums within its own header name. anyTotal in
    // the condition skips the loop when no column adds up.
    for (int g = int(groups.size()) - 1; g >= 0 && anyTotal; --g)
        addTotals(report->groupFooter(g), QStringLiteral("txtGroupSum%1_").arg(g + 1), SummaryType::SubTotal,
                  groupNames.at(g), QStringLiteral("جمع ") + groups.at(g).caption);

    // Detail: one field per column; a running sum adds up the column's values.
    Section &detail = report->detail();
    detail.setHeight(340);
    QStringList plainDetail;
    acrossColumns(columns, [&](int i, const ColumnDef &c, int x) {
        // Only the names of unformatted columns are collected, so a column with its own format
        // keeps it when printed.
        if (c.format.isEmpty())
            plainDetail << QStringLiteral("txtCol%1").arg(i + 1);
        Field *field = detail.addField(QStringLiteral("txtCol%1").arg(i + 1), c.field, {x, 0, c.width, 340});
        field->setOutputFormat(c.format);
        field->setAlignment(c.alignment);
        field->setFont(kFont, 9, false);
        field->setBorder(true);
        // Kind 1 restarts at each value of the innermost group. With no groups it falls through to
        // the whole-report running sum, as does any other non-zero kind.
        if (c.running == 1 && !groupNames.isEmpty())
            field->setSummary(SummaryType::SubTotal, SummaryFunc::Sum, SummaryRunning::Group, groupNames.last());
        else if (c.running != 0)
            field->setSummary(SummaryType::GrandTotal, SummaryFunc::Sum, SummaryRunning::All);
    });
    formatNumbersOnPrint(detail, plainDetail);
    // The report's grand total row follows the same rule as the group totals: it is made only when
    // some column has a total.
    if (anyTotal)
        addTotals(report->reportFooter(), QStringLiteral("txtTotal"), SummaryType::GrandTotal, QString(),
                  QStringLiteral("جمع كل"));

    return report;
}

// "ListKala_2": the active goods by goods kind, fed by "spr_ListKala_2"; each kind closes with
// the count of its goods.
std::unique_ptr<Report> goodsByKindLayout()
{
    QList<ColumnDef> columns;
    columns << ColumnDef{QStringLiteral("KalaCode"), QStringLiteral("كد كالا"), 1800, QString(), Align::Right}
            << ColumnDef{QStringLiteral("KalaDsc"), QStringLiteral("نام كالا"), 4200, QString(), Align::Right}
            << ColumnDef{QStringLiteral("Vahed"), QStringLiteral("واحد"), 1300, QString(), Align::Right}
            << ColumnDef{QStringLiteral("GorooheKala"), QStringLiteral("گروه كالا"), 2800, QString(), Align::Right};
    // No chosen values and no company name, so the headings stay at 1150 and the company label is
    // empty.
    std::unique_ptr<Report> report =
        layoutReport(QStringLiteral("ListKala_2"), QStringLiteral("ليست کالا به تفکيک نوع کالا"), columns,
                     {GroupDef{QStringLiteral("NoeKala"), QStringLiteral("نوع كالا"), false}}, false, {}, QString());
    // No column has a total, so layoutReport left this footer empty and the count row is all it
    // holds.
    Section &footer = report->groupFooter(0);
    footer.setHeight(360);
    addText(footer, QStringLiteral("lblKindCount"), QStringLiteral("تعداد كالا :"), {0, 0, 1800, 360}, 9, true, Align::Right);
    Field *count = footer.addField(QStringLiteral("txtKindCount"), QStringLiteral("KalaCode"), {1800, 0, 1500, 360});
    // Counts KalaCode values per goods kind, restarting at GroupHeader1, the name layoutReport
    // gave the single group.
    count->setSummary(SummaryType::SubTotal, SummaryFunc::Count, SummaryRunning::None, QStringLiteral("GroupHeader1"));
    count->setFont(kFont, 9, true);
    count->setAlignment(Align::Right);
    return report;
}

}  // namespace

// A null factory is stored as an empty function, which hasPrintOut and ShowReport treat as not
// defined. A non-null one is wrapped so that it ignores the arguments. Registering the same name
// again, in any letter case, replaces the entry.
void registerPrintOut(const QString &name, PrintOutFactory factory)
{
    PrintOutWithArguments layout;
    if (factory)
        layout = [factory = std::move(factory)](const QVariantList &) { return factory(); };
    printOuts().insert(name.toUpper(), std::move(layout));
}

// Same table and same upper-cased key; this factory receives ShowReport's arguments.
void registerPrintOutWithArguments(const QString &name, PrintOutWithArguments factory)
{
    printOuts().insert(name.toUpper(), std::move(factory));
}

CReportMan::CReportMan()
{
    // The catalogue's own print-out; registered with every manager, so that a layout taken
    // away (a test, a library replacing it) comes back with the next warehouse connection.
    registerPrintOut(QStringLiteral("ListKala_2"), goodsByKindLayout);
}

CReportMan::~CReportMan()
{
    // Closes any preview still open when the manager is destroyed.
    Done();
}

void CReportMan::setTemplate(std::shared_ptr<datalib::SystemObject> systemObject)
{
    m_template = std::move(systemObject);
}

// Only stores the values. show reads m_printFlag for every later preview, and catalogue layouts
// print m_companyName.
void CReportMan::SetUserID(qint32 userId, bool printFlag, const QString &companyId, const QString &companyName,
                           const QString &serverAddress)
{
    m_userId = userId;
    m_printFlag = printFlag;
    m_companyId = companyId;
    m_companyName = companyName;
    m_server = serverAddress;
}

void CReportMan::DefineConnection(std::shared_ptr<datalib::Connection> connection)
{
    m_connection = std::move(connection);
}

// The year and warehouse fill the Year and VemakSN parameters and the parameter dialog's context.
void CReportMan::InitBaseData(qint16 year, const Decimal &warehouse)
{
    m_year = year;
    m_warehouse = warehouse;
}

QVariantList CReportMan::parameters(const QString &names) const
{
    return parameters(names, {});
}

// Returns the values in the order the comma-separated names give them, with blanks trimmed and
// empty names skipped. "Year, VemakSN, Kind" gives the year as int, the warehouse as a database
// decimal, then the bound value of the chosen entry named Kind. The built-in names are checked
// first, so they win over a chosen value of the same name. Case is ignored, and an unknown name
// throws LibraryError.
QVariantList CReportMan::parameters(const QString &names, const QList<ReportParamValue> &chosen) const
{
    QVariantList values;
    for (const QString &raw : names.split(u',', Qt::SkipEmptyParts)) {
        const QString name = raw.trimmed();
        if (name.compare(QLatin1String("Year"), Qt::CaseInsensitive) == 0)
            values << int(m_year);
        else if (name.compare(QLatin1String("VemakSN"), Qt::CaseInsensitive) == 0)
            values << dbvalue::fromDecimal(m_warehouse);
        else if (name.compare(QLatin1String("UserID"), Qt::CaseInsensitive) == 0)
            values << m_userId;
        else if (const auto it = std::find_if(chosen.begin(), chosen.end(),
                                              [&name](const ReportParamValue &v) {
                                                  return v.name.compare(name, Qt::CaseInsensitive) == 0;
                                              });
                 it != chosen.end())
            values << it->bound;
        else
            throw datalib::LibraryError(QStringLiteral("پارامتر «%1» در تعريف گزارش شناخته نيست").arg(name));
    }
    return values;
}

// Reads the report's head row. A key that parses as a non-zero decimal is looked up by ReportSN. A
// zero, blank or non-numeric key falls back to the name. Disabled rows are excluded by the query,
// so an empty result means there is no active report by that key or name.
ResultSet CReportMan::definition(const QVariant &key, const QString &name) const
{
    if (!m_connection)
        throw datalib::LibraryError(QStringLiteral("ارتباط با بانك اطلاعات وماک برقرار نيست"));
    datalib::Connection &db = *m_connection;
    const std::optional<Decimal> reportKey = Decimal::parse(key.toString().trimmed().toStdString());
    const bool byKey = reportKey && !reportKey->isZero();
    const QString select = QStringLiteral(
        "SELECT ReportSN, Name, Dsc, Title, SourceText, SourceParams, Landscape FROM aReports "
        "WHERE (Disabled IS NULL OR Disabled = 0) AND ");
    return (byKey ? db.Execute(select + QStringLiteral("ReportSN = ?"), {dbvalue::fromDecimal(*reportKey)})
                  : db.Execute(select + QStringLiteral("Name = ?"), {name}))
        .rows();
}

std::unique_ptr<Report> CReportMan::catalogueReport(const QVariant &key, const QString &name, const QString &description)
{
    return catalogueReport(key, name, description, {});
}

std::unique_ptr<Report> CReportMan::catalogueReport(const QVariant &key, const QString &name, const QString &description,
                                                    const QList<ReportParamValue> &chosen)
{
    // definition throws when there is no connection, so the dereference below runs only with one.
    const ResultSet headRows = definition(key, name);
    datalib::Connection &db = *m_connection;
    // A missing report, or one with a blank source, gives nullptr, which callers report as not
    // defined.
    if (headRows.rowCount() == 0 || dbvalue::toText(headRows.value(0, u"SourceText")).trimmed().isEmpty())
        return nullptr;
    const auto head = [&headRows](QStringView column) { return headRows.value(0, column); };
    const QVariant sn = head(u"ReportSN");

    QList<ColumnDef> columns;
    const ResultSet columnRows =
        db.Execute(QStringLiteral("SELECT FieldName, Caption, Width, OutputFormat, Alignment, Total, RunningSum "
                                  "FROM aReportColumns WHERE ReportID = ? ORDER BY ColumnNo"),
                   {sn})
            .rows();
    for (int r = 0; r < columnRows.rowCount(); ++r) {
        ColumnDef c;
        c.field = dbvalue::toText(columnRows.value(r, 0));
        c.caption = dbvalue::toText(columnRows.value(r, 1));
        // A width that is zero, negative or unreadable keeps the default of 1500.
        if (const int w = columnRows.value(r, 2).toInt(); w > 0)
            c.width = w;
        c.format = dbvalue::toText(columnRows.value(r, 3));
        c.alignment = alignmentOf(dbvalue::toText(columnRows.value(r, 4)));
        c.total = columnRows.value(r, 5).toInt() != 0;
        c.running = columnRows.value(r, 6).toInt();
        columns << c;
    }
    // A report with no columns also counts as undefined.
    if (columns.isEmpty())
        return nullptr;
    QList<GroupDef> groups;
    const ResultSet groupRows = db.Execute(QStringLiteral("SELECT FieldName, Caption, NewPage FROM aReportGroups "
                                                          "WHERE ReportID = ? ORDER BY GroupLevel"),
                                           {sn})
                                    .rows();
    for (int r = 0; r < groupRows.rowCount(); ++r)
        groups << GroupDef{dbvalue::toText(groupRows.value(r, 0)), dbvalue::toText(groupRows.value(r, 1)),
                           groupRows.value(r, 2).toInt() != 0};

    // The title falls back to the caller's description, then to the stored Dsc.
    QString title = dbvalue::toText(head(u"Title"));
    if (title.trimmed().isEmpty())
        title = description.trimmed().isEmpty() ? dbvalue::toText(head(u"Dsc")) : description;
    QStringList chosenTexts;
    // Only chosen values that have display text reach the header, each as "caption : text".
    for (const ReportParamValue &v : chosen)
        if (!v.text.isEmpty())
            chosenTexts << v.caption + QStringLiteral(" : ") + v.text;
    std::unique_ptr<Report> report = layoutReport(dbvalue::toText(head(u"Name")), title, columns, groups,
                                                  head(u"Landscape").toInt() != 0, chosenTexts, m_companyName);

    // The rows: a procedure with the named parameters, or a SELECT with them bound.
    const QString source = dbvalue::toText(head(u"SourceText")).trimmed();
    // Resolved before the source kind is chosen, so both forms get the same values in SourceParams
    // order, and an unknown name fails either way.
    const QVariantList values = parameters(dbvalue::toText(head(u"SourceParams")), chosen);
    if (isProcedureName(source)) {
        QList<datalib::SpArg> args;
        for (const QVariant &v : values)
            args << datalib::SpArg::in(v);
        report->dataControl().setRecordset(db.SPRecordset(source, args));
    } else {
        report->dataControl().setRecordset(db.Execute(source, values));
    }
    return report;
}

// Reads the head, asks for parameter values when the report declares any, then builds and shows
// the report. A cancelled dialog ends quietly without a message. A report not found here still
// goes on to catalogueReport, whose nullptr produces the message.
void CReportMan::GetReport(const QVariant &key, const QString &name, const QString &description)
{
    try {
        // A report with values to ask for runs only once the user has given them.
        QList<ReportParamValue> chosen;
        const ResultSet head = definition(key, name);
        if (head.rowCount() > 0) {
            // A head row exists only if definition found a connection, so m_connection is set
            // here.
            const QList<ReportParam> params = readReportParams(*m_connection, head.value(0, u"ReportSN"));
            if (!params.isEmpty()) {
                QString title = dbvalue::toText(head.value(0, u"Title")).trimmed();
                if (title.isEmpty())
                    title = dbvalue::toText(head.value(0, u"Dsc"));
                ReportParamsDialog dialog(title, params, *m_connection, ReportParamContext{m_year, m_warehouse, m_userId});
                const std::optional<QList<ReportParamValue>> given = askReportParams(dialog);
                if (!given)
                    return;
                chosen = *given;
            }
        }
        std::unique_ptr<Report> report = catalogueReport(key, name, description, chosen);
        if (!report) {
            reportProblem(QStringLiteral("گزارش «%1» تعريف نشده است").arg(name));
            return;
        }
        // true marks a catalogue report, which gets the full viewer set-up in show.
        show(std::move(report), true);
    } catch (const DbError &e) {
        reportProblem(e.message());
    }
}

// An entry registered with a null factory counts as absent.
bool CReportMan::hasPrintOut(const QString &name) const
{
    const auto found = printOuts().constFind(name.toUpper());
    return found != printOuts().constEnd() && *found;
}

void CReportMan::ShowReport(const QString &name, const QString &source, const QVariantList &arguments)
{
    const auto found = printOuts().constFind(name.toUpper());
    if (found == printOuts().constEnd() || !*found) {
        reportProblem(QStringLiteral("گزارش «%1» تعريف نشده است").arg(name));
        return;
    }
    try {
        // The factory receives the caller's arguments; the same arguments are bound to source
        // below when rows still have to be read.
        std::unique_ptr<Report> report = (*found)(arguments);
        if (!report) {
            reportProblem(QStringLiteral("گزارش «%1» تعريف نشده است").arg(name));
            return;
        }
        // A layout that read its rows itself (its statement with the key bound) keeps them.
        if (!source.trimmed().isEmpty() && report->dataControl().isEmpty()) {
            // The connection is needed only when rows must still be read.
            if (!m_connection)
                throw datalib::LibraryError(QStringLiteral("ارتباط با بانك اطلاعات وماک برقرار نيست"));
            // A procedure name gets each argument as an input parameter. Any other text goes to
            // the data control as a statement, with the arguments bound.
            if (isProcedureName(source.trimmed())) {
                QList<datalib::SpArg> args;
                for (const QVariant &v : arguments)
                    args << datalib::SpArg::in(v);
                report->dataControl().setRecordset(m_connection->SPRecordset(source.trimmed(), args));
            } else {
                // A print-out's own statement on the screen's session, so its "#" tables are seen.
                report->dataControl().setConnection(m_connection.get());
                report->dataControl().setSource(source, arguments);
            }
        }
        // false: a print-out gets the print-flag limits but not the catalogue viewer set-up.
        show(std::move(report), false);
    } catch (const DbError &e) {
        reportProblem(e.message());
    }
}

// Takes ownership: the report stays in m_open until its viewer closes or Done runs. Only the
// owning pointer moves, never the Report itself, so the reference r stays valid inside the
// handlers.
void CReportMan::show(std::unique_ptr<Report> report, bool catalogue)
{
    Report &r = *report;
    r.setUserName(m_userName);
    // The print date is today's Shamsi date in its long form, with slashes inserted.
    r.setPrintDate(core::InsertDateSlashes(core::TodayShamsi(QStringLiteral("LONG"))));
    if (r.caption().isEmpty())
        r.setCaption(QString::fromUtf16(kTitle));
    // Every preview gets the toolbar of the program's set-up (ReportViewerSetup.cpp); a
    // print-out's layout may place its viewer in its own start, the catalogue's layouts are made
    // here and get the whole set-up. The print flag's limits come after either.
    if (catalogue) {
        r.onReportStart([&r] {
            bool flag = true;
            SetupReportViewer(r, flag);
        });
        r.onToolbarClick([&r](reportman::ToolbarTool &tool) { HandleReportToolbar(r, tool); });
    }
    // With the print flag set, the preview is view-only. The Print tool, and any tool whose
    // caption is exactly one of the listed texts, is both hidden and disabled.
    if (m_printFlag) {
        r.onReportStart([&r] {
            reportman::ReportViewer *viewer = r.viewer();
            for (int i = 0; i < viewer->toolCount(); ++i) {
                reportman::ToolbarTool &tool = viewer->tool(i);
                static const QStringList kNoViewOnly = {QStringLiteral("&Print..."), QStringLiteral("چاپ"),
                                                        QStringLiteral("ذخيره"), QStringLiteral("PDF"),
                                                        QStringLiteral("RTF"), QStringLiteral("Excel"),
                                                        QStringLiteral("Text")};
                if (tool.id() == reportman::ToolbarTool::Print || kNoViewOnly.contains(tool.caption())) {
                    tool.setVisible(false);
                    tool.setEnabled(false);
                }
            }
        });
    }
    // On close, the pointer is released before the entry is erased, so erasing does not delete the
    // report. deleteLater then frees it from the event loop, after the signal that is running from
    // it has returned.
    QObject::connect(&r, &Report::viewerClosed, &r, [this, &r] {
        const auto it = std::find_if(m_open.begin(), m_open.end(), [&r](const auto &p) { return p.get() == &r; });
        if (it != m_open.end()) {
            it->release()->deleteLater();
            m_open.erase(it);
        }
    });
    // Stored before Show, so a viewer that closes at once still finds its entry in m_open.
    m_open.push_back(std::move(report));
    r.Show(false);
}

// The pointers stay owned by the manager and are valid only until their viewer closes or Done
// runs.
QList<Report *> CReportMan::openReports() const
{
    QList<Report *> reports;
    for (const auto &r : m_open)
        reports << r.get();
    return reports;
}

// Every problem is shown as a critical message box, right-aligned and read right-to-left, under
// the reports caption.
void CReportMan::reportProblem(const QString &message) const
{
    os::systemMessageBox(message, os::MbCritical | os::MbRightAlign | os::MbRtlReading, QString::fromUtf16(kTitle));
}

void CReportMan::Done()
{
    // m_open is moved out first and each viewerClosed handler is disconnected, so closing a report
    // does not come back through the handler into m_open. The reports are freed when open goes out
    // of scope.
    std::vector<std::unique_ptr<Report>> open = std::move(m_open);
    m_open.clear();
    for (auto &r : open) {
        QObject::disconnect(r.get(), &Report::viewerClosed, nullptr, nullptr);
        r->Close();
    }
}

void installReportManager()
{
    // Each manager the core asks for is a new CReportMan, and its constructor registers ListKala_2
    // again.
    core::setReportManagerFactory([] { return std::make_shared<CReportMan>(); });
}

}  // namespace vemak::dataview
