// The security component on a real data folder: credentials, the salted store, password
// changes, the version table, the demo users, and that no secret leaks into an error,
// a setting or the store.

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/os/UserSettings.h"
#include "platform/security/SecurityAgent.h"
#include "support/db/StatementLog.h"
#include "support/db/TestDataFolder.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::datalib;
using vemak::security::SecurityAgent;
using vemak::security::pbkdf2Sha256;
using vemak::test::TestDataFolder;

namespace {

// The settings section and key the credential key is read from; the tests save an empty value
// there to go back to the built-in key.
const QString kSection = QStringLiteral("Security");
const QString kKeySetting = QStringLiteral("CredentialKey");

// Opens one of the test folder's databases on its server and calls OpenConnection before
// returning, so callers can execute statements at once.
std::unique_ptr<Connection> openDatabase(const TestDataFolder &folder, const char *database)
{
    auto c = NewConnection(folder.server(), QString::fromLatin1(database), QStringLiteral("kuzprogrammer"),
                           QStringLiteral("secret"));
    c->OpenConnection();
    return c;
}

// --- the credential

TEST(SecurityCredential, KnownAnswersWithTheBuiltInKey)
{
    // The setting lives in the program settings and outlasts a test, so it is cleared first; a key
    // left by another test would change every expected credential below.
    os::SaveSetting(os::programSettingsApp(), kSection, kKeySetting, QString());
    const struct {
        const char *text;
        const char *credential;
    } cases[] = {
        {"", "498b8f051122bcc492d5c48e600530a712e410179a450064d76c26ced9db523f"},
        {"7secret pw", "461feb872cb718f10be07ad21633fb5bf4ea89d4c29e445186b9a49699a19079"},
        {"1admin", "4b8aadddf14409e27eeb0098f983111caa966564c7988f21b8f5065c3d795c2a"},
        {"12 رمز", "6629ccff45052e56fb59a456f3c81750e162d5341ff83320c4ace5378cb1d7a8"},
    };
    // For each text, the credential must match the known answer, be the same on a second call, and
    // be the same from a fresh agent, so the result depends only on the text and the key.
    const SecurityAgent agent;
    QSet<QString> seen;
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(agent.HashCredentials(text), QString::fromLatin1(c.credential));
        EXPECT_EQ(agent.HashCredentials(text), agent.HashCredentials(text));
        EXPECT_EQ(SecurityAgent().HashCredentials(text), agent.HashCredentials(text)) << "another agent, same answer";
        seen.insert(agent.HashCredentials(text));
    }
    // Each case was added to the set; a set size equal to the case count shows the four texts, the
    // empty one included, give four different credentials.
    EXPECT_EQ(seen.size(), int(std::size(cases)));
}

// The agent is built before the setting is saved, yet its answer follows the new value, so the key
// is read each time a credential is hashed, not when the agent is made.
TEST(SecurityCredential, KeyComesFromTheSettingWithTheBuiltInDefault)
{
    const SecurityAgent agent;
    const QString builtIn = QStringLiteral("4b8aadddf14409e27eeb0098f983111caa966564c7988f21b8f5065c3d795c2a");
    ASSERT_TRUE(os::SaveSetting(os::programSettingsApp(), kSection, kKeySetting, QStringLiteral("other key")));
    EXPECT_EQ(agent.HashCredentials(QStringLiteral("1admin")),
              QStringLiteral("3ceaf1366402f741e3516fb873cdefca6b286b921d6535e2427413c297209c13"));
    // Saving the empty value checks the fallback to the built-in key and leaves the setting clean
    // for the tests that follow.
    ASSERT_TRUE(os::SaveSetting(os::programSettingsApp(), kSection, kKeySetting, QString()));
    EXPECT_EQ(agent.HashCredentials(QStringLiteral("1admin")), builtIn) << "an empty setting takes the default";
}

