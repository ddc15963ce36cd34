// The SQL texts of the three ordering-parameter screens as the corpus holds them, run on the
// demo folder with the values the screens put in: the kinds list, the goods and request-type
// lists' filters and order, the parameter rows of one goods item, and the product windows'
// product filter and date conditions (the date in the stored form the screen binds).

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "support/Values.h"
#include "support/corpus/Corpus.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

using namespace vemak;

namespace {

const QString kProducts = QStringLiteral(" kalacode in(Select kalacode from Vw_FilterMahsol )");

QString withValues(QString text)
{
    const std::pair<QString, QString> values[] = {
        {QStringLiteral("{NoekalaSn}"), QStringLiteral("4.101")},
        {QStringLiteral("{KalaID}"), QStringLiteral("191.101")},
        {QStringLiteral("{V_SqlWhere}"), kProducts},
        {QStringLiteral("{TxtFdate}"), QStringLiteral("'030101'")},
    };
    for (const auto &[placeholder, value] : values)
        text.replace(placeholder, value);
    return text;
}

TEST(PlanningCorpus, TheOrderingParameterScreensTextsRunOnTheDemoFolder)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    const QStringList owners{QStringLiteral("frmVemakSefaresh_WithoutVemak"), QStringLiteral("DV_aKala"),
                             QStringLiteral("DV_aSefareshParam"), QStringLiteral("DV_TKhadamatKala"),
                             QStringLiteral("frmVemakSefaresh_Mahsol"), QStringLiteral("ShowOrderParamsProducts")};
    int ran = 0;
    for (const test::CorpusEntry &entry : test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus"))) {
        if (!owners.contains(entry.owner) || !entry.file.contains(QStringLiteral("planning")))
            continue;
        SCOPED_TRACE(QString(entry.file + u':' + QString::number(entry.line) + u' ' + entry.text).toStdString());
        const QString text = test::concreteText(
            test::CorpusEntry{entry.file, entry.line, entry.owner, entry.kind, withValues(entry.text)});
        ++ran;
        datalib::DataViewEngine view(*conn);
        QStringList errors;
        view.errorReporter = [&errors](const QString &message) { errors << message; };
        if (entry.kind == u"select") {
            const datalib::Recordset rs = conn->Execute(text);
            ASSERT_EQ(rs.recordCount(), 3);
            EXPECT_EQ(rs.rows().value(2, QStringLiteral("Dsc")).toString(), QStringLiteral("4 _ ملزومات مصرفي"));
            continue;
        }
        if (entry.owner == u"DV_TKhadamatKala") {
            view.setViewName(QStringLiteral("v_tDarkhastXKala"));
            view.AddJoin(QStringLiteral("v_tDarkhastXKala"), 1, QStringLiteral("akala"), QStringLiteral("KalaID"), QStringLiteral("KalaSn"));
            view.addField(QStringLiteral("KalaID"));
            view.addField(QStringLiteral("akala.KalaCode"));
            view.setSQLWhere(QStringLiteral("v_tDarkhastXKala.TKhadamatID = 5.111"));
            view.setSQLOrderBy(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            EXPECT_EQ(view.DataRows(), 10) << "the foreign purchases";
            continue;
        }
        if (entry.owner == u"DV_aSefareshParam") {
            view.setTableName(QStringLiteral("aSefareshParam"));
            view.setSQLWhere(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            // Three rows of the carton; from 1403 on, the two fixed rows, and the rows of no
            // kind or the variable one: two of products, six of materials, which have none, and
            // the head office's four levels of the alarm report.
            const qint64 expected = text.startsWith(QStringLiteral("KalaID")) ? 3 : text.startsWith(QStringLiteral("isFix")) ? 2 : 12;
            EXPECT_EQ(view.DataRows(), expected);
            continue;
        }
        view.setTableName(QStringLiteral("akala"));
        if (entry.kind == u"orderby") {
            view.setSQLWhere(kProducts);
            view.setSQLOrderBy(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            EXPECT_EQ(view.DataRows(), 20);
        } else {
            view.setSQLWhere(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            const qint64 expected = entry.owner == u"DV_aKala" ? 52 : text.contains(QStringLiteral("aSefareshParam")) ? 4 : 20;
            EXPECT_EQ(view.DataRows(), expected);
        }
    }
    EXPECT_EQ(ran, 10);
}

}  // namespace

namespace {

// The production parameters' goods filter with the first pair's keys, the editors' and
// export levels' lists, the slow-moving goods roles and notices with the central warehouse
// and its raw materials, each on the table its screen reads: the rows each gives on the
// demo folder (a field's view shows every row of its table).
TEST(PlanningCorpus, TheProductionEditorsExportLevelsAndSlowMovingGoodsTextsRunOnTheDemoFolder)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    conn->DefineDatabaseOfTables(QStringLiteral("TorveloSecurity.."), QStringLiteral("Users"));
    const auto rowsOf = [&conn](const char *sql) { return conn->scalar(QString::fromLatin1(sql)).toLongLong(); };
    const struct {
        const char *owner;
        const char *table;
        qint64 rows;
    } owners[] = {{"Frm_OrderingParameters", "AkalaVemak", rowsOf("SELECT COUNT(*) FROM aKalaVemak")},
                  {"Frm_aUserVemakForparameter", "aUserVemakForparameter", 3},
                  {"Frm_aKalaExportMatlob", "aKalaExportMatlob", 3},
                  {"Frm_kalaRaked_Access", "akalaRaked_Access", 6},
                  {"Frm_kalaRakedTanzim", "aKalaRakedHA", 12}};
    const qint64 rawMaterials = rowsOf("SELECT COUNT(*) FROM aKalaVemak WHERE VemakID = 1.101 AND NoeVemakID = 1.101");
    // Each condition: a piece of it, the table it restricts and the rows it leaves.
    const struct {
        const char *piece;
        const char *table;
        qint64 rows;
    } conditions[] = {{"aKalaVemak.VemakId", "AkalaVemak", rawMaterials},
                      {"1 = 2", "AkalaVemak", 0},
                      {"identifier is not null", "avemak", 3},
                      {"Forooshcode is not null", "akala", rowsOf("SELECT COUNT(*) FROM aKala WHERE ForooshCode IS NOT NULL")},
                      {"Status = 0", "aKalaRaked", 2},
                      {"kalaSn in", "akala", rawMaterials}};
    int ran = 0;
    for (const auto &o : owners) {
        for (const test::CorpusEntry &entry : test::corpusEntriesOf({QString::fromLatin1(o.owner)})) {
            SCOPED_TRACE(test::corpusPlace(entry));
            test::CorpusEntry keyed = entry;
            for (const char *placeholder : {"{HiddenVemakSn}", "{HiddenNoeVemakSN}", "{gVemakSN}", "{VemakID}", "{NoeVemakID}"})
                keyed.text.replace(QString::fromLatin1(placeholder), QStringLiteral("1.101"));
            const QString text = test::concreteText(keyed);
            ++ran;
            datalib::DataViewEngine view(*conn);
            QStringList errors;
            view.errorReporter = [&errors](const QString &message) { errors << message; };
            qint64 expected = o.rows;
            if (entry.kind == u"where") {
                expected = -2;
                for (const auto &c : conditions) {
                    if (text.contains(QString::fromLatin1(c.piece))) {
                        view.setTableName(QString::fromLatin1(c.table));
                        expected = c.rows;
                    }
                }
                view.setSQLWhere(text);
            } else if (entry.kind == u"orderby" && entry.owner == u"Frm_aUserVemakForparameter") {
                view.setTableName(QString::fromLatin1(o.table));
                view.addField(QStringLiteral("VemakID->{VemakCode}"));
                view.setSQLOrderBy(text);
            } else if (entry.kind == u"orderby") {
                // The goods list of a notice's rows.
                view.setTableName(QStringLiteral("akala"));
                view.setSQLOrderBy(text);
                expected = rowsOf("SELECT COUNT(*) FROM aKala");
            } else {
                ASSERT_EQ(entry.kind, QStringLiteral("field"));
                view.setTableName(QString::fromLatin1(o.table));
                view.addField(text);
            }
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            EXPECT_EQ(view.DataRows(), expected);
        }
    }
    EXPECT_EQ(ran, 15);
}

}  // namespace

namespace {

// The stock-planning reports' texts on the demo folder as the administrator (user 1) in the
// central warehouse: each runs and gives its rows; the joined list texts read "code - name".
TEST(PlanningCorpus, TheStockPlanningReportTextsRunOnTheDemoFolder)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    int ran = 0;
    for (const test::CorpusEntry &entry :
         test::corpusEntriesOf({QStringLiteral("Frm_SefareshDate_Products"), QStringLiteral("Frm_SefareshParam_DarkhastKala"),
                                QStringLiteral("frmKalaRaked"), QStringLiteral("frmRialKalaRaked")})) {
        SCOPED_TRACE(test::corpusPlace(entry));
        test::CorpusEntry keyed = entry;
        keyed.text.replace(QStringLiteral("{gUserID}"), QStringLiteral("1")).replace(QStringLiteral("{gVemakSN}"), QStringLiteral("1.101"));
        const datalib::Recordset rs = conn->Execute(test::concreteText(keyed));
        ++ran;
        if (entry.kind == u"exec") {
            ASSERT_GE(rs.fieldCount(), 4);
            EXPECT_EQ(rs.fieldName(3), QStringLiteral("SefareshPoint"));
            continue;
        }
        ASSERT_GT(rs.recordCount(), 0);
        const QString text = entry.text.toLower();
        if (text.contains(QStringLiteral("' - '"))) {
            const int last = rs.fieldCount() - 1;
            const QString joined = dbvalue::toText(rs.rows().value(0, text.contains(QStringLiteral("kalasn")) ? 2 : text.startsWith(u"select     g") ? 0 : last));
            EXPECT_TRUE(joined.contains(QStringLiteral(" - "))) << joined.toStdString();
        }
        if (text.contains(QStringLiteral("tarakoneshid < 100"))) {
            for (int r = 0; r < rs.recordCount(); ++r)
                EXPECT_FALSE(QList<int>({14, 80, 81}).contains(rs.rows().value(r, 0).toInt()));
        }
    }
    EXPECT_EQ(ran, 11);
}

}  // namespace
