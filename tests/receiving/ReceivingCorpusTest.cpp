// The SQL texts of the gate register and its report, as the corpus holds them: each
// translates and runs on the demo folder where its screen uses it (the list's condition and
// order inside a data view of aVoroodKhorooj, the warehouse list on the warehouse connection)
// with the session's values, and the screens send them with the warehouse bound and the
// order mended for the days after 1399. The notices' look-up of a gate record runs too.

#include "GateFixture.h"

#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "receiving/frmBarnameh_New.h"
#include "support/corpus/Corpus.h"

#include <QFocusEvent>

using namespace vemak;
using namespace vemak::test;

namespace {

std::vector<CorpusEntry> gateEntries()
{
    std::vector<CorpusEntry> mine;
    for (const CorpusEntry &e : readCorpus(sharedDir() + QStringLiteral("/sql-corpus"))) {
        if (e.owner == u"Frm_aVoroodKhorooj" || e.owner == u"frmRptVoroodKhorooj")
            mine.push_back(e);
    }
    return mine;
}

std::string where(const CorpusEntry &e)
{
    return QString(e.file + u':' + QString::number(e.line) + u' ' + e.owner + u' ' + e.text).toStdString();
}

// The session's values in place of the placeholders: the central warehouse, the clerk.
QString withSessionValues(const QString &text)
{
    QString t = text;
    return t.replace(QStringLiteral("{gVemakSN}"), QStringLiteral("1.101")).replace(QStringLiteral("{gUserID}"), QStringLiteral("2"));
}

class GateCorpus : public GateTest {};

TEST_F(GateCorpus, EachTextTranslatesAndRunsWhereItsScreenUsesIt)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    const std::vector<CorpusEntry> entries = gateEntries();
    ASSERT_EQ(entries.size(), 3u);
    int ran = 0;
    for (const CorpusEntry &e : entries) {
        SCOPED_TRACE(where(e));
        EXPECT_NO_THROW(translateEntry(e));
        const QString text = withSessionValues(e.text);
        if (e.kind == u"select") {
            const datalib::Recordset rs = warehouse().Execute(text);
            ASSERT_EQ(rs.recordCount(), 1) << "the clerk's one enabled warehouse";
            EXPECT_EQ(dbvalue::toText(rs.value(u"vemaksn")), QStringLiteral("1.101"));
            ++ran;
            continue;
        }
        datalib::DataViewEngine view(warehouse());
        QStringList errors;
        view.errorReporter = [&errors](const QString &message) { errors << message; };
        view.setTableName(QStringLiteral("aVoroodKhorooj"));
        view.addField(QStringLiteral("VoroodKhoroojId"));
        view.addField(QStringLiteral("VemakId"), datalib::parseControlKind(QStringLiteral("DataCombo <Disabled>")));
        if (e.kind == u"where")
            view.setSQLWhere(text);
        else
            view.setSQLOrderBy(text);
        EXPECT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        EXPECT_EQ(view.DataRows(), e.kind == u"where" ? 3 : 4);
        ++ran;
    }
    EXPECT_EQ(ran, 3);
}

// The screens hold the corpus texts, with the warehouse a bound value and the newest-first
// order by day across the century.
TEST_F(GateCorpus, TheScreensSendTheirTexts)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    auto &reg = openRegister();
    dataview::CXDataView &dv = *reg.DV_aVoroodKhorooj();
    EXPECT_EQ(dv.SQLWhere(), QStringLiteral("aVoroodKhorooj.VemakId = ?"));
    EXPECT_EQ(dv.SQLOrderBy(), QStringLiteral("CASE WHEN DateVorood >= '500101' THEN 0 WHEN DateVorood >= '000101' THEN 1 "
                                              "ELSE -1 END DESC, DateVorood DESC , TimeVorood Desc"));
    screen.reset();

    loginAs(2);
    auto &report = openReport();
    const std::optional<datalib::ComponentBindingInfo> binding = datalib::componentBinding(report.dcbVemakID);
    ASSERT_TRUE(binding.has_value());
    EXPECT_EQ(binding->sql, withSessionValues(gateEntries().at(2).text));
    EXPECT_EQ(binding->boundColumn, QStringLiteral("VemakSN"));
    EXPECT_EQ(binding->listColumn, QStringLiteral("Dsc"));
    EXPECT_EQ(binding->extraColumn, QStringLiteral("VemakCode"));
}

