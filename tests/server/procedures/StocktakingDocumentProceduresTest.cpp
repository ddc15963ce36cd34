// The surplus and shortage documents of an ended stocktaking period on real data folders: the
// differences list, issuing (rows, quantities, numbers, the stock afterwards, the refusals),
// deleting (by the period's warehouse, the refusal of a document with finance, issuing again)
// and both killed halfway in a child program.

#include "server/engine/Session.h"
#include "server/procedures/ServerObjects.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include "DocumentTestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace vemak;
using vemak::server::Session;
using vemak::test::TestDataFolder;

namespace {

const char *const kCorrVemak = "34.101";
const char *const kOtherCountVemak = "35.101";
const char *const kCorrPeriod = "920.101";
const char *const kEvenPeriod = "921.101";
const char *const kNoPeriod = "9999999999";

// The period's fixture: goods, what the receipts brought in, and the three counts (nullptr
// for not counted). Goods 1 is counted once above its book stock, 2 twice (the second below
// it), 3 once equal to it, 4 three times (the final above it), 5 never (so it counts 0).
struct FixtureLine {
    const char *kala;
    int received;
    const char *count1, *count2, *count3;
};
const FixtureLine kLines[] = {
    {"1.101", 10, "12", nullptr, nullptr}, {"2.101", 20, "25", "18", nullptr}, {"3.101", 30, "30", nullptr, nullptr},
    {"4.101", 40, "0", "0", "45"},         {"5.101", 5, nullptr, nullptr, nullptr},
};

QVariant optionalDec(const char *text)
{
    return text ? decValue(text) : QVariant();
}

void setUpPeriods(Session &s)
{
    s.execute(QStringLiteral("INSERT INTO aVemak (VemakSN, VemakCode, Dsc, Identifier, IsActive) VALUES "
                             "(34.101, 34, N'وماک اصلاحيه', 0.101, 1), (35.101, 35, N'وماک ديگر', 0.101, 1)"));
    s.execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, Vaziyat, IUserId) "
                             "VALUES (920.101, 1, 34.101, 1.101, '030105', 4, 1)"));
    const struct {
        const char *key;
        const char *code;
    } periods[] = {{kCorrPeriod, "P920"}, {kEvenPeriod, "P921"}};
    for (const auto &p : periods)
        s.execute(QStringLiteral("INSERT INTO aVemakGardani (VemakGardaniSN, VemakGardaniCode, Dsc, VemakID, NoeVemakID, Date, "
                                 "Vaziyat, Vaziyat1, Vaziyat2, Vaziyat3, Vaziyat4) VALUES (?, ?, N'آزمون', 34.101, 1.101, "
                                 "'030320', 4, 4, 4, 4, 4)"),
                  {decValue(p.key), QString::fromLatin1(p.code)});
    int serial = 920;
    for (const FixtureLine &l : kLines) {
        ++serial;
        s.execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, IUserId) "
                                 "VALUES (?, 920.101, ?, ?, 1)"),
                  {decValue(QByteArray::number(serial).append(".101").constData()), decValue(l.kala), l.received});
        const int tag = serial - 920;
        s.execute(QStringLiteral("INSERT INTO aShomaresh (ShomareshSN, VemakGardaniID, ShomarehBarg, KalaID, Mojoodi, Shomaresh1, "
                                 "Shomaresh2, Shomaresh3) VALUES (?, 920.101, ?, ?, ?, ?, ?, ?)"),
                  {decValue(QByteArray::number(serial).append(".101").constData()), tag, decValue(l.kala), l.received,
                   optionalDec(l.count1), optionalDec(l.count2), optionalDec(l.count3)});
        // The even period holds the same goods, each counted equal to its book stock.
        s.execute(QStringLiteral("INSERT INTO aShomaresh (ShomareshSN, VemakGardaniID, ShomarehBarg, KalaID, Mojoodi, Shomaresh1) "
                                 "VALUES (?, 921.101, ?, ?, ?, ?)"),
                  {decValue(QByteArray::number(serial + 100).append(".101").constData()), tag, decValue(l.kala),
                   l.received, l.received});
    }
}

QString issue(Session &s, const char *period)
{
    return test::scalarOf(s,
                          QStringLiteral("DECLARE @m nvarchar(400); SET @m = ''; "
                                         "EXEC _sp_InsertAsnadVemakGardani_1 0.101, ?, 7, @m OUTPUT; SELECT @m"),
                          {decValue(period)})
        .toString();
}

