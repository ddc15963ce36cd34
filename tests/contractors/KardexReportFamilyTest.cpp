// The contractor kardex report family: the summaries "GetPaymankaInfo" computes per mode on a
// fixture kardex, the kardex and savings report screens as the menu opens them (filter block,
// contractor lists, the runs' arguments, the export), the summary layouts run through the
// report engine, and the drill-down by the links of the shown reports.

#include "ContractorsFixture.h"

#include "contractors/KardexReportScreens.h"
#include "core/SessionState.h"
#include "contractors/KardexReports.h"
#include "contractors/KardexSummaryReports.h"
#include "core/ui/ShamsiD.h"
#include "dataview/CReportMan.h"
#include "dataview/CXViewer.h"
#include "mainwindow/OneWindow.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/os/FileDialog.h"
#include "platform/reportman/ReportTestSupport.h"
#include "platform/reportman/ReportViewer.h"
#include "support/TempDir.h"
#include "support/corpus/Corpus.h"
#include "support/gui/MdiAreaHost.h"
#include "support/gui/PreviewTools.h"

#include <QFile>
#include <QRadioButton>
#include <QScopeGuard>

namespace vemak::test {

namespace {

using contractors::FrmKardexPay;
using contractors::FrmMPPay;
using contractors::KardexSummaryReport;
using contractors::SummaryMember;
using contractors::summaryReport;
using reportman::test::itemsNamed;
using reportman::test::rowsOf;
using reportman::test::textsNamed;

// Fixture for the kardex report family: on top of the contractor fixture it adds one kardex of its
// own with known lines, opens the screens the way the menu does, and tears down every cached
// report, so each test starts with fresh screens and reports.
class KardexFamilyTest : public KardexTest {
protected:
    // The base SetUp runs first so that the warehouse exists before the kardex rows below are
    // inserted into it.
    void SetUp() override
    {
        KardexTest::SetUp();
        // The screens and report viewers open inside this host's MDI area, which is sized large
        // enough that grids and previews lay out their cells.
        host = std::make_unique<MdiAreaHost>(QSize(1200, 800));
        // The contractor 4003's own kardex: 10 of 100001 issued last year, 5 issued and 3
        // taken back this year, a product returned that consumed 2 of it (0.5 saved), and 100004
        // issued twice, once after the range.
        warehouse().Execute(QStringLiteral("INSERT INTO aPaykardex (PaykardexSn, TarafeSanadID, sal, DateStart, With_MohasebehMazad, UserID) "
                                           "VALUES (900.101, 65001.101, 1403, '020101', 1, 1)"));
        // Each line records its key, material, six-digit date, document number and status, then
        // the issued quantity and rial (stored as MeghdareSadereh/RialSadereh) and the returned
        // quantity and rial (MeghdareVaredeh/RialVaredeh); unused figures are empty QVariant
        // values.
        const struct {
            const char *key, *item, *date;
            int number, status;
            QVariant in, rialIn, out, rialOut;
        } rows[] = {
            {"901.101", "1.101", "021220", 41, 2, 10, 1000, {}, {}},
            {"902.101", "1.101", "030201", 42, 1, 5, 600, {}, {}},
            {"903.101", "1.101", "030210", 43, 2, {}, {}, 3, 300},
            {"904.101", "215.101", "030215", 44, 1, {}, {}, 4, {}},
            {"905.101", "4.101", "040101", 45, 1, 7, 70, {}, {}},
            {"906.101", "4.101", "030301", 46, 1, 2, 20, {}, {}},
        };
        // Every line belongs to kardex 900.101 and has the same transaction key, test weight and
        // standard weight, so the summaries differ only by the figures, dates and statuses in the
        // table.
        for (const auto &r : rows)
            warehouse().Execute(QStringLiteral("INSERT INTO aPayRadifekardex (PayRadifekardexSn, PaykardexID, KalaID, PayTarakoneshID, Date, "
                                               "ShomarehSanad, MeghdareSadereh, RialSadereh, MeghdareVaredeh, RialVaredeh, VaznAzmayesh, "
                                               "vaznStd, Status) VALUES (?, 900.101, ?, 4.101, ?, ?, ?, ?, ?, ?, 0.95, 1, ?)"),
                                {key(r.key), key(r.item), QString::fromLatin1(r.date), r.number, r.in, r.rialIn, r.out, r.rialOut, r.status});
        warehouse().Execute(QStringLiteral("INSERT INTO apayMavadMasrafi (payMavadMasrafiSn, PayRadifekardexID, KalaID, Meghdare, meghdareAll_m, "
                                           "meghdare_m, meghdare_P, Rial) VALUES (901.101, 904.101, 1.101, 2, 0.5, 0.25, 0, 200)"));
    }
    // Summary and kardex reports are process-wide members looked up by kind, so every one is
    // closed and released here; otherwise the next test would get a viewer whose rows and stored
    // filters come from this one.
    void TearDown() override
    {
        // Eight summary members are numbered 0 through 7, and the loop closes each of them.
        for (int m = 0; m < 8; ++m)
            summaryReport(SummaryMember(m)).Close();
        contractors::releaseSummaryReports();
        for (auto m : {contractors::KardexMember::KardexPay, contractors::KardexMember::KardexPayWithoutRial})
            contractors::kardexReport(m).Close();
        contractors::releaseKardexReports();
        // The host is destroyed only after the reports are closed and before the base TearDown
        // drops the warehouse the screens read.
        host.reset();
        KardexTest::TearDown();
    }

    // Calls a kardex summary procedure with the same 14 arguments, in the same order, that the
    // screens' report calls send: an empty first text, the contractor list, the seven filter
    // values, three empty texts, the vemak key as a decimal, and the mode last.
    datalib::Recordset summary(const char *procedure, const QString &contractors, const QVariantList &middle, qint32 mode,
                               const QVariant &vemak = {})
    {
        // An empty contractor text stands for every contractor, just as "-1" and a list ending in
        // ",-1" do.
        QList<datalib::SpArg> args{datalib::SpArg::in(QString()), datalib::SpArg::in(contractors)};
        for (const QVariant &v : middle)
            args << datalib::SpArg::in(v);
        // The vemak key has to be passed as a decimal, so even an empty QVariant still goes in
        // with the decimal type.
        args << datalib::SpArg::in(QString()) << datalib::SpArg::in(QString()) << datalib::SpArg::in(QString())
             << datalib::SpArg::in(vemak, DbType::Decimal) << datalib::SpArg::in(mode);
        return warehouse().SPRecordset(QString::fromLatin1(procedure), args);
    }
    // Builds the seven filter values in the order the procedure reads them: item range, group
    // range, date range and then the state. An empty code or date leaves that bound open, and the
    // default dates cover the fixture's current year in the six-digit form.
    static QVariantList filters(const char *fromItem, const char *toItem, const char *fromGroup, const char *toGroup, int state,
                                const char *from = "030101", const char *to = "031230")
    {
        return {QString::fromLatin1(fromItem), QString::fromLatin1(toItem), QString::fromLatin1(fromGroup), QString::fromLatin1(toGroup),
                QString::fromLatin1(from), QString::fromLatin1(to), state};
    }

