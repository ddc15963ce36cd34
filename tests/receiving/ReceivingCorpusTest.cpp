// The SQL texts of the gate register and its report, as the corpus holds them: each
// translates and runs on the demo folder where its screen uses it (the list's condition and
// order inside a data view of aVoroodKhorooj, the warehouse list on the warehouse connection)
// with the session's values, and the screens send them with the warehouse bound and the
// order mended for the days after 1399. The notices' look-up of a gate record runs too.

#include "GateFixture.h"

#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "support/corpus/Corpus.h"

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
    warehouse().Execute(QStringLiteral("INSERT INTO aBarnameh (BarnamehSN, Date, VemakID, TarafeSanadID, NoevemakSN) VALUES (98.101, '030301', 1.101, 5.101, "
                                       "1.101)"));
    warehouse().Execute(QStringLiteral("INSERT INTO aRadifeBarnameh (RadifeBarnamehSN, BarnamehID, KalaID, MeghdareVaredeh, EnghezaDate) "
                                       "VALUES (98.101, 98.101, 1.101, 4, '050922')"));
    warehouse().Execute(QStringLiteral("INSERT INTO aAzmayesh (AzmayeshSN, RadifeBarnamehID, ErsalDate, MeghdareErsal) "
                                       "VALUES (98.101, 98.101, '030302', 1)"));
    const struct {
        const char *marker;  // a part of the text that names where it runs
        const char *table;
    } places[] = {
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
        QString table;
        for (const auto &p : places) {
            if (text.contains(QLatin1String(p.marker), Qt::CaseInsensitive)) {
                table = QString::fromLatin1(p.table);
                break;
            }
        }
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

}  // namespace