void deleteDocuments(Session &s, const QString &surplus, const QString &shortage)
{
    s.execute(QStringLiteral("EXEC Sp_DeleteSanadVemakGardani ?, ?"), {surplus, shortage});
}

struct PeriodState {
    int state;
    QString surplus, shortage;
    bool operator==(const PeriodState &) const = default;
};
void PrintTo(const PeriodState &p, std::ostream *os)
{
    *os << p.state << " " << p.surplus.toStdString() << " " << p.shortage.toStdString();
}

PeriodState periodState(Session &s, const char *period)
{
    const BatchResult r = s.execute(QStringLiteral("SELECT Vaziyat4, ISNULL(SarakShomareh, ''), ISNULL(KasriShomareh, '') "
                                                   "FROM aVemakGardani WHERE VemakGardaniSN = ?"),
                                    {decValue(period)});
    const auto &row = r.resultSets.last().rows.first();
    return {row[0].toInt(), dbvalue::toText(row[1]), dbvalue::toText(row[2])};
}

// Every correction document of the warehouse with its rows, one text each, in a fixed order
// (the registration stamps left out: they are the clock's).
QStringList documentsOf(Session &s, const char *vemak = kCorrVemak)
{
    const BatchResult r = s.execute(
        QStringLiteral("SELECT h.SanadSN, h.TarakoneshID, h.Shomareh, h.Date, h.MoaserDate, h.Vaziyat, h.Tozih, h.IUserId, "
                       "r.RadifeSanadSN, r.Tartib, r.KalaID, r.MeghdareVaredeh, r.MeghdareSadereh "
                       "FROM aSanad h LEFT OUTER JOIN aRadifeSanad r ON r.SanadID = h.SanadSN "
                       "WHERE h.VemakID = ? AND h.TarakoneshID IN (14, 114) ORDER BY h.TarakoneshID, r.Tartib"),
        {decValue(vemak)});
    QStringList out;
    for (const auto &row : r.resultSets.last().rows) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << dbvalue::toText(v);
        out << cells.join(u'|');
    }
    return out;
}

// Type, goods and quantity on the document's side of each correction row, in document and row order.
QStringList correctionRows(Session &s, const char *vemak = kCorrVemak)
{
    const BatchResult r = s.execute(
        QStringLiteral("SELECT h.TarakoneshID, r.KalaID, CASE WHEN h.TarakoneshID = 14 THEN r.MeghdareVaredeh ELSE r.MeghdareSadereh END "
                       "FROM aSanad h INNER JOIN aRadifeSanad r ON r.SanadID = h.SanadSN "
                       "WHERE h.VemakID = ? AND h.TarakoneshID IN (14, 114) ORDER BY h.TarakoneshID, r.Tartib"),
        {decValue(vemak)});
    QStringList out;
    for (const auto &row : r.resultSets.last().rows)
        out << QStringLiteral("%1:%2:%3").arg(dbvalue::toText(row[0]), dbvalue::toText(row[1]), dbvalue::toText(row[2]));
    return out;
}

qint64 countOf(Session &s, const QString &sql, const QVariantList &params = {})
{
    return test::scalarOf(s, sql, params).toLongLong();
}

class CorrectionDocuments : public ::testing::Test {
protected:
    void SetUp() override { setUpPeriods(*vemak); }

    QString number(int type)
    {
        return dbvalue::toText(test::scalarOf(*vemak, QStringLiteral("SELECT Shomareh FROM aSanad WHERE VemakID = 34.101 AND "
                                                                     "TarakoneshID = ?"),
                                              {type}));
    }
    Decimal available(const char *kala)
    {
        const BatchResult r = vemak->execute(
            QStringLiteral("DECLARE @a decimal(18,3), @b decimal(18,3), @c decimal(18,3), @d decimal(18,3); "
                           "EXEC sp_GetVaredehSadereh 34.101, 1.101, '030320', ?, NULL, @a OUTPUT, @b OUTPUT, @c OUTPUT, @d OUTPUT; "
                           "SELECT @b - @c - @d"),
            {decValue(kala)});
        return dbvalue::toDecimal(r.resultSets.last().rows.first().first()).value_or(Decimal(-1));
    }

    TestDataFolder folder{TestDataFolder::WithDemo};
    std::unique_ptr<Session> vemak = folder.open();
};