    // Opens a screen by the same steps its menu item takes and returns the loaded instance. A
    // negative kind opens the shared savings screen; 0 and 1 open the quantity and rial kardex
    // screens, each kept apart by its kind.
    template <class T>
    T &openFromMenu(qint32 kind)
    {
        // The savings screen has no kind of its own, so it is fetched as the shared "FrmMPPay"
        // screen, given its caption and shown.
        if (kind < 0) {
            // The menu item's steps: the one window, its title, shown.
            mainwindow::ScreenSteps &steps = mainwindow::screenSteps();
            QWidget *shared = steps.sharedScreen(QStringLiteral("FrmMPPay"));
            steps.setTitle(shared, FrmMPPay::kCaption);
            steps.showScreen(shared);
        } else
            mainwindow::ShowContractorKardex(kind, kind ? QStringLiteral("گزارش كاردكس پيمانكاران - ريالي") : QStringLiteral("گزارش كاردكس پيمانكاران"));
        // The screens load their grids and lists through queued events, so these have to be
        // processed before the screen is looked up.
        QApplication::processEvents();
        // The kardex screens are found by name together with kind, which is why opening kind 0
        // twice gives back the same window while kind 1 gives a different one.
        QWidget *w = kind < 0 ? core::findLoadedScreen(QStringLiteral("FrmMPPay"))
                              : core::findLoadedScreen(QStringLiteral("FrmKardexPay"), kind);
        EXPECT_NE(w, nullptr);
        return *static_cast<T *>(w);
    }
    // Ticks a contractor's row by a click on its check cell.
    static void tick(contractors::KardexFilterScreen &s, const char *keyText)
    {
        datalib::FlexGrid &g = *s.contractorPicker()->Grid();
        // The search starts below the fixed header rows and matches the key in the TarafesanadSn
        // column.
        const int row = g.FindRow(QString::fromLatin1(keyText), g.FixedRows(), g.ColIndex(QStringLiteral("TarafesanadSn")));
        ASSERT_GE(row, 0) << keyText;
        const QModelIndex index = g.modelIndex(row, g.ColIndex(QStringLiteral("Ok")));
        // A row outside the viewport has an empty visual rect, so the grid is scrolled to the cell
        // before the click is aimed at the cell's centre.
        g.tableView()->scrollTo(index);
        QTest::mouseClick(g.tableView()->viewport(), Qt::LeftButton, Qt::NoModifier, g.tableView()->visualRect(index).center());
        QApplication::processEvents();
    }
    // Lists the picker's rows as "key=tick" in grid order, for example "65001.101=1" once that row
    // is ticked.
    static QStringList listed(contractors::KardexFilterScreen &s)
    {
        datalib::FlexGrid &g = *s.contractorPicker()->Grid();
        QStringList out;
        for (int r = g.FixedRows(); r < g.Rows(); ++r)
            out << g.TextMatrix(r, g.ColIndex(QStringLiteral("TarafesanadSn"))) + u'=' + g.TextMatrix(r, g.ColIndex(QStringLiteral("Ok")));
        return out;
    }
    // A report counts as shown only when it has a viewer and that viewer is visible; a report that
    // was only run does not count.
    static bool shownReport(reportman::Report &r) { return r.hasViewer() && r.viewer()->isVisible(); }
    // A click on the first drawn link of a control, as the preview hands it on.
    static void followFirst(reportman::Report &r, const char *control)
    {
        // The items are the drawn page items named after the control; taking the first one follows
        // the top row of the report.
        const auto found = itemsNamed(r.pages(), QString::fromLatin1(control));
        ASSERT_FALSE(found.isEmpty()) << control;
        ASSERT_FALSE(found.first().item->link.isEmpty()) << control;
        r.raiseLinkClick(QString::fromLatin1(control), found.first().item->link);
        QApplication::processEvents();
    }

