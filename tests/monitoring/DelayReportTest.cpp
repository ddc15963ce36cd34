// The registration-delay reports: the three procedures as tables of cases on receipts registered
// across a month end, the 1402/1403 year end and 1399/1400, one made from an arrival notice
// finalised days after it was made, and receipts that do not count (a disabled type, an issue,
// a temporary document); the screen as the administrator runs each kind (rows, captions, frozen
// columns, formats, widths, the totals row, the average), the preselection of the options, the
// date checks, a failing run, the bar's refresh pressed a hundred times, and the two printouts
// read back from their PDF.

#include "MonitoringFixture.h"

#include "core/ui/ShamsiD.h"
#include "dataview/CXDataView.h"
#include "dataview/KeyList.h"
#include "monitoring/DelayPrintouts.h"
#include "monitoring/Frm_PDelayKalaRoz.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/datalib/ui/FlexGridFormat.h"
#include "platform/datalib/ui/GridReportCtrl.h"
#include "platform/reportman/Exports.h"
#include "server/engine/Procedures.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <ctime>

using namespace vemak;
using namespace vemak::test;
using monitoring::Frm_PDelayKalaRoz;

namespace {

// Every call of a procedure, its arguments joined by "|", while the spy lives.
class DelayCallSpy {
public:
    // Wraps the registered procedure of that name for the spy's lifetime. It copies the procedure
    // as registered now and re-registers a version whose body logs each call before either running
    // the saved body or throwing. Copying is deleted because the lambda captures `this`: a copy
    // would restore the procedure a second time while the registered body still pointed at the
    // original spy.
    explicit DelayCallSpy(const char *name) : m_saved(*server::findProcedure(QString::fromLatin1(name)))
    {
        // Starts from the saved procedure so its name and parameter list stay as they were; only
        // the body is replaced.
        server::Procedure wrapped = m_saved;
        wrapped.body = [this](server::ProcContext &c) {
            QStringList args;
            // Walks the procedure's declared parameters rather than the arguments passed. A null
            // is written as "NULL" so that it differs from an empty text in the log.
            for (int i = 0; i < c.procedure().params.size(); ++i)
                args << (c.isNull(i) ? QStringLiteral("NULL") : dbvalue::toText(c.arg(i)));
            // Arguments are joined by "|", so counting the separators gives the number of
            // parameters less one. Test EachKind relies on this: four separators mean five
            // parameters.
            calls << args.join(u'|');
            // Read on every call, so a test can turn failure on after the spy is built. Test
            // ABlankOrRefused does this.
            if (failWith.isEmpty())
                return m_saved.body(c);
            throw DbError(failWith);
        };
        server::registerProcedure(wrapped);
    }
    // Puts back the body saved at construction. With two spies on different procedures, each
    // restores only its own.
    ~DelayCallSpy() { server::registerProcedure(m_saved); }
    DelayCallSpy(const DelayCallSpy &) = delete;
    DelayCallSpy &operator=(const DelayCallSpy &) = delete;

