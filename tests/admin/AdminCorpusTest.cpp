// The SQL texts of the administration screens, as the corpus holds them: every one
// translates; each runs on the demo folder in the place its screen uses it (conditions,
// orders, row limits and fields inside a data view of their table, statements on their
// connection); and the screens send them, the typed and concatenated values now bound or
// read into bound conditions instead of pasted in.

#include "AdminFixture.h"

#include "admin/Frm_ATAllowEdit.h"
#include "admin/Frm_DisplayLogs.h"
#include "admin/LogCondition.h"
#include "admin/Screens.h"
#include "admin/frmAccessVemak.h"
#include "admin/frmAccessVemak_New.h"
#include "admin/frmDastresiMojavez.h"
#include "admin/frmProgramsAccess.h"
#include "admin/frmSetting.h"
#include "admin/frmUserVemak.h"
#include "admin/frm_Barnamehmojavez.h"
#include "admin/frmaLogs.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "support/corpus/Corpus.h"

#include <QLineEdit>
#include <QSet>

using namespace vemak;
using namespace vemak::test;

namespace {

// The screen names whose corpus entries these tests take. An entry whose owner is not listed here
// is dropped before any test sees it.
const QSet<QString> kOwners{
    QStringLiteral("frmaLogs"),           QStringLiteral("Frm_DisplayLogs"), QStringLiteral("frmUserVemak"),
    QStringLiteral("frmAccessVemak_New"), QStringLiteral("frmAccessVemak"),  QStringLiteral("frm_Barnamehmojavez"),
    QStringLiteral("Frm_ATAllowEdit"),    QStringLiteral("frmDastresiMojavez"), QStringLiteral("frmSetting"),
    QStringLiteral("frmInitialize"),      QStringLiteral("frmProgramsAccess"), QStringLiteral("FrmMnuNameVerify"),
    QStringLiteral("frmDBManagement")};

// Reads the whole corpus from the shared folder on every call and keeps only the entries owned by
// a listed screen, in the order readCorpus returns them. Each test calls this afresh.
std::vector<CorpusEntry> adminEntries()
{
    std::vector<CorpusEntry> mine;
    for (const CorpusEntry &e : readCorpus(sharedDir() + QStringLiteral("/sql-corpus"))) {
        if (kOwners.contains(e.owner))
            mine.push_back(e);
    }
    return mine;
}

// Builds the "file:line owner text" label that SCOPED_TRACE attaches, so a failure points back at
// the corpus entry that caused it.
std::string where(const CorpusEntry &e)
{
    return QString(e.file + u':' + QString::number(e.line) + u' ' + e.owner + u' ' + e.text).toStdString();
}

TEST(AdminCorpus, EveryTextOfTheScreensTranslates)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    const std::vector<CorpusEntry> entries = adminEntries();
    // Pins the number of admin entries. If the corpus gains or loses a screen text, this fails,
    // and the run test's 46 and the send test's 40 need the same review.
    EXPECT_EQ(entries.size(), 46u);
    for (const CorpusEntry &e : entries) {
        SCOPED_TRACE(where(e));
        EXPECT_NO_THROW(translateEntry(e));
    }
}

// The table, joins and fields of the data view a condition, order, limit or field text
// belongs to.
struct ViewContext {
    // Either "Common", which selects the session's common connection in connection(), or "Vemak",
    // which selects the fixture's warehouse.
    const char *database;
    // An empty table means no rule in contextOf claimed the text; the run test asserts against
    // that.
    const char *table;
    QStringList fields;  // declared before the entry's own, for the look-up aliases it names
    // When set, the view joins aAccessVemak to _vw_DarkhastType on DarkhastForMojavez =
    // DarkhastType.
    bool darkhastTypeJoin = false;
    // When set, the view joins TDastresiDarkhustUser2 to V_DastresiDarkhast2 on
    // DastresiDarkhastID2 = DastresiDarkhastSN.
    bool supervisedJoin = false;
};