    // The host is kept for the whole test so that the screens and viewers opened in it stay alive.
    std::unique_ptr<MdiAreaHost> host;
};

// Runs the summary procedures directly on the fixture kardex, one mode and filter set at a time,
// then checks the results against the kardex line procedures.
TEST_F(KardexFamilyTest, TheSummariesCountAsTheDocumentLines)
{
    // The contractor key of the fixture kardex 900.101.
    const QString mine = QStringLiteral("65001.101");
    struct Case {
        const char *name;
        const char *procedure;
        QVariantList filters;
        qint32 mode;
        const char *column;
        QStringList expected;
        QVariant vemak = {};
    };
    // Worked figures for mode 0 with state 4: 100001 has an opening of 10 from the line before the
    // range, 5 issued, and 5 returned (3 taken back plus 2 consumed), so the balance is 9.5 after
    // the 0.5 saved. State 1 keeps only the status-1 lines, giving 5 - 2 - 0.5 = 2.5. With open
    // dates 100004 also counts the later issue of 7, so 2 + 7 = 9. With eight-digit dates only
    // 100001 moves: 10 + 5 - 3 = 12. In rials, 1000 + 600 - 300 - 200 = 1100.
    const Case cases[] = {
        {"items", "GetPaymankaInfo", filters("", "", "", "", 4), 0, "KalaCode", {"100001", "100004", "600001"}},
        {"opening: the year before", "GetPaymankaInfo", filters("", "", "", "", 4), 0, "MojodiAvalDore", {"10", "0", "0"}},
        {"issued", "GetPaymankaInfo", filters("", "", "", "", 4), 0, "MeghdareSadereh", {"5", "2", "0"}},
        {"returned with consumption", "GetPaymankaInfo", filters("", "", "", "", 4), 0, "MeghdareVaredeh", {"5", "0", "4"}},
        {"balance less savings", "GetPaymankaInfo", filters("", "", "", "", 4), 0, "Mandeh", {"9.5", "2", "-4"}},
        {"link: the item", "GetPaymankaInfo", filters("", "", "", "", 4), 0, "hyper", {"100001", "100004", "600001"}},
        {"state 1", "GetPaymankaInfo", filters("", "", "", "", 1), 0, "Mandeh", {"2.5", "2", "-4"}},
        {"item range", "GetPaymankaInfo", filters("100002", "600001", "", "", 4), 0, "KalaCode", {"100004", "600001"}},
        {"group range", "GetPaymankaInfo", filters("", "", "10", "10", 4), 0, "KalaCode", {"100001", "100004"}},
        {"open dates", "GetPaymankaInfo", filters("", "", "", "", 4, "", ""), 0, "Mandeh", {"9.5", "9", "-4"}},
        {"eight-digit dates", "GetPaymankaInfo", filters("", "", "", "", 4, "14030201", "14030210"), 0, "Mandeh", {"12"}},
        {"rials", "GetPaymankaInfo_Rial", filters("", "", "", "", 4), 0, "MandehRial", {"1100", "20", "0"}},
        {"rials returned", "GetPaymankaInfo_Rial", filters("", "", "", "", 4), 0, "RialVaredeh", {"500", "0", "0"}},
        {"per kardex: link", "GetPaymankaInfo", filters("100001", "100001", "", "", 4), 1, "hyper", {"900.101,1.101"}},
        {"per type", "GetPaymankaInfo", filters("100001", "100001", "", "", 4), 2, "GorooheKalaCode", {"10"}},
        {"savings", "GetPaymankaInfo", filters("", "", "", "", 4), 4, "MeghdareAll_m", {"0.5"}},
        {"savings link", "GetPaymankaInfo", filters("", "", "", "", 4), 4, "hyper", {"65001.101,100001"}},
        {"per receipt", "GetPaymankaInfo", filters("100001", "100001", "", "", 4), 5, "ShomarehSanad", {"44"}},
        {"per receipt's weights", "GetPaymankaInfo", filters("100001", "100001", "", "", 4), 5, "VaznAzmayesh", {"0.95"}},
        {"no warehouse row", "GetPaymankaInfo", filters("", "", "", "", 4), 0, "KalaCode", {}, key("1.101")},
    };
    // SCOPED_TRACE names the failing case, because every case checks only one column of one call.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(columnOf(summary(c.procedure, mine, c.filters, c.mode, c.vemak), c.column), c.expected);
    }
    // Every contractor: no key, "-1", and a list that ends in "-1" alike.
    const QStringList every = columnOf(summary("GetPaymankaInfo", QString(), filters("", "", "", "", 4, "", ""), 1), "TarafeSanad");
    // Mode 1 gives a row per contractor, so with every contractor and open dates more than the
    // three picker contractors show up.
    EXPECT_GT(every.size(), 3);
    // "-1" on its own has to give exactly the same contractors as an empty list.
    EXPECT_EQ(columnOf(summary("GetPaymankaInfo", QStringLiteral("-1"), filters("", "", "", "", 4, "", ""), 1), "TarafeSanad"), every);
    // A trailing ",-1" after a real key does not widen the list, so the balances stay those of the
    // fixture contractor alone.
    EXPECT_EQ(columnOf(summary("GetPaymankaInfo", mine + QStringLiteral(",-1"), filters("", "", "", "", 4), 0), "Mandeh"),
              (QStringList{"9.5", "2", "-4"}));
    // The warehouse keeps the imported rows of its documents.
    const QVariant document = scalar(QStringLiteral("SELECT MIN(RadifeSanadSN) FROM aRadifeSanad"));
    // Looks up the vemak of the first document row, so that passing it as the vemak argument keeps
    // only kardex lines tied to that document.
    const QVariant vemak = scalar(QStringLiteral("SELECT a.VemakID FROM aRadifeSanad d INNER JOIN aSanad a ON a.SanadSN = d.SanadID "
                                                 "WHERE d.RadifeSanadSN = ?"), {document});
    warehouse().Execute(QStringLiteral("UPDATE aPayRadifekardex SET RadifeSanadID = ? WHERE PayRadifekardexSn = 902.101"), {document});
    EXPECT_EQ(columnOf(summary("GetPaymankaInfo", mine, filters("", "", "", "", 4), 0, vemak), "Mandeh"), QStringList{"5"});
    // A list with a non-key entry has to raise a database error whose message quotes the list; if
    // the call returns normally, the test fails.
    try {
        summary("GetPaymankaInfo", QStringLiteral("12.101,x"), filters("", "", "", "", 4), 0);
        ADD_FAILURE() << "a list that is no keys was taken";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("12.101,x")));
    }

    // Each mode-0 balance is the last running balance of the item's document lines.
    const datalib::Recordset lines = warehouse().SPRecordset(
        QStringLiteral("Sp_RptPayKardex3"), {datalib::SpArg::in(key("900.101")), datalib::SpArg::in(QVariant(), DbType::Decimal),
                                             datalib::SpArg::in(4)});
    // Adds up, per item code, issued minus returned minus saved over every line of the kardex,
    // which should equal the mode-0 balance taken with open dates.
    QMap<QString, Decimal> running;
    for (int r = 0; r < lines.recordCount(); ++r) {
        const auto fig = [&](const char *c) { return dbvalue::toDecimal(lines.rows().value(r, QString::fromLatin1(c))).value_or(Decimal()); };
        // A missing figure counts as zero, so lines with only an issue or only a return still add
        // their part.
        running[dbvalue::toText(lines.rows().value(r, u"KalaCode"))] += fig("MeghdareSadereh") - fig("MeghdareVaredeh") - fig("MeghdareAll_m");
    }
    // Open dates take in every line, including last year's opening issue and the issue after the
    // range.
    const datalib::Recordset whole = summary("GetPaymankaInfo", mine, filters("", "", "", "", 4, "", ""), 0);
    QMap<QString, Decimal> balances;
    for (int r = 0; r < whole.recordCount(); ++r)
        balances[dbvalue::toText(whole.rows().value(r, u"KalaCode"))] = *dbvalue::toDecimal(whole.rows().value(r, u"Mandeh"));
    // Comparing whole maps also checks that both sides list the same set of item codes.
    EXPECT_EQ(balances, running);
    // The dated document lines of the drill-down.
    const datalib::Recordset dated = warehouse().SPRecordset(
        QStringLiteral("Sp_RptPayKardex4"), {datalib::SpArg::in(QString()), datalib::SpArg::in(key("900.101")), datalib::SpArg::in(key("1.101")),
                                             datalib::SpArg::in(4), datalib::SpArg::in(QStringLiteral("030101")),
                                             datalib::SpArg::in(QStringLiteral("031230"))});
    // The dated procedure returns the lines of one kardex and material inside the range in date
    // order, so last year's opening line is not among them.
    EXPECT_EQ(columnOf(dated, "Date"), (QStringList{"030201", "030210", "030215"}));
}