    QStringList calls;
    QString failWith;

private:
    server::Procedure m_saved;
};

// The test warehouse's description, matched exactly against the list texts by onlyTestWarehouse.
const QString kTestWarehouse = QStringLiteral("وماک آزمون تاخير");

// Fixture that adds one warehouse of its own for user 1. It adds one arrival notice and seven
// receipts dated around a month end and two year ends. The clock is set before each write so the
// registration stamps fall on chosen days. After SetUp the clock stands at 1403/03/02 10:30.
class DelayReports : public MonitoringTest {
protected:
    void SetUp() override
    {
        MonitoringTest::SetUp();
        // Goods are looked up by their decimal keys; the codes read here are what the report rows
        // and grid show.
        goodsA = scalar(QStringLiteral("SELECT KalaCode FROM aKala WHERE KalaSN = 2.101")).toString();
        goodsB = scalar(QStringLiteral("SELECT KalaCode FROM aKala WHERE KalaSN = 37.101")).toString();
        // A warehouse of the administrator's own, so that no demo document mixes in.
        warehouse().Execute(QStringLiteral("INSERT INTO aVemak (VemakSN, VemakCode, Dsc, Identifier, IsActive) "
                                           "VALUES (960.101, 960, ?, 0.101, 1)"),
                            {kTestWarehouse});
        // Without this link for user 1, the screen's warehouse list would presumably not offer the
        // test warehouse.
        warehouse().Execute(QStringLiteral("INSERT INTO aUserVemak (UserVemakSN, UserID, VemakID, NoeVemakID, Enabled) "
                                           "VALUES (960.101, 1, 960.101, 1.101, 1)"));
        // A notice made on 1403/02/21 and made final on 1403/02/24.
        at(QDate(2024, 5, 10), QTime(8, 0));
        // Dates are six-character yymmdd texts; '030221' is 1403/02/21, the day the clock was just
        // set to.
        warehouse().Execute(QStringLiteral("INSERT INTO aBarnameh (BarnamehSN, Shomareh, Date, VemakID, TarafeSanadID, Vaziyat, "
                                           "IUserId) VALUES (950.101, 501, '030221', 960.101, 2.101, 1, 1)"));
        at(QDate(2024, 5, 13), QTime(9, 0));
        // The state is raised three days later, so the notice's final date (shown as Udate
        // 03/02/24) differs from its making date.
        warehouse().Execute(QStringLiteral("UPDATE aBarnameh SET Vaziyat = 4 WHERE BarnamehSN = 950.101"));
        // Key, transaction, date, registered, user, goods, quantity, state, notice.
        const struct {
            const char *key;
            int tarakonesh;
            const char *date;
            QDateTime registered;
            int user;
            const char *goods;
            int quantity;
            int state;
            const char *notice;
        } receipts[] = {
            {"950.101", 1, "030231", QDateTime(QDate(2024, 5, 22), QTime(9, 15)), 1, "2.101", 10, 4, nullptr},
            {"951.101", 1, "991230", QDateTime(QDate(2021, 3, 22), QTime(11, 5)), 2, "37.101", 15, 4, nullptr},
            {"952.101", 4, "021229", QDateTime(QDate(2024, 3, 22), QTime(8, 0)), 2, "2.101", 30, 4, nullptr},
            {"953.101", 1, "030225", QDateTime(QDate(2024, 5, 20), QTime(14, 40)), 2, "37.101", 5, 4, "950.101"},
            {"954.101", 12, "030301", QDateTime(QDate(2024, 5, 22), QTime(9, 0)), 2, "2.101", 7, 4, nullptr},
            {"955.101", 104, "030301", QDateTime(QDate(2024, 5, 22), QTime(9, 0)), 2, "2.101", 8, 4, nullptr},
            {"956.101", 1, "030301", QDateTime(QDate(2024, 5, 22), QTime(9, 0)), 2, "2.101", 9, 1, nullptr},
        };
        // Delays in days, from document date to registration date: 950 is 1403/02/31 → 03/03/02 =
        // 2; 951 is 1399/12/30 → 1400/01/02 = 2; 952 is 1402/12/29 → 1403/01/03 = 3; 953 is
        // 03/02/25 → 03/02/31 = 6. That totals 13 over four receipts. 954 (type 12), 955 (type
        // 104) and 956 (state 1) must be left out by the procedures themselves.
        for (const auto &r : receipts) {
            clock.set(r.registered);
            // The document number is the key's integer part (951.101 → 951), which is what the
            // Shomareh column shows. The document date and MoaserDate are the same text. Only 953
            // carries the notice key.
            warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, "
                                               "MoaserDate, TarafeSanadID, BarnamehID, Vaziyat, IUserId) "
                                               "VALUES (?, ?, 960.101, 1.101, ?, ?, ?, 2.101, ?, ?, ?)"),
                                {key(r.key), r.tarakonesh, qint64(dec(r.key).truncated()), QString::fromLatin1(r.date),
                                 QString::fromLatin1(r.date), r.notice ? key(r.notice) : QVariant(), r.state, r.user});
            // One row per receipt, keyed like its document; the goods group is copied from aKala
            // by the SELECT.
            warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, "
                                               "MeghdareVaredeh) SELECT ?, ?, KalaSN, GorooheKalaID, ? FROM aKala WHERE KalaSN = ?"),
                                {key(r.key), key(r.key), r.quantity, key(r.goods)});
        }
        // Leaves the clock on the screen's default end date, 1403/03/02. The printout's "03/03/02
        // - 10:30" stamp comes from this time.
        at(QDate(2024, 5, 22), QTime(10, 30));
        // users[0] is user 1, who made the notice and receipt 950; users[1] is user 2, who made
        // the other receipts.
        users = {scalar(QStringLiteral("SELECT UserName FROM TorveloSecurity..Users WHERE UserId = 1")).toString(),
                 scalar(QStringLiteral("SELECT UserName FROM TorveloSecurity..Users WHERE UserId = 2")).toString()};
    }

    void at(const QDate &day, const QTime &time) { clock.set(QDateTime(day, time)); }

    Frm_PDelayKalaRoz &open() { return openScreen<Frm_PDelayKalaRoz>("Frm_PDelayKalaRoz"); }
    // Ticks the test warehouse alone, as a user clicks it.
    static void onlyTestWarehouse(Frm_PDelayKalaRoz &f)
    {
        // Sets every entry, so any warehouse ticked before is unticked and only the exact
        // description stays selected.
        for (int i = 0; i < f.lstVemak->count(); ++i)
            f.lstVemak->setSelected(i, f.lstVemak->itemText(i) == kTestWarehouse);
    }

    // Runs a kind's procedure on a fresh table; the average comes back through `average`.
    QStringList run(int kind, const QStringList &args, const QString &columns, double *average = nullptr)
    {
        // Recreates the temporary table with the screen's own statement for the kind, so the
        // SELECT below reads only this call's rows.
        warehouse().executeBatch(Frm_PDelayKalaRoz::tableStatement(kind));
        // -1 is a sentinel: a case expecting 0 fails if the procedure never writes the average.
        double avg = -1;
        QList<datalib::SpArg> call;
        // The first five arguments are always passed; missing ones become null strings through
        // value(). The "an empty list" case passes its warehouse list this way.
        for (qsizetype i = 0; i < 5; ++i)
            call << datalib::SpArg::in(args.value(i));
        // The third procedure takes no average; for the other two the in/out average is sixth,
        // ahead of kind 1's goods range (args 5 and 6).
        if (kind != 2)
            call << datalib::SpArg::inOut(avg);
        for (qsizetype i = 5; i < args.size(); ++i)
            call << datalib::SpArg::in(args[i]);
        // Kind 0, 1 and 2 call procedures 1, 2 and 3.
        const char *names[] = {"Sp_GetDelayKalaRoz1", "Sp_GetDelayKalaRoz2", "Sp_GetDelayKalaRoz3"};
        warehouse().CallSP(QString::fromLatin1(names[kind]), call);
        if (average)
            *average = avg;
        // Expectations compare each row as its columns joined by "|", in the order of `columns`.
        return lines(QStringLiteral("SELECT %1 FROM #TGetDelayKalaRoz").arg(columns));
    }

    // Reads the displayed text, after the column's format is applied, of `rows` data rows just
    // below the fixed rows.
    static QStringList gridColumn(const datalib::FlexGrid &g, const char *name, int rows)
    {
        QStringList out;
        for (int r = g.FixedRows(); r < g.FixedRows() + rows; ++r)
            out << g.Cell(datalib::FlexGrid::CellTextDisplay, r, g.ColIndex(QString::fromLatin1(name))).toString();
        return out;
    }
    // Events are processed so the combo acts on the new text before the next click.
    static void chooseGoods(datalib::DataCombo *combo, const QString &code)
    {
        combo->setFocus();
        combo->setBoundText(code);
        QApplication::processEvents();
    }
    // The PDF of the printout shown last, as pdftotext reads it.
    QString printedText(const reportman::Report &r, const char *name)
    {
        // Exports the given report's pages to a PDF under the config path. It reads the file back
        // through pdftotext writing to stdout ("-"). The output is passed through readable(), the
        // same normalisation `has` applies to the searched texts.
        const QString file = config.path() + QStringLiteral("/") + QString::fromLatin1(name) + QStringLiteral(".pdf");
        reportman::PdfExport pdf;
        pdf.setFileName(file);
        pdf.Export(r.pages());
        return reportman::test::readable(reportman::test::runProgram(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}));
    }

    QString goodsA;
    QString goodsB;
    QStringList users;
};

