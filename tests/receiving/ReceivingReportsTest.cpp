// The receiving reports: the arrival-notice report and the incoming-goods summary, driven
// offscreen as the administrator (user 1) and the clerk (user 2) use them, their procedures as
// tables of cases on a small set of notices and documents of the tests' own, and the SQL texts
// the two screens send as the corpus holds them. The clock is 1403/03/02; the demo's notices
// and documents are moved to 1402 so that only the tests' rows fall in the ranges.

#include "admin/AdminFixture.h"

#include "core/ui/FormHelpers.h"
#include "dataview/CXInterface.h"
#include "dataview/CXViewer.h"
#include "dataview/KeyList.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FlexGridFormat.h"
#include "platform/datalib/ui/GridReportCtrl.h"
#include "platform/datalib/ui/SystemObject.h"
#include "core/ui/ShamsiD.h"
#include "receiving/Frm_SoratKholase.h"
#include "receiving/Screens.h"
#include "receiving/frmVBarnamehHa.h"
#include "support/corpus/Corpus.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace vemak;
using namespace vemak::test;

namespace {

// Records every call of one procedure (its arguments joined by "|", NULL as "NULL") and runs it.
class ReceivingReportSpy {
public:
    // Swaps the named procedure for a wrapper that records each call's arguments and then runs the
    // original body, so a test can see exactly what a screen sent while the report still fills its
    // tables. An unknown name throws std::runtime_error carrying that name, so a misspelt
    // procedure fails the test at once instead of silently spying on nothing.
    explicit ReceivingReportSpy(const char *name)
    {
        const server::Procedure *p = server::findProcedure(QString::fromLatin1(name));
        if (!p)
            throw std::runtime_error(name);
        // The copy taken here serves twice: the wrapper delegates to its body, and the destructor
        // registers it again unchanged.
        m_saved = *p;
        server::Procedure wrapped = *p;
        // The body captures this, which is why copying is deleted. The spy must stay at one
        // address and outlive every call made while it is registered.
        wrapped.body = [this](server::ProcContext &c) {
            QStringList args;
            // Arguments are joined in declared order, with NULL as "NULL". For example, the
            // summary's default run is recorded as "14030301|14030302|<four key texts>|1|NULL".
            for (int i = 0; i < c.procedure().params.size(); ++i)
                args << (c.isNull(i) ? QStringLiteral("NULL") : dbvalue::toText(c.arg(i)));
            // The call is recorded before the original body runs, so a call that then throws is
            // still counted.
            calls << args.join(u'|');
            return m_saved.body(c);
        };
        server::registerProcedure(wrapped);
    }
    // Restores the unwrapped procedure when the spy leaves scope, so later tests and later cases
    // run the plain body.
    ~ReceivingReportSpy() { server::registerProcedure(m_saved); }
    ReceivingReportSpy(const ReceivingReportSpy &) = delete;
    ReceivingReportSpy &operator=(const ReceivingReportSpy &) = delete;