// The detailed savings report keeps the materials of one receipt apart (3.8 of 100001 and 1.9
// of 100004, not one row of 5.7); no contractor named is every contractor, never the kardex of
// a counterparty that is none.
TEST_F(KardexFamilyTest, TheDetailedSavingsAreOneRowPerReceiptAndMaterialOfContractorsOnly)
{
    const QString mine = QStringLiteral("65001.101");
    // The saving on the returned product is set to 3.8 of 100001 with a share of 1.9, so the
    // second material below can be told apart by its own figures.
    warehouse().Execute(QStringLiteral("UPDATE apayMavadMasrafi SET meghdareAll_m = 3.8, meghdare_m = 1.9 WHERE payMavadMasrafiSn = 901.101"));
    warehouse().Execute(QStringLiteral("INSERT INTO apayMavadMasrafi (payMavadMasrafiSn, PayRadifekardexID, KalaID, Meghdare, meghdareAll_m, "
                                       "meghdare_m, meghdare_P, Rial) VALUES (902.101, 904.101, 4.101, 3, 1.9, 0.95, 0, 100)"));
    // The production unit (no contractor) has a kardex of its own.
    warehouse().Execute(QStringLiteral("INSERT INTO aPaykardex (PaykardexSn, TarafeSanadID, sal, DateStart, With_MohasebehMazad, UserID) "
                                       "VALUES (910.101, 1.101, 1403, '020101', 1, 1)"));
    warehouse().Execute(QStringLiteral("INSERT INTO aPayRadifekardex (PayRadifekardexSn, PaykardexID, KalaID, PayTarakoneshID, Date, "
                                       "ShomarehSanad, MeghdareSadereh, Status) VALUES (911.101, 910.101, 1.101, 4.101, '030301', 47, 6, 1)"));
    // Reads the name of counterparty 1.101, the key that the production unit's kardex uses, for
    // checking contractor names.
    const QString unit = dbvalue::toText(scalar(QStringLiteral("SELECT Dsc FROM aTarafeSanad WHERE TarafeSanadSN = 1.101")));
    const struct {
        const char *name;
        QString contractors;
        qint32 mode;
        const char *column;
        QStringList expected;
    } cases[] = {
        {"a row per material", mine, 5, "KalaCode", {"100001", "100004"}},
        {"of one receipt", mine, 5, "ShomarehSanad", {"44", "44"}},
        {"each its own savings", mine, 5, "MeghdareAll_m", {"3.8", "1.9"}},
        {"each its own share", mine, 5, "Meghdare_m", {"1.9", "0.95"}},
        {"the summary adds per material", mine, 4, "MeghdareAll_m", {"3.8", "1.9"}},
        {"a named counterparty is taken", QStringLiteral("1.101"), 1, "TarafeSanad", {unit}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(columnOf(summary("GetPaymankaInfo", c.contractors, filters("", "", "", "", 4), c.mode), c.column), c.expected);
    }
    // Each of these forms means every contractor, and none of them may bring in the production
    // unit's kardex, while the fixture contractor must still be listed.
    for (const char *nobody : {"", "-1", " , -1"}) {
        SCOPED_TRACE(nobody);
        const QStringList every = columnOf(summary("GetPaymankaInfo", QString::fromLatin1(nobody), filters("", "", "", "", 4), 1), "TarafeSanad");
        EXPECT_FALSE(every.contains(unit));
        EXPECT_TRUE(every.contains(dbvalue::toText(scalar(QStringLiteral("SELECT Dsc FROM aTarafeSanad WHERE TarafeSanadSN = 65001.101")))));
    }
}

// Opens both kardex screens and the savings screen from the menu, then checks the defaults, the
// ticking buttons, the two contractor list forms, the state filter, the keys and the demo rights.
TEST_F(KardexFamilyTest, TheFilterBlockListsAndTicksTheContractors)
{
    FrmKardexPay &quantity = openFromMenu<FrmKardexPay>(0);
    FrmKardexPay &rial = openFromMenu<FrmKardexPay>(1);
    // Kinds 0 and 1 are separate windows; aPayKardex records which kind each one is.
    EXPECT_NE(&quantity, &rial);
    EXPECT_EQ(quantity.aPayKardex, 0);
    EXPECT_EQ(rial.aPayKardex, 1);
    EXPECT_EQ(rial.windowTitle(), QStringLiteral("گزارش كاردكس پيمانكاران - ريالي"));
    // Opening kind 0 again brings back the existing screen instead of making a new one.
    EXPECT_EQ(&openFromMenu<FrmKardexPay>(0), &quantity);
    // The defaults: the year's first day in today's short form, both states, no ticks.
    EXPECT_EQ(quantity.TxtFdate->DateString(), QStringLiteral("14030101"));
    EXPECT_EQ(quantity.TxtTdate->DateString(), QStringLiteral("14030302"));
    EXPECT_TRUE(quantity.OptStatus[1]->isChecked());
    EXPECT_TRUE(quantity.OPtActiveDeactive[0]->isChecked());
    EXPECT_EQ(listed(quantity), (QStringList{"11.101=0", "12.101=0", "65001.101=0"}));
    // CmdSelect[0] ticks every listed contractor and CmdSelect[1] clears every tick.
    QTest::mouseClick(quantity.CmdSelect[0], Qt::LeftButton);
    EXPECT_EQ(listed(quantity), (QStringList{"11.101=1", "12.101=1", "65001.101=1"}));
    QTest::mouseClick(quantity.CmdSelect[1], Qt::LeftButton);
    EXPECT_EQ(listed(quantity), (QStringList{"11.101=0", "12.101=0", "65001.101=0"}));

    FrmMPPay &savings = openFromMenu<FrmMPPay>(-1);
    EXPECT_EQ(savings.windowTitle(), FrmMPPay::kCaption);
    struct Case {
        const char *name;
        FrmKardexPay &screenA;
        QStringList ticks;
        int state;
        const char *listA;
        const char *listB;
    };
    // List A holds only the ticked keys and is empty when none is ticked. List B always ends in
    // "-1" and, with no tick, holds every contractor the state filter leaves in the picker: state
    // 1 leaves out 65001.101, and state 2 shows it.
    const Case cases[] = {
        {"two ticked", quantity, {"11.101", "12.101"}, 0, "11.101,12.101", "11.101,12.101,-1"},
        {"none ticked over three", quantity, {}, 0, "", "11.101,12.101,65001.101,-1"},
        {"active only", quantity, {}, 1, "", "11.101,12.101,-1"},
        {"inactive ticked", quantity, {"65001.101"}, 2, "65001.101", "65001.101,-1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The same state choice and ticks are applied to the kardex screen and to the savings
        // screen, so both list forms are checked from the same input.
        for (contractors::KardexFilterScreen *s : {static_cast<contractors::KardexFilterScreen *>(&c.screenA),
                                                   static_cast<contractors::KardexFilterScreen *>(&savings)}) {
            // Choosing a state reloads the picker, so the ticks have to come after the click.
            clickBox(s->OPtActiveDeactive[c.state]);
            for (const QString &t : c.ticks)
                tick(*s, t.toLatin1().constData());
        }
        EXPECT_EQ(c.screenA.contractorListA(), QString::fromLatin1(c.listA));
        // Switching the savings screen to state 1 and back to 0 reloads its picker, so the case's
        // ticks are cleared and the full list comes back; the kardex screen is then set back to
        // state 0 for the next case.
        EXPECT_EQ(savings.contractorListB(), QString::fromLatin1(c.listB));
        // A new choice of the state reloads the picker without ticks.
        clickBox(savings.OPtActiveDeactive[1]);
        clickBox(savings.OPtActiveDeactive[0]);
        EXPECT_EQ(savings.contractorListB(), QStringLiteral("11.101,12.101,65001.101,-1"));
        clickBox(c.screenA.OPtActiveDeactive[0]);
    }
    // State 1 on the kardex screen leaves only the two contractors that the active filter keeps.
    clickBox(quantity.OPtActiveDeactive[1]);
    EXPECT_EQ(listed(quantity), (QStringList{"11.101=0", "12.101=0"}));

    // F1 opens the savings screen's help only; Enter moves on as Tab does.
    for (QWidget *w : {static_cast<QWidget *>(&quantity), static_cast<QWidget *>(&savings)}) {
        // The recorded service calls are cleared for each screen so that a help call can only come
        // from the key just pressed.
        services.calls.clear();
        QTest::keyClick(w, Qt::Key_F1);
        EXPECT_EQ(services.calls, w == &savings ? QStringList{QStringLiteral("ShowHtmlHelp:Html\\Kardex Peimankaran5.htm")} : QStringList{});
    }
    // The window has to be active and the combo must really have focus before Return is sent;
    // otherwise the key would not reach it.
    QApplication::setActiveWindow(quantity.window());
    quantity.DcbFkala->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == quantity.DcbFkala; }));
    QTest::keyClick(quantity.DcbFkala, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), quantity.DcbFkala);

    // The demo's rights: the clerk prints the quantity kardex only.
    const auto clerk = [this](const char *item) {
        return count(QStringLiteral("Common..uGroupAccess g INNER JOIN Common..uAccess a ON a.AccessSN = g.AccessID"),
                     QStringLiteral("g.UserGroupID = 2.101 AND g.Enable = 1 AND a.Name = ?"), {QString::fromLatin1(item)});
    };
    EXPECT_EQ(clerk("MnuRptKardex"), 1);
    EXPECT_EQ(clerk("MnuRptKardex_Rial") + clerk("MnuRptMppay"), 0);
}