ViewContext contextOf(const CorpusEntry &e)
{
    const QString &t = e.text;
    const QString &o = e.owner;
    if (o == u"frmaLogs")
        return {"Vemak", "aLogs", {QStringLiteral("LogSN")}};
    if (o == u"Frm_DisplayLogs")
        return {"Vemak", "V_Logs1", {}};
    if (o == u"frmProgramsAccess")
        return {"Common", t.contains(u"SystemLocationSN") ? "_vw_uUserGroup" : "_vw_uAccess", {QStringLiteral("Sharh")}};
    if (t.trimmed().compare(u"Identifier Is Not Null", Qt::CaseInsensitive) == 0 || t.contains(u"aVemak.identifier"))
        return {"Vemak", "aVemak", {QStringLiteral("Dsc")}};
    if (t.contains(u"aTarakonesh_NeedAllowEdit") || t.trimmed() == u"tarakoneshID")
        return {"Vemak", "aTarakonesh", {QStringLiteral("Dsc")}};
    if (o == u"frmUserVemak")
        return t.contains(u"aVemak.") ? ViewContext{"Vemak", "aVemak", {QStringLiteral("Dsc")}}
                                      : ViewContext{"Vemak", "aUserVemak", {QStringLiteral("VemakID")}};
    if (o == u"frmAccessVemak_New" || o == u"frmAccessVemak")
        return {"Vemak", "aAccessVemak", {QStringLiteral("VemakID"), QStringLiteral("NoeVemakID"), QStringLiteral("TarakoneshID")}, true};
    if (o == u"frm_Barnamehmojavez")
        return {"Vemak", "aBarnamehMojavez", {QStringLiteral("VemakID")}};
    if (o == u"frmSetting")
        return t.trimmed() == u"SettingId" ? ViewContext{"Vemak", "Setting", {QStringLiteral("Dsc")}}
                                           : ViewContext{"Vemak", "VemakSetting", {QStringLiteral("Task")}};
    // The order matters: a text holding "DastresiDarkhastSn In" is claimed for V_DastresiDarkhast2
    // before the DastresiDarkhastID2 and goods tests are tried.
    if (o == u"frmDastresiMojavez") {
        if (t.contains(u"DastresiDarkhastSn In"))
            return {"Vemak", "V_DastresiDarkhast2", {QStringLiteral("Tname")}};
        if (t.contains(u"DastresiDarkhastID2"))
            return {"Vemak", "TDastresiDarkhastUser2", {QStringLiteral("FlgMojavez")}, false, true};
        if (t.contains(u"NoeKalaID") || t.contains(u"GorooheKalaID"))
            return {"Vemak", "tDastresiDarkhastKala", {QStringLiteral("Tozih")}};
        return {"Vemak", "tDastresiDarkhast", {QStringLiteral("VemakID")}};
    }
    // Fallback with no table, so an unclaimed owner fails the assertion in the run test instead of
    // refreshing an empty view.
    return {"Vemak", "", {}};
}

class AdminCorpusRun : public AdminTest {
protected:
    // "Common" goes to the session's common connection; every other name goes to the fixture's
    // warehouse connection.
    datalib::Connection &connection(const char *database)
    {
        return QLatin1String(database) == u"Common" ? *core::session().gCommonConnection : warehouse();
    }
};