    // One joined text per call, in the order the calls were made.
    QStringList calls;

private:
    server::Procedure m_saved;
};

// A number as its shortest decimal text; any other value as its text.
QString receivingCell(const QVariant &v)
{
    // NULL cells read as "-", so a missing value and an empty text can be told apart in the
    // expected lines.
    if (dbvalue::isNull(v))
        return QStringLiteral("-");
    // Texts are never turned into numbers, so a date such as "030301" keeps its leading zero.
    // Stored numbers are normalized: a decimal(35,8) 2.50000000 reads "2.5" and 10.00000000 reads
    // "10".
    const std::optional<Decimal> d = v.typeId() == QMetaType::QString ? std::nullopt : dbvalue::toDecimal(v);
    return d ? d->normalized().toString() : dbvalue::toText(v);
}

// Builds one "a|b|..." line per recordset row, taking the named columns in the order given. This
// is the form the case tables below compare against.
QStringList receivingRows(const datalib::Recordset &rs, const QStringList &columns)
{
    QStringList lines;
    for (const auto &row : rs.rows().rows) {
        QStringList cells;
        for (const QString &c : columns)
            cells << receivingCell(row[rs.rows().columnIndex(c)]);
        lines << cells.join(u'|');
    }
    return lines;
}

// Gives the texts of one grid column, from the first non-fixed row up to but not including
// lastRow, or to the end when lastRow is negative. Passing Rows() - 1 leaves out a totals row. An
// unknown column key gives a single marker text, so a failing comparison names the missing key.
QStringList receivingColumn(datalib::FlexGrid &g, const QString &key, int lastRow = -1)
{
    QStringList texts;
    const int col = g.ColIndex(key);
    if (col < 0)
        return {QStringLiteral("(no column ") + key + u')'};
    for (int r = g.FixedRows(); r < (lastRow < 0 ? g.Rows() : lastRow); ++r)
        texts << g.TextMatrix(r, col);
    return texts;
}

// Runs the receiving reports on the administrator's session from AdminTest, with data that only
// this fixture's rows fill inside the tested date ranges.
class ReceivingReports : public vemak::test::AdminTest {
protected:
    // Moving every demo notice and document to 020101 puts them outside the 1403/03 ranges. What
    // remains is only the rows inserted below, so the expected row lists can be exact.
    void SetUp() override
    {
        AdminTest::SetUp();
        receiving::registerReceivingScreens();
        auto &w = warehouse();
        w.Execute(QStringLiteral("UPDATE aBarnameh SET Date = '020101'"));
        w.Execute(QStringLiteral("UPDATE aSanad SET Date = '020101'"));
        // Notices: number, date, warehouse, counterparty, state; goods rows and samples.
        const char *notices[][6] = {{"900.101", "9001", "030301", "1.101", "11.101", "4"},
                                    {"901.101", "9002", "030302", "1.101", "12.101", "1"},
                                    {"902.101", "9003", "030302", "5.101", "11.101", "4"},
                                    {"903.101", "9004", "030220", "1.101", "11.101", "4"},
                                    {"904.101", "9005", "030302", "1.101", "11.101", "0"}};
        // Notice 904.101 has state 0, outside the states "1,4" the reports ask for. Notice 902.101
        // sits in warehouse 5.101, so it drops out when only 1.101 is listed.
        for (const auto &n : notices)
            w.Execute(QStringLiteral("INSERT INTO aBarnameh (BarnamehSN, Shomareh, Date, VemakID, TarafeSanadID, Vaziyat, "
                                     "NameRanandeh, IUserId) VALUES (?, ?, ?, ?, ?, ?, N'رضا', 2)"),
                      {key(n[0]), QString::fromLatin1(n[1]).toInt(), QString::fromLatin1(n[2]), key(n[3]), key(n[4]),
                       QString::fromLatin1(n[5]).toInt()});
        // Notice 900.101 has two goods rows (1.101 for 10, and 37.101 for 4). That is why number
        // 9001 appears twice in every full run.
        const char *goods[][4] = {{"900.101", "900.101", "1.101", "10"}, {"901.101", "900.101", "37.101", "4"},
                                  {"902.101", "901.101", "3.101", "7"},  {"903.101", "902.101", "1.101", "20"},
                                  {"904.101", "903.101", "1.101", "99"}, {"905.101", "904.101", "1.101", "50"}};
        for (const auto &g : goods)
            w.Execute(QStringLiteral("INSERT INTO aRadifeBarnameh (RadifeBarnamehSN, BarnamehID, KalaID, MeghdareVaredeh) "
                                     "VALUES (?, ?, ?, ?)"),
                      {key(g[0]), key(g[1]), key(g[2]), QString::fromLatin1(g[3]).toInt()});
        // Row 900.101 gets two samples, 2 + 0.5, which the reports show as "2.5" sent for
        // 9001|100001. Row 902.101 (notice 901, 7 of 3.101) gets one sample, shown as 1.
        const char *samples[][3] = {{"900.101", "900.101", "2"}, {"901.101", "900.101", "0.5"}, {"902.101", "902.101", "1"}};
        for (const auto &s : samples)
            w.Execute(QStringLiteral("INSERT INTO aAzmayesh (AzmayeshSN, RadifeBarnamehID, MeghdareErsal) VALUES (?, ?, ?)"),
                      {key(s[0]), key(s[1]), dbvalue::fromDecimal(dec(s[2]))});

        // Documents: transaction, warehouse, type, date, state, number; rows: goods, received.
        const char *docs[][6] = {{"900.101", "1", "1.101", "1.101", "030301", "4"},
                                 {"901.101", "5", "1.101", "2.101", "030302", "4"},
                                 {"902.101", "1", "1.102", "1.101", "030302", "4"},
                                 {"903.101", "1", "1.101", "1.101", "030302", "1"},
                                 {"904.101", "1", "1.101", "1.101", "030210", "4"},
                                 {"905.101", "104", "1.101", "1.101", "030302", "4"}};
        // Documents are numbered from 501 in array order: 900.101 is 501, 901.101 is 502 and
        // 902.101 is 503. These are the numbers the special-items rows expect.
        int number = 501;
        for (const auto &d : docs)
            w.Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, MoaserDate, Vaziyat, "
                                     "Shomareh, TarafeSanadID, IUserId) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 5.101, 1)"),
                      {key(d[0]), QString::fromLatin1(d[1]).toInt(), key(d[2]), key(d[3]), QString::fromLatin1(d[4]),
                       QString::fromLatin1(d[4]), QString::fromLatin1(d[5]).toInt(), number++});
        // Document 903.101 (state 1) and document 904.101 (dated 030210) fall outside the
        // 030301–030302 runs. Document 904.101's 200 litres are what the rate cases use.
        const char *rows[][4] = {{"900.101", "900.101", "1.101", "10"}, {"901.101", "900.101", "4.101", "5"},
                                 {"902.101", "900.101", "2.101", "2"},  {"903.101", "901.101", "37.101", "4"},
                                 {"904.101", "902.101", "1.101", "3"},  {"905.101", "903.101", "1.101", "100"},
                                 {"906.101", "904.101", "1.101", "200"}, {"907.101", "905.101", "1.101", ""}};
        // An empty amount makes an issue row: received is NULL and issued is 7. Document 905.101's
        // row therefore adds nothing to the received totals.
        for (const auto &r : rows)
            w.Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh, "
                                     "IUserId) VALUES (?, ?, ?, ?, ?, 1)"),
                      {key(r[0]), key(r[1]), key(r[2]), *r[3] ? QVariant(QString::fromLatin1(r[3]).toInt()) : QVariant(),
                       *r[3] ? QVariant() : QVariant(7)});
        // Prices of the raw materials (kind 1.101), in place of the demo's: litres by day, tonnes
        // of last year, kilograms; none for spare parts.
        w.Execute(QStringLiteral("DELETE FROM aNoekalaRial WHERE NoekalaID IN (1.101, 2.101)"));
        // Litre prices (unit 3.101) change on 030101, 030215 and 030310. The cases expect the rate
        // in force at the range's end: 1000 up to 030214, and 1200 for any end from 030215 up to
        // 030302. The 9999 of 030310 lies after every range. Tonnes (7.101) are priced at 50000
        // from 021201.
        const char *prices[][4] = {{"900.101", "3.101", "030101", "1000"}, {"901.101", "3.101", "030215", "1200"},
                                   {"902.101", "3.101", "030310", "9999"}, {"903.101", "7.101", "021201", "50000"},
                                   {"904.101", "2.101", "030201", "777"}};
        for (const auto &p : prices)
            w.Execute(QStringLiteral("INSERT INTO aNoekalaRial (NoekalaRialSn, NoekalaID, VahedeSanjeshID, DateRial, Rial) "
                                     "VALUES (?, 1.101, ?, ?, ?)"),
                      {key(p[0]), key(p[1]), QString::fromLatin1(p[2]), QString::fromLatin1(p[3]).toInt()});
        // Clears the boxes recorded during setup, so each test sees only the messages its own
        // steps raise.
        setTax(9);
        boxes.clear();
    }

    // Replaces the tax percentage preference. A negative value leaves the preference absent, and
    // the summary then computes zero tax, making the net equal to the total.
    void setTax(int percent)
    {
        warehouse().Execute(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = 'SoratKholaseTax'"));
        if (percent >= 0)
            warehouse().Execute(
                QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefInt1Value) VALUES ('SoratKholaseTax', ?)"), {percent});
    }

    receiving::frmVBarnamehHa &notices() { return openScreen<receiving::frmVBarnamehHa>("frmVBarnamehHa"); }
    receiving::Frm_SoratKholase &summary() { return openScreen<receiving::Frm_SoratKholase>("Frm_SoratKholase"); }
    // Events are processed after the click so that the slots it queues have run before the test
    // asserts.
    static void click(QPushButton *b)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Selecting all and pressing Delete empties the combo first, so the typed text replaces the
    // old one. An empty text just clears the combo.
    static void chooseIn(datalib::DataCombo *combo, const QString &text)
    {
        combo->setFocus();
        combo->lineEdit()->selectAll();
        QTest::keyClick(combo, Qt::Key_Delete);
        typeText(combo, text);
    }
    // Activates the widget's window first, then waits until focus really arrives and fails the
    // expectation if it never does. The screens' focus-in handling, such as filling the to-goods
    // from the from-goods, runs through this.
    static void focus(QWidget *w)
    {
        QApplication::setActiveWindow(w->window());
        w->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->hasFocus(); }));
        QApplication::processEvents();
    }
    // Gives the literal text of the screen's last report call, or "(no call)" when nothing was
    // sent.
    static QString callText(const receiving::frmVBarnamehHa &s)
    {
        return s.lastCall() ? s.lastCall()->literal() : QStringLiteral("(no call)");
    }
    // The session table a summary run fills, as "a|b|..." lines.
    QStringList sessionRows(const char *table, const QStringList &columns)
    {
        // Reads the whole session table on the warehouse connection, which is the same connection
        // the summary procedure fills.
        return receivingRows(warehouse().Execute(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table))), columns);
    }
    // Drops and re-creates both session tables, so every procedure call in the case tables starts
    // from empty tables on the connection it writes to.
    void makeSessionTables()
    {
        warehouse().executeBatch(QStringLiteral(
            "IF Object_ID('Tempdb..#TSoratKholase') IS NOT NULL DROP TABLE #TSoratKholase "
            "CREATE TABLE #TSoratKholase (NoeKalaCode varchar(10), NoeKalaDsc varchar(200), aNoekalaRial_VahedeSanjeshDsc "
            "varchar(400), MeghdareVaredeh decimal(35,8), Rial decimal(35,8), RialTotal decimal(35,8), TAX decimal(35,8), "
            "KhalesDaryaft decimal(35,8))"));
        warehouse().executeBatch(QStringLiteral(
            "IF Object_ID('Tempdb..#TSoratKholaseMavaredKhas') IS NOT NULL DROP TABLE #TSoratKholaseMavaredKhas "
            "CREATE TABLE #TSoratKholaseMavaredKhas (VemakName varchar(100), Tarakonesh varchar(100), Shomareh bigint, "
            "TarafeSanad varchar(200), GorooheKalaName varchar(200), KalaCode varchar(100), KalaName varchar(200), "
            "Vahed varchar(50), MeghdareVaredeh decimal(35,8))"));
    }
};