// An arrival notice shows its gate record through the registered look-up.
TEST_F(GateCorpus, TheNoticesLookUpOfAGateRecordRuns)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    warehouse().Execute(QStringLiteral("INSERT INTO aBarnameh (BarnamehSN, VemakID, VoroodKhoroojId) VALUES (98.101, 1.101, 2.101)"));
    int ran = 0;
    for (const CorpusEntry &e : readCorpus(sharedDir() + QStringLiteral("/sql-corpus"))) {
        if (e.owner != u"frmBarnameh_New" || !e.text.contains(u"aVoroodKhorooj"))
            continue;
        SCOPED_TRACE(where(e));
        datalib::DataViewEngine view(warehouse());
        QStringList errors;
        view.errorReporter = [&errors](const QString &message) { errors << message; };
        view.setTableName(QStringLiteral("aBarnameh"));
        view.addField(QStringLiteral("BarnamehSN"));
        // The demo's own notices name no gate record; the test's is the one looked at.
        view.setFilterCondition(QStringLiteral("aBarnameh.BarnamehSN = 98.101"));
        if (e.kind == u"field") {
            view.addField(e.text, datalib::parseControlKind(QStringLiteral("DataCombo")));
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            ASSERT_EQ(view.DataRows(), 1);
            QStringList texts;
            for (int c = 0; c < view.columnCount(); ++c)
                texts << view.cellText(0, c);
            EXPECT_TRUE(texts.contains(QStringLiteral("1403/03/01 | 45 د 678 ايران 22 | حسن كريمي")))
                << texts.join(u',').toStdString();
        } else {
            view.addField(QStringLiteral("VoroodKhoroojId->{dbo.FDate(aVoroodKhorooj.DateVorood) + ' | ' + "
                                         "aVoroodKhorooj.Shomareh + ' | ' + aVoroodKhorooj.NameRanandeh} AS VoroodKhoroojId"),
                          datalib::parseControlKind(QStringLiteral("DataCombo")));
            view.field(QStringLiteral("VoroodKhoroojId")).setComboWhereCondition(e.text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            view.field(QStringLiteral("VoroodKhoroojId")).RefreshCombo();
            QStringList offered;
            for (const datalib::ComboEntry &c : view.field(QStringLiteral("VoroodKhoroojId")).comboList())
                offered << c.text;
            // Every gate record but the one the notice names.
            EXPECT_EQ(offered.size(), 3) << offered.join(u',').toStdString();
        }
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        ++ran;
    }
    EXPECT_EQ(ran, 2) << "the look-up field and its condition";
}