TEST_F(AdminCorpusRun, EachTextRunsWhereItsScreenUsesIt)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    // The tool's work table lives on its own connection to the common database.
    std::shared_ptr<datalib::Connection> tool = open("Common");
    // Counts every entry handled, whether run as a statement or refreshed in a view, so the final
    // check proves none was skipped.
    int ran = 0;
    for (const CorpusEntry &e : adminEntries()) {
        SCOPED_TRACE(where(e));
        const QString text = concreteText(e);
        // Whole statements run directly on a connection. The remaining kinds (where, orderby,
        // rows, field) are fragments and need a data view of their table.
        if (e.kind == u"select" || e.kind == u"exec" || e.kind == u"statement" || e.kind == u"batch") {
            // These texts run as a batch on the separate tool connection opened above, not on the
            // warehouse.
            if (e.owner == u"FrmMnuNameVerify") {
                EXPECT_NO_THROW(tool->executeBatch(text));
            } else if (e.owner == u"frmaLogs") {
                // The condition of "Delete All" goes as the screen reads it.
                const QString typed = text.mid(QStringLiteral("Delete From aLogs  ").size());
                // Takes the user-typed part that follows the fixed "Delete From aLogs  " prefix
                // (two spaces) and parses it the way the screen does. The resulting condition
                // travels with its params rather than as pasted text.
                const admin::LogCondition c = admin::parseLogCondition(typed);
                EXPECT_NO_THROW(warehouse().Execute(QStringLiteral("Delete From aLogs  WHERE ") + c.condition, c.params));
            } else {
                // Runs on the warehouse. A select only has to return at least one column; the row
                // count is not checked.
                const datalib::Recordset rs = warehouse().Execute(text);
                if (e.kind == u"select")
                    EXPECT_GT(rs.fieldCount(), 0);
            }
            ++ran;
            continue;
        }
        const ViewContext context = contextOf(e);
        // ASSERT stops the test at the first text that no rule in contextOf placed.
        ASSERT_NE(QString::fromLatin1(context.table), QString());
        datalib::DataViewEngine view(connection(context.database));
        QStringList errors;
        // Collects the view's error messages so a failed Refresh prints what went wrong.
        view.errorReporter = [&errors](const QString &message) { errors << message; };
        view.setTableName(QString::fromLatin1(context.table));
        // Joins and key fields are declared before the entry's own text, so the look-up aliases
        // the text names already exist when it is applied.
        if (context.darkhastTypeJoin)
            view.AddJoin(QStringLiteral("aAccessVemak"), 1, QStringLiteral("_vw_DarkhastType"), QStringLiteral("DarkhastForMojavez"),
                         QStringLiteral("DarkhastType"));
        if (context.supervisedJoin)
            view.AddJoin(QStringLiteral("TDastresiDarkhastUser2"), 1, QStringLiteral("V_DastresiDarkhast2"),
                         QStringLiteral("DastresiDarkhastID2"), QStringLiteral("DastresiDarkhastSN"));
        // Key columns as the screens declare them: combos, whose look-ups name the referred tables.
        for (const QString &f : context.fields)
            view.addField(f, datalib::parseControlKind(f.endsWith(u"ID", Qt::CaseInsensitive) ? QStringLiteral("DataCombo") : QString()));
        // A field whose name ends in ID, in any case, becomes a DataCombo. For example "VemakID"
        // gets a DataCombo, while "Dsc" gets whatever kind parseControlKind gives an empty string.
        QString condition = text;
        if (e.kind == u"where") {
            // The logs screen's typed conditions go through parseLogCondition, so the view
            // receives a condition with bound params, as the screen sends it.
            if (e.owner == u"frmaLogs") {
                const admin::LogCondition c = admin::parseLogCondition(text);
                view.setSQLWhere(c.condition, c.params);
            } else {
                view.setSQLWhere(text);
            }
        } else if (e.kind == u"orderby") {
            view.setSQLOrderBy(text);
        } else if (e.kind == u"rows") {
            // Drops the four-character "Top " prefix. For example, a concrete "Top 50" passes "50"
            // to rowLimitOf.
            view.setSQLRows(admin::rowLimitOf(text.mid(4)));
        } else if (e.kind == u"field") {
            // A field entry is always added as a DataCombo, whatever its name.
            view.addField(text, datalib::parseControlKind(QStringLiteral("DataCombo")));
        }
        // Both must hold: the refresh succeeds and nothing was reported. Either failure prints the
        // collected messages.
        EXPECT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        ++ran;
    }
    // Equals the count in the first test, so every admin entry either ran or was refreshed in a
    // view.
    EXPECT_EQ(ran, 46);
}