// The spaced " a , b " list form the screen sends; it includes 12 and 104 so the procedures' own
// exclusions are tested.
const QString kEveryType = QStringLiteral(" 1 , 2 , 3 , 4 , 5 , 6 , 7 , 9 , 10 , 11 , 14 , 16 , 18 , 20 , 80 , 81 , 90 , 12 , 104");

TEST_F(DelayReports, ThePerDocumentDelaysCountCalendarDays)
{
    // MoghayeraT is the day count per receipt; IDate is the registration date and InsertTime its
    // time of day.
    const QString cols = QStringLiteral("Shomareh, [Date], IDate, Name, InsertTime, MoghayeraT");
    const QString u2 = users[1];
    // The start is given as six characters and the end as eight in the first case, so both lengths
    // must be accepted. Rows come back in document-date order: 951, 952, 953, 950.
    const struct {
        const char *name;
        QStringList args;
        QStringList rows;
        double average;
    } cases[] = {
        {"across 1399/1400, the 1402/1403 year end and a month end; a disabled type, an issue and a temporary "
         "document left out",
         {QStringLiteral("991201"), QStringLiteral("14030302"), QStringLiteral(" 960.101"), kEveryType, QStringLiteral(" 1.101")},
         {QStringLiteral("951|99/12/30|00/01/02|%1|11:05|2").arg(u2), QStringLiteral("952|02/12/29|03/01/03|%1|08:00|3").arg(u2),
          QStringLiteral("953|03/02/25|03/02/31|%1|14:40|6").arg(u2),
          QStringLiteral("950|03/02/31|03/03/02|%1|09:15|2").arg(users[0])},
         13.0 / 4},
        {"one transaction type",
         {QStringLiteral("991201"), QStringLiteral("030302"), QStringLiteral(" 960.101"), QStringLiteral(" 4"), QStringLiteral(" 1.101")},
         {QStringLiteral("952|02/12/29|03/01/03|%1|08:00|3").arg(u2)},
         3},
        {"another warehouse", {QStringLiteral("991201"), QStringLiteral("030302"), QStringLiteral(" 5.101"), kEveryType, QStringLiteral(" 1.101")}, {}, 0},
        {"an empty list", {QStringLiteral("991201"), QStringLiteral("030302"), QString(), kEveryType, QStringLiteral(" 1.101")}, {}, 0},
        {"the dates of this month", {QStringLiteral("030301"), QStringLiteral("030302"), QStringLiteral(" 960.101"), kEveryType, QStringLiteral(" 1.101")}, {}, 0},
    };
    // The first case's average is 13 ÷ 4 = 3.25; with type 4 alone only 952 remains, so 3. Empty
    // results must write an average of 0.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        double average = -1;
        EXPECT_EQ(run(0, c.args, cols, &average), c.rows);
        EXPECT_DOUBLE_EQ(average, c.average);
    }
}

TEST_F(DelayReports, ThePerGoodsDelaysAreWeightedByQuantity)
{
    // Per goods: goodsA has 950 (10 at 2 days) and 952 (30 at 3 days). That gives a quantity of
    // 40, DelayRoz 2 + 3 = 5, and an average of (20 + 90) ÷ 40 = 2.75. goodsB has 951 (15 at 2
    // days) and 953 (5 at 6 days): 20, 8, and (30 + 30) ÷ 20 = 3.
    const QString cols = QStringLiteral("kalaCode, SUMMeghdareVaredeh, DelayRoz, AvgKalaRoz");
    const QStringList common{QStringLiteral("13991201"), QStringLiteral("14030302"), QStringLiteral(" 960.101"), kEveryType,
                             QStringLiteral(" 1.101")};
    // The report's average weighs by all quantity: (110 + 60) ÷ 60 = 2.833… The "from a code on"
    // case expects goodsA to fall below goodsB's code.
    const struct {
        const char *name;
        QStringList range;
        QStringList rows;
        double average;
    } cases[] = {
        {"no goods range", {QString(), QString()},
         {goodsA + QStringLiteral("|40|5|2.75"), goodsB + QStringLiteral("|20|8|3")}, 170.0 / 60},
        {"one goods item", {goodsB, goodsB}, {goodsB + QStringLiteral("|20|8|3")}, 3},
        {"from a code on", {goodsB, QString()}, {goodsB + QStringLiteral("|20|8|3")}, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        double average = -1;
        const QStringList rows = run(1, common + c.range, cols, &average);
        EXPECT_EQ(rows, c.rows);
        // A tolerance is used because 170 ÷ 60 has no exact double.
        EXPECT_NEAR(average, c.average, 1e-9);
    }
}

// The goods' average lands in the table's decimal(18,3) as the server stores it: the quotient
// at three places, rounded half away from zero, an exact half among them (4.001 ÷ 2 = 2.0005),
// which the quotient's double (2.000499...) would round down.
TEST_F(DelayReports, TheGoodsAverageIsWrittenAtItsColumnsScale)
{
    // Third goods item used only here, to give a stored average of 0.333.
    const QString goodsC = scalar(QStringLiteral("SELECT KalaCode FROM aKala WHERE KalaSN = 3.101")).toString();
    // Key, goods, quantity, days from its date (1403/06/01) to its registration.
    const struct {
        const char *key;
        const char *goods;
        const char *quantity;
        int days;
    } receipts[] = {
        {"970.101", "2.101", "1.999", 2}, {"971.101", "2.101", "0.001", 3},  {"972.101", "37.101", "1", 16},
        {"973.101", "37.101", "2", 17},   {"974.101", "3.101", "1", 1},      {"975.101", "3.101", "2", 0},
    };
    for (const auto &r : receipts) {
        // 2024-08-22 is 1403/06/01, the receipts' date, so `days` is each receipt's delay.
        at(QDate(2024, 8, 22).addDays(r.days), QTime(9, 0));
        warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, MoaserDate, "
                                           "TarafeSanadID, Vaziyat, IUserId) VALUES (?, 1, 960.101, 1.101, ?, '030601', '030601', 2.101, 4, 1)"),
                            {key(r.key), qint64(dec(r.key).truncated())});
        // Quantities go in as decimals rather than doubles, so 1.999 and 0.001 reach the column
        // exactly.
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, GorooheKalaID, MeghdareVaredeh) "
                                           "SELECT ?, ?, KalaSN, GorooheKalaID, ? FROM aKala WHERE KalaSN = ?"),
                            {key(r.key), key(r.key), dbvalue::fromDecimal(dec(r.quantity)), key(r.goods)});
    }
    double average = -1;
    // A one-day range on 1403/06/01, with the goods range passed as two null strings.
    const QStringList rows = run(1,
                                 {QStringLiteral("14030601"), QStringLiteral("14030601"), QStringLiteral(" 960.101"), kEveryType,
                                  QStringLiteral(" 1.101"), QString(), QString()},
                                 QStringLiteral("kalaCode, SUMMeghdareVaredeh, AvgKalaRoz"), &average);
    EXPECT_EQ(rows, QStringList({goodsA + QStringLiteral("|2|2.001"), goodsC + QStringLiteral("|3|0.333"),
                                 goodsB + QStringLiteral("|3|16.667")}));
    // The report's own average weighs the stored averages: (2 × 2.001 + 3 × 0.333 + 3 × 16.667) ÷ 8.
    EXPECT_NEAR(average, 55.002 / 8, 1e-9);
}