// Both parts are trimmed and joined with no separator, so code "12" with password "3" and code "1"
// with password "23" both give "123"; a code of plain digits is rewritten as its number ("007" to
// "7", "00" to "0"), while "-07", "07a" or a number beyond 32 bits stays as typed.
TEST(SecurityCredential, TextIsTheUserNumberOrTrimmedCodeThenTrimmedPassword)
{
    const struct {
        const char *code;
        const char *password;
        const char *text;
    } cases[] = {
        {"7", "pw", "7pw"},   {" 7 ", "  pw ", "7pw"}, {"7", "p w", "7p w"},
        {"7", "", "7"},       {"", " pw", "pw"},       {"12", "3", "123"},
        {"1", "23", "123"},  // the form itself does not keep code and password apart
        // A code that reads as a user number is that number, as the procedures read it.
        {"07", "pw", "7pw"},  {" 007 ", "pw", "7pw"}, {"0", "pw", "0pw"}, {"00", "pw", "0pw"},
        // Any other code stays as typed, trimmed: it names no user.
        {"07a", "pw", "07apw"}, {"-07", "pw", "-07pw"}, {"04294967303", "pw", "04294967303pw"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SecurityAgent::credentialText(QString::fromUtf8(c.code), QString::fromUtf8(c.password)),
                  QString::fromUtf8(c.text))
            << c.code << "|" << c.password;
    // credentialFor trims and joins as credentialText does, then hashes: " 7" and "secret pw "
    // become "7secret pw" before HashCredentials.
    const SecurityAgent agent;
    EXPECT_EQ(agent.credentialFor(QStringLiteral(" 7"), QStringLiteral("secret pw ")),
              agent.HashCredentials(QStringLiteral("7secret pw")));
}

// pbkdf2Sha256 takes the password, the salt and the round count and returns raw bytes, compared
// here as hex; the cases cover 1, 2 and 4096 rounds and a second password.
TEST(SecurityCredential, Pbkdf2KnownAnswers)
{
    const struct {
        const char *password;
        const char *salt;
        int iterations;
        const char *hash;
    } cases[] = {
        {"password", "salt", 1, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
        {"password", "salt", 2, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
        {"password", "salt", 4096, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
        {"passwd", "salt", 1, "55a1fa4ae808556f7f2768adb58865222bdc39ffaea92a38ec66276b6d81d7a5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pbkdf2Sha256(c.password, c.salt, c.iterations).toHex(), QByteArray(c.hash)) << c.password << c.iterations;
    // A round count of zero throws runtime_error.
    EXPECT_THROW(pbkdf2Sha256("x", "salt", 0), std::runtime_error);
}

// --- the store

class SecurityStore : public ::testing::Test {
protected:
    // Each test starts from the built-in key and a schema-only security database holding users 7,
    // 8 and 9; user 9 is never given a password.
    void SetUp() override
    {
        os::SaveSetting(os::programSettingsApp(), kSection, kKeySetting, QString());
        security = openDatabase(folder, "TorveloSecurity");
        security->Execute(QStringLiteral("INSERT INTO Users (UserId, UserName) VALUES (7, N'علي'), (8, N'رضا'), (9, N'بدون رمز')"));
        agent.setIterations(1000);  // the count is stored with each hash; a low one keeps the tests quick
    }

    // Builds the credential from code and password as the login form does, so every check passes
    // through the same trimming and number rewriting.
    bool login(const QString &code, const QString &password) const
    {
        return agent.CheckUserLogin(*security, code, agent.credentialFor(code, password));
    }
    // Columns by index: 0 UserId, 1 Algorithm, 2 Iterations, 3 Salt, 4 Hash; ordered by UserId, so
    // row 0 is user 7 when user 7 has a row.
    ResultSet storedRows() const
    {
        return security->Execute(QStringLiteral("SELECT UserId, Algorithm, Iterations, Salt, Hash FROM SecCredential ORDER BY UserId"))
            .rows();
    }

    // Members are destroyed in reverse order, so the connection is closed before the folder it
    // points into goes away.
    TestDataFolder folder{TestDataFolder::SchemaOnly};
    std::unique_ptr<Connection> security;
    SecurityAgent agent;
};

// "07" works with its own credential because credentialText rewrites it to "7", and "007" works
// with the credential of "7" because the code is read as user 7. Codes with quotes, a Persian
// digit or a value beyond 32 bits are refused without an exception.
TEST_F(SecurityStore, CheckUserLoginCases)
{
    ASSERT_TRUE(agent.setPassword(*security, 7, QStringLiteral("secret pw")));
    ASSERT_TRUE(agent.setPassword(*security, 8, QStringLiteral("other")));
    const QString right = agent.credentialFor(QStringLiteral("7"), QStringLiteral("secret pw"));
    const struct {
        const char *name;
        QString code;
        QString credential;
        bool accepted;
    } cases[] = {
        {"right credential", QStringLiteral("7"), right, true},
        {"blanks around the code", QStringLiteral(" 7 "), right, true},
        {"wrong password", QStringLiteral("7"), agent.credentialFor(QStringLiteral("7"), QStringLiteral("secret")), false},
        {"password in another letter case", QStringLiteral("7"),
         agent.credentialFor(QStringLiteral("7"), QStringLiteral("Secret pw")), false},
        {"another user's credential", QStringLiteral("7"), agent.credentialFor(QStringLiteral("8"), QStringLiteral("other")),
         false},
        {"right credential, other user", QStringLiteral("8"), right, false},
        {"the plain password", QStringLiteral("7"), QStringLiteral("secret pw"), false},
        {"the code written with a leading zero", QStringLiteral("07"),
         agent.credentialFor(QStringLiteral("07"), QStringLiteral("secret pw")), true},
        {"leading zeros, the credential of the plain code", QStringLiteral("007"), right, true},
        {"empty credential", QStringLiteral("7"), QString(), false},
        {"empty code", QString(), right, false},
        {"unknown user", QStringLiteral("99"), agent.credentialFor(QStringLiteral("99"), QStringLiteral("secret pw")), false},
        {"user without a password", QStringLiteral("9"), agent.credentialFor(QStringLiteral("9"), QString()), false},
        {"apostrophe", QStringLiteral("7'"), right, false},
        {"statement in the code", QStringLiteral("7' OR '1'='1"), right, false},
        {"Persian digit", QStringLiteral("۷"), right, false},
        {"beyond 32 bits", QStringLiteral("4294967303"), right, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at the opposite of the expected answer, so a throw that skips the assignment also
        // fails the comparison.
        bool accepted = !c.accepted;
        EXPECT_NO_THROW(accepted = agent.CheckUserLogin(*security, c.code, c.credential));
        EXPECT_EQ(accepted, c.accepted);
        // An empty lastError after every case shows refusals come from the check itself, not from
        // a failed statement.
        EXPECT_TRUE(security->lastError().isEmpty()) << security->lastError().toStdString();
    }
}

// Two users with the same password must get different salts and therefore different hashes.
TEST_F(SecurityStore, EachHashHasItsOwnSalt)
{
    ASSERT_TRUE(agent.setPassword(*security, 7, QStringLiteral("same")));
    ASSERT_TRUE(agent.setPassword(*security, 8, QStringLiteral("same")));
    ResultSet rows = storedRows();
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_NE(rows.value(0, 3), rows.value(1, 3)) << "salts";
    EXPECT_NE(rows.value(0, 4), rows.value(1, 4)) << "hashes";
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(dbvalue::toText(rows.value(r, 1)), QStringLiteral("PBKDF2-SHA256"));
        EXPECT_EQ(dbvalue::coerce(rows.value(r, 2), DbType::Int64).toLongLong(), 1000);
        // The salt is stored as hex, two characters per byte; the hash as 64 hex characters, the
        // 32 bytes of SHA-256.
        EXPECT_EQ(dbvalue::toText(rows.value(r, 3)).size(), 2 * SecurityAgent::kSaltBytes);
        EXPECT_EQ(dbvalue::toText(rows.value(r, 4)).size(), 64);
    }

    // The same password set again: a new salt and hash, still one row, still valid.
    const QString oldSalt = dbvalue::toText(rows.value(0, 3));
    // Setting the password again replaces user 7's row rather than adding one, so the count stays
    // 2, and the salt is new.
    ASSERT_TRUE(agent.setPassword(*security, 7, QStringLiteral("same")));
    rows = storedRows();
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_NE(dbvalue::toText(rows.value(0, 3)), oldSalt);
    EXPECT_TRUE(login(QStringLiteral("7"), QStringLiteral("same")));
    EXPECT_TRUE(login(QStringLiteral("8"), QStringLiteral("same")));
}

TEST_F(SecurityStore, VerifiesWithTheStoredCountAndRefusesDamagedRows)
{
    ASSERT_TRUE(agent.setPassword(*security, 7, QStringLiteral("pw")));
    // The stored row says 1000 while the agent now says 2000; the login still succeeds, so
    // verification takes the count from the row, not from the agent.
    agent.setIterations(2000);
    EXPECT_TRUE(login(QStringLiteral("7"), QStringLiteral("pw"))) << "a hash made with a lower count still verifies";

    const struct {
        const char *name;
        const char *update;
    } damages[] = {
        {"unknown algorithm", "UPDATE SecCredential SET Algorithm = 'MD5'"},
        {"no iterations", "UPDATE SecCredential SET Iterations = 0"},
        {"absurd iterations", "UPDATE SecCredential SET Iterations = 99999999"},
        {"salt not hex", "UPDATE SecCredential SET Salt = 'zz' + SUBSTRING(Salt, 3, 60)"},
        {"hash cut short", "UPDATE SecCredential SET Hash = SUBSTRING(Hash, 1, 62)"},
        {"hash of odd length", "UPDATE SecCredential SET Hash = Hash + '0'"},
    };
    // A snapshot of the good row. Each round restores all four columns from it and checks the
    // login before one damage is applied, so each damage is tested alone; the updates have no
    // WHERE, which only works because user 7 has the only row.
    const ResultSet good = storedRows();
    for (const auto &d : damages) {
        SCOPED_TRACE(d.name);
        security->Execute(QStringLiteral("UPDATE SecCredential SET Algorithm = ?, Iterations = ?, Salt = ?, Hash = ?"),
                          {good.value(0, 1), good.value(0, 2), good.value(0, 3), good.value(0, 4)});
        ASSERT_TRUE(login(QStringLiteral("7"), QStringLiteral("pw")));
        security->Execute(QString::fromLatin1(d.update));
        // Starts true, so a throw that skips the assignment leaves the expectation failing.
        bool accepted = true;
        EXPECT_NO_THROW(accepted = login(QStringLiteral("7"), QStringLiteral("pw")));
        EXPECT_FALSE(accepted);
    }
}

// setPassword for a user missing from Users returns false and writes no row.
TEST_F(SecurityStore, SetPasswordNeedsAKnownUser)
{
    EXPECT_FALSE(agent.setPassword(*security, 99, QStringLiteral("pw")));
    EXPECT_EQ(storedRows().rowCount(), 0);
    // setIterations rejects zero and kMaxIterations + 1 with invalid_argument and keeps the
    // earlier count of 1000.
    EXPECT_THROW(agent.setIterations(0), std::invalid_argument);
    EXPECT_THROW(agent.setIterations(SecurityAgent::kMaxIterations + 1), std::invalid_argument);
    EXPECT_EQ(agent.iterations(), 1000);
}

TEST_F(SecurityStore, ChangePassword)
{
    ASSERT_TRUE(agent.setPassword(*security, 7, QStringLiteral("old pw")));
    ASSERT_TRUE(agent.setPassword(*security, 8, QStringLiteral("eight")));
    // Snapshot of both rows, salts included, so any rewrite by a refused change would show.
    const ResultSet before = storedRows();

    const struct {
        const char *name;
        const char *code;
        const char *oldPassword;
    } refused[] = {
        {"wrong old password", "7", "old"},
        {"another user's password", "7", "eight"},
        {"unknown user", "99", "old pw"},
        {"apostrophe in the code", "7'", "old pw"},
        {"empty code", "", "old pw"},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(agent.changePassword(*security, QString::fromUtf8(r.code), QString::fromUtf8(r.oldPassword),
                                          QStringLiteral("new pw")));
    }
    // Comparing the raw rows catches even a rewrite of the same password, since that would bring a
    // new salt.
    EXPECT_EQ(storedRows().rows, before.rows) << "a refused change writes nothing";
    EXPECT_TRUE(login(QStringLiteral("7"), QStringLiteral("old pw")));

    // The leading blank is trimmed, so this is user 7.
    EXPECT_TRUE(agent.changePassword(*security, QStringLiteral(" 7"), QStringLiteral("old pw"), QStringLiteral("new pw")));
    EXPECT_TRUE(login(QStringLiteral("7"), QStringLiteral("new pw")));
    EXPECT_FALSE(login(QStringLiteral("7"), QStringLiteral("old pw")));
    EXPECT_TRUE(login(QStringLiteral("8"), QStringLiteral("eight"))) << "the other user is untouched";
}

// A password set for the user between the check of his old one and the change's write (from
// another window, or for him by someone else) stays: the change replaces only the credential
// its old password was checked against, read again under the lock inside its transaction, and
// the old password then no longer opens it. Without anyone between, the change goes through.
TEST_F(SecurityStore, AChangeKeepsAPasswordSetSinceItsCheck)
{
    // changePassword runs on the connection the log opens, while the interfering setPassword runs
    // on the fixture's own connection.
    test::StatementLog log;
    const std::shared_ptr<Connection> logged = log.open(folder.server(), "TorveloSecurity");
    const struct {
        const char *name;
        const char *setMeanwhile;  // the password set between the check and the write; none: nobody
    } cases[] = {
        {"set for him meanwhile", "set by admin"},
        {"set again to the same password", "old pw"},
        {"nobody between", nullptr},
    };
    // Even setting the same "old pw" again refuses the change, since a new salt makes a different
    // stored credential from the one the change checked.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from "old pw", so the cases do not depend on one another.
        ASSERT_TRUE(agent.setPassword(*security, 7, QStringLiteral("old pw")));
        bool placed = false;
        // The hook sees each logged line; at the first "begin" it sets the password once, with
        // placed stopping a repeat, so the change lands after the check's read and before the
        // transaction's second read.
        log.beforeEach([&](const QString &line) {
            if (c.setMeanwhile && !placed && line == u"begin") {
                placed = true;
                ASSERT_TRUE(agent.setPassword(*security, 7, QString::fromUtf8(c.setMeanwhile)));
            }
        });
        // Clearing the log makes the positions found below refer only to this change.
        log.clear();
        const bool changed = agent.changePassword(*logged, QStringLiteral("7"), QStringLiteral("old pw"), QStringLiteral("new pw"));
        // The hook is removed so later cases start with none.
        log.beforeEach({});
        if (c.setMeanwhile) {
            EXPECT_FALSE(changed);
            EXPECT_TRUE(login(QStringLiteral("7"), QString::fromUtf8(c.setMeanwhile)));
            EXPECT_FALSE(login(QStringLiteral("7"), QStringLiteral("new pw")));
            // A refused change reaches no DELETE at all; find gives -1 when the text is absent.
            EXPECT_EQ(log.find(QStringLiteral("DELETE FROM SecCredential")), -1) << log.lines().join(u'\n').toStdString();
            continue;
        }
        EXPECT_TRUE(changed);
        EXPECT_TRUE(login(QStringLiteral("7"), QStringLiteral("new pw")));
        // The check's read, then in one transaction the credential under the lock, the write.
        const qsizetype begin = log.find(QStringLiteral("begin"));
        const qsizetype held = log.find(QStringLiteral("UPDLOCK"), begin);
        const qsizetype removed = log.find(QStringLiteral("DELETE FROM SecCredential"), held);
        ASSERT_GT(begin, log.find(QStringLiteral("FROM SecCredential"))) << log.lines().join(u'\n').toStdString();
        EXPECT_TRUE(log.lines().value(held).contains(QStringLiteral("SecCredential")));
        EXPECT_GT(removed, held);
        EXPECT_GT(log.find(QStringLiteral("commit"), removed), removed);
    }
}

// Nothing secret reaches an error, the error observer, the settings or the store in the
// clear, also when a statement fails.
TEST_F(SecurityStore, SecretsStayOutOfMessagesSettingsAndStore)
{
    QStringList observed;
    // Every message the connection reports is collected, so an observer that saw a secret would be
    // caught too.
    security->setErrorObserver([&](const QString &m) { observed << m; });
    const QString password = QStringLiteral("Zx9-pass");
    const QString newPassword = QStringLiteral("Qw7-newpass");
    ASSERT_TRUE(agent.setPassword(*security, 7, password));
    const QString credential = agent.credentialFor(QStringLiteral("7"), password);
    const QString newCredential = agent.credentialFor(QStringLiteral("7"), newPassword);

    // A code with a quote and a comment marker, then a wrong old password, each give a refusal
    // whose messages are collected.
    EXPECT_FALSE(agent.CheckUserLogin(*security, QStringLiteral("7' --"), credential));
    EXPECT_FALSE(agent.changePassword(*security, QStringLiteral("7"), QStringLiteral("wrong"), newPassword));
    ASSERT_TRUE(agent.changePassword(*security, QStringLiteral("7"), password, newPassword));
    const ResultSet row = storedRows();
    const QString storedHash = dbvalue::toText(row.value(0, 4));
    QString storedRow;
    // Joins every cell of user 7's stored row with '|' so one search covers all columns.
    for (const QVariant &cell : row.rows.value(0))
        storedRow += dbvalue::toText(cell) + u'|';

    // A failing statement: its error is the server's, without the bound values.
    security->Execute(QStringLiteral("DROP TABLE SecCredential"));
    try {
        agent.CheckUserLogin(*security, QStringLiteral("7"), newCredential);
        ADD_FAILURE() << "a missing table must fail";
    } catch (const DbError &e) {
        observed << e.message();
    }
    ASSERT_FALSE(security->lastError().isEmpty());
    observed << security->lastError();

    // The settings file is read as raw text when it opens, to show no secret was saved as a
    // setting.
    QFile settings(os::userSettingsFile(os::programSettingsApp()));
    if (settings.open(QIODevice::ReadOnly))
        observed << QString::fromUtf8(settings.readAll());
    // The search ignores case, since the same hex value may appear in upper or lower case.
    for (const QString &secret : {password, newPassword, credential, newCredential, storedHash}) {
        for (const QString &text : std::as_const(observed))
            EXPECT_FALSE(text.contains(secret, Qt::CaseInsensitive)) << text.toStdString();
    }
    // The stored hash is left out here because the store does hold it; the store must hold neither
    // password nor credential.
    for (const QString &secret : {password, newPassword, credential, newCredential})
        EXPECT_FALSE(storedRow.contains(secret, Qt::CaseInsensitive)) << "the store holds no secret in the clear";
}

// --- the version table

class SecurityVersions : public ::testing::Test {
protected:
    // Each test gets its own schema-only folder, so SecAppVersion starts empty.
    void SetUp() override { common = openDatabase(folder, "Common"); }
    // The location is parsed as a Decimal and stored as a decimal; a null max is stored as NULL,
    // which leaves the range open upward, as 6.0.0 with no max accepting 10.0.0 shows.
    void addRow(const char *location, const char *min, const char *max)
    {
        common->Execute(QStringLiteral("INSERT INTO SecAppVersion (LocationSN, MinVersion, MaxVersion) VALUES (?, ?, ?)"),
                        {dbvalue::fromDecimal(*Decimal::parse(QString::fromLatin1(location))), QString::fromLatin1(min),
                         max ? QVariant(QString::fromLatin1(max)) : QVariant()});
    }

    TestDataFolder folder{TestDataFolder::SchemaOnly};
    std::unique_ptr<Connection> common;
    SecurityAgent agent;
};

// An empty table accepts any readable version at any location, but an unreadable version is
// refused even then.
TEST_F(SecurityVersions, NoRowsMeansNoLimit)
{
    EXPECT_TRUE(agent.CheckAppVersion(*common, QStringLiteral("1.101"), QStringLiteral("5.0.230")));
    EXPECT_TRUE(agent.CheckAppVersion(*common, QStringLiteral("0"), QStringLiteral("1.0.0")));
    EXPECT_FALSE(agent.CheckAppVersion(*common, QStringLiteral("1.101"), QStringLiteral("5.0.x"))) << "an unreadable version";
}

// Versions compare part by part as numbers, so 5.0.1000 is above 5.0.299 and 5.0.2 is below
// 5.0.200, and 5.1 falls within 5.1 to 5.1.0. Location 3.101 has no rows and takes location 0's
// range, 4.0.0 to 5.0.230. Location 4.101 has one unreadable row and accepts nothing, not even
// 5.0.230 from location 0's range.
TEST_F(SecurityVersions, AcceptedRanges)
{
    addRow("1.101", "5.0.200", "5.0.299");
    addRow("1.101", "6.0.0", nullptr);
    addRow("2.101", "5.1", "5.1.0");
    addRow("0", "4.0.0", "5.0.230");
    addRow("4.101", "five", nullptr);

    const struct {
        const char *location;
        const char *version;
        bool accepted;
    } cases[] = {
        {"1.101", "5.0.230", true},   {"1.101", "5.0.200", true},  {"1.101", "5.0.299", true},
        {"1.101", "5.0.199", false},  {"1.101", "5.0.300", false}, {"1.101", "5.0.1000", false},  // numbers, not text
        {"1.101", "5.0.2", false},    {"1.101", "6.2.1", true},    {"1.101", "10.0.0", true},
        {"1.101", "4.9.999", false},  {" 1.101 ", "5.0.230", true},
        {"2.101", "5.1.0", true},     {"2.101", "5.1.1", false},   {"2.101", "5.1", true},
        {"3.101", "5.0.230", true},   {"3.101", "5.0.231", false}, {"3.101", "3.9.9", false},  // location 0's rows
        {"0", "4.0.0", true},
        {"4.101", "5.0.230", false},  // its only row does not read: accepts nothing
        {"1.101", "", false},         {"1.101", "5..1", false},    {"1.101", "5.0.230.1", false},
        {"1.101", "-5.0.230", false}, {"abc", "5.0.230", false},   {"", "5.0.230", false},
        {"1.101'", "5.0.230", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.location) + " / " + c.version);
        // Starts at the opposite answer, so a throw also fails the comparison.
        bool accepted = !c.accepted;
        EXPECT_NO_THROW(accepted = agent.CheckAppVersion(*common, QString::fromLatin1(c.location), QString::fromLatin1(c.version)));
        EXPECT_EQ(accepted, c.accepted);
    }
    // Malformed versions, locations and quotes must be refused without any server error.
    EXPECT_TRUE(common->lastError().isEmpty()) << common->lastError().toStdString();
}

// --- the demo data

TEST(SecurityDemo, DemoUsersLogInWithTheirDemoPasswords)
{
    // Credentials depend on the key, so a key left in the settings would stop the demo passwords
    // from verifying.
    os::SaveSetting(os::programSettingsApp(), kSection, kKeySetting, QString());
    const TestDataFolder folder(TestDataFolder::WithDemo);
    auto security = openDatabase(folder, "TorveloSecurity");
    auto common = openDatabase(folder, "Common");
    const SecurityAgent agent;
    const struct {
        const char *code;
        const char *password;
        const char *name;
    } users[] = {
        {"1", "admin", "مدير سيستم"},
        {"2", "clerk", "انباردار"},
        {"3", "twoloc", "كارشناس دو محل"},
    };
    for (const auto &u : users) {
        SCOPED_TRACE(u.code);
        const QString code = QString::fromLatin1(u.code);
        // Each demo user logs in with the credential built from code and demo password, and the
        // numeric code finds the expected name.
        EXPECT_TRUE(agent.CheckUserLogin(*security, code, agent.credentialFor(code, QString::fromLatin1(u.password))));
        EXPECT_EQ(dbvalue::toText(security->scalar(QStringLiteral("SELECT UserName FROM Users WHERE UserId = ?"), {code.toInt()})),
                  QString::fromUtf8(u.name));
    }
    // Another user's password is refused.
    EXPECT_FALSE(agent.CheckUserLogin(*security, QStringLiteral("2"), agent.credentialFor(QStringLiteral("2"), QStringLiteral("admin"))));
    // The lowest stored count equals kDefaultIterations, so every demo row was hashed with at
    // least the default count.
    EXPECT_EQ(dbvalue::coerce(security->scalar(QStringLiteral("SELECT MIN(Iterations) FROM SecCredential")), DbType::Int64).toLongLong(),
              SecurityAgent::kDefaultIterations);

    // Every location accepts this program; an older one is refused.
    EXPECT_TRUE(agent.CheckAppVersion(*common, QStringLiteral("1.101"), QStringLiteral(VEMAK_PROGRAM_VERSION)));
    // VEMAK_PROGRAM_VERSION is the program's own version string; both demo locations accept it,
    // while 4.9.0 is refused at 1.101.
    EXPECT_TRUE(agent.CheckAppVersion(*common, QStringLiteral("2.101"), QStringLiteral(VEMAK_PROGRAM_VERSION)));
    EXPECT_FALSE(agent.CheckAppVersion(*common, QStringLiteral("1.101"), QStringLiteral("4.9.0")));
}

}  // namespace
