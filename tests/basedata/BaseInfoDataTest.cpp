// The data under the base-information screen, the carriers, the company record and the
// procurement access, on a copy of the demo folder: the procurement database's answer for
// a counterparty's contractor, the look-up views describing every code the demo uses, the
// procurement connection of the demo's locations, the access items of these screens, and
// the corpus texts of the screens run on the embedded schema.

#include "BaseInfoFixture.h"

#include "basedata/frmCodes.h"
#include "platform/datalib/DataViewEngine.h"
#include "support/corpus/Corpus.h"

using namespace vemak;
using namespace vemak::test;
using datalib::SpArg;

namespace {

// Adds two query helpers to the base-information fixture; each test runs on its own copy of the
// demo folder.
class BaseInfoDataTest : public BaseInfoScreenTest {
protected:
    // Calls the contractor procedure with the counterparty as a decimal input and the contractor
    // as an output. It returns that output as a database value.
    QVariant contractorOf(datalib::Connection &c, const QVariant &counterparty)
    {
        // The output is preset to 99.999. If the procedure left its output unwritten, the test
        // would read 99.999 instead of the expected key or "0".
        Decimal contractor = dec("99.999");
        c.CallSP(QStringLiteral("_sp_GetPeymankareTarafeSanad"), {SpArg::in(counterparty, DbType::Decimal), SpArg::out(contractor)});
        return dbvalue::fromDecimal(contractor);
    }
    // Runs a single-value query and reads it as an int; the tests pass COUNT(*) queries.
    int count(const QString &sql) { return scalar(sql).toInt(); }
};

// Both databases must give the same answer for each case, including "0" for every input that has
// no contractor: null, 0, a unit without one, or an unknown key.
TEST_F(BaseInfoDataTest, TheProcurementDatabaseFindsTheContractorOfACounterparty)
{
    // A second contractor booked under one counterparty: the first by key answers.
    std::shared_ptr<datalib::Connection> procurement = open("Dededizer");
    // Adds a second contractor with key 3.111 under counterparty 7.101. The 7.101 case expects
    // this row back, so one answer comes out when two rows share a counterparty.
    procurement->Execute(QStringLiteral("INSERT INTO tPeymankar (PeymankarSN, PeymankarNo, Sharh, TarafeSanadID) "
                                        "VALUES (3.111, 2009, N'نمايندگي آريا', 7.101)"));
    const struct {
        const char *what;
        QVariant counterparty;
        const char *contractor;
    } cases[] = {
        {"a contractor", key("11.101"), "11.111"},
        {"another contractor", key("12.101"), "12.111"},
        {"a seller", key("5.101"), "5.111"},
        {"two contractors, the first by key", key("7.101"), "3.111"},
        {"a company unit without one", key("1.101"), "0"},
        {"a key of no counterparty", key("99.101"), "0"},
        {"no key", QVariant(), "0"},
        {"key 0", key("0"), "0"},
    };
    // The same cases run against the procurement connection and the warehouse connection. The
    // database name in the trace tells the two apart on failure.
    for (datalib::Connection *c : {procurement.get(), &warehouse()}) {
        SCOPED_TRACE(c->SQLDatabaseName().toStdString());
        for (const auto &k : cases) {
            SCOPED_TRACE(k.what);
            // Results are compared as text. This way a missing contractor must read exactly "0",
            // and a found one must read with the demo key's digits, e.g. "11.111".
            EXPECT_EQ(dbvalue::toText(contractorOf(*c, k.counterparty)), QString::fromLatin1(k.contractor));
        }
    }
}

// Each query counts the codes used in a demo table that the matching view or linked table does not
// describe. Zero means full coverage.
TEST_F(BaseInfoDataTest, TheLookUpViewsDescribeEveryCodeTheDemoUses)
{
    const struct {
        const char *what;
        // A non-zero count names how many rows hold an undescribed code.
        const char *sql;  // the codes in use that the view does not describe
    } cases[] = {
        {"goods kind natures", "SELECT COUNT(*) FROM aNoeKala k WHERE NOT EXISTS (SELECT 1 FROM Vw_NoekalaType t WHERE t.ID = k.NoeKalaType)"},
        {"warehouse states", "SELECT COUNT(*) FROM aVemak v WHERE NOT EXISTS (SELECT 1 FROM V_aVemakIsActive s WHERE s.VemakIsActiveId = v.IsActive)"},
        {"detail codes", "SELECT COUNT(*) FROM aTarafeSanad t WHERE t.ACC_DET_CODE IS NOT NULL AND NOT EXISTS "
                         "(SELECT 1 FROM v_AccDetails a WHERE a.ACC_DET_CODE = t.ACC_DET_CODE)"},
        {"value centres", "SELECT COUNT(*) FROM aTarafeSanad t WHERE t.Cost_CODE IS NOT NULL AND NOT EXISTS "
                          "(SELECT 1 FROM v_costcenter c WHERE c.Cost_CODE = t.Cost_CODE)"},
        {"contractors of the links", "SELECT COUNT(*) FROM Dededizer..tDededizerXPeymankar x WHERE NOT EXISTS "
                                     "(SELECT 1 FROM Dededizer..tPeymankar p WHERE p.PeymankarSN = x.PeymankarID)"},
        {"units of the links", "SELECT COUNT(*) FROM Dededizer..tDededizerXPeymankar x WHERE NOT EXISTS "
                               "(SELECT 1 FROM Dededizer..tDededizer d WHERE d.DededizerSN = x.DededizerID)"},
        {"counterparties of the contractors", "SELECT COUNT(*) FROM Dededizer..tPeymankar p WHERE NOT EXISTS "
                                              "(SELECT 1 FROM aTarafeSanad t WHERE t.TarafeSanadSN = p.TarafeSanadID)"},
    };
    // Each query is checked on its own, so a failure names the view through the trace.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(count(QString::fromLatin1(c.sql)), 0);
    }
    // Makes sure the value-centre check above is not vacuous: at least one counterparty must carry
    // a cost code.
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) FROM aTarafeSanad WHERE Cost_CODE IS NOT NULL")), 0);
    // The view's description for cost code '201' must equal the source table's Dsc for centre 201.
    // The view is looked up by text and the table by number.
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT Cost_CODEDsc FROM v_costcenter WHERE Cost_CODE = '201'"))),
              dbvalue::toText(scalar(QStringLiteral("SELECT Dsc FROM aMarkazeArzesh WHERE MarkazeArzeshCode = 201"))));
    // The view's two description columns must agree for detail code 520001.
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT AccDetailsDsc FROM v_AccDetails WHERE ACC_DET_CODE = '520001'"))),
              dbvalue::toText(scalar(QStringLiteral("SELECT ACC_DET_DESC FROM v_AccDetails WHERE ACC_DET_CODE = '520001'"))));
}