// Builds each screen's report call from the chosen filters, runs the three reports and checks what
// the viewers show, then sends a call that fails.
TEST_F(KardexFamilyTest, TheRunsSendTheirArgumentsAndShowTheirDesigners)
{
    FrmKardexPay &quantity = openFromMenu<FrmKardexPay>(0);
    FrmKardexPay &rial = openFromMenu<FrmKardexPay>(1);
    FrmMPPay &savings = openFromMenu<FrmMPPay>(-1);
    tick(quantity, "65001.101");
    quantity.DcbFkala->setBoundText(QStringLiteral("100001"));
    quantity.DcbTkala->setBoundText(QStringLiteral("600001"));
    quantity.DcbFGKala->setBoundText(QStringLiteral("10"));
    // OptStatus[0] selects state 1, which turns into the 1 in the quantity call; the screens left
    // at their default send 4.
    clickBox(quantity.OptStatus[0]);
    // OPtRptType[1] picks the detailed savings run, which sends mode 5; OPtRptType[0] later
    // switches it back to mode 4.
    clickBox(savings.OPtRptType[1]);
    const QVariant none;
    struct Case {
        const char *name;
        contractors::KardexRunCall call;
        QString procedure;
        QVariantList arguments;
    };
    // The argument lists have the same 14-position layout that the summary helper builds. The
    // savings call always passes list B, so with no tick it carries every contractor and "-1".
    const Case cases[] = {
        {"quantity: a tick, ranges, state 1", quantity.reportCall(), QStringLiteral("dbo.GetPaymankaInfo"),
         {QString(), QStringLiteral("65001.101"), QStringLiteral("100001"), QStringLiteral("600001"), QStringLiteral("10"), QString(),
          QStringLiteral("14030101"), QStringLiteral("14030302"), 1, QString(), QString(), QString(), none, 0}},
        {"rial: no tick, state 4", rial.reportCall(), QStringLiteral("dbo.GetPaymankaInfo_Rial"),
         {QString(), QString(), QString(), QString(), QString(), QString(), QStringLiteral("14030101"), QStringLiteral("14030302"), 4,
          QString(), QString(), QString(), none, 0}},
        {"savings: detailed", savings.reportCall(), QStringLiteral("dbo.GetPaymankaInfo"),
         {QString(), QStringLiteral("11.101,12.101,65001.101,-1"), QString(), QString(), QString(), QString(), QStringLiteral("14030101"),
          QStringLiteral("14030302"), 4, QString(), QString(), QString(), none, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call.procedure, c.procedure);
        EXPECT_EQ(c.call.arguments, c.arguments);
    }
    clickBox(savings.OPtRptType[0]);
    // Position 13 holds the mode.
    EXPECT_EQ(savings.reportCall().arguments.at(13), QVariant(4));

    // The runs: the designer with the screen's caption, rows, stored filters and status line.
    struct Run {
        QPushButton *button;
        QWidget *screen;
        SummaryMember member;
        const char *status;
        const char *firstCode;
    };
    // The status text is the status line printed for the chosen state, and the first code is the
    // item that has to be on the printed pages.
    const Run runs[] = {
        {quantity.CmdOk, &quantity, SummaryMember::SarjamKala, "وضعيت اسناد:موقت", "100001"},
        {rial.CmdOk, &rial, SummaryMember::SarjamKalaRial, "وضعيت اسناد:موقت و نهايي", "100001"},
        {savings.CmdOk, &savings, SummaryMember::MPPay, "وضعيت اسناد:موقت و نهايي", "100001"},
    };
    for (const Run &r : runs) {
        SCOPED_TRACE(int(r.member));
        // Message boxes are cleared before each click so that any message left over from an
        // earlier step cannot hide a failure.
        boxes.clear();
        click(r.button);
        // A run must raise no message; if one appears, the joined texts are printed with the
        // failure.
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        KardexSummaryReport &report = summaryReport(r.member);
        ASSERT_TRUE(shownReport(report));
        EXPECT_EQ(report.caption(), r.screen->windowTitle());
        EXPECT_EQ(textsNamed(report.pages(), QStringLiteral("lblStatus")).value(0), QString::fromUtf8(r.status));
        // The savings layout prints the item code in Field10, while the item summaries print it in
        // F_KalaCode.
        const char *codeField = r.member == SummaryMember::MPPay ? "Field10" : "F_KalaCode";
        EXPECT_TRUE(textsNamed(report.pages(), QString::fromLatin1(codeField)).contains(QString::fromLatin1(r.firstCode)));
        EXPECT_EQ(report.storedFromDate(), QStringLiteral("14030101"));
        // The report keeps the state it was run with: 1 for the quantity run, whose state was
        // changed, and 4 for the others.
        EXPECT_EQ(report.storedStatus(), r.member == SummaryMember::SarjamKala ? 1 : 4);
        // The printed title is the member's own, with the company under it.
        const QString title = r.member == SummaryMember::MPPay ? QStringLiteral("گزارش صرفه جويي / مازاد پيمانكاران")
                                                               : QStringLiteral("گزارش كاردكس پيمانكاران");
        EXPECT_EQ(report.label(QStringLiteral("lblReportDate"))->caption(), title + QStringLiteral("\r\n شركت ") + core::session().gCompanyName);
    }
    // Each of the four summaries of the contractor summary and savings screens carries its own title.
    const std::pair<SummaryMember, QString> titles[] = {
        {SummaryMember::OnlySarjam, QStringLiteral("گزارش سرجمع پيمانكاران")},
        {SummaryMember::WithTarakonesh, QStringLiteral("گزارش سرجمع و تفصيلي پيمانكاران")},
        {SummaryMember::MPPay, QStringLiteral("گزارش صرفه جويي / مازاد پيمانكاران")},
        {SummaryMember::MPPayDetail, QStringLiteral("گزارش صرفه جويي / مازاد پيمانكاران")},
        {SummaryMember::Kardexpay, QStringLiteral("گزارش كاردكس پيمانكاران")}};
    // Running a member here with no new rows still has to write its own title at the start of the
    // date label, before the line break and the company.
    for (const auto &[member, title] : titles) {
        SCOPED_TRACE(int(member));
        summaryReport(member).Run();
        EXPECT_TRUE(summaryReport(member).label(QStringLiteral("lblReportDate"))->caption().startsWith(title + QStringLiteral("\r\n")));
    }
    // The title runs leave the quantity summary's stored contractor list as the last screen run
    // set it.
    EXPECT_EQ(summaryReport(SummaryMember::SarjamKala).storedContractors(), QStringLiteral("65001.101"));

    // A failing call: its message, the filters kept, no new run.
    quantity.TxtTdate->setDateString(QStringLiteral("14031340"));
    boxes.clear();
    click(quantity.CmdOk);
    // Exactly one message box is expected, titled with the screen's caption. The ticked contractor
    // is still in list A, and the busy cursor has been taken down.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().title, quantity.windowTitle());
    EXPECT_EQ(quantity.contractorListA(), QStringLiteral("65001.101"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Feeds hand-made rows straight into the summary layouts and checks what the engine draws: row
// numbers, item links, group totals and the rate column.
TEST_F(KardexFamilyTest, TheLayoutsNumberLinkTotalAndRate)
{
    KardexSummaryReport &rial = summaryReport(SummaryMember::SarjamKalaRial);
    // The five rows cover the rate cases: a half-rial balance, an exact 1501.5, a zero rial, a
    // zero quantity and a negative balance. The third row has no link.
    rial.dataControl().setRows(rowsOf({"GKala", "KalaCode", "KalaName", "Vahed", "MojodiAvalDore", "MeghdareVaredeh", "RialVaredeh",
                                       "MeghdareSadereh", "RialSadereh", "Mandeh", "MandehRial", "hyper"},
                                      {{"A", "100001", "x", "kg", 0, 0, 0, 1, amt("1500.5"), 1, amt("1500.5"), "100001"},
                                       {"A", "100002", "x", "kg", 0, 0, 0, 2, 3003, 2, 3003, "100002"},
                                       {"A", "100003", "x", "kg", 0, 0, 0, 5, 0, 5, 0, QVariant()},
                                       {"B", "100004", "x", "kg", 0, 0, 0, 0, 7, 0, 7, "100004"},
                                       {"B", "100005", "x", "kg", 0, 2, 10, 0, 0, -2, -10, "100005"}}));
    rial.Run();
    // The rate is the rial balance over the quantity, rounded half to even: 1500.5 gives "1500",
    // 3003 / 2 = 1501.5 gives "1502", and 0 / 5 gives "0". A zero quantity prints nothing, and the
    // negative fifth row prints "0".
    EXPECT_EQ(textsNamed(rial.pages(), QStringLiteral("F_Nerkh")), (QStringList{"1500", "1502", "0", "", "0"}));
    // In this layout the row numbers run on across the group break from A to B.
    EXPECT_EQ(textsNamed(rial.pages(), QStringLiteral("lblradif")), (QStringList{"1", "2", "3", "4", "5"}));
    // Right to left: the row number at the right, the code beside it, the rate at the left.
    const auto left = [&](const char *name) { return itemsNamed(rial.pages(), QString::fromLatin1(name)).first().item->rect.x(); };
    EXPECT_GT(left("lblradif"), left("F_KalaCode"));
    EXPECT_GT(left("F_KalaCode"), left("F_Nerkh"));
    QStringList links;
    for (const auto &f : itemsNamed(rial.pages(), QStringLiteral("F_KalaCode")))
        links << f.item->link;
    // Each code field carries its row's hyper value as its link, and the row without one gets an
    // empty link.
    EXPECT_EQ(links, (QStringList{"100001", "100002", "", "100004", "100005"}));
    // One total is drawn per item group, so groups A and B give two.
    EXPECT_EQ(textsNamed(rial.pages(), QStringLiteral("Field16_S")).size(), 2);
    // The rate helper on its own rounds 1501.5 up to 1502, matching the drawn rate of the second
    // row.
    EXPECT_EQ(contractors::kardexRate(amt("1501.5"), 1), QStringLiteral("1502"));

    const ResultSet perContractor = rowsOf({"TarafeSanad", "GKala", "KalaCode", "KalaName", "Vahed", "Mandeh"},
                                           {{"P1", "A", "100001", "x", "kg", 3}, {"P2", "A", "100001", "x", "kg", 4}});
    KardexSummaryReport &only = summaryReport(SummaryMember::OnlySarjam);
    only.dataControl().setRows(perContractor);
    only.Run();
    // The per-contractor summary draws each contractor's balance apart and prints no grand total
    // label.
    EXPECT_EQ(textsNamed(only.pages(), QStringLiteral("Field1")), (QStringList{"3", "4"}));
    EXPECT_TRUE(textsNamed(only.pages(), QStringLiteral("lblSarjam")).isEmpty());

    KardexSummaryReport &types = summaryReport(SummaryMember::WithTarakonesh);
    types.dataControl().setRows(rowsOf({"GorooheKalaCode", "GKala", "KalaCode", "kalaName", "TarakoneshDsc", "Vahed", "TarafeSanad",
                                        "MojodiAvalDore", "MeghdareSadereh", "MeghdareVaredeh"},
                                       {{"10", "A", "100001", "x", "t", "kg", "P1", 5, 10, 3},
                                        {"10", "A", "100002", "x", "t", "kg", "P1", 1, 0, 4},
                                        {"20", "B", "200001", "y", "t", "kg", "P2", 0, 7, 1}}));
    types.Run();
    // In the per-type summary the row numbers restart in each group: 1, 2 in group 10 and 1 in
    // group 20.
    EXPECT_EQ(textsNamed(types.pages(), QStringLiteral("lblradif")), (QStringList{"1", "2", "1"}));
    // Each group's stock is opening plus issued minus returned: group 10 gives (5 + 10 - 3) + (1 +
    // 0 - 4) = 9, and group 20 gives 0 + 7 - 1 = 6.
    EXPECT_EQ(textsNamed(types.pages(), QStringLiteral("lblMjd")), (QStringList{"9", "6"}));
    EXPECT_EQ(textsNamed(types.pages(), QStringLiteral("F_GorooheKalaCode")), (QStringList{"10", "20"}));
}

// Each member opens at its own zoom and writes its own reporter caption: the per-contractor
// summaries fitted, the per-item ones at 85, the rest whole; a colon only on the document-line
// members and the per-type summary.
TEST_F(KardexFamilyTest, EachMemberHasItsZoomAndReporterCaption)
{
    // The caption with a colon has spaces around it; the plain caption has none.
    const QString colon = QStringLiteral(" : گزارش گيرنده ");
    const QString plain = QStringLiteral("گزارش گيرنده");
    const struct {
        SummaryMember member;
        int zoom;
        bool withColon;
    } summaries[] = {{SummaryMember::SarjamKala, 85, false},     {SummaryMember::SarjamKalaRial, 85, false},
                     {SummaryMember::Kardexpay, -1, false},      {SummaryMember::KardexpayRial, -1, false},
                     {SummaryMember::OnlySarjam, 100, false},    {SummaryMember::WithTarakonesh, 100, true},
                     {SummaryMember::MPPay, 100, false},         {SummaryMember::MPPayDetail, 100, false}};
    for (const auto &c : summaries) {
        SCOPED_TRACE(int(c.member));
        KardexSummaryReport &report = summaryReport(c.member);
        report.dataControl().setRows(rowsOf({"GKala", "GorooheKalaCode", "KalaCode", "TarafeSanad"}, {{"A", "10", "100001", "P1"}}));
        report.Run();
        // A zoom of -1 is how the viewer reports the fitted members.
        EXPECT_EQ(report.viewer()->zoom(), c.zoom);
        EXPECT_EQ(textsNamed(report.pages(), QStringLiteral("lblReporterCaption")).value(0), c.withColon ? colon : plain);
        EXPECT_EQ(textsNamed(report.pages(), QStringLiteral("lblReporter")).value(0), core::session().gUserName);
    }
    // The three kardex line reports all use the caption with the colon.
    for (auto member : {contractors::KardexMember::KardexPay, contractors::KardexMember::KardexPayWithoutExtension,
                        contractors::KardexMember::KardexPayWithoutRial}) {
        SCOPED_TRACE(int(member));
        EXPECT_EQ(contractors::kardexReport(member).label(QStringLiteral("lblReporterCaption"))->caption(), colon);
    }
}

// The kardex views offer what the user logged in may: a clerk who may only look at reports (as
// the report manager was told at his login) no tool to keep or export them, the engine's print
// as before; the administrator every tool; a view run again after the user changed follows the
// new one.
TEST_F(KardexFamilyTest, TheViewsOfferWhatTheUserLoggedInMay)
{
    // The session's report manager decides which tools the viewers offer, and the scope guard
    // removes it again even when an assertion returns early.
    auto reports = std::make_shared<dataview::CReportMan>();
    core::session().gReportMan = reports;
    auto forget = qScopeGuard([] { core::session().gReportMan.reset(); });
    // Going view-only, then every right, then view-only again checks that a view run again follows
    // the user now set instead of keeping the tools from its first run.
    for (const bool viewOnly : {true, false, true}) {
        SCOPED_TRACE(viewOnly ? "view only" : "every right");
        // User 2 logs in as view-only and user 1 with every right.
        reports->SetUserID(viewOnly ? 2 : 1, viewOnly, QStringLiteral("12"), QString(), QString());
        KardexSummaryReport &summary = summaryReport(SummaryMember::Kardexpay);
        summary.dataControl().setRows(rowsOf({"GKala", "GorooheKalaCode", "KalaCode", "TarafeSanad"}, {{"A", "10", "100001", "P1"}}));
        summary.Run();
        test::expectOffered(*summary.viewer(), viewOnly, true);
        contractors::KardexLineReport &lines = contractors::kardexReport(contractors::KardexMember::KardexPay);
        lines.Run();
        test::expectOffered(*lines.viewer(), viewOnly, true);
    }
}

// Runs the quantity, rial and savings chains under states 1 and 4 and follows each first link down
// to the document lines, checking at each level the rows, the status line and the filters passed
// on.
TEST_F(KardexFamilyTest, TheLinksDrillDownToTheDocumentLines)
{
    for (int state : {1, 4}) {
        SCOPED_TRACE(state);
        const QString line = contractors::kardexStatusLine(state);
        FrmKardexPay &quantity = openFromMenu<FrmKardexPay>(0);
        // Clearing every tick first removes the contractor ticked in the previous state's pass
        // before it is ticked again.
        QTest::mouseClick(quantity.CmdSelect[1], Qt::LeftButton);
        tick(quantity, "65001.101");
        quantity.DcbFGKala->setBoundText(QStringLiteral("10"));
        // OptStatus[0] gives state 1 and OptStatus[1] gives state 4, the same values the status
        // line was taken for.
        clickBox(quantity.OptStatus[state == 1 ? 0 : 1]);
        click(quantity.CmdOk);
        KardexSummaryReport &items = summaryReport(SummaryMember::SarjamKala);
        followFirst(items, "F_KalaCode");
        // The contractor report for the one item, without the screen's group range.
        KardexSummaryReport &perContractor = summaryReport(SummaryMember::Kardexpay);
        ASSERT_TRUE(shownReport(perContractor));
        EXPECT_EQ(textsNamed(perContractor.pages(), QStringLiteral("Field10")), QStringList{"100001"});
        // The contractor row's balance matches the mode-0 figures: 2.5 when only status-1 lines
        // count and 9.5 with every status.
        EXPECT_EQ(textsNamed(perContractor.pages(), QStringLiteral("Field1")).value(0), state == 1 ? QStringLiteral("2.5") : QStringLiteral("9.5"));
        EXPECT_EQ(textsNamed(perContractor.pages(), QStringLiteral("lblStatus")).value(0), line);
        EXPECT_EQ(perContractor.storedToDate(), QStringLiteral("14030302"));
        followFirst(perContractor, "FTarafesanad");
        contractors::KardexLineReport &lines = contractors::kardexReport(contractors::KardexMember::KardexPayWithoutRial);
        ASSERT_TRUE(shownReport(lines));
        // Under state 1 the status-2 line of the range is left out, so two dates remain instead of
        // three.
        const QStringList dated = state == 1 ? QStringList{"030201", "030215"} : QStringList{"030201", "030210", "030215"};
        EXPECT_EQ(textsNamed(lines.pages(), QStringLiteral("F_Date")), dated);
        EXPECT_EQ(textsNamed(lines.pages(), QStringLiteral("lblStatus")).value(0), line);
        EXPECT_EQ(textsNamed(lines.pages(), QStringLiteral("lblkalaCode")).value(0), QStringLiteral("كد كالا"));

        // The rial chain's document lines carry no dates: last year's issue is there.
        FrmKardexPay &rial = openFromMenu<FrmKardexPay>(1);
        QTest::mouseClick(rial.CmdSelect[1], Qt::LeftButton);
        tick(rial, "65001.101");
        clickBox(rial.OptStatus[state == 1 ? 0 : 1]);
        click(rial.CmdOk);
        followFirst(summaryReport(SummaryMember::SarjamKalaRial), "F_KalaCode");
        KardexSummaryReport &rialContractors = summaryReport(SummaryMember::KardexpayRial);
        EXPECT_EQ(textsNamed(rialContractors.pages(), QStringLiteral("lblStatus")).value(0), line);
        followFirst(rialContractors, "FTarafesanad");
        contractors::KardexLineReport &rialLines = contractors::kardexReport(contractors::KardexMember::KardexPay);
        // Under state 4 the rial lines start with last year's status-2 issue; under state 1 that
        // line drops out and the first date is the one inside the range.
        EXPECT_EQ(textsNamed(rialLines.pages(), QStringLiteral("F_Date")).value(0), state == 1 ? QStringLiteral("030201") : QStringLiteral("021220"));
        EXPECT_EQ(textsNamed(rialLines.pages(), QStringLiteral("lblStatus")).value(0), line);

        FrmMPPay &savings = openFromMenu<FrmMPPay>(-1);
        clickBox(savings.OptStatus[state == 1 ? 0 : 1]);
        click(savings.CmdOk);
        followFirst(summaryReport(SummaryMember::MPPay), "FTarafesanad");
        KardexSummaryReport &detail = summaryReport(SummaryMember::MPPayDetail);
        ASSERT_TRUE(shownReport(detail));
        // The savings detail shows the receipt number 44 of the returned product whose consumption
        // saved material.
        EXPECT_EQ(textsNamed(detail.pages(), QStringLiteral("FTarafesanad")), QStringList{"44"});
        EXPECT_EQ(textsNamed(detail.pages(), QStringLiteral("lblStatus")).value(0), line);
    }
    // A broken link does nothing: no query, the next report keeps its rows.
    KardexSummaryReport &perContractor = summaryReport(SummaryMember::Kardexpay);
    const QStringList before = textsNamed(contractors::kardexReport(contractors::KardexMember::KardexPayWithoutRial).pages(),
                                          QStringLiteral("F_Date"));
    // Each link has a missing part, an empty part, a non-key part or a wrong separator; each must
    // be ignored without any message.
    for (const char *broken : {"900.101", "900.101,", "x,1.101", "900.101;1.101"}) {
        boxes.clear();
        perContractor.raiseLinkClick(QStringLiteral("FTarafesanad"), QString::fromLatin1(broken));
        EXPECT_TRUE(boxes.texts().isEmpty()) << broken;
    }
    EXPECT_EQ(textsNamed(contractors::kardexReport(contractors::KardexMember::KardexPayWithoutRial).pages(), QStringLiteral("F_Date")),
              before);
}

// Exports the quantity screen's grid three ways: with no rows in the range, with the file dialog
// cancelled, and written to a file that is then read back.
TEST_F(KardexFamilyTest, TheExportWritesTheGridOrSaysThereIsNothing)
{
    TempDir dir;
    // The scripted dialogs record every file dialog they are asked for and give back the answer
    // set beforehand.
    os::ScriptedFileDialogs dialogs;
    FrmKardexPay &quantity = openFromMenu<FrmKardexPay>(0);
    tick(quantity, "65001.101");
    // Nothing up to the range's end: the message without a dialog.
    quantity.TxtFdate->setDateString(QStringLiteral("14020101"));
    quantity.TxtTdate->setDateString(QStringLiteral("14020102"));
    boxes.clear();
    click(quantity.cmdExcel);
    EXPECT_TRUE(dialogs.asked().isEmpty());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, QStringLiteral("گزارشي موجود نيست"));
    EXPECT_EQ(boxes.shown().first().title, QStringLiteral("EXCEL"));
    // The expected flags are the sum of the two values the export passes with its message.
    EXPECT_EQ(boxes.shown().first().flags, 64 + 1048576);
    // A cancelled dialog: no file, no message.
    quantity.TxtFdate->setDateString(QStringLiteral("14030101"));
    quantity.TxtTdate->setDateString(QStringLiteral("14031230"));
    boxes.clear();
    // An empty answer stands for a cancelled dialog: the export asks once and then stops without a
    // file or a message.
    dialogs.answer(QString());
    click(quantity.cmdExcel);
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked().first().filter, QStringLiteral("Excel Format (*.xls)|*.xls|"));
    EXPECT_EQ(dialogs.asked().first().defaultExtension, QStringLiteral(".xls"));
    EXPECT_TRUE(boxes.shown().isEmpty());
    // Written: the grid's cells, header first, as tab text.
    const QString file = dir.file(QStringLiteral("kardex.xls"));
    dialogs.answer(file);
    click(quantity.cmdExcel);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("عمليات انجام شد")});
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file is read as UTF-8 and split on CRLF or LF with empty lines dropped, so a trailing
    // line break does not count as a row.
    const QStringList fileLines = QString::fromUtf8(written.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    const datalib::FlexGrid &grid = *quantity.Viewer()->FlexGrid();
    ASSERT_EQ(fileLines.size(), grid.Rows());
    for (int r = 0; r < grid.Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.Cols(); ++c)
            cells << grid.TextMatrix(r, c);
        EXPECT_EQ(fileLines.at(r).split(u'\t'), cells) << r;
    }
    // The grid holds the header row and the three item rows of the range.
    EXPECT_EQ(grid.Rows(), 4);
}