// Column order shared by kSummaryCols and the three expected lines that follow.
const QStringList kSummaryCols = {"NoeKalaCode", "NoeKalaDsc", "aNoekalaRial_VahedeSanjeshDsc", "MeghdareVaredeh", "Rial",
                                  "RialTotal", "TAX", "KhalesDaryaft"};
// Litres: 10 of 100001 and 5 of 100004 in document 501, plus 3 in document 503 of warehouse 1.102,
// make 18. At 1200 that gives 18 × 1200 = 21600, tax at 9% is 1944, and the net is 19656.
const QString kLitres = QStringLiteral("1|مواد اوليه|ليتر|18|1200|21600|1944|19656");
// Tonnes: 2 of 100002 at 50000 give 100000, tax at 9% is 9000, and the net is 91000.
const QString kTonnes = QStringLiteral("1|مواد اوليه|تن|2|50000|100000|9000|91000");
// Spare parts have no price row, so their rial, total and tax all read 0.
const QString kPairs = QStringLiteral("2|قطعه يدكي|جفت|4|0|0|0|0");

// --- the procedures

TEST_F(ReceivingReports, TheNoticeProceduresFilterEachArgument)
{
    // Key lists are sent in the spaced form " a , b", the same form the notice screen sends in its
    // call.
    const QString all = QStringLiteral(" 1.101 , 5.101");
    const struct {
        const char *name;
        QString warehouses, from, to;
        QVariant fromGoods, toGoods;
        QString states;
        QVariant lab;
        // A counterparty of 0 leaves that filter open. A key such as 12.101 keeps only that
        // counterparty's notices.
        double counterparty;
        QStringList rows;  // number|goods code|entered|sent
    } cases[] = {
        {"every filter open", all, "030301", "030302", {}, {}, "1,4", {}, 0,
         {"9001|100001|10|2.5", "9001|200001|4|0", "9002|100003|7|1", "9003|100001|20|0"}},
        {"eight-digit dates", all, "14030301", "14030302", {}, {}, "1,4", {}, 0,
         {"9001|100001|10|2.5", "9001|200001|4|0", "9002|100003|7|1", "9003|100001|20|0"}},
        {"final only", all, "030301", "030302", {}, {}, "4", {}, 0,
         {"9001|100001|10|2.5", "9001|200001|4|0", "9003|100001|20|0"}},
        {"one warehouse", " 1.101", "030301", "030302", {}, {}, "1,4", {}, 0,
         {"9001|100001|10|2.5", "9001|200001|4|0", "9002|100003|7|1"}},
        {"from goods alone", all, "030301", "030302", 100002.0, {}, "1,4", {}, 0, {"9001|200001|4|0", "9002|100003|7|1"}},
        {"one goods", all, "030301", "030302", 100001.0, 100001.0, "1,4", {}, 0, {"9001|100001|10|2.5", "9003|100001|20|0"}},
        {"laboratory rule 0", all, "030301", "030302", {}, {}, "1,4", 0, 0, {"9001|200001|4|0"}},
        {"laboratory rule 2", all, "030301", "030302", {}, {}, "1,4", 2, 0, {"9002|100003|7|1"}},
        {"one counterparty", all, "030301", "030302", {}, {}, "1,4", {}, 12.101, {"9002|100003|7|1"}},
        {"no warehouse", QString(), "030301", "030302", {}, {}, "1,4", {}, 0, {}},
        {"a day without notices", all, "030225", "030228", {}, {}, "1,4", {}, 0, {}},
    };
    // Both procedures must give the same rows for every case. The "Sys" variant differs only by
    // its added registration columns.
    for (const char *procedure : {"spr_VBarnamehHa", "spr_VBarnamehHaSys"}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(procedure) + ": " + c.name);
            // Arguments go in this order: warehouse list, NULL, from date, to date, from goods, to
            // goods, states, laboratory rule as a 16-bit value or NULL, and counterparty.
            dataview::ReportCall call{QString::fromLatin1(procedure)};
            const auto number = [](const QVariant &v) {
                // A case without a goods bound (an invalid QVariant) sends NULL rather than 0.
                return v.isValid() ? dataview::ReportArg::number(v.toDouble()) : dataview::ReportArg::null();
            };
            call << dataview::ReportArg::text(c.warehouses) << dataview::ReportArg::null() << dataview::ReportArg::text(c.from)
                 << dataview::ReportArg::text(c.to) << number(c.fromGoods) << number(c.toGoods)
                 << dataview::ReportArg::text(c.states)
                 << (c.lab.isValid() ? dataview::ReportArg::int16(qint16(c.lab.toInt())) : dataview::ReportArg::null())
                 << dataview::ReportArg::number(c.counterparty);
            // Example "one goods": with 100001 as both bounds, only 9001's 10 litres (2.5 sent)
            // and 9003's 20 are left.
            const datalib::Recordset rs = call.run(warehouse());
            EXPECT_EQ(receivingRows(rs, {"شماره", "كد كالا", "مقدار ورود", "مقدار ارسالي"}), c.rows);
            const bool registration = QString::fromLatin1(procedure).endsWith(u"Sys");
            // The creating-user column is present exactly when the registration procedure ran.
            EXPECT_EQ(rs.rows().columnIndex(u"كاربر ايجاد كننده") >= 0, registration);
            if (registration && !c.rows.isEmpty()) {
                EXPECT_EQ(dbvalue::toText(rs.value(u"كاربر ايجاد كننده")),
                          scalar(QStringLiteral("SELECT UserName FROM TorveloSecurity..Users WHERE UserId = 2")).toString());
            }
        }
    }
    // A warehouse text that is not a list of keys changes nothing and is refused.
    dataview::ReportCall bad{QStringLiteral("spr_VBarnamehHa")};
    // Only four arguments are given; the list text holds a non-key item. The procedure must raise
    // a DbError whose message names an invalid list. Reaching ADD_FAILURE means the text was not
    // refused.
    bad << dataview::ReportArg::text(QStringLiteral("1.101) OR (1=1")) << dataview::ReportArg::null()
        << dataview::ReportArg::text(QStringLiteral("030301")) << dataview::ReportArg::text(QStringLiteral("030302"));
    try {
        bad.run(warehouse());
        ADD_FAILURE() << "refused";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("فهرست وماک شامل مقدار نامعتبر"))) << e.message().toStdString();
    }
}