// Counts uConnection rows that give a location a 'Dededizer' connection key. Location 1.101 must
// have exactly one and 2.101 none.
TEST_F(BaseInfoDataTest, TheFactoryReachesTheProcurementDatabaseAndTheHeadOfficeDoesNot)
{
    datalib::Connection &common = *core::session().gCommonConnection;
    const auto defined = [&common](const char *location) {
        return common.scalar(QStringLiteral("SELECT COUNT(*) FROM uConnection WHERE SystemLocationID = ? AND ConnectionKey = 'Dededizer'"),
                             {key(location)})
            .toInt();
    };
    EXPECT_EQ(defined("1.101"), 1);
    EXPECT_EQ(defined("2.101"), 0);
}

// Each listed access name must appear exactly once under system 1.101. The first session gets 15
// on every one, and user 2 gets the listed mask.
TEST_F(BaseInfoDataTest, EveryAccessNameOfTheseScreensIsAnItemWithTheDemosRights)
{
    const struct {
        const char *name;
        // Bits as setGroupRight writes them: 8 Enable, 1 Ins, 2 Upd, 4 Del. So 10 is Enable plus
        // Upd, and 0 means no right.
        int clerk;  // the factory clerks' mask
    } cases[] = {
        {"mnuCodes", 8},       {"mnuPeymankaran", 0},  {"mnuCompany", 0},           {"aGorooheKala", 8},
        {"aNoeKala", 8},       {"aNoeMahsool", 8},     {"aVahedeSanjesh", 8},       {"aVemak", 0},
        {"aNoeVemak", 0},      {"aNoeZayeat", 8},      {"aTarafeSanad", 8},         {"aNoeVahed", 8},
        {"ACC_DET_CODE", 10},  {"Sys_aTarafeSanad", 0}, {"aKala_UserID_Name", 0},   {"aPeymanKar", 8},
        {"aMainCompany", 0},   {"tDededizerXPeymankar", 8},
    };
    datalib::Connection &common = *core::session().gCommonConnection;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(common.scalar(QStringLiteral("SELECT COUNT(*) FROM uAccess WHERE SystemID = 1.101 AND Name = ?"),
                                {QString::fromLatin1(c.name)})
                      .toInt(),
                  1);
        EXPECT_EQ(session::GetAccessRight(QString::fromLatin1(c.name)), 15) << "the administrator";
    }
    // Switches the session to user 2 of the factory. The second loop then reads that user's
    // rights.
    loginAs(2, QString::fromUtf8(kFactory));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(session::GetAccessRight(QString::fromLatin1(c.name)), c.clerk) << "the clerk";
    }
}