TEST_F(CorrectionDocuments, TheDifferencesListShowsTheLinesThatDifferWithTheirKind)
{
    const auto rows = [&](const char *noe) {
        const BatchResult r = vemak->execute(QStringLiteral("EXEC spr_VemakGardani ?, ?"), {decValue(kCorrPeriod), QString::fromLatin1(noe)});
        const ResultSet &rs = r.resultSets.last();
        EXPECT_EQ(rs.columns.last().name, QStringLiteral("HiddenShomareshSN"));
        QStringList out;
        for (const auto &row : rs.rows)
            out << QStringLiteral("%1:%2:%3:%4:%5").arg(dbvalue::toText(row[0]), dbvalue::toText(row[4]), dbvalue::toText(row[5]),
                                                        dbvalue::toText(row[6]), dbvalue::toText(row[7]));
        return out;
    };
    EXPECT_EQ(rows("Moghayer"),
              (QStringList{u"1:10:12:2:" + QStringLiteral("سرك"), u"2:20:18:-2:" + QStringLiteral("كسري"),
                           u"4:40:45:5:" + QStringLiteral("سرك"), u"5:5:0:-5:" + QStringLiteral("كسري")}));
    EXPECT_EQ(rows("Hameh").size(), 5);
    EXPECT_EQ(rows("Hameh")[2], QStringLiteral("3:30:30:0:"));
}

TEST_F(CorrectionDocuments, IssuingWritesTheSurplusAndShortageDocumentsAndTheStockFollowsTheCount)
{
    EXPECT_EQ(issue(*vemak, kCorrPeriod), QString());
    EXPECT_EQ(correctionRows(*vemak), (QStringList{"14:1.101:2", "14:4.101:5", "114:2.101:2", "114:5.101:5"}));
    const QString surplus = number(14), shortage = number(114);
    EXPECT_FALSE(surplus.isEmpty());
    EXPECT_FALSE(shortage.isEmpty());
    EXPECT_EQ(periodState(*vemak, kCorrPeriod), (PeriodState{5, surplus, shortage}));
    // Final, dated the period's date, named after the period's code, the user as inserter.
    const BatchResult h = vemak->execute(QStringLiteral("SELECT Date, MoaserDate, Vaziyat, Tozih, IUserId, NoeVemakID FROM aSanad "
                                                        "WHERE VemakID = 34.101 AND TarakoneshID = 114"));
    const auto &row = h.resultSets.last().rows.first();
    EXPECT_EQ(dbvalue::toText(row[0]), QStringLiteral("030320"));
    EXPECT_EQ(dbvalue::toText(row[1]), QStringLiteral("030320"));
    EXPECT_EQ(row[2].toInt(), 4);
    EXPECT_TRUE(dbvalue::toText(row[3]).contains(QStringLiteral("P920")));
    EXPECT_EQ(row[4].toInt(), 7);
    EXPECT_EQ(dbvalue::toText(row[5]), QStringLiteral("1.101"));
    for (const FixtureLine &l : kLines) {
        const char *counted = l.count3 ? l.count3 : l.count2 ? l.count2 : l.count1 ? l.count1 : "0";
        EXPECT_EQ(available(l.kala), dec(counted)) << l.kala;
    }
}

TEST_F(CorrectionDocuments, APeriodWithoutDifferencesGetsNoDocumentAndBothNone)
{
    EXPECT_EQ(issue(*vemak, kEvenPeriod), QString());
    EXPECT_EQ(periodState(*vemak, kEvenPeriod), (PeriodState{5, kNoPeriod, kNoPeriod}));
    EXPECT_TRUE(documentsOf(*vemak).isEmpty());
}