TEST_F(ReceivingReports, TheSummaryProcedureFillsItsTable)
{
    // Every warehouse, type and kind key used by the inserted documents. Each list must match for
    // a row to count.
    const QString everyWarehouse = QStringLiteral(" 1.101 , 5.101 , 1.102");
    const QString everyType = QStringLiteral(" 1.101 , 2.101 , 3.101");
    const QString everyKind = QStringLiteral(" 1.101 , 2.101 , 3.101");
    const QString every = QStringLiteral(" 1 , 5 , 104");
    const struct {
        const char *name;
        QString from, to, warehouses, transactions, types, kinds;
        int tax;
        QStringList rows;
    } cases[] = {
        {"everything", "14030301", "14030302", everyWarehouse, every, everyType, everyKind, 9, {kTonnes, kLitres, kPairs}},
        {"six-digit dates", "030301", "030302", everyWarehouse, every, everyType, everyKind, 9, {kTonnes, kLitres, kPairs}},
        {"one warehouse", "030301", "030302", " 1.101", every, everyType, everyKind, 9,
         {kTonnes, "1|مواد اوليه|ليتر|15|1200|18000|1620|16380", kPairs}},
        {"one transaction", "030301", "030302", everyWarehouse, " 5", everyType, everyKind, 9, {kPairs}},
        {"one warehouse type", "030301", "030302", everyWarehouse, every, " 2.101", everyKind, 9, {kPairs}},
        {"one goods kind", "030301", "030302", everyWarehouse, every, everyType, " 1.101", 9, {kTonnes, kLitres}},
        {"the older rate of the day before the newer", "030201", "030214", everyWarehouse, every, everyType, everyKind, 9,
         {"1|مواد اوليه|ليتر|200|1000|200000|18000|182000"}},
        {"the newer rate", "030201", "030220", everyWarehouse, every, everyType, everyKind, 9,
         {"1|مواد اوليه|ليتر|200|1200|240000|21600|218400"}},
        {"no tax preference", "030301", "030302", everyWarehouse, " 1", everyType, everyKind, -1,
         {"1|مواد اوليه|تن|2|50000|100000|0|100000", "1|مواد اوليه|ليتر|18|1200|21600|0|21600"}},
        {"an empty list matches nothing", "030301", "030302", QString(), every, everyType, everyKind, 9, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setTax(c.tax);
        makeSessionTables();
        // Arguments go in this order: from date, to date, warehouses, transactions, types, kinds,
        // and mode 1 as Int16, which fills #TSoratKholase. Eight-digit and six-digit dates are
        // expected to give the same rows.
        warehouse().CallSP(QStringLiteral("Sp_SoratKholase"),
                           {datalib::SpArg::in(c.from), datalib::SpArg::in(c.to), datalib::SpArg::in(c.warehouses),
                            datalib::SpArg::in(c.transactions), datalib::SpArg::in(c.types), datalib::SpArg::in(c.kinds),
                            datalib::SpArg::in(qint16(1), DbType::Int16)});
        EXPECT_EQ(sessionRows("#TSoratKholase", kSummaryCols), c.rows);
    }

    // Column order of the special-items lines below. Each line holds the warehouse, transaction,
    // document number, goods group, code, unit and amount.
    const QStringList special = {"VemakName", "Tarakonesh", "Shomareh", "GorooheKalaName", "KalaCode", "Vahed", "MeghdareVaredeh"};
    const struct {
        QString group;
        QStringList rows;
    } groups[] = {
        {"20", {"وماک مركزي كارخانه|رسيد انتقال از وماک ديگر|502|قطعات يدكي مكانيكي|200001|جفت|4"}},
        {"10",
         {"وماک مركزي كارخانه|رسيد خريد داخلي|501|مواد اوليه شيميايي|100001|ليتر|10",
          "وماک مركزي كارخانه|رسيد خريد داخلي|501|مواد اوليه شيميايي|100004|ليتر|5",
          "وماک مركزي كارخانه|رسيد خريد داخلي|501|مواد اوليه شيميايي|100002|تن|2",
          "وماک دفتر مركزي|رسيد خريد داخلي|503|مواد اوليه شيميايي|100001|ليتر|3"}},
        {"", {}},
        {"99", {}},
    };
    // Mode 2 with a group fills only the special-items table, even with an empty kinds list, and
    // leaves the summary table empty. The group "20" gives document 502's bearing; "10" gives the
    // raw materials of documents 501 and 503. An empty group or an unknown one gives nothing.
    for (const auto &g : groups) {
        SCOPED_TRACE(g.group.toStdString());
        makeSessionTables();
        warehouse().CallSP(QStringLiteral("Sp_SoratKholase"),
                           {datalib::SpArg::in(QStringLiteral("030301")), datalib::SpArg::in(QStringLiteral("030302")),
                            datalib::SpArg::in(everyWarehouse), datalib::SpArg::in(every), datalib::SpArg::in(everyType),
                            datalib::SpArg::in(QString()), datalib::SpArg::in(qint16(2), DbType::Int16),
                            datalib::SpArg::in(g.group)});
        EXPECT_EQ(sessionRows("#TSoratKholaseMavaredKhas", special), g.rows);
        EXPECT_TRUE(sessionRows("#TSoratKholase", kSummaryCols).isEmpty());
    }

    // A key text that is not keys: its message, nothing filled.
    for (int list = 0; list < 4; ++list) {
        // Each of the four key lists in turn gets a second item that is not a key. The message
        // quotes that item alone, since the leading " 1.101" is accepted, and the summary table
        // stays empty.
        SCOPED_TRACE(list);
        makeSessionTables();
        QStringList texts{everyWarehouse, every, everyType, everyKind};
        texts[list] = QStringLiteral(" 1.101 , 2.101) OR (1 = 1");
        try {
            warehouse().CallSP(QStringLiteral("Sp_SoratKholase"),
                               {datalib::SpArg::in(QStringLiteral("030301")), datalib::SpArg::in(QStringLiteral("030302")),
                                datalib::SpArg::in(texts[0]), datalib::SpArg::in(texts[1]), datalib::SpArg::in(texts[2]),
                                datalib::SpArg::in(texts[3]), datalib::SpArg::in(qint16(1), DbType::Int16)});
            ADD_FAILURE() << "refused";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("شامل مقدار نامعتبر «2.101) OR (1 = 1»")))
                << e.message().toStdString();
        }
        EXPECT_TRUE(sessionRows("#TSoratKholase", kSummaryCols).isEmpty());
    }
}