// Fills the placeholders of the stored SQL texts with fixture values: the fixture contractors,
// item 100001, kardex 900.101 with material 1.101, the current year's six-digit range, and open
// group bounds.
QString familyValues(QString text)
{
    text.replace(QStringLiteral("{TarafesanadID}"), QStringLiteral("11.101,65001.101"));
    text.replace(QStringLiteral("{L}"), QStringLiteral("100001"));
    // The quoted three-key form is replaced whole, so its quotes and separators stay as the text
    // wrote them.
    text.replace(QStringLiteral("{K1}','{K2}','{K2}"), QStringLiteral("65001.101','100001','100001"));
    text.replace(QStringLiteral("{K1},{K2}"), QStringLiteral("900.101,1.101"));
    text.replace(QStringLiteral("{from item code}"), QStringLiteral("100001"));
    text.replace(QStringLiteral("{to item code}"), QStringLiteral("600001"));
    // The group bounds become empty text, which leaves the group range open.
    text.replace(QStringLiteral("{from group code}"), QString());
    for (const char *list : {"{list A}", "{list B}"})
        text.replace(QString::fromLatin1(list), QStringLiteral("65001.101"));
    for (const char *from : {"{from date}", "{Fdate}"})
        text.replace(QString::fromLatin1(from), QStringLiteral("030101"));
    for (const char *to : {"{to date}", "{TDate}"})
        text.replace(QString::fromLatin1(to), QStringLiteral("031230"));
    text.replace(QStringLiteral("{to group code}"), QString());
    return text;
}