// Checks two things. Every corpus field text of frmCodes must be declared by a tab that loaded
// rows and shows text. Every where-condition of the other two screens must run and return the
// expected row count.
TEST_F(BaseInfoDataTest, TheCorpusTextsOfTheseScreensRunOnTheEmbeddedSchema)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    // The field texts of the base-information screen as its tabs declare them.
    std::unique_ptr<basedata::frmCodes> codes(static_cast<basedata::frmCodes *>(core::createScreen(QStringLiteral("frmCodes"))));
    // Stops close from deleting the widget, so the unique_ptr remains its only owner.
    codes->setAttribute(Qt::WA_DeleteOnClose, false);
    core::loadScreen(codes.get());
    codes->show();
    QHash<QString, QList<int>> tabsOfField;  // field text -> the tab codes declaring it
    QHash<int, qint64> rowsOfTab;
    QHash<QString, bool> textShown;  // field text -> some row shows a text for it
    // A code picks its outer tab by code / 16 and its inner tab by code % 16. The inner control is
    // sstKala below 16, sstVemak below 32, and sstTarafeSanad otherwise. For example, 33 clicks
    // outer tab 2, then tab 1 of sstTarafeSanad.
    for (int code : {0, 1, 2, 3, 4, 5, 16, 17, 18, 32, 33}) {
        clickTab(codes->sstBase, code / 16);
        clickTab(code < 16 ? codes->sstKala : code < 32 ? codes->sstVemak : codes->sstTarafeSanad, code % 16);
        // Confirms that the two clicks landed on the intended tab before its view is read.
        ASSERT_EQ(codes->CurrentTabCode(), code);
        dataview::CXDataView &v = *codes->DataView();
        rowsOfTab.insert(code, v.DataRows());
        // Fields are numbered from 1.
        for (int i = 1; i <= v.Fields().Count(); ++i) {
            datalib::DvField &f = v.Fields()(i);
            const QString text = f.definition().parsed.text;
            tabsOfField[text] << code;
            bool shown = false;
            // Moves the engine row by row until this field gives non-empty text, stopping at the
            // first such row.
            for (qint64 row = 0; row < v.DataRows() && !shown; ++row) {
                v.DataView().engine().moveTo(row);
                shown = !f.Text().isEmpty();
            }
            // ORs across tabs, so a text counts as shown if any tab declaring it shows a value.
            textShown[text] = textShown.value(text) || shown;
        }
    }
    // No message box may appear while the tabs are switched.
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();

    std::shared_ptr<datalib::Connection> procurement = open("Dededizer");
    int ran = 0;
    // Only entries owned by the three screens count; entries of other screens are skipped.
    for (const CorpusEntry &entry : readCorpus(sharedDir() + QStringLiteral("/sql-corpus"))) {
        if (entry.owner != u"frmCodes" && entry.owner != u"frmPeymankarDededizer" && entry.owner != u"Frm_Company")
            continue;
        SCOPED_TRACE(QString(entry.file + u':' + QString::number(entry.line) + u' ' + entry.text).toStdString());
        ++ran;
        // frmCodes entries must all be field texts. Each must match a declared text exactly,
        // belong to tabs whose query returned rows, and show a value on some row.
        if (entry.owner == u"frmCodes") {
            ASSERT_EQ(entry.kind, QStringLiteral("field"));
            const QList<int> tabs = tabsOfField.value(entry.text);
            ASSERT_FALSE(tabs.isEmpty()) << "the screen declares the text as it stands";
            for (int code : tabs)
                EXPECT_GT(rowsOfTab.value(code), 0) << "the tab's query ran with it, tab " << code;
            EXPECT_TRUE(textShown.value(entry.text)) << "some row shows a text through it";
            continue;
        }
        // Entries of the other two screens must be where-conditions. Each runs in a fresh engine
        // on its screen's table.
        ASSERT_EQ(entry.kind, QStringLiteral("where"));
        const bool links = entry.owner == u"frmPeymankarDededizer";
        QString condition = entry.text;
        // Fills the placeholder with contractor key 11.111, a key the contractor test also uses.
        condition.replace(QStringLiteral("{contractor key}"), QStringLiteral("11.111"));
        // Link conditions run on tDededizerXPeymankar in the procurement database and must return
        // 3 rows. The company ones run on aMainCompany in the warehouse database and must return 1
        // row.
        datalib::DataViewEngine view(links ? *procurement : warehouse());
        QStringList errors;
        // Collects the engine's error messages, so a failed Refresh reports them.
        view.errorReporter = [&errors](const QString &message) { errors << message; };
        view.setTableName(links ? QStringLiteral("tDededizerXPeymankar") : QStringLiteral("aMainCompany"));
        view.setSQLWhere(condition);
        ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
        EXPECT_EQ(view.DataRows(), links ? 3 : 1);
    }
    // Twelve entries must have run. A change in the corpus's entries for these screens then fails
    // the test instead of passing silently.
    EXPECT_EQ(ran, 12);
}

}  // namespace