// --- the notice report

TEST_F(ReceivingReports, TheNoticeReportsDefaultRunAndItsWarehouses)
{
    // As the administrator the report lists all three warehouses, all of them selected, with
    // states "1,4" and every laboratory rule as the defaults.
    receiving::frmVBarnamehHa &s = notices();
    EXPECT_EQ(s.windowTitle(), QStringLiteral("گزارش اطلاعيه ورود"));
    EXPECT_EQ(s.fromDate()->Value(), QStringLiteral("030301"));
    EXPECT_EQ(s.toDate()->Value(), QStringLiteral("030302"));
    ASSERT_EQ(s.lstVemak->count(), 3);
    EXPECT_EQ(s.lstVemak->selection(), (QVector<bool>{true, true, true}));
    EXPECT_TRUE(s.optVaziat2->isChecked());
    EXPECT_TRUE(s.opnAzmayeshAll->isChecked());
    EXPECT_FALSE(s.frameSum->isVisible());
    QStringList keys;
    for (const Decimal &k : s.lstVemak->keys())
        keys << k.normalized().toString();
    click(s.cmdOK);
    EXPECT_TRUE(boxes.shown().isEmpty());
    // The sent list is the selected keys in list order joined in the spaced form, followed by the
    // fixed default arguments.
    EXPECT_EQ(callText(s), QStringLiteral("exec spr_VBarnamehHa ' %1',Null,'030301','030302',Null,Null,'1,4',Null,0")
                               .arg(keys.join(QStringLiteral(" , "))));
    datalib::FlexGrid &g = *s.Viewer()->FlexGrid();
    // 9001 appears twice, once for each of its goods rows. Notice 9004 (dated 030220) and notice
    // 9005 (state 0) stay out.
    EXPECT_EQ(receivingColumn(g, QStringLiteral("شماره")), (QStringList{"9001", "9001", "9002", "9003"}));
    EXPECT_TRUE(g.MergeCol(g.ColIndex(QStringLiteral("فرستنده"))));
    EXPECT_FALSE(g.MergeCol(g.ColIndex(QStringLiteral("مقدار ورود"))));
    EXPECT_FALSE(s.frameSum->isVisible());

    // The clerk is taken off the production warehouse (5.101): it is not listed, nor reported.
    loginAs(2);
    receiving::frmVBarnamehHa &clerk = notices();
    ASSERT_EQ(clerk.lstVemak->count(), 1);
    EXPECT_EQ(clerk.lstVemak->itemText(0), QStringLiteral("وماک مركزي كارخانه"));
    click(clerk.cmdOK);
    EXPECT_EQ(receivingColumn(*clerk.Viewer()->FlexGrid(), QStringLiteral("شماره")), (QStringList{"9001", "9001", "9002"}));
}

TEST_F(ReceivingReports, MissingFiltersGiveOneBoxTheWarehouseFirst)
{
    receiving::frmVBarnamehHa &s = notices();
    // Clearing the list and the from date together must produce one message box listing both
    // problems, with the warehouse first.
    click(s.lstVemak->cmdClear());
    EXPECT_EQ(s.lstVemak->selection(), (QVector<bool>{false, false, false}));
    retype(s.txtFDate, QString());
    click(s.cmdOK);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("\rوماک مشخص نشده است\r\n\rاز تاريخ مشخص نشده است"));
    EXPECT_EQ(boxes.shown()[0].flags, 1572880);
    EXPECT_EQ(boxes.shown()[0].title, s.windowTitle());
    // No call is made while a required filter is missing.
    EXPECT_EQ(s.lastCall(), nullptr);
    boxes.clear();
    click(s.lstVemak->cmdSelectAll());
    // With the warehouses back, the box lists only the two missing dates.
    retype(s.txtTDate, QString());
    click(s.cmdOK);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("\rاز تاريخ مشخص نشده است\rتا تاريخ مشخص نشده است"));
    EXPECT_EQ(s.lastCall(), nullptr);
}

