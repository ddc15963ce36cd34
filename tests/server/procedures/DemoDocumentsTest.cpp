// The demo folder's documents as a new user meets them: every family, temporary and final,
// some with finance, the records they rest on, numbers in the form of their series, no
// stock figure below zero on any day, and the stamp columns the document screens show.

#include "platform/base/ShamsiArithmetic.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/os/Clock.h"
#include "support/TempDir.h"
#include "support/Values.h"
#include "support/corpus/Corpus.h"
#include "support/db/TestDataFolder.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::datalib;
using vemak::test::TestDataFolder;

namespace {

// Each test gets a fresh demo data folder and its own connection. The folder is declared first, so
// it is built before the connection's initializer reads folder.server(). It is also destroyed
// after the connection.
class DemoDocuments : public ::testing::Test {
protected:
    // The condition is pasted after WHERE as raw SQL. It may therefore name aSanad's columns
    // unqualified, and its correlated subqueries may refer to aSanad.SanadSN of the outer row.
    int count(const char *condition)
    {
        return vemak->scalar(QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE ") + QString::fromLatin1(condition)).toInt();
    }

    TestDataFolder folder{TestDataFolder::WithDemo};
    // The connection is created and opened by an immediately invoked lambda while members are
    // initialized, so every test body starts with an open connection.
    std::unique_ptr<Connection> vemak = [this] {
        auto c = NewConnection(folder.server(), QStringLiteral("Vemak"), QStringLiteral("kuzprogrammer"), QString());
        c->OpenConnection();
        return c;
    }();
};

TEST_F(DemoDocuments, EveryFamilyTemporaryAndFinalWithWhatTheyRestOn)
{
    // Each case is one family that must appear at least once. The conditions split receipts and
    // issues by TarakoneshID range and exclude 14 and 114 from the plain receipt and issue
    // families, because those two have their own correction cases.
    const struct {
        const char *name;
        const char *condition;
    } cases[] = {
        {"final receipt", "TarakoneshID < 80 AND TarakoneshID <> 14 AND Vaziyat = 4"},
        {"temporary receipt", "TarakoneshID < 80 AND TarakoneshID <> 14 AND Vaziyat = 1"},
        {"final issue", "TarakoneshID BETWEEN 100 AND 179 AND TarakoneshID <> 114 AND Vaziyat = 4"},
        {"temporary issue", "TarakoneshID BETWEEN 100 AND 179 AND TarakoneshID <> 114 AND Vaziyat = 1"},
        {"opening stock", "TarakoneshID = 80 AND Vaziyat = 4"},
        {"final shortage correction", "TarakoneshID = 14 AND Vaziyat = 4"},
        {"temporary surplus correction", "TarakoneshID = 114 AND Vaziyat = 1"},
        {"receipt with finance and its part",
         "TarakoneshID < 80 AND VaziyateMali = 1 AND SanadSN IN (SELECT SanadID FROM aSanadeMali)"},
        {"issue with finance and its part",
         "TarakoneshID >= 100 AND VaziyateMali = 1 AND SanadSN IN (SELECT SanadID FROM aSanadeMali)"},
        {"receipt from a final notice, its rows naming the notice's rows",
         "TarakoneshID < 80 AND BarnamehID IN (SELECT BarnamehSN FROM aBarnameh WHERE Vaziyat = 4) AND NOT EXISTS "
         "(SELECT 1 FROM aRadifeSanad r WHERE r.SanadID = aSanad.SanadSN AND r.RadifeBarnamehID IS NULL)"},
        {"issue on an approved permit", "TarakoneshID >= 100 AND MojavezID IN (SELECT MojavezSN FROM tMojavez WHERE Vaziat = 4) "
                                        "AND EXISTS (SELECT 1 FROM aRadifeSanad r WHERE r.SanadID = aSanad.SanadSN "
                                        "AND r.MojavezHaID IS NOT NULL)"},
        {"issue on a request", "TarakoneshID >= 100 AND DarkhastID IS NOT NULL AND EXISTS (SELECT 1 FROM aRadifeSanad r "
                               "WHERE r.SanadID = aSanad.SanadSN AND r.DarkhastHaID IS NOT NULL)"},
        {"issue correction of an issue with finance, with its replacement",
         "TarakoneshID = 81 AND MarjaSanadID IN (SELECT SanadSN FROM aSanad WHERE TarakoneshID >= 100 AND VaziyateMali = 1) "
         "AND ESSanadID IN (SELECT SanadSN FROM aSanad WHERE SanadJaygozin = 1 AND TarakoneshID >= 100)"},
        {"final return from production after a final production issue of its warehouse and type",
         "TarakoneshID = 6 AND Vaziyat = 4 AND EXISTS (SELECT 1 FROM aSanad p WHERE p.TarakoneshID = 106 AND p.Vaziyat = 4 "
         "AND p.VemakID = aSanad.VemakID AND p.NoeVemakID = aSanad.NoeVemakID AND p.Date <= aSanad.Date)"},
        {"receipt correction of a receipt with finance, with its replacement",
         // with finance: sent to finance, or handed on to accounting since (the demo's linked receipt)
         "TarakoneshID = 181 AND MarjaSanadID IN (SELECT SanadSN FROM aSanad WHERE TarakoneshID < 80 AND VaziyateMali BETWEEN 1 AND 4) "
         "AND ESSanadID IN (SELECT SanadSN FROM aSanad WHERE SanadJaygozin = 1 AND TarakoneshID < 80)"},
    };
    // All cases share one EXPECT line, so the trace names the family that failed.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Only presence is checked, not how many documents of a family there are.
        EXPECT_GE(count(c.condition), 1);
    }
    // A correction's rows name rows of its reference document, marked as being corrected.
    EXPECT_EQ(vemak->scalar(QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad r INNER JOIN aSanad s ON s.SanadSN = r.SanadID "
                                           "WHERE s.TarakoneshID IN (81, 181) AND NOT EXISTS (SELECT 1 FROM aRadifeSanad m "
                                           "WHERE m.RadifeSanadSN = r.MarjaRadifeSanadID AND m.SanadID = s.MarjaSanadID "
                                           "AND m.ESVaziyat = 2)"))
                  .toInt(),
              0);
    // Every document has rows, and each row its document's side only.
    EXPECT_EQ(count("NOT EXISTS (SELECT 1 FROM aRadifeSanad r WHERE r.SanadID = aSanad.SanadSN)"), 0);
    // A row of an incoming document (SanadVaredeh = 1) needs a positive MeghdareVaredeh and a null
    // MeghdareSadereh, and an outgoing row needs the mirror. ISNULL(..., 0) makes a missing
    // quantity count as not positive, so such a row is also reported.
    EXPECT_EQ(vemak->scalar(QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad WHERE (SanadVaredeh = 1 AND (ISNULL(MeghdareVaredeh, 0) <= 0 "
                                           "OR MeghdareSadereh IS NOT NULL)) OR (SanadVaredeh = 0 AND (ISNULL(MeghdareSadereh, 0) <= 0 "
                                           "OR MeghdareVaredeh IS NOT NULL))"))
                  .toInt(),
              0);
}

// Year code (Shamsi year - 1380), the warehouse code in LenVemakCode digits, a serial that
// counts the series from 1.
TEST_F(DemoDocuments, NumbersHaveTheFormOfTheirSeries)
{
    // InSeries counts the documents that share the warehouse, the transaction type and the first
    // two date characters, which are the year of a six-character date. That count is the highest
    // serial the series can honestly reach.
    const Recordset rs = vemak->Execute(QStringLiteral(
        "SELECT s.SanadSN, s.Shomareh, s.Date, v.VemakCode, s.TarakoneshID, (SELECT COUNT(*) FROM aSanad o WHERE o.VemakID = s.VemakID "
        "AND o.TarakoneshID = s.TarakoneshID AND LEFT(o.Date, 2) = LEFT(s.Date, 2)) AS InSeries "
        "FROM aSanad s INNER JOIN aVemak v ON v.VemakSN = s.VemakID ORDER BY s.SanadSN"));
    // This floor keeps the loop from passing with few or no documents.
    ASSERT_GE(rs.recordCount(), 17);
    QSet<qint64> seen;
    for (int i = 0; i < rs.recordCount(); ++i) {
        SCOPED_TRACE(dbvalue::toText(rs.rows().value(i, 0)).toStdString());
        const qint64 number = rs.rows().value(i, 1).toLongLong();
        const std::optional<shamsi::Date> date = shamsi::parseText(rs.rows().value(i, 2).toString());
        ASSERT_TRUE(date);
        // For a document dated 1402 in warehouse code 1, head = 22 * 100 + 1 = 2201. Its number
        // must then read 2201xxxxxx, with the serial in the last six digits.
        const qint64 head = qint64(date->year - 1380) * 100 + rs.rows().value(i, 3).toLongLong();
        EXPECT_EQ(number / 1000000, head);
        EXPECT_GE(number % 1000000, 1);
        // The head office's foreign purchase receipts leave a number unused for the special-items
        // report (keys 98900-98999); every other series is numbered without a gap.
        const double sanad = dbvalue::toText(rs.rows().value(i, 0)).toDouble();
        // The key is a decimal with a fraction, such as 98950.101. It is compared as a double read
        // from its text, so the bounds 98900 and 99000 take in every fraction.
        const bool leavesAGap = sanad >= 98900 && sanad < 99000;
        // Take n documents in a series whose serials are all distinct (checked below) and at most
        // n. Their serials must then be exactly 1..n. The gap-leaving keys may reach n + 1
        // instead: with 5 documents their top serial may be 6.
        EXPECT_LE(number % 1000000, rs.rows().value(i, 5).toLongLong() + (leavesAGap ? 1 : 0));
        // The uniqueness key appends the transaction type, so a number may repeat under another
        // type but not within one. For example, 2201000003 of type 104 becomes 2201000003104,
        // which still fits a qint64.
        EXPECT_FALSE(seen.contains(number * 1000 + rs.rows().value(i, 4).toLongLong()));
        seen.insert(number * 1000 + rs.rows().value(i, 4).toLongLong());
    }
    // The year's stocktaking names the opening document it issued.
    EXPECT_EQ(vemak->scalar(QStringLiteral("SELECT St1 FROM aVemakGardani WHERE VemakGardaniSN = 1.101")).toString(),
              vemak->scalar(QStringLiteral("SELECT CONVERT(varchar(20), Shomareh) FROM aSanad WHERE SanadSN = 1.101")).toString());
}

// On every day a demo row is dated, and today, each goods item's available stock (final
// receipts less every issue) in its warehouse, per warehouse type and over all of them; the
// one exception is the glycerine of the kardex control's demo (13.101 in the central
// warehouse), issued before its purchase came in: below zero on the day, not today.
TEST_F(DemoDocuments, NoStockFigureIsNegativeOnAnyDay)
{
    // Each (warehouse, warehouse type, goods) is paired with every date its rows carry, and once
    // more with an empty date for today. UNION also drops the duplicates that rows of the same day
    // would add.
    const Recordset rs = vemak->Execute(QStringLiteral(
        "SELECT DISTINCT SanadVemakID, SanadNoeVemakID, KalaID, SanadMoaserDate FROM aRadifeSanad "
        "UNION SELECT DISTINCT SanadVemakID, SanadNoeVemakID, KalaID, '' FROM aRadifeSanad"));
    // This floor keeps a nearly empty result from passing the checks below.
    ASSERT_GT(rs.recordCount(), 20);
    int positive = 0;
    QSet<QString> negative;
    for (int i = 0; i < rs.recordCount(); ++i) {
        const auto &r = rs.rows().rows[i];
        // Each combination is evaluated twice: once under its own warehouse type, and once with a
        // null type for the figure over all types.
        for (const QVariant &noeVemak : {r[1], QVariant()}) {
            Decimal q1, q2, q3, q4;
            // The arguments are, in order: warehouse, type or null, date (empty for today), goods
            // and -1. They are followed by four outputs, of which only q2, q3 and q4 are read.
            vemak->CallSP(QStringLiteral("sp_GetVaredehSadereh"),
                          {SpArg::in(r[0]), SpArg::in(noeVemak), SpArg::in(r[3]), SpArg::in(r[2]), SpArg::in(-1),
                           SpArg::out(q1), SpArg::out(q2), SpArg::out(q3), SpArg::out(q4)});
            // With q2 = 100, q3 = 30 and q4 = 80, available is 100 - 110 = -10, so the goods count
            // as negative on that day.
            const Decimal available = q2 - (q3 + q4);
            const QString goods = dbvalue::toText(r[0]) + u'/' + dbvalue::toText(r[2]);
            if (available < Decimal())
                negative.insert(goods + (r[3].toString().isEmpty() ? QStringLiteral(" today") : QString()));
            // Counting positive figures keeps the test from passing when the procedure returns
            // zeros everywhere.
            positive += available > Decimal() ? 1 : 0;
        }
    }
    EXPECT_GT(positive, 0);
    // The comparison is exact, so any other negative item, or the glycerine turning negative
    // today, fails here.
    EXPECT_EQ(negative, QSet<QString>{QStringLiteral("1.101/13.101")});
}

// The reconciliation reports have rows on the demo through the folder's year: the two
// purchases finance booked under and over their value (the first shared over its two rows in
// proportion to their values), the voucher the distributor received short and the one it did
// not receive, and raw materials issued to the production unit and to a contractor.
TEST_F(DemoDocuments, TheReconciliationReportsHaveRowsThroughTheYear)
{
    // The year of the report comes from the latest date among keys 83000 to 83999, the documents
    // the reconciliation cases check.
    const QString day = vemak->scalar(QStringLiteral("SELECT MAX(Date) FROM aSanad WHERE SanadSN >= 83000 AND SanadSN < 84000")).toString();
    // A six-character YYMMDD date is needed for left(2) to give the year.
    ASSERT_EQ(day.size(), 6);
    const QString from = day.left(2) + QStringLiteral("0101");
    // The range covers month 01 day 01 through month 12 day 29 of that year.
    const QString to = day.left(2) + QStringLiteral("1229");
    // Numbers are fetched as text because each expected row is built by joining them with other
    // strings.
    const auto number = [this](const char *key) {
        return vemak->scalar(QStringLiteral("SELECT CONVERT(varchar(20), Shomareh) FROM aSanad WHERE SanadSN = %1").arg(QLatin1String(key)))
            .toString();
    };
    // Each case holds the temporary table its procedure fills, that table's columns, the call, a
    // select that flattens each row into pipe-joined text, and the expected rows in order. In the
    // rial case, the two rows of 83000.101 carry 320000 and 180000, which together make 500000.
    const struct {
        const char *name;
        const char *table;
        const char *columns;
        QString call;
        const char *select;
        QStringList rows;
    } cases[] = {
        {"rial",
         "#TVemakMali_S",
         "ACC_DOC_TEMP_NO VARCHAR(1000), Acc_Doc_no1 char(9), Acc_Doc_no3 char(9), tarafesanad VARCHAR(8000), Shomareh VarChar(50), "
         "KalaCode Varchar(10), Acc_DET_Code Varchar(15), kalaaccDetails VARCHAR(20), KalaName Varchar(1000), VemakMali Varchar(100), "
         "VemakName Varchar(100), SumGheymateVaredeh decimal(35,5), Debit_Amount decimal(35,5), Mandeh decimal(35,5)",
         QStringLiteral("Exec _Sp_GetMoghayerat_NoeVemak_Sulm %1,%2,'','',' 1.101 , 2.101'").arg(from, to),
         "SELECT Shomareh + '|' + KalaCode + '|' + ISNULL(RTRIM(Acc_Doc_no1), '') + '|' + ISNULL(RTRIM(Acc_Doc_no3), '') + '|' "
         "+ CONVERT(varchar(30), CONVERT(bigint, Mandeh)) FROM #TVemakMali_S WHERE Shomareh IN (?, ?) ORDER BY Shomareh, KalaCode",
         {number("83000.101") + QStringLiteral("|100007|1402||320000"), number("83000.101") + QStringLiteral("|100010|1402||180000"),
          number("83001.101") + QStringLiteral("|100004||1402|-600000")}},
        {"distributor, linked",
         "#T_MoghayeratWithPaksh",
         "SanadSn Decimal(18, 3), Shomareh varchar(30), Moaserdate varchar(10), TarafeSanad varchar(200), KalaCode varchar(30), "
         "MeghdareSadereh Decimal(18,3), Amount Decimal(18,3)",
         QStringLiteral("Exec Sp_rpt_MoghayeratWithPaksh2 %1,%2,' 5.101',' 1.102',1,0,0").arg(from, to),
         "SELECT Shomareh + '|' + KalaCode + '|' + CONVERT(varchar(20), CONVERT(int, MeghdareSadereh)) + '|' "
         "+ CONVERT(varchar(20), CONVERT(int, Amount)) FROM #T_MoghayeratWithPaksh",
         {number("83002.101") + QStringLiteral("|600001|100|96")}},
        {"distributor, not received",
         "#T_MoghayeratWithPaksh",
         "SanadSn Decimal(18, 3), Shomareh varchar(30), Moaserdate varchar(10), TarafeSanad varchar(200), KalaCode varchar(30), "
         "MeghdareSadereh Decimal(18,3), Amount Decimal(18,3)",
         QStringLiteral("Exec Sp_rpt_MoghayeratWithPaksh2 %1,%2,' 5.101',' 1.102',0,0,0").arg(from, to),
         "SELECT Shomareh + '|' + CONVERT(varchar(20), CONVERT(int, MeghdareSadereh)) FROM #T_MoghayeratWithPaksh",
         {number("83004.101") + QStringLiteral("|40")}},
        {"turnover",
         "#T_DoreGardeshMavad",
         "KalaID decimal(18,3), kalaCode Varchar(10), KalaName Varchar(200), DateMojodi Varchar(10), AvalDore decimal(18,3), "
         "AvgMojodi decimal(18,3), FinalDore decimal(18,3), AvgMasraf_Qoz decimal(18,3), AvgMasraf_Pay decimal(18,3), "
         "SarjamMasraf decimal(18,3), LastNerkh Decimal(18,3), [A/B] Varchar(100), FinalDore_Rial decimal(18,3)",
         QStringLiteral("Exec dbo._Sp_DoreGardeshMavad %1 , %2").arg(from, to),
         "SELECT kalaCode + '|' + CASE WHEN AvgMasraf_Qoz > 0 THEN 'own' ELSE '' END + '|' "
         "+ CASE WHEN AvgMasraf_Pay > 0 THEN 'contractor' ELSE '' END FROM #T_DoreGardeshMavad "
         "WHERE kalaCode IN ('100002', '100003') ORDER BY kalaCode",
         {QStringLiteral("100002|own|contractor"), QStringLiteral("100003|own|")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The table is dropped and recreated before every case. Both distributor cases use
        // #T_MoghayeratWithPaksh, so without this the second case would also see the first case's
        // rows.
        vemak->Execute(QStringLiteral("IF (SELECT object_id('tempdb..%1')) IS NOT NULL DROP TABLE %1 CREATE TABLE %1 (%2)")
                           .arg(QLatin1String(c.table), QLatin1String(c.columns)));
        // The procedure fills a session temporary table, so it must run on the same connection
        // that created the table and that reads it afterwards.
        vemak->Execute(c.call);
        const QString select = QString::fromLatin1(c.select);
        // Only the rial select has ? placeholders, and they are bound in order to the numbers of
        // 83000.101 and 83001.101.
        const Recordset rs = vemak->Execute(
            select, select.contains(u'?') ? QVariantList{number("83000.101"), number("83001.101")} : QVariantList{});
        QStringList rows;
        for (int i = 0; i < rs.recordCount(); ++i)
            rows << rs.rows().value(i, 0).toString();
        EXPECT_EQ(rows, c.rows);
    }
}

// The stamp columns of the document views, as their field texts compose them: the Shamsi day
// of the stamp, a blank and its time (char(10), so padded with two blanks as on the server);
// the update stamp empty until the row is updated.
TEST_F(DemoDocuments, TheStampFieldsOfTheCorpusShowTheServersStamps)
{
    // Without the shared SQL corpus the test is skipped rather than failed.
    VEMAK_SKIP_WITHOUT_CORPUS();
    // Only field entries belonging to these document views and forms are checked.
    static const QSet<QString> owners = {QStringLiteral("DV_aSanad"), QStringLiteral("DV_aRadifeSanad"),
                                         QStringLiteral("DV_aRialeSanad"), QStringLiteral("frmkasri"),
                                         QStringLiteral("frmSarak")};
    // The pattern captures the table before .IDate or .UDate followed by ", 20)" and the alias at
    // the end. For example, "... aSanad.UDate, 20) ... AS UDate_2" gives aSanad, U and UDate_2.
    static const QRegularExpression stamp(QStringLiteral("\\b(\\w+)\\.([IU])Date, 20\\).*AS ([IU]Date_2)$"));
    // The clock is fixed at 1405/09/23 14:05:09, so the update stamp set below has a known value
    // that the literal check near the end can compare against.
    const os::FixedClock at(QDateTime(shamsi::toGregorian(shamsi::Date{1405, 9, 23}), QTime(14, 5, 9)));
    const os::ScopedClock scoped(at);
    // The expected text is built from the stored value. Its first 19 characters are read as
    // yyyy-MM-dd HH:mm:ss and the date is converted to Shamsi. The time is then padded to 10
    // characters, so the fixed clock gives "1405/09/23 14:05:09  ".
    const auto stampText = [](const QVariant &stored) {
        const QDateTime t = QDateTime::fromString(stored.toString().left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const shamsi::Date d = shamsi::fromGregorian(t.date());
        return QStringLiteral("%1/%2/%3 %4")
            .arg(d.year)
            .arg(d.month, 2, 10, QLatin1Char('0'))
            .arg(d.day, 2, 10, QLatin1Char('0'))
            .arg(t.time().toString(QStringLiteral("HH:mm:ss")).leftJustified(10));
    };
    // The number of matching fields is pinned, so a change to the pattern, the owners or the
    // corpus that drops fields is caught.
    int ran = 0;
    for (const test::CorpusEntry &entry : test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus"))) {
        if (entry.kind != u"field" || !owners.contains(entry.owner))
            continue;
        const QString text = test::concreteText(entry);
        const QRegularExpressionMatch m = stamp.match(text);
        if (!m.hasMatch())
            continue;
        SCOPED_TRACE(QStringLiteral("%1:%2 %3").arg(entry.file).arg(entry.line).arg(text).toStdString());
        const QString table = m.captured(1);
        // The key column is the table name without its first letter plus "SN": aSanad gives
        // SanadSN.
        const QString keyColumn = table.mid(1) + QStringLiteral("SN");
        const QString storedColumn = m.captured(2) + QStringLiteral("Date");
        const QString name = m.captured(3);
        // One row updated now, under the test's clock: its update stamp shows.
        const QVariant updated = vemak->scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(keyColumn, table));
        ASSERT_FALSE(dbvalue::isNull(updated));
        // This update changes nothing except what the server stamps on the row.
        vemak->Execute(QStringLiteral("UPDATE %1 SET IUserId = IUserId WHERE %2 = ?").arg(table, keyColumn), {updated});
        // The view's columns are 0 = key, 1 = stored stamp and 2 = the field text under test.
        DataViewEngine view(*vemak);
        QStringList errors;
        // Errors are collected instead of stopping the refresh, so they can be printed with the
        // failing assertion.
        view.errorReporter = [&errors](const QString &message) { errors << message; };
        view.setTableName(table);
        view.addField(keyColumn);
        view.addField(storedColumn);
        view.addField(text);
        ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
        ASSERT_GT(view.DataRows(), 0);
        for (qint64 row = 0; row < view.DataRows(); ++row) {
            const QVariant stored = view.cellValue(row, 1);
            const QString shown = dbvalue::toText(view.cellValue(row, 2));
            // The keys are compared as decimals, because fractional keys could differ only in
            // their text form.
            const bool isUpdated = dbvalue::toDecimal(view.cellValue(row, 0)) == dbvalue::toDecimal(updated);
            // The insert stamp must show on every row. The update stamp must show only on the row
            // updated above; every other row must have a null stamp and show empty text.
            if (storedColumn == u"IDate" || isUpdated) {
                ASSERT_FALSE(dbvalue::isNull(stored));
                EXPECT_EQ(shown, stampText(stored));
            } else {
                EXPECT_TRUE(dbvalue::isNull(stored));
                EXPECT_EQ(shown, QString());
            }
        }
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        // For the update stamp, the view is narrowed to the updated row and compared with the
        // literal text. This confirms the server used the test's clock, not merely that stampText
        // agrees with itself.
        if (storedColumn == u"UDate") {
            view.setSQLWhere(QStringLiteral("%1.%2 = %3").arg(table, keyColumn, dbvalue::toText(updated)));
            ASSERT_TRUE(view.Refresh());
            EXPECT_EQ(dbvalue::toText(view.cellValue(0, 2)), QStringLiteral("1405/09/23 14:05:09  "));
        }
        ++ran;
    }
    // Sixteen matching stamp fields are expected across the listed owners.
    EXPECT_EQ(ran, 16);
}

}  // namespace