TEST_F(CorrectionDocuments, IssuingIsRefusedOutsideAnEndedPeriodWithoutDocuments)
{
    const struct {
        const char *name;
        int state;
        const char *surplus, *shortage;
        bool issues;
    } cases[] = {
        {"running", 2, "", "", false},          {"cancelled", 3, "", "", false},
        {"issued", 5, "", "", false},           {"opening issued", 6, "", "", false},
        {"one number left", 4, "", kNoPeriod, false}, {"a number left", 4, "2334000001", "2334000002", false},
        {"both none", 4, kNoPeriod, kNoPeriod, true},     {"both empty", 4, "", "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestDataFolder fresh{TestDataFolder::WithDemo};
        auto s = fresh.open();
        setUpPeriods(*s);
        s->execute(QStringLiteral("UPDATE aVemakGardani SET Vaziyat4 = ?, SarakShomareh = ?, KasriShomareh = ? WHERE VemakGardaniSN = ?"),
                   {c.state, QString::fromLatin1(c.surplus), QString::fromLatin1(c.shortage), decValue(kCorrPeriod)});
        const QString message = issue(*s, kCorrPeriod);
        EXPECT_EQ(message.isEmpty(), c.issues) << message.toStdString();
        if (c.issues) {
            EXPECT_EQ(periodState(*s, kCorrPeriod).state, 5);
            EXPECT_EQ(correctionRows(*s).size(), 4);
        } else {
            EXPECT_EQ(periodState(*s, kCorrPeriod),
                      (PeriodState{c.state, QString::fromLatin1(c.surplus), QString::fromLatin1(c.shortage)}));
            EXPECT_TRUE(documentsOf(*s).isEmpty());
        }
    }
    EXPECT_FALSE(issue(*vemak, "999.101").isEmpty());
}

TEST_F(CorrectionDocuments, DeletingTakesOnlyThePeriodsDocumentsAndIssuingAgainGivesTheSameRows)
{
    ASSERT_EQ(issue(*vemak, kCorrPeriod), QString());
    const QStringList rows = correctionRows(*vemak);
    const QString surplus = number(14), shortage = number(114);
    // Another warehouse's documents of the same numbers, and a money row on the period's.
    vemak->execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, Vaziyat) VALUES "
                                  "(930.101, 14, 35.101, 1.101, ?, '030320', 4), (931.101, 114, 35.101, 1.101, ?, '030320', 4)"),
                   {surplus, shortage});
    vemak->execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) VALUES (930.101, 930.101, 1.101, 3)"));
    vemak->execute(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh) "
                                  "SELECT 930.101, SanadID, RadifeSanadSN, 1000 FROM aRadifeSanad r INNER JOIN aSanad h "
                                  "ON h.SanadSN = r.SanadID WHERE h.VemakID = 34.101 AND h.TarakoneshID = 14 AND r.Tartib = 1"));
    const QStringList others = documentsOf(*vemak, kOtherCountVemak);

    // A document sent to finance refuses the whole delete.
    vemak->execute(QStringLiteral("UPDATE aSanad SET VaziyateMali = 1 WHERE VemakID = 34.101 AND TarakoneshID = 114"));
    const QString refusal = test::refusalOf([&] { deleteDocuments(*vemak, surplus, shortage); });
    EXPECT_EQ(refusal, QStringLiteral("سند شماره %1 به مالي ارسال شده است و حذف نمي شود").arg(shortage));
    EXPECT_EQ(correctionRows(*vemak), rows);
    EXPECT_EQ(periodState(*vemak, kCorrPeriod), (PeriodState{5, surplus, shortage}));
    vemak->execute(QStringLiteral("UPDATE aSanad SET VaziyateMali = NULL WHERE VemakID = 34.101"));

    // Numbers that no issued period holds.
    EXPECT_FALSE(test::refusalOf([&] { deleteDocuments(*vemak, surplus, QString::fromLatin1(kNoPeriod)); }).isEmpty());
    EXPECT_FALSE(test::refusalOf([&] { deleteDocuments(*vemak, QString(), QString()); }).isEmpty());
    EXPECT_EQ(correctionRows(*vemak), rows);

    deleteDocuments(*vemak, surplus, shortage);
    EXPECT_EQ(periodState(*vemak, kCorrPeriod), (PeriodState{4, QString(), QString()}));
    EXPECT_TRUE(documentsOf(*vemak).isEmpty());
    EXPECT_EQ(countOf(*vemak, QStringLiteral("SELECT COUNT(*) FROM aRialeSanad WHERE RialeSanadSN = 930.101")), 0);
    EXPECT_EQ(documentsOf(*vemak, kOtherCountVemak), others);
    EXPECT_EQ(others.size(), 2);

    ASSERT_EQ(issue(*vemak, kCorrPeriod), QString());
    EXPECT_EQ(correctionRows(*vemak), rows);
    EXPECT_EQ(periodState(*vemak, kCorrPeriod), (PeriodState{5, surplus, shortage}));
}

// ------------------------------------------------------------------ killed halfway

const char *const kCorrFolderVariable = "VEMAK_CORRECTION_FOLDER";
const char *const kCorrPauseVariable = "VEMAK_CORRECTION_PAUSE";
const char kCorrIssuerRole[] = "correction-issuer";
const char kCorrDeleterRole[] = "correction-deleter";

std::unique_ptr<Session> corrChildSession()
{
    server::registerServerObjects();
    auto s = Session::open(qEnvironmentVariable(kCorrFolderVariable), QStringLiteral("Vemak"));
    s->setBusyTimeout(30000);
    return s;
}

// With the pause asked for, the child tells the test and waits, inside the procedure's
// transaction, at the `op` on aSanad after the first document is done: the second header's
// insert while issuing, the second header's delete while deleting.
struct CorrPause {
    int op = 0;
    int seen = 0;
};