TEST_F(ReceivingReports, TheGoodsRangeTheCounterpartyAndTheTotals)
{
    receiving::frmVBarnamehHa &s = notices();
    // Choosing a from-goods sends its code and shows the totals frame. Here 100001 is the lowest
    // code in use, so all four rows remain.
    chooseIn(s.dbcFKala, QStringLiteral("100001 - اسيد سيتريك درجه يك"));
    click(s.cmdOK);
    EXPECT_TRUE(callText(s).endsWith(QStringLiteral(",100001,Null,'1,4',Null,0"))) << callText(s).toStdString();
    datalib::FlexGrid &g = *s.Viewer()->FlexGrid();
    ASSERT_EQ(receivingColumn(g, QStringLiteral("كد كالا")), (QStringList{"100001", "200001", "100003", "100001"}));
    ASSERT_TRUE(s.frameSum->isVisible());
    // 41 = 10 + 4 + 7 + 20 received; the 3.5 sent is 2.5 + 1.
    EXPECT_EQ(s.lblSumVorood->text(), QStringLiteral("41"));
    EXPECT_EQ(s.lblSumErsal->text(), QStringLiteral("3.5"));
    // The label must equal the grid's own sum over the received column's data rows.
    EXPECT_EQ(s.lblSumVorood->text().toDouble(), g.Aggregate(2, g.FixedRows(), g.ColIndex(QStringLiteral("مقدار ورود")),
                                                              g.Rows() - 1, g.ColIndex(QStringLiteral("مقدار ورود"))));

    // Entering the empty to-goods takes the from-goods.
    focus(s.dbcTKala);
    // The to-goods filled on focus narrows the range to 100001 alone: 10 + 20 = 30 received and
    // 2.5 sent.
    click(s.cmdOK);
    EXPECT_TRUE(callText(s).endsWith(QStringLiteral(",100001,100001,'1,4',Null,0"))) << callText(s).toStdString();
    EXPECT_EQ(s.lblSumVorood->text(), QStringLiteral("30"));
    EXPECT_EQ(s.lblSumErsal->text(), QStringLiteral("2.5"));

    // A counterparty typed and not listed sends 0; a listed one its key.
    chooseIn(s.dcbTarafSanad, QStringLiteral("پيمانكار ناشناس"));
    // This option sends the states "4" (final notices only).
    clickBox(s.optVaziat1);
    click(s.cmdOK);
    EXPECT_TRUE(callText(s).endsWith(QStringLiteral(",'4',Null,0"))) << callText(s).toStdString();
    chooseIn(s.dcbTarafSanad, QStringLiteral("4001 - پيمانكار بسته بندي مهر"));
    clickBox(s.opnAzmayesh2);
    click(s.cmdOK);
    // A listed counterparty sends its key, 11.101, and the second laboratory option sends 1. That
    // leaves 9001 and 9003.
    EXPECT_TRUE(callText(s).endsWith(QStringLiteral(",'4',1,11.101"))) << callText(s).toStdString();
    EXPECT_EQ(receivingColumn(g, QStringLiteral("شماره")), (QStringList{"9001", "9003"}));

    // Only a to-goods: no totals.
    chooseIn(s.dbcFKala, QString());
    // Tab leaves the cleared box so its emptiness is taken before the to-goods is chosen.
    QTest::keyClick(s.dbcFKala, Qt::Key_Tab);
    chooseIn(s.dbcTKala, QStringLiteral("100001 - اسيد سيتريك درجه يك"));
    click(s.cmdOK);
    EXPECT_FALSE(s.dbcFKala->MatchedWithList());
    // With only a to-goods chosen, the totals frame stays hidden.
    EXPECT_FALSE(s.frameSum->isVisible());
}