// The demo's year as a clerk runs it: «تاييد» then «چاپ». The goods' averages (50 ÷ 3 and
// 15 ÷ 203 among them) reach the table and the printout at the column's three places.
TEST_F(DelayReports, TheDemoYearsAveragesPrintAtTheColumnsScale)
{
    // Takes the two-digit year of the latest demo document; keys below 900 keep the fixture's
    // receipts out.
    const QString year = dbvalue::toText(scalar(QStringLiteral("SELECT MAX(Date) FROM aSanad WHERE SanadSN < 900"))).left(2);
    Frm_PDelayKalaRoz &f = open();
    f.TxtFdate->setDateString(QStringLiteral("14") + year + QStringLiteral("0101"));
    f.TxtTdate->setDateString(QStringLiteral("14") + year + QStringLiteral("1229"));
    // Kind 1, the goods report, whose averages are the ones stored at three places.
    clickBox(f.Opt_Delay1);
    QTest::mouseClick(f.Cmd_Ok, Qt::LeftButton);
    // The whole kind-1 table after the screen's run, compared below against what the printout
    // shows.
    const QStringList stored = lines(QStringLiteral("SELECT AvgKalaRoz FROM #TGetDelayKalaRoz"));
    for (const char *figure : {"16.667", "0.074"})
        EXPECT_TRUE(stored.contains(QString::fromLatin1(figure))) << figure << " among " << stored.join(u' ').toStdString();
    press(*f.DV(), datalib::CmdPrint);
    ASSERT_NE(f.report(), nullptr);
    const QStringList printed = reportman::test::textsNamed(f.report()->pages(), QStringLiteral("FldAvgKalaRoz"));
    // One printed average per stored row.
    EXPECT_EQ(printed.size(), stored.size());
    // Allows at most three decimals, and none at all for whole numbers.
    static const QRegularExpression threePlaces(QStringLiteral("^-?[0-9]+(\\.[0-9]{1,3})?$"));
    for (const QString &text : printed)
        EXPECT_TRUE(threePlaces.match(text).hasMatch()) << text.toStdString();
    for (const char *figure : {"16.667", "0.074"})
        EXPECT_TRUE(printed.contains(QString::fromLatin1(figure))) << figure << " among " << printed.join(u' ').toStdString();
}

TEST_F(DelayReports, TheNoticeDelaysListOnlyReceiptsFromFinalNotices)
{
    // Delaybarnameh runs from the notice's making (03/02/21) to its final date (03/02/24) = 3.
    // DelaySanadBarname runs from 03/02/24 to the receipt's date 03/02/25 = 1. DelayRoz runs from
    // 03/02/25 to its registration 03/02/31 = 6.
    const QString cols = QStringLiteral("Shomareh, Idate, Udate, User_Bar, ShomarehSanad, DateSanad, InsertSanadDate, "
                                        "InsertSanadTime, User_Sanad, Delaybarnameh, DelaySanadBarname, DelayRoz");
    const QString row = QStringLiteral("501|03/02/21|03/02/24|%1|953|03/02/25|03/02/31|14:40|%2|3|1|6").arg(users[0], users[1]);
    // Only the dates and the warehouse are shared; the type list and the warehouse types differ
    // per call.
    const QStringList common{QStringLiteral("991201"), QStringLiteral("030302"), QStringLiteral(" 960.101")};
    EXPECT_EQ(run(2, common + QStringList{kEveryType, QStringLiteral(" 1.101")}, cols), QStringList{row});
    // Receipt 953 is type 1, so a type-4 list leaves nothing.
    EXPECT_EQ(run(2, common + QStringList{QStringLiteral(" 4"), QStringLiteral(" 1.101")}, cols), QStringList{});
    // A notice made temporary again no longer counts.
    warehouse().Execute(QStringLiteral("UPDATE aBarnameh SET Vaziyat = 1 WHERE BarnamehSN = 950.101"));
    EXPECT_EQ(run(2, common + QStringList{kEveryType, QStringLiteral(" 1.101")}, cols), QStringList{});
}