// The notice screen's other texts on the tables and views they are used with: the list's and
// the look-ups' conditions, the fields of the three views and the statements, with the session's
// values and a notice of the tests'.
TEST_F(GateCorpus, TheNoticeScreensTextsRunOnTheirTablesAndViews)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    warehouse().Execute(QStringLiteral("INSERT INTO aBarnameh (BarnamehSN, Date, VemakID, TarafeSanadID, NoevemakSN) VALUES (98.101, '030301', 1.101, 5.101, "
                                       "1.101)"));
    warehouse().Execute(QStringLiteral("INSERT INTO aRadifeBarnameh (RadifeBarnamehSN, BarnamehID, KalaID, MeghdareVaredeh, EnghezaDate) "
                                       "VALUES (98.101, 98.101, 1.101, 4, '050922')"));
    warehouse().Execute(QStringLiteral("INSERT INTO aAzmayesh (AzmayeshSN, RadifeBarnamehID, ErsalDate, MeghdareErsal) "
                                       "VALUES (98.101, 98.101, '030302', 1)"));
    // Where each text runs: a part of the text that names it, and the table.
    const TextPlace places[] = {
        {"aRadifeBarnameh.", "aRadifeBarnameh"}, {"VW_SendToLab_DSC", "aRadifeBarnameh"}, {"KalaID->", "aRadifeBarnameh"},
        {"setMiladidate", "aRadifeBarnameh"},    {"aAzmayesh.", "aAzmayesh"},             {"akala.IsActive", "aKala"},
        {"IsActive  = 1", "aPeymankar"},         {"v_darkhast.res1f", "v_darkhast"},     {"V_Mojavez_New.Fdate", "v_Mojavez_New"},
        {"1<>1", "aKala"},                       {"", "aBarnameh"},
    };
    const auto values = [](QString t) {
        return withSessionValues(t)
            .replace(QStringLiteral("{FromDateCtrl}"), QStringLiteral("'030101'"))
            .replace(QStringLiteral("{txtBarnamehSN}"), QStringLiteral("98.101"))
            .replace(QStringLiteral("{TxtMDate}"), QStringLiteral("2026/12/13"))
            .replace(QStringLiteral("{tarafesanadid}"), QStringLiteral("5.101"))
            .replace(QStringLiteral("{TarafeSanadID}"), QStringLiteral("5.101"))
            .replace(QStringLiteral("{Date}"), QStringLiteral("'030302'"));
    };
    int ran = 0;
    for (const CorpusEntry &e : readCorpus(sharedDir() + QStringLiteral("/sql-corpus"))) {
        if (e.owner != u"frmBarnameh_New" || e.text.contains(u"aVoroodKhorooj"))
            continue;
        SCOPED_TRACE(where(e));
        EXPECT_NO_THROW(translateEntry(e));
        const QString text = values(e.text);
        if (e.kind == u"select") {
            EXPECT_NO_THROW(warehouse().Execute(text));
            if (text.contains(u"Jtoday"))
                EXPECT_EQ(dbvalue::toText(warehouse().Execute(text).value(0)).trimmed(), QStringLiteral("050922"));
            ++ran;
            continue;
        }
        const QString table = tableOf(text, places);
        datalib::DataViewEngine view(warehouse());
        QStringList errors;
        view.errorReporter = [&errors](const QString &message) { errors << message; };
        view.setTableName(table);
        if (table == u"aRadifeBarnameh")
            view.AddJoin(table, 3, QStringLiteral("VW_SendToLab_DSC"), QStringLiteral("Radifebarnamehsn"),
                         QStringLiteral("Radifebarnamehsn"));
        if (table == u"aBarnameh") {
            view.AddJoin(table, 1, QStringLiteral("v_Mojavez_New"), QStringLiteral("MojavezID"), QStringLiteral("MojavezSN"));
            view.AddJoin(table, 1, QStringLiteral("v_darkhast"), QStringLiteral("darkhastid"), QStringLiteral("darkhastsn"));
            view.AddJoin(table, 1, QStringLiteral("v_sefaresh_1"), QStringLiteral("originreqid"), QStringLiteral("originreqid"));
            view.AddJoin(table, 3, QStringLiteral("Anoevemak"), QStringLiteral("NoevemakSN"), QStringLiteral("NoeVemakSN"));
        }
        if (e.kind == u"field")
            view.addField(text);
        else
            view.setSQLWhere(text);
        EXPECT_TRUE(view.Refresh()) << table.toStdString() << ' ' << errors.join(u'|').toStdString();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        ++ran;
    }
    EXPECT_EQ(ran, 30);
}