// Which of the corpus texts each screen's views hold once loaded; where the screen now binds
// a value or reads a typed text, the form it holds instead.
TEST_F(AdminCorpusRun, TheScreensSendTheirTextsWithTheValuesBound)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    admin::registerAdminScreens();
    // Set before any screen opens, so every screen below loads under this option.
    core::session().gSNOption = 1;
    QHash<QString, QStringList> held;  // owner -> texts
    // Gathers each text a view holds: its where, order and row texts, then for every field
    // (indexed from 1) the parsed definition text and the combo where condition. Empty strings are
    // included as they are.
    auto viewTexts = [](dataview::CXDataView &dv) {
        QStringList texts{dv.SQLWhere(), dv.SQLOrderBy(), dv.SQLRows()};
        for (int i = 1; i <= dv.Fields().Count(); ++i) {
            datalib::DvField &f = dv.Fields()(i);
            texts << f.definition().parsed.text << f.ComboWhereCondition();
        }
        return texts;
    };
    {
        // The logs view is captured three times: as loaded, after Top 50 with UserID 7, and after
        // Top 20 with 1= 1. The bound table below expects these exact values.
        auto &w = openScreen<admin::frmaLogs>("frmaLogs");
        held[QStringLiteral("frmaLogs")] << viewTexts(*w.logView());
        retype(w.txtTop, QStringLiteral("50"));
        retype(w.txtWhere, QStringLiteral(" aLogs.UserID =  7"));
        press(*w.logView(), datalib::CmdRefresh);
        held[QStringLiteral("frmaLogs")] << viewTexts(*w.logView());
        retype(w.txtTop, QStringLiteral("20"));
        retype(w.txtWhere, QStringLiteral(" 1= 1 "));
        press(*w.logView(), datalib::CmdRefresh);
        held[QStringLiteral("frmaLogs")] << viewTexts(*w.logView());
    }
    {
        auto &w = openScreen<admin::Frm_DisplayLogs>("Frm_DisplayLogs");
        held[QStringLiteral("Frm_DisplayLogs")] << viewTexts(*w.logView());
    }
    {
        auto &w = openScreen<admin::frmUserVemak>("frmUserVemak");
        // Besides both views, the users combo's bound SQL is also held for this screen.
        held[QStringLiteral("frmUserVemak")] << viewTexts(*w.vemakView()) << viewTexts(*w.DV_aUserVemak())
                                             << datalib::componentBinding(w.dcbUsers)->sql;
    }
    {
        auto &w = openScreen<admin::frmAccessVemak_New>("frmAccessVemak_New");
        held[QStringLiteral("frmAccessVemak_New")] << viewTexts(*w.tarakoneshView()) << viewTexts(*w.rulesView());
    }
    {
        auto &w = openScreen<admin::frmAccessVemak>("frmAccessVemak");
        held[QStringLiteral("frmAccessVemak")] << viewTexts(*w.rulesView());
    }
    {
        auto &w = openScreen<admin::frm_Barnamehmojavez>("frm_Barnamehmojavez");
        held[QStringLiteral("frm_Barnamehmojavez")] << viewTexts(*w.switchView());
    }
    {
        auto &w = openScreen<admin::Frm_ATAllowEdit>("Frm_ATAllowEdit");
        held[QStringLiteral("Frm_ATAllowEdit")] << viewTexts(*w.tarakoneshView()) << viewTexts(*w.DV_aAccessVemak());
    }
    {
        auto &w = openScreen<admin::frmDastresiMojavez>("frmDastresiMojavez");
        // Showing row 104 in the transactions view loads the dependent views. Starting a new user
        // row makes that view take on the supervised rows' condition. Its texts are captured while
        // the row is pending, and CmdAbort then discards the row.
        showRow(*w.tarakoneshView(), QVariant(qint64(104)));
        press(*w.DataViewUser(), datalib::CmdNew);  // the supervised rows' condition
        QStringList &texts = held[QStringLiteral("frmDastresiMojavez")];
        for (dataview::CXDataView *dv : {w.tarakoneshView(), w.periodView(), w.roleView(), w.DataViewUser(), w.goodsView()})
            texts << viewTexts(*dv);
        press(*w.DataViewUser(), datalib::CmdAbort);
    }
    {
        auto &w = openScreen<admin::frmSetting>("frmSetting");
        held[QStringLiteral("frmSetting")] << viewTexts(*w.kindsView()) << viewTexts(*w.switchView());
    }
    {
        auto &w = openScreen<admin::frmProgramsAccess>("frmProgramsAccess");
        held[QStringLiteral("frmProgramsAccess")] << viewTexts(*w.accessView()) << viewTexts(*w.groupView());
    }
    // Texts whose values the screens no longer paste in, and what they hold instead.
    const QHash<QString, QString> bound{
        {QStringLiteral("Top {txtTop}"), QStringLiteral("Top 50")},
        {QStringLiteral(" 1= 1 "), QStringLiteral("1 = 1")},
        {QStringLiteral(" aLogs.UserID =  {user code}"), QStringLiteral("aLogs.UserID = 7")},
        {QStringLiteral("VemakId = {gVemakSN}"), QStringLiteral("VemakId = ?")},
        {QStringLiteral(" SystemNo=28 And SystemLocationSN={gLocationSN} And CompanyNO={gCompanyID}"),
         QStringLiteral(" SystemNo=28 And SystemLocationSN=? And CompanyNO=?")},
        {QStringLiteral("DastresiDarkhastSn In (Select DastresiDarkhastSn from  TDastresiDarkhast Where  VemakID = {VemakID} and "
                        "noeVemakID  = {NoeVemakID} and TarakoneshID = {TarakoneshID})"),
         QStringLiteral("DastresiDarkhastSn In (Select DastresiDarkhastSn from  TDastresiDarkhast Where  VemakID = ? and "
                        "noeVemakID  = ? and TarakoneshID = ?)")},
    };
    // Counts only the entries that were actually compared against held texts.
    int checked = 0;
    for (const CorpusEntry &e : adminEntries()) {
        // Only kinds a view can hold are compared. Statements of kind exec, statement or batch
        // were already covered by the run test.
        if (e.kind != u"where" && e.kind != u"orderby" && e.kind != u"rows" && e.kind != u"field" && e.kind != u"select")
            continue;
        if (e.owner == u"Frm_DisplayLogs" && e.kind == u"select")
            continue;  // sent to the site's connection (Frm_DisplayLogsTest)
        SCOPED_TRACE(where(e));
        // Texts the screens now bind or read are looked up by their corpus form. For example, "Top
        // {txtTop}" is expected as "Top 50", from the retype at the logs screen. Any other text is
        // expected exactly as concreteText gives it.
        const QString sent = bound.value(e.text, concreteText(e));
        // On failure, prints every text the owner's screen held, to show what was sent instead.
        EXPECT_TRUE(held.value(e.owner).contains(sent)) << "held: " << held.value(e.owner).join(u" | ").toStdString();
        ++checked;
    }
    // The 46 entries minus those of other kinds and the Frm_DisplayLogs select, which are skipped
    // above.
    EXPECT_EQ(checked, 40);
}

}  // namespace