TEST_F(DelayReports, TheOptionsPreselectTransactionTypesAndTheGoodsRange)
{
    // Opening alone must preselect kind 1 and show the goods frame. With the clock at 1403/03/02,
    // the dates span 1403/03/01 to 1403/03/02.
    Frm_PDelayKalaRoz &f = open();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("گزارش تاخير ثبت"));
    EXPECT_TRUE(f.Opt_Delay1->isChecked());
    EXPECT_TRUE(f.FraKala->isVisible());
    EXPECT_EQ(f.TxtFdate->DateString(), QStringLiteral("14030301"));
    EXPECT_EQ(f.TxtTdate->DateString(), QStringLiteral("14030302"));
    EXPECT_FALSE(f.lblAvg->isVisible());
    EXPECT_GT(f.lstTarakonesh->count(), 10);
    EXPECT_EQ(f.lstVemakType->count(), 2);
    // Keys of the ticked transaction types, joined by "," in list order.
    const auto picked = [&f] {
        QStringList codes;
        const QVector<bool> on = f.lstTarakonesh->selection();
        for (int i = 0; i < on.size(); ++i)
            if (on[i])
                codes << f.lstTarakonesh->key(i).toString();
        return codes.join(u',');
    };
    // Kind 0 is expected to tick every listed type except 1, 2, 3 and 5, which kind 2 ticks alone.
    QStringList allButNotices;
    for (int i = 0; i < f.lstTarakonesh->count(); ++i) {
        const QString code = f.lstTarakonesh->key(i).toString();
        EXPECT_NE(code, QStringLiteral("12")) << "a disabled type";
        EXPECT_NE(code, QStringLiteral("104")) << "an issue type";
        if (!QStringList{"1", "2", "3", "5"}.contains(code))
            allButNotices << code;
    }
    // Kind 2 comes twice: after kind 1 has cleared the ticks, choosing kind 2 again must tick 1,
    // 2, 3 and 5 anew.
    const struct {
        QRadioButton *option;
        QString selected;
        bool goods;
    } cases[] = {{f.Opt_Delay0, allButNotices.join(u','), false},
                 {f.Opt_Delay2, QStringLiteral("1,2,3,5"), false},
                 {f.Opt_Delay1, QString(), true},
                 {f.Opt_Delay2, QStringLiteral("1,2,3,5"), false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.option->objectName().toStdString());
        clickBox(c.option);
        EXPECT_TRUE(c.option->isChecked());
        EXPECT_EQ(picked(), c.selected);
        EXPECT_EQ(f.FraKala->isVisible(), c.goods);
        if (!c.goods) {
            EXPECT_EQ(f.lstTarakonesh->list()->currentRow(), 0);
        }
    }
    // Choosing an option must not start a run; lastKind stays -1 until Cmd_Ok is pressed.
    EXPECT_EQ(f.lastKind(), -1) << "choosing runs nothing";

    // Each of Shift, Ctrl and Alt is tried with F1 separately; none may open help.
    services.calls.clear();
    for (const Qt::KeyboardModifier held : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier})
        QTest::keyClick(&f, Qt::Key_F1, held);
    EXPECT_TRUE(services.calls.isEmpty()) << "F1 with a modifier does nothing";
    QTest::keyClick(&f, Qt::Key_F1);
    EXPECT_EQ(services.calls, QStringList{QStringLiteral("ShowHtmlHelp:Html\\Re Meghdari Takhir Sabt.htm")});
    // The day part of the end-date box is focused directly, since Enter is tested from inside the
    // composite date field.
    QWidget *day = f.TxtTdate->box(core::ShamsiD::DayBox);
    day->setFocus();
    QApplication::processEvents();
    QTest::keyClick(day, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), day) << "Enter moves on as Tab";
}