TEST_F(ReceivingReports, RegistrationDataOnlyWithExactlyFifteen)
{
    const struct {
        qint32 user;
        bool offered;
    } cases[] = {{1, true}, {2, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        // Each user gets a fresh screen after logging in. The registration frame shows for user 1
        // only.
        loginAs(c.user);
        receiving::frmVBarnamehHa &s = notices();
        EXPECT_EQ(s.frmSystemfld_VBarnamehHa->isVisible(), c.offered);
        EXPECT_TRUE(s.optVaziat3->isChecked());
        // Choosing the registration option switches the call to spr_VBarnamehHaSys, and the grid
        // then gains the creation-date column.
        if (c.offered)
            clickBox(s.optVaziat0);
        click(s.cmdOK);
        ASSERT_NE(s.lastCall(), nullptr);
        EXPECT_EQ(s.lastCall()->procedure(), c.offered ? QStringLiteral("spr_VBarnamehHaSys") : QStringLiteral("spr_VBarnamehHa"));
        EXPECT_EQ(s.Viewer()->FlexGrid()->ColIndex(QStringLiteral("تاريخ ايجاد")) >= 0, c.offered);
    }
    // Both reports give the clerk access right 8.
    EXPECT_EQ(session::GetAccessRight(QStringLiteral("mnu_rptBarnameh")), 8) << "the clerk opens both reports";
    EXPECT_EQ(session::GetAccessRight(QStringLiteral("Mnu_SoratKholase")), 8);
}

TEST_F(ReceivingReports, PrintNeedsADataRowAndTheExportShowsTheGrid)
{
    receiving::frmVBarnamehHa &s = notices();
    // Gives the template a program interface so printing can build its report control. It is taken
    // away again before the export step.
    core::session().gTemplate->setInterface(&dataview::programInterface());
    datalib::FlexGrid &g = *s.Viewer()->FlexGrid();
    // 030225–030228 holds no notices, so printing must build no report control.
    s.fromDate()->setValue(QStringLiteral("030225"));
    s.toDate()->setValue(QStringLiteral("030228"));
    click(s.cmdOK);
    ASSERT_EQ(s.Viewer()->DataRows(), 0);
    click(s.cmdPrint);
    EXPECT_EQ(g.findChild<datalib::GridReportCtrl *>(), nullptr) << "nothing to print";
    s.toDate()->setValue(QStringLiteral("030301"));
    // Choosing 200001 with the to-goods taken on focus leaves exactly one row: notice 9001's
    // bearing.
    chooseIn(s.dbcFKala, QStringLiteral("200001 - بلبرينگ 6204"));
    focus(s.dbcTKala);
    click(s.cmdOK);
    ASSERT_EQ(s.Viewer()->DataRows(), 1);
    click(s.cmdPrint);
    EXPECT_NE(g.findChild<datalib::GridReportCtrl *>(), nullptr) << "one row prints";
    core::session().gTemplate->setInterface(nullptr);
    core::GridExportRequest asked;
    // The export hook captures the request in place of a dialog and is removed right after the
    // click.
    core::setGridExportDialog([&asked](const core::GridExportRequest &r) { asked = r; });
    click(s.cmdExcel);
    core::setGridExportDialog({});
    EXPECT_EQ(asked.grid, g.tableView());
    EXPECT_EQ(asked.rows, g.Rows());
    EXPECT_EQ(asked.style, 1);
    // Refresh runs again with the same filters and keeps the one row.
    click(s.cmdRefresh);
    EXPECT_EQ(s.Viewer()->DataRows(), 1);
}

// --- the summary

TEST_F(ReceivingReports, TheSummaryRunsWithEveryEntryAndTotalsItsRows)
{
    // The spy is installed before the screen opens, so every call the screen makes passes through
    // it.
    ReceivingReportSpy spy("Sp_SoratKholase");
    receiving::Frm_SoratKholase &s = summary();
    EXPECT_EQ(s.windowTitle(), QStringLiteral("صورتخلاصه كالاي ورودي"));
    EXPECT_EQ(s.TxtFdate->DateString(), QStringLiteral("14030301"));
    EXPECT_EQ(s.TxtTdate->DateString(), QStringLiteral("14030302"));
    EXPECT_FALSE(s.Chk_Mavaredkhas->isChecked());
    EXPECT_TRUE(s.LstNoekala->isEnabled());
    EXPECT_FALSE(s.Dbc_GKala->isEnabled());
    // The special-items box swaps the goods-kind list for the goods-group combo; clearing it swaps
    // them back.
    clickBox(s.Chk_Mavaredkhas);
    EXPECT_FALSE(s.LstNoekala->isEnabled());
    EXPECT_TRUE(s.Dbc_GKala->isEnabled());
    clickBox(s.Chk_Mavaredkhas);
    EXPECT_TRUE(s.LstNoekala->isEnabled());

    click(s.Cmd_Ok);
    ASSERT_EQ(spy.calls.size(), 1);
    // Each list's selected keys in the spaced form. With nothing changed, every item is selected.
    const QStringList every{s.lstVemak->joinedKeys(dataview::KeyListForm::Spaced),
                            s.lstTarakonesh->joinedKeys(dataview::KeyListForm::Spaced),
                            s.lstVemakType->joinedKeys(dataview::KeyListForm::Spaced),
                            s.LstNoekala->joinedKeys(dataview::KeyListForm::Spaced)};
    EXPECT_EQ(every[0], QStringLiteral(" 1.101 , 1.102 , 5.101"));
    EXPECT_EQ(every[2], QStringLiteral(" 1.101 , 2.101"));
    EXPECT_EQ(s.keyTexts(), every);
    // Eight arguments: eight-digit dates, the four lists, mode 1, and no group.
    EXPECT_EQ(spy.calls[0], QStringList({"14030301", "14030302", every[0], every[1], every[2], every[3], "1", "NULL"}).join(u'|'));

    datalib::FlexGrid &g = *s.DV()->FlexGrid();
    ASSERT_EQ(g.Rows(), g.FixedRows() + 4) << "three kinds and units and the totals row";
    EXPECT_EQ(receivingColumn(g, QStringLiteral("NoeKalaDsc"), g.Rows() - 1),
              (QStringList{"مواد اوليه", "مواد اوليه", "قطعه يدكي"}));
    EXPECT_EQ(g.TextMatrix(0, g.ColIndex(QStringLiteral("KhalesDaryaft"))), QStringLiteral("خالص دريافتي"));
    // The width is checked within 15 units because it is held in whole pixels.
    EXPECT_NEAR(g.ColWidth(g.ColIndex(QStringLiteral("NoeKalaDsc"))), 2300, 15) << "in whole pixels";
    const int last = g.Rows() - 1;
    EXPECT_TRUE(g.IsSubtotal(last));
    for (const char *key : {"RialTotal", "TAX", "KhalesDaryaft"}) {
        SCOPED_TRACE(key);
        const int col = g.ColIndex(QString::fromLatin1(key));
        // Aggregate 2 over the data rows above the totals row. The totals cell must show that sum
        // in the "(#.#)" format.
        const double sum = g.Aggregate(2, g.FixedRows(), col, last - 1, col);
        EXPECT_EQ(g.TextMatrix(last, col),
                  datalib::gridformat::formatNumber(Decimal::fromDouble(sum), QStringLiteral("(#.#)")));
        EXPECT_EQ(g.Cell(datalib::FlexGrid::CellBackColor, last, col).toUInt(), 65535u);
    }
    // 121600 = 21600 litres + 100000 tonnes + 0 for spare parts.
    EXPECT_TRUE(g.TextMatrix(last, g.ColIndex(QStringLiteral("RialTotal"))).contains(QStringLiteral("121600")))
        << g.TextMatrix(last, g.ColIndex(QStringLiteral("RialTotal"))).toStdString();
    EXPECT_EQ(g.Cell(datalib::FlexGrid::CellBackColor, 0, 1).toUInt(), 15007485u);

    // A range without receipts: no rows, no totals row.
    s.TxtTdate->setDateString(QStringLiteral("14030220"));
    s.TxtFdate->setDateString(QStringLiteral("14030215"));
    click(s.Cmd_Ok);
    EXPECT_EQ(g.Rows(), g.FixedRows());
}

TEST_F(ReceivingReports, TheSummaryJoinsTheChosenKeys)
{
    auto &w = warehouse();
    for (const char *k : {"12.101", "15.101"}) {
        // Two extra warehouses with codes 912 and 915, enabled for user 1. Their user-warehouse
        // keys are 912.101 and 915.101.
        w.Execute(QStringLiteral("INSERT INTO aVemak (VemakSN, VemakCode, Dsc, Identifier, IsActive) VALUES (?, ?, ?, 0.101, 1)"),
                  {key(k), QVariant(int(dec(k).truncated()) + 900), QVariant(QStringLiteral("وماک آزمون ") + QString::fromLatin1(k))});
        w.Execute(QStringLiteral("INSERT INTO aUserVemak (UserVemakSN, UserID, VemakID, NoeVemakID, Enabled) VALUES (?, 1, ?, "
                                 "1.101, 1)"),
                  {dbvalue::fromDecimal(dec(k) + Decimal(900)), key(k)});
    }
    ReceivingReportSpy spy("Sp_SoratKholase");
    receiving::Frm_SoratKholase &s = summary();
    // Only the two new warehouses and the transactions 1 and 5 are selected. The other lists stay
    // fully selected.
    for (int i = 0; i < s.lstVemak->count(); ++i)
        s.lstVemak->setSelected(i, s.lstVemak->key(i) == dec("12.101") || s.lstVemak->key(i) == dec("15.101"));
    for (int i = 0; i < s.lstTarakonesh->count(); ++i)
        s.lstTarakonesh->setSelected(i, s.lstTarakonesh->key(i) == Decimal(1) || s.lstTarakonesh->key(i) == Decimal(5));
    click(s.Cmd_Ok);
    ASSERT_EQ(spy.calls.size(), 1);
    EXPECT_EQ(s.keyTexts()[0], QStringLiteral(" 12.101 , 15.101"));
    EXPECT_EQ(s.keyTexts()[1], QStringLiteral(" 1 , 5"));
    // The keys go in the same spaced form the screen keeps for the run.
    EXPECT_TRUE(spy.calls[0].startsWith(QStringLiteral("14030301|14030302| 12.101 , 15.101| 1 , 5|")));
    EXPECT_EQ(s.DV()->DataRows(), 0) << "nothing was received in the two";
}

TEST_F(ReceivingReports, TheSpecialItemsAndTheRebuiltSessionTable)
{
    ReceivingReportSpy spy("Sp_SoratKholase");
    receiving::Frm_SoratKholase &s = summary();
    clickBox(s.Chk_Mavaredkhas);
    click(s.Cmd_Ok);
    ASSERT_EQ(spy.calls.size(), 1);
    // Mode 2 without a chosen group runs and shows no rows.
    EXPECT_TRUE(spy.calls[0].endsWith(QStringLiteral("|2|"))) << "no group: an empty ninth argument";
    EXPECT_EQ(s.DV()->DataRows(), 0);

    chooseIn(s.Dbc_GKala, QStringLiteral("قطعات يدكي مكانيكي"));
    ASSERT_TRUE(s.Dbc_GKala->MatchedWithList());
    click(s.Cmd_Ok);
    ASSERT_EQ(spy.calls.size(), 2);
    // Group "20" gives document 502's one row, the bearing 200001.
    EXPECT_TRUE(spy.calls[1].endsWith(QStringLiteral("|2|20")));
    datalib::FlexGrid &g = *s.DV()->FlexGrid();
    ASSERT_EQ(s.DV()->DataRows(), 1);
    EXPECT_EQ(g.TextMatrix(g.FixedRows(), g.ColIndex(QStringLiteral("KalaName"))), QStringLiteral("بلبرينگ 6204"));
    EXPECT_EQ(g.TextMatrix(0, g.ColIndex(QStringLiteral("Shomareh"))), QStringLiteral("شماره سند"));
    EXPECT_FALSE(g.IsSubtotal(g.Rows() - 1)) << "no totals in this mode";

    // A row slipped into the session table is gone after the next run: the table was made anew,
    // on the session the data view reads.
    warehouse().Execute(QStringLiteral("INSERT INTO #TSoratKholaseMavaredKhas (KalaName) VALUES (N'ساختگي')"));
    click(s.Cmd_Ok);
    EXPECT_EQ(s.DV()->DataRows(), 1);
    EXPECT_EQ(spy.calls.size(), 3);

    // A data-view command runs the mode's report again with the key texts of the last run;
    // twice, with a row slipped in between, which the second run's new table no longer holds.
    clickBox(s.Chk_Mavaredkhas);
    // The key texts of the last run, taken before the warehouse selection below changes.
    const QStringList last = s.keyTexts();
    s.lstVemak->setSelected(0, true);
    // Each refresh reruns mode 1 with the stored key texts. Calls four and five are the two
    // refreshes, and the selection change is not sent.
    press(*s.DV(), datalib::CmdRefresh);
    warehouse().Execute(QStringLiteral("INSERT INTO #TSoratKholase (NoeKalaDsc) VALUES (N'ساختگي')"));
    press(*s.DV(), datalib::CmdRefresh);
    ASSERT_EQ(spy.calls.size(), 5);
    EXPECT_EQ(s.keyTexts(), last);
    EXPECT_TRUE(spy.calls[4].contains(u'|' + last[0] + u'|'));
    EXPECT_TRUE(spy.calls[4].endsWith(QStringLiteral("|1|NULL")));
    // The stray row inserted between the two refreshes is gone, so the second refresh rebuilt the
    // table.
    EXPECT_EQ(receivingColumn(g, QStringLiteral("NoeKalaDsc"), g.Rows() - 1),
              (QStringList{"مواد اوليه", "مواد اوليه", "قطعه يدكي"}));

    // The export dialog gets the data view's grid.
    core::GridExportRequest asked;
    core::setGridExportDialog([&asked](const core::GridExportRequest &r) { asked = r; });
    click(s.cmdExcel);
    core::setGridExportDialog({});
    EXPECT_EQ(asked.grid, g.tableView());
    EXPECT_EQ(asked.rows, g.Rows());
}

// --- the corpus

TEST_F(ReceivingReports, TheCorpusTextsRunOnTheSchema)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    // Running both modes once leaves the session tables the corpus texts read: three summary rows
    // and no special rows, since no group was chosen.
    receiving::Frm_SoratKholase &s = summary();
    click(s.Cmd_Ok);
    clickBox(s.Chk_Mavaredkhas);
    click(s.Cmd_Ok);
    int ran = 0;
    for (const vemak::test::CorpusEntry &e : vemak::test::readCorpus(vemak::test::sharedDir() + QStringLiteral("/sql-corpus"))) {
        if (e.owner != u"frmVBarnamehHa" && e.owner != u"Frm_SoratKholase")
            continue;
        SCOPED_TRACE(e.text.toStdString());
        EXPECT_NO_THROW(vemak::test::translateEntry(e));
        QString text = e.text;
        // The clerk and the central warehouse take the place of the placeholders.
        text.replace(QStringLiteral("{gUserID}"), QStringLiteral("2")).replace(QStringLiteral("{gVemakSN}"), QStringLiteral("1.101"));
        const datalib::Recordset rs = warehouse().Execute(text);
        const qint64 rows = rs.recordCount();
        if (e.text.contains(u"#TSoratKholaseMavaredKhas"))
            EXPECT_EQ(rows, 0);
        else if (e.text.contains(u"#TSoratKholase"))
            EXPECT_EQ(rows, 3);
        else if (e.text.contains(u"auservemak"))
            EXPECT_EQ(rows, 2) << "every warehouse of the clerk, enabled or not, as the text stands";
        else if (e.text.contains(u"VW_VemakUser") || e.text.contains(u"vw_anoevemakuser"))
            EXPECT_GE(rows, 1);
        else
            EXPECT_GT(rows, 1);
        ++ran;
    }
    // Every text of the two screens must be reached: ten in all.
    EXPECT_EQ(ran, 10);
}

}  // namespace