void pauseAtSecondHeader(Session &s, CorrPause &pause)
{
    if (!qEnvironmentVariableIsSet(kCorrPauseVariable))
        return;
    sqlite3_update_hook(
        s.handle(),
        [](void *p, int op, const char *, const char *table, sqlite3_int64) {
            auto *c = static_cast<CorrPause *>(p);
            if (op == c->op && qstrcmp(table, "aSanad") == 0 && ++c->seen == 2) {
                test::tellParent("halfway");
                test::readParentLine();  // never answered: the test kills this program here
            }
        },
        &pause);
}

int corrIssuerRole()
{
    auto s = corrChildSession();
    CorrPause pause{SQLITE_INSERT};
    pauseAtSecondHeader(*s, pause);
    const QString message = issue(*s, kCorrPeriod);
    test::tellParent("issued " + message.toStdString());
    return 0;
}
const test::ChildRoleRegistration kCorrIssuer(kCorrIssuerRole, corrIssuerRole);

int corrDeleterRole()
{
    auto s = corrChildSession();
    const PeriodState p = periodState(*s, kCorrPeriod);
    CorrPause pause{SQLITE_DELETE};
    pauseAtSecondHeader(*s, pause);
    deleteDocuments(*s, p.surplus, p.shortage);
    test::tellParent("deleted");
    return 0;
}
const test::ChildRoleRegistration kCorrDeleter(kCorrDeleterRole, corrDeleterRole);

void copyFolder(const QString &from, const QString &to)
{
    const QDir dir(from);
    for (const QString &name : dir.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(dir.filePath(name), QDir(to).filePath(name))) << name.toStdString();
}

bool runChild(const char *role, const char *done, const QString &folder, bool pause, std::string *output)
{
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(kCorrFolderVariable), folder);
    if (pause)
        env.insert(QString::fromLatin1(kCorrPauseVariable), QStringLiteral("1"));
    test::LineChild child(QString::fromLatin1(role), env);
    const QString line = child.waitFor(pause ? QStringLiteral("halfway") : QString::fromLatin1(done), 60000);
    *output = child.output();
    if (line.isEmpty())
        return false;
    return pause || child.finish();
}  // a paused child is killed (SIGKILL) here

TEST_F(CorrectionDocuments, AnIssueOrADeleteKilledHalfwayLeavesThePeriodAsItWas)
{
    vemak.reset();
    test::TempDir copy;
    copyFolder(folder.path(), copy.path());
    std::string output;

    // Issuing: killed after the first document, nothing of it stays and no number is used.
    ASSERT_TRUE(runChild(kCorrIssuerRole, "issued", folder.path(), true, &output)) << output;
    {
        auto s = folder.open();
        EXPECT_EQ(periodState(*s, kCorrPeriod), (PeriodState{4, QString(), QString()}));
        EXPECT_TRUE(documentsOf(*s).isEmpty());
        EXPECT_EQ(countOf(*s, QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad WHERE SanadVemakID = 34.101 AND SanadID <> 920.101")), 0);
    }
    ASSERT_TRUE(runChild(kCorrIssuerRole, "issued", folder.path(), false, &output)) << output;
    ASSERT_TRUE(runChild(kCorrIssuerRole, "issued", copy.path(), false, &output)) << output;
    QStringList issued;
    PeriodState issuedState;
    {
        auto s = folder.open();
        auto c = Session::open(copy.path(), QStringLiteral("Vemak"));
        issued = documentsOf(*s);
        issuedState = periodState(*s, kCorrPeriod);
        EXPECT_EQ(issued.size(), 4);
        EXPECT_EQ(issued, documentsOf(*c));
        EXPECT_EQ(issuedState, periodState(*c, kCorrPeriod));
        EXPECT_EQ(issuedState.state, 5);
    }

    // Deleting: killed after the first document went, both documents are still there.
    ASSERT_TRUE(runChild(kCorrDeleterRole, "deleted", folder.path(), true, &output)) << output;
    {
        auto s = folder.open();
        EXPECT_EQ(documentsOf(*s), issued);
        EXPECT_EQ(periodState(*s, kCorrPeriod), issuedState);
    }
    ASSERT_TRUE(runChild(kCorrDeleterRole, "deleted", folder.path(), false, &output)) << output;
    auto s = folder.open();
    EXPECT_TRUE(documentsOf(*s).isEmpty());
    EXPECT_EQ(periodState(*s, kCorrPeriod), (PeriodState{4, QString(), QString()}));
}

}  // namespace