TEST_F(DelayReports, EachKindFillsItsGridWithItsTotals)
{
    // Spies on kind 0's procedure so the texts the screen sends can be compared.
    DelayCallSpy perDocument("Sp_GetDelayKalaRoz1");
    Frm_PDelayKalaRoz &f = open();
    f.TxtFdate->setDateString(QStringLiteral("13991201"));
    datalib::FlexGrid &g = *f.DV()->FlexGrid();

    // Kind 0 with nothing ticked, then with every entry ticked: the same texts reach the procedure.
    clickBox(f.Opt_Delay0);
    // Kind 0 ticks its types when chosen, so they are unticked to test the "nothing ticked" run.
    for (int i = 0; i < f.lstTarakonesh->count(); ++i)
        f.lstTarakonesh->setSelected(i, false);
    QTest::mouseClick(f.Cmd_Ok, Qt::LeftButton);
    // Ticks every entry of all three lists for the second run.
    for (dataview::KeyList *list : {f.lstVemak, f.lstVemakType, f.lstTarakonesh})
        for (int i = 0; i < list->count(); ++i)
            list->setSelected(i, true);
    QTest::mouseClick(f.Cmd_Ok, Qt::LeftButton);
    ASSERT_EQ(perDocument.calls.size(), 2);
    // The average goes in as the last run left it; the five texts are the same.
    EXPECT_EQ(perDocument.calls[0].section(u'|', 0, 4), perDocument.calls[1].section(u'|', 0, 4));
    // Four warehouses are sent, while the test warehouse is the only one with receipts in these
    // results. The average goes last as "0".
    EXPECT_TRUE(perDocument.calls[0].startsWith(QStringLiteral("13991201|14030302| 1.101 , 1.102 , 5.101 , 960.101| 1 , ")))
        << perDocument.calls[0].toStdString();
    EXPECT_TRUE(perDocument.calls[0].endsWith(QStringLiteral("| 1.101 , 2.101|0")));
    EXPECT_FALSE(perDocument.calls[0].contains(QStringLiteral(" 12 ,"))) << "a disabled type is not listed";
    // Narrows to the test warehouse and again unticks every type, so the grid shows the four
    // receipts of the per-document case.
    onlyTestWarehouse(f);
    for (int i = 0; i < f.lstTarakonesh->count(); ++i)
        f.lstTarakonesh->setSelected(i, false);
    QTest::mouseClick(f.Cmd_Ok, Qt::LeftButton);

    EXPECT_EQ(f.lastKind(), 0);
    ASSERT_EQ(g.Rows(), g.FixedRows() + 5) << "four receipts and the totals row";
    // Day counts are shown through the column's picture, which adds the parentheses; the totals
    // row holds 2 + 3 + 6 + 2 = 13.
    EXPECT_EQ(gridColumn(g, "MoghayeraT", 4), QStringList({"(2)", "(3)", "(6)", "(2)"}));
    EXPECT_EQ(gridColumn(g, "Shomareh", 4), QStringList({"951", "952", "953", "950"})) << "a text column keeps its digits";
    EXPECT_EQ(gridColumn(g, "Date", 1), QStringList{"99/12/30"});
    const int last = g.Rows() - 1;
    EXPECT_TRUE(g.IsSubtotal(last));
    EXPECT_EQ(g.TextMatrix(last, g.ColIndex(QStringLiteral("MoghayeraT"))),
              datalib::gridformat::formatNumber(Decimal(13), QStringLiteral("(#.#)")));
    EXPECT_EQ(g.TextMatrix(last, g.ColIndex(QStringLiteral("vemakname"))), QStringLiteral("جمع تعداد كل تاخير سند "));
    // Column 0 is skipped; it is checked below to have zero width.
    for (int col = 1; col < g.Cols(); ++col)
        EXPECT_EQ(g.Cell(datalib::FlexGrid::CellBackColor, last, col).toUInt(), 0x00FFFFu) << col;
    EXPECT_EQ(g.TextMatrix(0, g.ColIndex(QStringLiteral("MoghayeraT"))), QStringLiteral("اختلاف روز"));
    EXPECT_EQ(g.TextMatrix(0, g.ColIndex(QStringLiteral("IDate"))), QStringLiteral("تاريخ سيستمي"));
    EXPECT_EQ(g.Cols(), 10) << "the closing \"|\" adds no column";
    EXPECT_EQ(g.FrozenCols(), 4);
    // Colours are packed as (a << 16) | (b << 8) | c from their three components.
    EXPECT_EQ(g.BackColorFrozen(), (249u << 16) | (254u << 8) | 235u);
    EXPECT_EQ(g.ColFormat(g.ColIndex(QStringLiteral("Name"))), QStringLiteral("(#,#)"));
    EXPECT_EQ(g.ColFormat(g.ColIndex(QStringLiteral("IDate"))), QString());
    EXPECT_EQ(g.ColWidth(0), 0);
    EXPECT_NEAR(g.ColWidth(g.ColIndex(QStringLiteral("Shomareh"))), 1700, 15);
    EXPECT_NEAR(g.RowHeight(0), 750, 15);
    EXPECT_NEAR(g.RowHeight(1), 300, 15);
    EXPECT_EQ(g.Cell(datalib::FlexGrid::CellBackColor, 0, 2).toUInt(), (228u << 16) | (254u << 8) | 253u);
    EXPECT_TRUE(f.lblAvg->isVisible());
    // 13 ÷ 4 = 3.25, the procedure's average, is shown only for kind 0.
    EXPECT_EQ(f.lblAvg->text(), QStringLiteral(" ميانگين تاخير ثبت سند رسيد : 3.25"));

    // Kind 1, without and with a goods range.
    clickBox(f.Opt_Delay1);
    QTest::mouseClick(f.Cmd_Ok, Qt::LeftButton);
    ASSERT_EQ(g.Rows(), g.FixedRows() + 3);
    EXPECT_EQ(gridColumn(g, "kalaCode", 2), QStringList({goodsA, goodsB}));
    // Quantities 40 and 20 keep the picture's point; 3 prints as "(3.)" for the same reason.
    EXPECT_EQ(gridColumn(g, "SUMMeghdareVaredeh", 2), QStringList({"(40.)", "(20.)"})) << "the picture's point stays, as the grid format writes it";
    EXPECT_EQ(gridColumn(g, "AvgKalaRoz", 2), QStringList({"(2.75)", "(3.)"}));
    EXPECT_EQ(gridColumn(g, "DelayRoz", 2), QStringList({"5", "8"}));
    // Kind 1's totals row adds the per-goods columns: DelayRoz 5 + 8 = 13 and AvgKalaRoz 2.75 + 3
    // = 5.75.
    EXPECT_EQ(g.TextMatrix(g.Rows() - 1, g.ColIndex(QStringLiteral("DelayRoz"))),
              datalib::gridformat::formatNumber(Decimal(13), QStringLiteral("(#.#)")));
    EXPECT_EQ(g.TextMatrix(g.Rows() - 1, g.ColIndex(QStringLiteral("AvgKalaRoz"))),
              datalib::gridformat::formatNumber(*Decimal::parse(QStringLiteral("5.75")), QStringLiteral("(#.#)")));
    EXPECT_EQ(g.FrozenCols(), 0) << "kind 0's frozen columns are undone";
    EXPECT_NEAR(g.ColWidth(g.ColIndex(QStringLiteral("kalaName"))), 3800, 15);
    // The label is hidden for kind 1, but the screen still keeps the procedure's 170 ÷ 60.
    EXPECT_FALSE(f.lblAvg->isVisible());
    EXPECT_NEAR(f.average(), 170.0 / 60, 1e-9);
    // Both ends are set to goodsB, so only its row and the totals row remain.
    chooseGoods(f.dbcFKala, goodsB);
    chooseGoods(f.dbcTKala, goodsB);
    QTest::mouseClick(f.Cmd_Ok, Qt::LeftButton);
    ASSERT_EQ(g.Rows(), g.FixedRows() + 2);
    EXPECT_EQ(gridColumn(g, "kalaCode", 1), QStringList{goodsB});

    // Kind 2: the goods range is not sent; with no rows the totals row stands alone.
    DelayCallSpy perNotice("Sp_GetDelayKalaRoz3");
    clickBox(f.Opt_Delay2);
    QTest::mouseClick(f.Cmd_Ok, Qt::LeftButton);
    ASSERT_EQ(perNotice.calls.size(), 1);
    // Four separators mean five parameters: no goods range and no average.
    EXPECT_EQ(perNotice.calls[0].count(u'|'), 4);
    ASSERT_EQ(g.Rows(), g.FixedRows() + 2);
    EXPECT_EQ(gridColumn(g, "ShomarehSanad", 1), QStringList{"953"});
    // The totals row sums the one receipt's 3 days from the notice's making to its final date.
    EXPECT_EQ(g.TextMatrix(g.Rows() - 1, g.ColIndex(QStringLiteral("Delaybarnameh"))),
              datalib::gridformat::formatNumber(Decimal(3), QStringLiteral("(#.#)")));
    EXPECT_NEAR(g.RowHeight(0), 1000, 15);
    EXPECT_EQ(g.TextMatrix(0, g.ColIndex(QStringLiteral("DelaySanadBarname"))), QStringLiteral("اختلاف اطلاعيه ورود نهايي و صدور سند"));
    // From 1403/03/01 there is no receipt from a final notice, so only the totals row is left,
    // holding an empty decimal.
    f.TxtFdate->setDateString(QStringLiteral("14030301"));
    QTest::mouseClick(f.Cmd_Ok, Qt::LeftButton);
    ASSERT_EQ(g.Rows(), g.FixedRows() + 1);
    EXPECT_EQ(g.TextMatrix(g.Rows() - 1, g.ColIndex(QStringLiteral("DelayRoz"))),
              datalib::gridformat::formatNumber(Decimal(), QStringLiteral("(#.#)")));
}