// Runs each stored SQL text whose owner is one of the family's screens or reports against the
// fixture warehouse, one at a time.
TEST_F(KardexFamilyTest, TheFamilysTextsRunOnTheDemoFolder)
{
    // The test is skipped when the shared corpus folder is not there.
    VEMAK_SKIP_WITHOUT_CORPUS();
    const QStringList owners{QStringLiteral("FrmKardexPay"), QStringLiteral("FrmMPPay"), QStringLiteral("RptKardexpay_SarjamKala"),
                             QStringLiteral("RptKardexpay_SarjamKala_Rial"), QStringLiteral("RptKardexpay"), QStringLiteral("RptMPPay")};
    int ran = 0;
    for (const CorpusEntry &entry : readCorpus(sharedDir() + QStringLiteral("/sql-corpus"))) {
        // Only entries owned by the six names listed above are run; everything else in the corpus
        // is passed over.
        if (!owners.contains(entry.owner))
            continue;
        SCOPED_TRACE(QString(entry.file + u':' + QString::number(entry.line) + u' ' + entry.text).toStdString());
        // The placeholders are filled before concreteText turns the entry into runnable text.
        const QString text = concreteText(CorpusEntry{entry.file, entry.line, entry.owner, entry.kind, familyValues(entry.text)});
        ++ran;
        // Whole statements have to run and return at least one row.
        if (entry.kind == u"select" || entry.kind == u"exec") {
            const datalib::Recordset rs = warehouse().Execute(text);
            EXPECT_GT(rs.recordCount(), 0);
            continue;
        }
        // Fragments are tried inside a data view over vw_aTarafeSanad: a where text replaces the
        // filter, and order and field texts run with the default "Istabadol = 1" filter. A refresh
        // error is collected and printed.
        datalib::DataViewEngine view(warehouse());
        QStringList errors;
        view.errorReporter = [&errors](const QString &message) { errors << message; };
        view.setTableName(QStringLiteral("vw_aTarafeSanad"));
        view.addField(QStringLiteral("TarafesanadSn"));
        view.setSQLWhere(entry.kind == u"where" ? text : QStringLiteral("Istabadol = 1"));
        if (entry.kind == u"orderby")
            view.setSQLOrderBy(text);
        else if (entry.kind == u"field")
            view.addField(text);
        ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
        // The expected count follows the fragment's flag test: 2 rows for "=1 ", 1 for "=0 ", and
        // 3 otherwise.
        EXPECT_EQ(view.DataRows(), text.contains(QStringLiteral("=1 ")) ? 2 : text.contains(QStringLiteral("=0 ")) ? 1 : 3);
    }
    // The count pins how many family entries ran, so an entry that was dropped or added shows up
    // as a failure.
    EXPECT_EQ(ran, 23);
}

}  // namespace

}  // namespace vemak::test