// The notice header's look-ups send the corpus texts with every value a bound parameter in
// place of the text the corpus shows concatenated.
TEST_F(GateCorpus, TheNoticeHeaderSendsItsLookUpTexts)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    const auto corpusText = [](const QString &start) {
        for (const CorpusEntry &e : readCorpus(sharedDir() + QStringLiteral("/sql-corpus")))
            if (e.owner == u"frmBarnameh_New" && e.text.startsWith(start))
                return e.text;
        ADD_FAILURE() << start.toStdString();
        return QString();
    };
    const auto bound = [](QString text) {
        return text.replace(QStringLiteral("{gVemakSN}"), QStringLiteral("?")).replace(QStringLiteral("{gUserID}"), QStringLiteral("?"));
    };
    const auto focusInto = [](QWidget *box) {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &in);
        QApplication::processEvents();
    };
    auto &s = openScreen<receiving::frmBarnameh_New>("frmBarnameh_New");
    dataview::CXDataView &notices = *s.DV_aBarnameh();
    press(notices, datalib::CmdNew);
    focusInto(s.dbcTarafeSanadID);
    EXPECT_EQ(datalib::componentBinding(s.dbcTarafeSanadID)->sql,
              bound(corpusText(QStringLiteral("select TarafeSanadSN,CONVERT(varchar, TarafeSanadCode) + ' - ' +  Dsc  AS Dsc,"
                                              "TarafeSanadCode From atarafesanad Where"))));
    focusInto(s.DcNoevemak);
    EXPECT_EQ(datalib::componentBinding(s.DcNoevemak)->sql, bound(corpusText(QStringLiteral("SELECT NoeVemakSN,Dsc From aNoeVemak"))));
    focusInto(s.dbcVoroodKhoroojId);
    EXPECT_EQ(notices.Fields()(QStringLiteral("VoroodKhoroojId")).ComboWhereCondition(),
              corpusText(QStringLiteral(" aVoroodKhorooj.VoroodKhoroojId NOT IN")));
    notices.Fields()(QStringLiteral("TarafeSanadID")).setValue(QVariant());
    focusInto(s.dcbMojavez);
    EXPECT_EQ(notices.Fields()(QStringLiteral("Mojavez")).ComboWhereCondition(), corpusText(QStringLiteral("1<>1")));
    press(notices, datalib::CmdAbort);
    EXPECT_EQ(datalib::componentBinding(s.dbcTarafeSanadID)->sql,
              corpusText(QStringLiteral("select TarafeSanadSN,CONVERT(varchar, TarafeSanadCode) + ' - ' +  Dsc  AS Dsc,"
                                        "TarafeSanadCode From atarafesanad  ORDER")));
}

}  // namespace

// ------------------------------------------------------------------ the exit permits

#include "ExitPermitFixture.h"

namespace {

class PermitCorpus : public PermitTest {
protected:
    void SetUp() override
    {
        PermitTest::SetUp();
        const PermitRow permits[] = {
            {"1.101", "1.101", nullptr, "030001", "030221", "7.101", "2.101", 2, "1.101"},
            {"2.101", "1.101", nullptr, "020004", "021201", "11.101", "1.101", 4, "1.101"},
            {"3.101", nullptr, "2.101", "1001", "030211"},
            {"4.101", nullptr, "1.101", "1002", "030211"},
            {"5.102", nullptr, "1.101", "2001", "030212"},
        };
        for (const PermitRow &p : permits)
            addPermit(p);
        EXPECT_EQ(callWithKey("_sp_InsertRadifeMojavezForMojavez2", key("1.101")), QString());
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeMojavez (RadifeMojavezSN, MojavezID, KalaDsc, VahedeSanjeshID, Meghdar) "
                                           "VALUES (9.101, 3.101, N'قالب فلزي', 1.101, 2)"));
    }
    static std::vector<CorpusEntry> permitEntries()
    {
        std::vector<CorpusEntry> mine;
        for (const CorpusEntry &e : readCorpus(sharedDir() + QStringLiteral("/sql-corpus"))) {
            if (e.owner == u"frmMojavez" || e.owner == u"frmMojvzKal")
                mine.push_back(e);
        }
        return mine;
    }
    // The values the screens put in: the central warehouse, the from-date of the year's first
    // day as a text, the working year's two digits, the site, the shown permit.
    static QString withValues(const CorpusEntry &e)
    {
        QString t = e.text;
        const struct {
            const char *placeholder;
            const char *value;
        } values[] = {{"{gVemakSN}", "1.101"},     {"{FromDateCtrl}", "'030101'"}, {"{SysYear}", "'03'"},
                      {"{gIdentifier}", "0.101"},  {"{txtMojavezSN}", "1.101"}};
        for (const auto &v : values)
            t.replace(QString::fromLatin1(v.placeholder), QString::fromLatin1(v.value));
        return t;
    }
};