// The bar's «بازخواني» pressed a hundred times over a run of kind 0 and of kind 1: the grid keeps
// one step per total however often the window lays its run out again over the totals the read
// made again, the refresh costs no more at the end than at the start (recorded, not bounded),
// and the totals row keeps its figures, caption and colour.
TEST_F(DelayReports, AHundredRefreshesKeepOneStepPerTotalAndTheTotalsRow)
{
    Frm_PDelayKalaRoz &f = open();
    f.TxtFdate->setDateString(QStringLiteral("13991201"));
    onlyTestWarehouse(f);
    datalib::FlexGrid &g = *f.DV()->FlexGrid();
    // Snapshot of the last row: whether it is a totals row, then each non-fixed cell's text and
    // colour. Equal snapshots show that the refreshes changed neither.
    const auto totalsRow = [&g] {
        const int row = g.Rows() - 1;
        QStringList cells{g.IsSubtotal(row) ? QStringLiteral("total") : QStringLiteral("data")};
        for (int col = g.FixedCols(); col < g.Cols(); ++col) {
            const uint colour = g.Cell(datalib::FlexGrid::CellBackColor, row, col).toUInt();
            cells << QStringLiteral("%1:%2").arg(g.TextMatrix(row, col)).arg(colour, 0, 16);
        }
        return cells;
    };
    // 13 is kind 0's day total and also kind 1's DelayRoz total (5 + 8).
    const QString thirteen = datalib::gridformat::formatNumber(Decimal(13), QStringLiteral("(#.#)"));
    const struct {
        QRadioButton *kind;
        int totals;
        std::vector<std::pair<const char *, QString>> texts;  // of the totals row
    } cases[] = {
        {f.Opt_Delay0, 1, {{"MoghayeraT", thirteen}, {"VemakName", QStringLiteral("جمع تعداد كل تاخير سند ")}}},
        {f.Opt_Delay1, 2,
         {{"DelayRoz", thirteen},
          {"AvgKalaRoz", datalib::gridformat::formatNumber(*Decimal::parse(QStringLiteral("5.75")), QStringLiteral("(#.#)"))}}},
    };
    // Kind 0 keeps one total and kind 1 keeps two (DelayRoz and AvgKalaRoz).
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind->objectName().toStdString());
        clickBox(c.kind);
        // Kind 0 ticks types on choice, so all are unticked as in
        // EachKindFillsItsGridWithItsTotals.
        for (int i = 0; i < f.lstTarakonesh->count(); ++i)
            f.lstTarakonesh->setSelected(i, false);
        QTest::mouseClick(f.Cmd_Ok, Qt::LeftButton);
        const int rows = g.Rows();
        // The first refresh's state is the baseline for the ninety-nine that follow.
        press(*f.DV(), datalib::CmdRefresh);
        EXPECT_EQ(g.keptTotals(), c.totals);
        const QStringList first = totalsRow();
        // The window's thread's own time, so that a loaded machine's waits stay out of it.
        const auto threadMicroseconds = [] {
            timespec now{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
            return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
        };
        qint64 start = 0, firstTen = 0;
        // Presses 1–10 and presses 90–99 are each ten refreshes. `start` is reset at press 90, so
        // the second figure covers the last ten.
        for (int i = 1; i < 100; ++i) {
            if (i == 1 || i == 90)
                start = threadMicroseconds();
            press(*f.DV(), datalib::CmdRefresh);
            if (i == 10)
                firstTen = threadMicroseconds() - start;
        }
        // Timings are only recorded in the test output, not asserted.
        RecordProperty(c.kind->objectName().toStdString() + "FirstTenUs", int(firstTen));
        RecordProperty(c.kind->objectName().toStdString() + "LastTenUs", int(threadMicroseconds() - start));
        EXPECT_EQ(g.keptTotals(), c.totals) << "after the hundredth";
        EXPECT_EQ(g.Rows(), rows);
        EXPECT_EQ(totalsRow(), first);
        for (const auto &[name, text] : c.texts)
            EXPECT_EQ(g.TextMatrix(g.Rows() - 1, g.ColIndex(QString::fromLatin1(name))), text) << name;
        EXPECT_EQ(g.Cell(datalib::FlexGrid::CellBackColor, g.Rows() - 1, g.Cols() - 1).toUInt(), 0x00FFFFu);
    }
}

TEST_F(DelayReports, ABlankOrRefusedDateOrAFailingRunKeepsTheRows)
{
    // Kind 1 is the default option, so the spy on its procedure counts every run below.
    DelayCallSpy perGoods("Sp_GetDelayKalaRoz2");
    Frm_PDelayKalaRoz &f = open();
    f.TxtFdate->setDateString(QStringLiteral("13991201"));
    onlyTestWarehouse(f);
    QTest::mouseClick(f.Cmd_Ok, Qt::LeftButton);
    datalib::FlexGrid &g = *f.DV()->FlexGrid();
    // Two goods rows and the totals row.
    ASSERT_EQ(g.Rows(), g.FixedRows() + 3);
    // An empty text and six spaces must each be refused in either date box.
    for (const char *blank : {"", "      "}) {
        SCOPED_TRACE(std::string("\"") + blank + "\"");
        for (core::ShamsiD *box : {f.TxtFdate, f.TxtTdate}) {
            const QString kept = box->DateString();
            box->setDateString(QString::fromLatin1(blank));
            boxes.clear();
            QTest::mouseClick(f.Cmd_Ok, Qt::LeftButton);
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("وارد نمودن تاريخ اجباري است"));
            EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("توجه"));
            EXPECT_EQ(boxes.shown()[0].flags, os::MbCritical | os::MbRightAlign | os::MbRtlReading);
            EXPECT_TRUE(boxes.shown()[0].systemBox);
            // Each box gets its date back before the other is blanked, so every refusal comes from
            // one blank field.
            box->setDateString(kept);
        }
    }
    // Only the first run reached the procedure; refused dates send nothing.
    EXPECT_EQ(perGoods.calls.size(), 1) << "nothing sent";
    EXPECT_EQ(g.Rows(), g.FixedRows() + 3);

    // From now on the spy throws instead of running the procedure; the screen must show the error
    // and leave the grid as it was.
    perGoods.failWith = QStringLiteral("خطاي آزمون");
    boxes.clear();
    QTest::mouseClick(f.Cmd_Ok, Qt::LeftButton);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains(QStringLiteral("خطاي آزمون"))) << boxes.texts()[0].toStdString();
    EXPECT_EQ(g.Rows(), g.FixedRows() + 3);
    // The temporary table still holds the two goods rows of the last run that succeeded.
    EXPECT_EQ(lines(QStringLiteral("SELECT COUNT(*) FROM #TGetDelayKalaRoz")), QStringList{"2"}) << "the last run's table";
}

TEST_F(DelayReports, PrintShowsTheLastRunsKind)
{
    Frm_PDelayKalaRoz &f = open();
    f.TxtFdate->setDateString(QStringLiteral("13991201"));
    onlyTestWarehouse(f);
    press(*f.DV(), datalib::CmdPrint);
    // Print does nothing until a run has been made.
    EXPECT_EQ(f.report(), nullptr) << "before any run";

    QTest::mouseClick(f.Cmd_Ok, Qt::LeftButton);
    // Kind 0 is only chosen, not run, so the printout must follow the kind-1 run.
    clickBox(f.Opt_Delay0);
    press(*f.DV(), datalib::CmdPrint);
    ASSERT_NE(f.report(), nullptr);
    reportman::Report &goods = *f.report();
    EXPECT_EQ(goods.objectName(), QStringLiteral("Rpt_DelayKalaRoz")) << "the kind of the last run, not the option";
    EXPECT_EQ(goods.caption(), QStringLiteral("گزارش تاخير كالا روز"));
    EXPECT_EQ(reportman::test::textsNamed(goods.pages(), QStringLiteral("FldkalaCode")), QStringList({goodsA, goodsB}));
    // The sum fields match a mean over the two goods rows: 13 ÷ 2 = 6.50 and 5.75 ÷ 2 = 2.875,
    // shown as 2.88.
    EXPECT_EQ(reportman::test::textsNamed(goods.pages(), QStringLiteral("SumDelayRoz")), QStringList{"6.50"});
    EXPECT_EQ(reportman::test::textsNamed(goods.pages(), QStringLiteral("SumAvgKalaRoz")), QStringList{"2.88"});
    EXPECT_EQ(reportman::test::textsNamed(goods.pages(), QStringLiteral("txtDateTime")), QStringList{"03/03/02 - 10:30"});
    EXPECT_EQ(reportman::test::textsNamed(goods.pages(), QStringLiteral("txtPageNo")), QStringList{"1"});
    // The PDF text is checked for the header lines, the date range, the column captions, the
    // figures and the session's user name.
    QString text = printedText(goods, "goods");
    const auto has = [&text](const QString &s) { return text.contains(reportman::test::readable(s)); };
    EXPECT_TRUE(has(QStringLiteral("شركت توليد و شيمياي تورلو")));
    EXPECT_TRUE(has(QStringLiteral("گزارش تاخير كالا روز")));
    EXPECT_TRUE(has(QStringLiteral("1399/12/01"))) << text.toStdString();
    EXPECT_TRUE(has(QStringLiteral("1403/03/02")));
    for (const char16_t *caption : {u"نام وماک", u"شرح كالا", u"گروه كالا", u"ميانگين اختلاف روز"})
        EXPECT_TRUE(has(QString::fromUtf16(caption))) << QString::fromUtf16(caption).toStdString();
    for (const QString &s : {goodsA, goodsB, QStringLiteral("2.75"), QStringLiteral("6.50"), QStringLiteral("2.88"),
                             core::session().gUserName})
        EXPECT_TRUE(has(s)) << s.toStdString();

    clickBox(f.Opt_Delay2);
    QTest::mouseClick(f.Cmd_Ok, Qt::LeftButton);
    press(*f.DV(), datalib::CmdPrint);
    ASSERT_NE(f.report(), nullptr);
    reportman::Report &notices = *f.report();
    EXPECT_EQ(notices.objectName(), QStringLiteral("Rpt_EkhtelafRozDarSabt"));
    // The notices printout is checked to show no FldUser_Bar text.
    EXPECT_TRUE(reportman::test::textsNamed(notices.pages(), QStringLiteral("FldUser_Bar")).isEmpty());
    // One receipt, so each sum is that row's figure: 3, 1 and 6.
    for (const auto &[name, value] : {std::pair{"SumDelaybarnameh", "3"}, {"SumDelaySanadBarname", "1"}, {"SumDelayRoz", "6"}})
        EXPECT_EQ(reportman::test::textsNamed(notices.pages(), QString::fromLatin1(name)), QStringList{value}) << name;
    text = printedText(notices, "notices");
    for (const QString &s : {QStringLiteral("گزارش اختلاف روز در ثبت"), QStringLiteral("501"), QStringLiteral("953"),
                             QStringLiteral("03/02/24"), QStringLiteral("جمع اختلاف رز بين صدور رسيد و ثبت سيستمي")})
        EXPECT_TRUE(has(s)) << s.toStdString();

    // After a kind-0 run nothing prints, and the grid is not printed either.
    clickBox(f.Opt_Delay0);
    QTest::mouseClick(f.Cmd_Ok, Qt::LeftButton);
    // The report shown by the kind-2 print, which must stay in place.
    reportman::Report *shown = f.report();
    press(*f.DV(), datalib::CmdPrint);
    EXPECT_EQ(f.report(), shown);
    // No grid printout control appears either, so kind 0 has no printout at all.
    EXPECT_EQ(f.DV()->FlexGrid()->findChild<datalib::GridReportCtrl *>(), nullptr);
}

}  // namespace