// Where each text runs: the table of its view, and what it must give there.
TEST_F(PermitCorpus, EachTextTranslatesAndRunsWhereItsScreenUsesIt)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    const std::vector<CorpusEntry> entries = permitEntries();
    ASSERT_EQ(entries.size(), 19u);
    const QString headerField = QStringLiteral("sanadid->V_AsnadMojavez.Shomareh1");
    const QString gateField = QStringLiteral("VoroodKhoroojId->{dbo.FDate(aVoroodKhorooj.DateVorood) + ' | ' + "
                                             "aVoroodKhorooj.Shomareh + ' | ' + aVoroodKhorooj.NameRanandeh} AS VoroodKhoroojId");
    int ran = 0;
    for (const CorpusEntry &e : entries) {
        SCOPED_TRACE(where(e));
        EXPECT_NO_THROW(translateEntry(e));
        const QString text = withValues(e);
        const bool rowsView = text.contains(u"KalaID") || text.contains(u"RadifeMojavezSN") || text.startsWith(u"aKala.");
        if (e.kind == u"select" || e.kind == u"view") {
            const datalib::Recordset rs =
                warehouse().Execute(e.kind == u"view" ? QStringLiteral("SELECT * FROM ") + text : text);
            // The print of permit 1.101 (two rows), the final issue vouchers (the kardex block's
            // consumption issue, the stock-planning block's issue, the two issues to contractors and
            // the reconciliation demo's consumption and contractor issues among them), the factories.
            const int expected = text.contains(u"pFactory.Name AS FactoryDsc") ? 0
                                 : text.contains(u"VemakDsc")                  ? 2
                                 : e.kind == u"view"                           ? 3
                                                                               : 9;
            EXPECT_EQ(rs.recordCount(), expected);
            ++ran;
            continue;
        }
        datalib::DataViewEngine view(warehouse());
        QStringList errors;
        view.errorReporter = [&errors](const QString &message) { errors << message; };
        view.setTableName(rowsView ? QStringLiteral("aRadifeMojavez") : QStringLiteral("aMojavezKhorooj"));
        if (rowsView) {
            view.AddJoin(QStringLiteral("aRadifeMojavez"), 1, QStringLiteral("aKala"), QStringLiteral("KalaID"), QStringLiteral("KalaSN"));
            view.addField(QStringLiteral("RadifeMojavezSN"));
        } else {
            view.AddJoin(QStringLiteral("aMojavezKhorooj"), 1, QStringLiteral("V_AsnadMojavez"), QStringLiteral("SanadId"),
                         QStringLiteral("SanadSN"));
            view.addField(QStringLiteral("MojavezSN"));
            view.addField(QStringLiteral("FactoryID"), datalib::parseControlKind(QStringLiteral("DataCombo")));
        }
        int expectedRows = rowsView ? 3 : 5;
        QString combo;
        if (e.kind == u"field") {
            view.addField(text, datalib::parseControlKind(QStringLiteral("DataCombo")));
        } else if (e.kind == u"orderby") {
            view.setSQLOrderBy(text);
        } else if (text.contains(u"V_AsnadMojavez.VemakID")) {
            combo = headerField;
        } else if (text.contains(u"IsActive")) {
            combo = QStringLiteral("PeymankarID");
        } else if (text.contains(u"aVoroodKhorooj.VoroodKhoroojId")) {
            combo = gateField;
        } else {
            view.setSQLWhere(text);
            // The warehouse's permits from the year's first day; this site's factory permits.
            expectedRows = e.owner == u"frmMojavez" ? 1 : 2;
        }
        datalib::DvField *lookup = nullptr;
        if (!combo.isEmpty()) {
            lookup = &view.addField(combo, datalib::parseControlKind(QStringLiteral("DataCombo")));
            lookup->setComboWhereCondition(text);
        }
        EXPECT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
        EXPECT_EQ(view.DataRows(), expectedRows);
        if (lookup) {
            datalib::DvField &f = *lookup;
            f.RefreshCombo();
            // The voucher of this year no permit but a void one names; the active carriers;
            // the gate records no permit names. The warehouse's vouchers hold the reconciliation
            // demo's consumption and contractor issues.
            const int offered = text.contains(u"NOT IN (SELECT aMojavezKhorooj.sanadid") ? 1
                                : text.contains(u"V_AsnadMojavez") ? 8
                                                                   : 2;
            EXPECT_EQ(f.comboList().size(), offered);
        }
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        ++ran;
    }
    EXPECT_EQ(ran, 19);
}

}  // namespace
