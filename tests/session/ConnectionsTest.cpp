// The start-up file, the security and common connections, the default server derived from
// the workstation's address, the connections of a location (kept or made anew, the
// version check and its exit), the warehouse connection and its options, on copies of
// the demo data folder.

#include "core/PasswordDecryption.h"
#include "core/SessionState.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Backend.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/MessageBox.h"
#include "platform/os/ShownPath.h"
#include "platform/os/UserSettings.h"
#include "server/engine/Functions.h"
#include "platform/os/Clock.h"
#include "session/Connections.h"
#include "session/FrmVemakAbout.h"
#include "session/Main.h"
#include "session/Startup.h"
#include "support/TempDir.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

using namespace vemak;
using datalib::Connection;
using test::TempDir;
using test::TestDataFolder;

namespace {

// What the demo's enciphered SQL password decrypts to.
const QString kDemoSqlCipher = QStringLiteral("1890119CD486BB7BE7191DD6CC870E8E");
// The plaintext the demo cipher must decrypt to; the checks compare each connection's SQLPassword
// with it, and the secret checks require that it appear in nothing written or shown.
const QString kDemoPassword = QStringLiteral("Kuz@Sql2024");

// Replaces the workstation's network through session::setLocalNetwork; its fields are public so
// each case can set the host name, the error code and the address list. A nullopt list means the
// addresses could not be listed at all, while an empty list is a readable list with no usable
// address.
class FakeHostNetwork final : public session::LocalNetwork {
public:
    QString host = QStringLiteral("ws-12");
    // A non-zero value is reported through hostName's out-parameter; with 11 the session shows
    // "Windows Sockets error 11" and gives no server.
    int hostError = 0;
    std::optional<QList<QHostAddress>> addresses = QList<QHostAddress>{QHostAddress(QStringLiteral("192.168.3.55"))};

    // The host name comes back even when an error is set, so the caller has to look at the error
    // to see the failure.
    QString hostName(int &error) const override
    {
        error = hostError;
        return host;
    }
    std::optional<QList<QHostAddress>> hostAddresses() const override { return addresses; }
};

// Removes the whole Connections group from the program's user settings, so a ServerSiteTable,
// ServerPassword or SqlUser saved by one case or test cannot reach the next; it runs in SetUp,
// TearDown and at the start of table cases.
void clearConnectionSettings()
{
    QSettings settings(os::userSettingsFile(os::programSettingsApp()), QSettings::IniFormat);
    settings.remove(QStringLiteral("Connections"));
}

// The session as start-up leaves it: a system object, the program's folder and name, a
// known network and command line; exits and message boxes are recorded.
class SessionStart : public ::testing::Test {
protected:
    // The template is created before its log file is named because the name is set through
    // session().gTemplate. gExeName "Vemak" matches the [Vemak] section the helpers write, and the
    // program folder is the temporary folder, so StartInfo.dbi, the .dbi files and the log all
    // land there.
    void SetUp() override
    {
        clearConnectionSettings();
        core::resetSession();
        core::CreateTemplate();
        core::session().gTemplate->setLogFileName(programDir.file(QStringLiteral("Vemak.log")));
        core::session().gExeName = QStringLiteral("Vemak");
        session::setProgramFolder(programDir.path());
        session::setProgramExecutable(programDir.file(QStringLiteral("VemakExe")));
        session::setCommandLineText(QString());
        session::setLocalNetwork(&network);
    }
    // The local network goes back to nullptr because the fake is a member that dies with the
    // fixture, and the command line goes back to nullopt as the command-line test also leaves it.
    void TearDown() override
    {
        core::resetSession();
        session::setLocalNetwork(nullptr);
        session::setCommandLineText(std::nullopt);
        session::setProgramExecutable(QString());
        session::setProgramFolder(QString());
        clearConnectionSettings();
    }

    // Truncates and rewrites StartInfo.dbi in the program folder. An ASSERT inside this void
    // helper returns only from the helper, so the calling test goes on after a failed open.
    void writeStartInfo(const QString &text)
    {
        QFile file(programDir.file(QStringLiteral("StartInfo.dbi")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
    // CRLF lines under [Vemak]: the demo folder's server text and the demo cipher, enough for the
    // security and common connections to open.
    void writeDemoStartInfo() { writeStartInfo("[Vemak]\r\nServerIP=" + folder.server() + "\r\nServerPassword=" + kDemoSqlCipher + "\r\n"); }

    // Everything the session may have written or shown: messages, the library's log,
    // settings files and the connection files in the program's folder.
    QStringList everythingWritten() const
    {
        // Box texts and titles come first, then the full content of every file under the program
        // folder and under XDG_CONFIG_HOME, walked into subfolders; the secret checks search the
        // joined result for the plaintext password.
        QStringList texts = boxes.texts();
        for (const os::MessageRequest &r : boxes.shown())
            texts << r.title;
        for (const QString &root : {programDir.path(), QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"))}) {
            QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                if (file.open(QIODevice::ReadOnly))
                    texts << QString::fromUtf8(file.readAll());
            }
        }
        return texts;
    }

    // A copy of the demo data folder; server() gives the server text written into the start-up
    // file, so the connections reach this copy and not the shared demo data.
    TestDataFolder folder{TestDataFolder::WithDemo};
    TempDir programDir;
    FakeHostNetwork network;
    os::ScriptedMessageBoxes boxes;
    // Collects exit codes instead of ending the process, so a refused version can be checked while
    // the test keeps running.
    session::RecordedExits exits;
};

// --- the command line and the program's name

TEST(StartupNames, CommandLineWords)
{
    // slots is the size of the list handed in, filled beforehand with "old"; count is the number
    // of words found, which may exceed slots. Blanks and tabs separate words, runs collapse, and
    // the ends are trimmed. With seven words and three slots only the first three are stored but 7
    // is returned; slots past the last word become empty, not "old".
    const struct {
        const char *text;
        int slots;
        int count;
        QStringList words;
    } cases[] = {
        {"", 3, 0, {"", "", ""}},
        {"12\tabc", 3, 2, {"12", "abc", ""}},
        {"12   abc", 3, 2, {"12", "abc", ""}},
        {"  12 \t abc  ", 2, 2, {"12", "abc"}},
        {"\"a b\" c", 3, 3, {"\"a", "b\"", "c"}},  // quotation marks mean nothing
        {"1 2 3 4 5 6 7", 3, 7, {"1", "2", "3"}},
        {"1 2 3 4 server-7", 5, 5, {"1", "2", "3", "4", "server-7"}},
        {"one", 0, 1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The list is pre-filled so the check shows that every slot is overwritten, including
        // slots past the last word.
        QStringList words(c.slots, QStringLiteral("old"));
        session::setCommandLineText(QString::fromUtf8(c.text));
        EXPECT_EQ(session::ParseCommandLine(words), c.count);
        EXPECT_EQ(words, c.words);
    }
    // Puts the command line back to nullopt so later tests do not read this loop's last text.
    session::setCommandLineText(std::nullopt);
}

// exeBaseName drops an extension and a trailing "exe" in any letter case, so "VemakEXE.exe" gives
// "Vemak". The exact-case variant drops the extension but removes only "Exe" spelt so, giving
// "VemakEXE" and "Vemakexe". A name that is only "Exe" leaves nothing.
TEST(StartupNames, ExecutableBaseNames)
{
    const struct {
        const char *file;
        const char *anyCase;
        const char *exactCase;
    } cases[] = {
        {"/opt/vemak/VemakExe", "Vemak", "Vemak"},
        {"/opt/vemak/VemakEXE.exe", "Vemak", "VemakEXE"},
        {"C:/Vemak/Vemakexe.EXE", "Vemak", "Vemakexe"},
        {"/opt/vemak/Vemak", "Vemak", "Vemak"},
        {"/opt/vemak/Exe", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(session::exeBaseName(QString::fromLatin1(c.file)), QString::fromLatin1(c.anyCase));
        EXPECT_EQ(session::exeBaseNameExactCase(QString::fromLatin1(c.file)), QString::fromLatin1(c.exactCase));
    }
    // programFolder adds one '/' to a folder without one and keeps a folder that already ends in
    // '/'; an empty setting still yields a folder ending in '/'.
    session::setProgramFolder(QStringLiteral("/tmp/x"));
    EXPECT_EQ(session::programFolder(), QStringLiteral("/tmp/x/"));
    session::setProgramFolder(QStringLiteral("/tmp/x/"));
    EXPECT_EQ(session::programFolder(), QStringLiteral("/tmp/x/")) << "no second separator";
    session::setProgramFolder(QString());
    EXPECT_TRUE(session::programFolder().endsWith(QLatin1Char('/')));
}

// setExitHandler returns the handler it replaces. RecordedExits installs its own handler for its
// lifetime, keeps the codes in call order and restores the earlier handler when destroyed, so
// exitProgram(5) reaches the lambda again.
TEST(StartupExit, HandlerReplacedAndRestored)
{
    QList<int> outer;
    const session::ExitHandler before = session::setExitHandler([&outer](int code) { outer << code; });
    {
        session::RecordedExits recorded;
        session::exitProgram(session::ExitVersionRefused);
        session::exitProgram(0);
        EXPECT_EQ(recorded.codes(), (QList<int>{session::ExitVersionRefused, 0}));
    }
    session::exitProgram(5);
    EXPECT_EQ(outer, QList<int>{5}) << "the handler in force before the recorder is back";
    // Restores the handler in force before the test, because the lambda captures the local list,
    // which goes out of scope when the test ends.
    session::setExitHandler(before);
}

// --- the default server

TEST(SocketVersionBytes, LowAndHighByte)
{
    // The 16-bit value is split into its low and high bytes, each in 0..255. For example 258 is
    // 0x0102, giving low 2 and high 1, and -256 has the bit pattern 0xFF00, giving low 0 and high
    // 255.
    const struct {
        qint16 value;
        qint32 low;
        qint32 high;
    } cases[] = {{258, 2, 1}, {-1, 255, 0}, {-256, 0, 255}, {0x0101, 1, 1}, {0, 0, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(session::SocketsLoByte(c.value), c.low);
        EXPECT_EQ(session::HighByte(c.value), c.high);
    }
}

// The third part of the workstation's last usable IPv4 address picks the last part of the server's
// address from the built-in table or the ServerSiteTable setting; an unlisted third part takes 1.
// Loopback and IPv6 are skipped, and no usable address means an empty server without a message. A
// fifth command-line word replaces the computed server, but only when a usable address exists.
TEST_F(SessionStart, DefaultServerFromTheWorkstationsAddress)
{
    using Addresses = QList<QHostAddress>;
    auto ip = [](const char *text) { return QHostAddress(QString::fromLatin1(text)); };
    // In the site table, "third:last" entries are comma-separated and "*" is the default. With
    // third part 9, the list "x:1,9:abc,9:300,9,9:12,*:2" keeps only 9:12 and *:2 (non-numbers,
    // values over 255 and entries without a colon drop out), so the server's last part is 12.
    const struct {
        const char *name;
        std::optional<Addresses> addresses;
        const char *commandLine;
        const char *siteTable;  // nullptr: the built-in table
        const char *expected;
    } cases[] = {
        {"listed third part", Addresses{ip("192.168.3.55")}, "", nullptr, "192.168.3.20"},
        {"two third parts share a server", Addresses{ip("10.0.2.7")}, "", nullptr, "10.0.2.10"},
        {"unlisted third part", Addresses{ip("192.168.9.5")}, "", nullptr, "192.168.9.1"},
        {"last address of several", Addresses{ip("192.168.1.5"), ip("172.16.4.9")}, "", nullptr, "172.16.4.30"},
        {"loopback skipped", Addresses{ip("10.0.2.7"), ip("127.0.0.1"), ip("127.0.1.1")}, "", nullptr, "10.0.2.10"},
        {"IPv6 skipped", Addresses{ip("192.168.9.5"), ip("::1"), ip("fe80::1")}, "", nullptr, "192.168.9.1"},
        {"only loopback", Addresses{ip("127.0.0.1")}, "", nullptr, ""},
        {"no address", Addresses{}, "", nullptr, ""},
        {"fifth word", Addresses{ip("192.168.3.55")}, "1 cred x y db-server", nullptr, "db-server"},
        {"four words", Addresses{ip("192.168.3.55")}, "1 cred x y", nullptr, "192.168.3.20"},
        {"fifth word without an address", Addresses{ip("127.0.0.1")}, "1 cred x y db-server", nullptr, ""},
        {"table of the site", Addresses{ip("192.168.9.5")}, "", "9:200,*:254", "192.168.9.200"},
        {"table default", Addresses{ip("192.168.3.5")}, "", "9:200,*:254", "192.168.3.254"},
        {"table without a default", Addresses{ip("192.168.3.5")}, "", "9:200", "192.168.3.1"},
        {"unreadable entries left out", Addresses{ip("192.168.9.5")}, "", "x:1,9:abc,9:300,9,9:12,*:2", "192.168.9.12"},
        {"first listing wins", Addresses{ip("192.168.9.5")}, "", "9:12,9:13", "192.168.9.12"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Settings are cleared for every case, so a table saved for one case is not still read in
        // a later "built-in table" case.
        clearConnectionSettings();
        if (c.siteTable)
            os::SaveSetting(os::programSettingsApp(), QStringLiteral("Connections"), QStringLiteral("ServerSiteTable"),
                            QString::fromLatin1(c.siteTable));
        network.addresses = c.addresses;
        session::setCommandLineText(QString::fromLatin1(c.commandLine));
        EXPECT_EQ(session::GetDefaultServerIP(), QString::fromLatin1(c.expected));
    }
    // No case shows a box, including those with no usable address; only the network failures in
    // the next test do.
    EXPECT_TRUE(boxes.shown().isEmpty()) << "an address list without a usable address is no error";

    network.addresses = QList<QHostAddress>{ip("192.168.3.55")};
    // The fake's single address and host name come back as dotted text, the host name and the four
    // numeric parts in order.
    const std::optional<session::LocalIPAddress> address = session::GetLocalIPAddress();
    ASSERT_TRUE(address);
    EXPECT_EQ(address->dotted, QStringLiteral("192.168.3.55"));
    EXPECT_EQ(address->hostName, QStringLiteral("ws-12"));
    EXPECT_EQ((QList<int>{address->ip1, address->ip2, address->ip3, address->ip4}), (QList<int>{192, 168, 3, 55}));
}

// Both failures give an empty server even though a fifth command-line word is present. A host-name
// error shows "Windows Sockets error N" in the system box, and an address list that cannot be read
// shows the "not responding" message.
TEST_F(SessionStart, NetworkFailuresGiveNoServer)
{
    session::setCommandLineText(QStringLiteral("1 cred x y db-server"));
    network.host.clear();
    network.hostError = 11;
    EXPECT_EQ(session::GetDefaultServerIP(), QString());
    network.host = QStringLiteral("ws-12");
    // A reset optional means the list could not be read, which shows a message, unlike the empty
    // list in the previous test.
    network.addresses.reset();
    EXPECT_EQ(session::GetDefaultServerIP(), QString());
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("Windows Sockets error 11"),
                                          QStringLiteral("Winsock.dll is not responding.")}));
    EXPECT_TRUE(boxes.shown()[0].systemBox);
}

// Runs against the real machine's network with no fake installed and is skipped when the machine
// has only loopback.
TEST(SystemNetwork, TheMachinesOwnAddressesAreRead)
{
    // Whatever the machine has, what comes back is one of its IPv4 addresses, not loopback.
    const std::optional<session::LocalIPAddress> address = session::GetLocalIPAddress();
    if (!address)
        GTEST_SKIP() << "this machine has no IPv4 address besides loopback";
    const QHostAddress parsed(address->dotted);
    EXPECT_EQ(parsed.protocol(), QAbstractSocket::IPv4Protocol);
    EXPECT_FALSE(parsed.isLoopback());
    EXPECT_FALSE(address->hostName.isEmpty());
}

// --- the start-up file

TEST_F(SessionStart, StartInfoValues)
{
    // ReadStartInfo(folder, section, default server) looks for the section and its keys in any
    // letter case. A missing file or section gives the default server and a built-in cipher. Keys
    // present with empty values give empty strings, not defaults. Single or double quotes around a
    // value are removed. A missing password key falls back to the ServerPassword setting, but the
    // file's key wins over the setting.
    const QString server = folder.server();
    const struct {
        const char *name;
        QString file;  // empty: no file
        QString settingPassword;  // empty: not set
        QString server;
        QString password;
    } cases[] = {
        {"both keys", "[Vemak]\r\nServerIP=" + server + "\r\nServerPassword=" + kDemoSqlCipher + "\r\n", {}, server, kDemoSqlCipher},
        {"no file", {}, {}, "DEFAULT", "9E1C07B3D58F26A4C0B9E7D1A3F5628C"},
        {"another program's section", "[Other]\r\nServerIP=x\r\nServerPassword=y\r\n", {}, "DEFAULT",
         "9E1C07B3D58F26A4C0B9E7D1A3F5628C"},
        {"names in other letter cases", "[VEMAK]\r\nserverip=" + server + "\r\nSERVERPASSWORD=" + kDemoSqlCipher + "\r\n", {},
         server, kDemoSqlCipher},
        {"empty values are not defaults", "[Vemak]\r\nServerIP=\r\nServerPassword=\r\n", {}, "", ""},
        {"quoted values", "[Vemak]\r\nServerIP=\"" + server + "\"\r\nServerPassword='" + kDemoSqlCipher + "'\r\n", {}, server,
         kDemoSqlCipher},
        {"password of the settings", "[Vemak]\r\nServerIP=" + server + "\r\n", QStringLiteral("ABCDEF"), server,
         "ABCDEF"},
        {"file's password before the settings'", "[Vemak]\r\nServerPassword=" + kDemoSqlCipher + "\r\n",
         QStringLiteral("ABCDEF"), "DEFAULT", kDemoSqlCipher},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clearConnectionSettings();
        // The file is removed for every case, so the "no file" case really finds none; a new file
        // is written only when the case has text.
        QFile::remove(programDir.file(QStringLiteral("StartInfo.dbi")));
        if (!c.file.isEmpty())
            writeStartInfo(c.file);
        if (!c.settingPassword.isEmpty())
            os::SaveSetting(os::programSettingsApp(), QStringLiteral("Connections"), QStringLiteral("ServerPassword"),
                            c.settingPassword);
        const session::StartInfo info = session::ReadStartInfo(session::programFolder(), QStringLiteral("Vemak"),
                                                               QStringLiteral("DEFAULT"));
        EXPECT_EQ(info.server, c.server);
        EXPECT_EQ(info.encryptedPassword, c.password);
    }
}

// OpenSecurityConnections reads the start-up file, decrypts its password and opens TorveloSecurity
// and Common on the file's server, with user kuzprogrammer or the SqlUser setting, a 60-second
// timeout and Common.dbi as their ini file. A cipher that does not decrypt shows a message yet
// still opens with an empty password; an empty value opens with no message.
TEST_F(SessionStart, SecurityAndCommonConnections)
{
    const struct {
        const char *name;
        QString passwordLine;  // empty: no ServerPassword key
        const char *sqlUser;   // nullptr: the built-in user
        QString password;
        bool decryptionMessage;
    } cases[] = {
        {"the demo's password", "ServerPassword=" + kDemoSqlCipher, nullptr, kDemoPassword, false},
        {"built-in password", {}, nullptr, {}, true},  // it does not decrypt with the demo's settings
        {"not hexadecimal", QStringLiteral("ServerPassword=not a cipher"), nullptr, {}, true},
        {"empty password", QStringLiteral("ServerPassword="), nullptr, {}, false},
        {"user of the settings", "ServerPassword=" + kDemoSqlCipher, "siteuser", kDemoPassword, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clearConnectionSettings();
        boxes.clear();
        // The session and template are rebuilt for each case, so the connections checked are the
        // ones this case opened.
        core::resetSession();
        core::CreateTemplate();
        core::session().gExeName = QStringLiteral("Vemak");
        if (c.sqlUser)
            os::SaveSetting(os::programSettingsApp(), QStringLiteral("Connections"), QStringLiteral("SqlUser"),
                            QString::fromLatin1(c.sqlUser));
        writeStartInfo("[Vemak]\r\nServerIP=" + folder.server() + "\r\n" + c.passwordLine + "\r\n");

        ASSERT_NO_THROW(session::OpenSecurityConnections());
        // Whether any box appeared must match the case; on a mismatch the joined texts are
        // printed.
        EXPECT_EQ(!boxes.shown().isEmpty(), c.decryptionMessage) << boxes.texts().join(u'|').toStdString();
        const struct {
            std::shared_ptr<Connection> connection;
            const char *database;
        } opened[] = {{core::session().gSecurityConnection, "TorveloSecurity"}, {core::session().gCommonConnection, "Common"}};
        for (const auto &o : opened) {
            ASSERT_TRUE(o.connection);
            EXPECT_EQ(o.connection->state(), Connection::Open);
            EXPECT_EQ(o.connection->SQLServerName(), folder.server());
            EXPECT_EQ(o.connection->SQLDatabaseName(), QString::fromLatin1(o.database));
            EXPECT_EQ(o.connection->SQLUserId(), c.sqlUser ? QString::fromLatin1(c.sqlUser) : QStringLiteral("kuzprogrammer"));
            EXPECT_EQ(o.connection->SQLPassword(), c.password);
            EXPECT_EQ(o.connection->connectionTimeout(), 60);
            EXPECT_EQ(o.connection->iniFileName(), session::programFolder() + QStringLiteral("Common.dbi"));
        }
        // The demo data has two Main rows in uConnection and three users, which shows that both
        // connections reached the copied demo databases and not empty ones.
        EXPECT_EQ(core::session().gCommonConnection->scalar(QStringLiteral("SELECT COUNT(*) FROM uConnection WHERE ConnectionKey = 'Main'"))
                      .toInt(),
                  2);
        EXPECT_EQ(core::session().gSecurityConnection->scalar(QStringLiteral("SELECT COUNT(*) FROM Users")).toInt(), 3);
    }
}

// With no ServerIP key the default server is used, and the fifth command-line word supplies it
// only while the workstation has a usable address, which is why one is set first.
TEST_F(SessionStart, ServerFromTheFifthWordWhenTheFileNamesNone)
{
    network.addresses = QList<QHostAddress>{QHostAddress(QStringLiteral("192.168.3.55"))};
    session::setCommandLineText("1 cred x y " + folder.server());
    writeStartInfo("[Vemak]\r\nServerPassword=" + kDemoSqlCipher + "\r\n");
    ASSERT_NO_THROW(session::OpenSecurityConnections());
    EXPECT_EQ(core::session().gCommonConnection->SQLServerName(), folder.server());

    // A server written in the file stays, whatever the command line says.
    core::resetSession();
    core::CreateTemplate();
    core::session().gExeName = QStringLiteral("Vemak");
    session::setCommandLineText(QStringLiteral("1 cred x y elsewhere"));
    writeDemoStartInfo();
    ASSERT_NO_THROW(session::OpenSecurityConnections());
    EXPECT_EQ(core::session().gCommonConnection->SQLServerName(), folder.server());
}

// StartProgram takes gExeName from the executable, dropping "Exe" in any case; names the log and
// .set files after it in the program folder; sets gSNOption to 1; opens both connections; and
// takes the work date, the Shamsi date text and the year from the clock, leaving location and user
// at zero.
TEST_F(SessionStart, TheStartPreparesTheSessionBeforeTheMainWindow)
{
    // The clock is fixed so the Shamsi date text and year checked below follow from one known day.
    writeDemoStartInfo();
    // The first day of 1395.
    os::FixedClock clock(QDateTime(QDate(2016, 3, 20), QTime(8, 30)));
    os::ScopedClock scoped(clock);
    const struct {
        const char *executable;
        const char *base;
    } cases[] = {{"VemakExe", "Vemak"}, {"VemakEXE", "Vemak"}, {"Anbar.bin", "Anbar"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.executable);
        core::resetSession();
        // gSNOption is cleared first, so the check for 1 shows that StartProgram sets it.
        core::session().gSNOption = 0;
        session::setProgramExecutable(programDir.file(QString::fromLatin1(c.executable)));
        // The section read is the executable's base name, so "Anbar" needs its own [Anbar] file;
        // the Vemak cases use the file written before the loop.
        if (QString::fromLatin1(c.base) != QLatin1String("Vemak"))
            writeStartInfo("[" + QString::fromLatin1(c.base) + "]\r\nServerIP=" + folder.server() + "\r\nServerPassword=" +
                           kDemoSqlCipher + "\r\n");
        ASSERT_TRUE(session::StartProgram());

        const core::SessionState &s = core::session();
        const QString base = QString::fromLatin1(c.base);
        EXPECT_EQ(s.gExeName, base);
        ASSERT_TRUE(s.gTemplate);
        EXPECT_EQ(s.gTemplate->LogFileName(), programDir.file(base + QStringLiteral(".log")));
        EXPECT_EQ(s.gTemplate->SetFileName(), programDir.file(base + QStringLiteral(".set")));
        EXPECT_EQ(s.gSNOption, 1);
        ASSERT_TRUE(s.gSecurityConnection && s.gCommonConnection);
        EXPECT_EQ(s.gSecurityConnection->state(), datalib::Connection::Open);
        EXPECT_EQ(s.gCommonConnection->state(), datalib::Connection::Open);
        EXPECT_EQ(s.gWorkDate, QDate(2016, 3, 20));
        EXPECT_EQ(s.gWorkShamsiDate, QStringLiteral("950101"));
        EXPECT_EQ(s.gWorkYear, 1395);
        EXPECT_EQ(s.gLocationSN, Decimal(0));
        EXPECT_EQ(s.gUserID, 0);
    }
    // A successful start shows nothing in any case.
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// A bad value in the user's decryption settings does not end the start: it counts as unset
// (the defaults decrypt the start-up file's password and are written back), and the
// program's log gets one line for each value replaced.
TEST_F(SessionStart, UnreadableDecryptionSettingsTakeTheDefaultsWithALogLine)
{
    // XDG_CONFIG_HOME is pointed at a temporary folder so the decryption settings file is written
    // there. The scope guard restores the variable on every exit path, including an ASSERT that
    // ends the test early.
    TempDir config;
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    const auto restoreConfig = qScopeGuard([&savedConfig] { qputenv("XDG_CONFIG_HOME", savedConfig); });
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const QString settingsFile = os::userSettingsFile(os::cryptoSettingsApp());
    // This guard stops the test before the bad settings are written anywhere other than the
    // temporary folder.
    ASSERT_TRUE(settingsFile.startsWith(config.path()));
    {
        QDir().mkpath(QFileInfo(settingsFile).path());
        QFile file(settingsFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\nEnhancedProvider=maybe\nHashMethod=abc\n");
    }
    // The globals are given values that differ from the defaults, so the checks after the start
    // show that the repaired settings set them and not values left over from earlier.
    core::gEnhancedProvider = true;
    core::gHashMethod = 99;
    writeDemoStartInfo();

    EXPECT_TRUE(session::StartProgram());

    const core::SessionState &s = core::session();
    ASSERT_TRUE(s.gCommonConnection);
    EXPECT_EQ(s.gCommonConnection->state(), Connection::Open);
    EXPECT_EQ(s.gCommonConnection->SQLPassword(), kDemoPassword);
    EXPECT_FALSE(core::gEnhancedProvider);
    EXPECT_EQ(core::gHashMethod, 2);
    EXPECT_EQ(core::GetCryptoSetting(QStringLiteral("EnhancedProvider")), QStringLiteral("False"));
    EXPECT_EQ(core::GetCryptoSetting(QStringLiteral("HashMethod")), QStringLiteral("2"));
    // The log is Vemak.log because the fixture's executable name gives the base name Vemak.
    QFile log(programDir.file(QStringLiteral("Vemak.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // Exactly two lines are expected, one for each replaced value, and nothing else is logged on
    // this otherwise successful start. endsWith allows for whatever the log puts before each
    // message.
    ASSERT_EQ(lines.size(), 2) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(
        "مقدار «EnhancedProvider» در تنظيمات PWDTest\\Settings خوانا نبود: «maybe»؛ مقدار پيش فرض «False» به جاي آن نوشته شد")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(
        "مقدار «HashMethod» در تنظيمات PWDTest\\Settings خوانا نبود: «abc»؛ مقدار پيش فرض «2» به جاي آن نوشته شد")))
        << lines[1].toStdString();
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// A server folder that does not exist makes StartProgram throw DbError to its caller, and no
// common connection is left in the session.
TEST_F(SessionStart, AStartWithoutItsServerPassesTheErrorOn)
{
    writeStartInfo("[Vemak]\r\nServerIP=embedded:" + programDir.file(QStringLiteral("no-such-folder")) + "\r\n");
    EXPECT_THROW(session::StartProgram(), DbError);
    EXPECT_FALSE(core::session().gCommonConnection);
}

// A driver that echoes the connection text it was given in its error, password and all,
// as some ODBC drivers do.
class EchoingBackend final : public datalib::Backend {
public:
    void open(const datalib::ConnectionParams &params) override
    {
        throw DbError(QStringLiteral("[FreeTDS] Login failed: DRIVER={FreeTDS};SERVER=%1;UID=%2;PWD=%3; (password %3 refused)")
                          .arg(params.server, params.user, params.password));
    }
    void close() override {}
    bool isOpen() const override { return false; }
    BatchResult execute(const QString &, const QVariantList &) override { return {}; }
    int callProcedure(const QString &, QList<ProcArg> &, QList<ResultSet> *) override { return 0; }
    std::optional<QList<datalib::ProcParameter>> procedureParameters(const QString &) override { return std::nullopt; }
    void beginTransaction() override {}
    void commit() override {}
    void rollback() override {}
    void setCommandTimeout(int) override {}
};

// The program's entry shows an error of the start in the library's error box, never with
// the start-up password in it (in the box, the log or anywhere written), and goes on when
// the start succeeds.
TEST_F(SessionStart, AStartThatFailsShowsItsErrorWithTheSecretsMasked)
{
    // Servers beginning with "echo:" are routed to this backend; the scope guard registers an
    // empty factory under the prefix on every exit path.
    datalib::registerBackend(QStringLiteral("echo:"), [] { return std::make_unique<EchoingBackend>(); });
    const auto unregister = qScopeGuard([] { datalib::registerBackend(QStringLiteral("echo:"), {}); });
    const QString missing = QStringLiteral("embedded:") + programDir.file(QStringLiteral("no-such-folder"));
    // Three outcomes: the echoing server must show its error with each copy of the password
    // replaced by ****; the missing folder must show whatever the library says of it; the demo
    // server must start with no box.
    const struct {
        QString server;
        QString shown;  // "" when the start goes on
    } cases[] = {
        {QStringLiteral("echo:sql1"),
         QStringLiteral("[FreeTDS] Login failed: DRIVER={FreeTDS};SERVER=echo:sql1;UID=kuzprogrammer;PWD=****; (password **** "
                        "refused)")},
        {missing, {}},
        {folder.server(), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.server.toStdString());
        core::resetSession();
        boxes.clear();
        writeStartInfo("[Vemak]\r\nServerIP=" + c.server + "\r\nServerPassword=" + kDemoSqlCipher + "\r\n");
        QString expected = c.shown;
        // The missing folder's message names a temporary path and is worded by the library, so the
        // expected text is taken from a direct StartProgram call and the session and boxes are
        // reset before RunStart.
        if (c.server == missing) {
            // What the connection says of a missing folder, as the caller of the start got it.
            try {
                session::StartProgram();
                ADD_FAILURE() << "the start went on";
            } catch (const DbError &e) {
                expected = e.message();
            }
            core::resetSession();
            boxes.clear();
        }
        // RunStart returns whether the start succeeded; on failure it shows exactly one critical
        // box with the error title in the library's box, not the system box.
        const bool started = session::RunStart();
        EXPECT_EQ(started, expected.isEmpty());
        if (started) {
            EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
            continue;
        }
        ASSERT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
        const os::MessageRequest &box = boxes.shown()[0];
        EXPECT_EQ(box.text, expected);
        EXPECT_EQ(box.title, QStringLiteral("خطا"));
        EXPECT_TRUE(box.flags & os::MbCritical);
        EXPECT_FALSE(box.systemBox);
        // Besides the box, neither the log, the settings nor any file in the program folder may
        // hold the plaintext password.
        EXPECT_FALSE(everythingWritten().join(u'\n').contains(kDemoPassword));
        // The log holds the error as it was shown.
        QFile log(programDir.file(QStringLiteral("Vemak.log")));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        // Only the first 30 characters of the expected text, after os::plainPaths, are looked for
        // in the log.
        EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(os::plainPaths(expected).left(30)));
    }
}

// Without the library's system object the plain box shows a caught error, its secrets
// masked as well.
TEST_F(SessionStart, ACaughtErrorWithoutTheLibraryIsShownMaskedInThePlainBox)
{
    // With the session reset there is no template, so the error goes to the plain system box under
    // the program's title; every text in the list, cipher and plaintext alike, is replaced by
    // ****.
    core::resetSession();
    session::showCaughtError(DbError(QStringLiteral("cannot read ") + kDemoSqlCipher + QStringLiteral(" for ") + kDemoPassword),
                             {kDemoSqlCipher, kDemoPassword});
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("cannot read **** for ****"));
    EXPECT_TRUE(boxes.shown()[0].systemBox);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("سيستم وماک"));
}

// versionText puts the version label before the number, and the window shows the program's name,
// its version and a non-empty third label. Once shown it is centred on the primary screen within
// one pixel, and a left click on the version label hides it.
TEST(AboutWindow, NameVersionCentredAndAClickClosesIt)
{
    EXPECT_EQ(session::FrmVemakAbout::versionText(QStringLiteral("5.0.230")), QStringLiteral("نسخه : 5.0.230"));
    session::FrmVemakAbout about;
    EXPECT_EQ(about.Label1()->text(), QStringLiteral("سيستم وماک"));
    EXPECT_EQ(about.lbl_Version()->text(), QStringLiteral("نسخه : ") + session::programVersion());
    EXPECT_FALSE(about.Label3()->text().isEmpty());
    about.show();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_LE(std::abs(about.geometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(about.geometry().center().y() - screen.center().y()), 1);
    QTest::mouseClick(about.lbl_Version(), Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
}

// OpenSecurityConnections alone also passes an unreachable server's DbError on and leaves no
// common connection in the session.
TEST_F(SessionStart, UnreachableServerPassesToTheCaller)
{
    writeStartInfo("[Vemak]\r\nServerIP=embedded:" + programDir.file(QStringLiteral("no-such-folder")) +
                   "\r\nServerPassword=" + kDemoSqlCipher + "\r\n");
    EXPECT_THROW(session::OpenSecurityConnections(), DbError);
    EXPECT_FALSE(core::session().gCommonConnection);
}

// --- the connections of a location

class LocationConnections : public SessionStart {
protected:
    // Each test starts with the security and common connections open on the demo, location 1.101
    // and site identifier 0.101.
    void SetUp() override
    {
        SessionStart::SetUp();
        writeDemoStartInfo();
        session::OpenSecurityConnections();
        core::session().gLocationSN = dec("1.101");
        core::session().gIdentifier = dec("0.101");
    }
    // Dereferences the common connection, so it may be used only while gCommonConnection is set.
    Connection &common() { return *core::session().gCommonConnection; }
    // Changes one column of the location's Main row in uConnection. The column name is spliced
    // into the statement text while the value and location are bound, so only the fixed column
    // names of these tests are passed.
    void setDefinition(const QString &column, const QVariant &value, const char *location = "1.101")
    {
        common().Execute("UPDATE uConnection SET " + column + " = ? WHERE SystemLocationID = ? AND ConnectionKey = 'Main'",
                         {value, dbvalue::fromDecimal(dec(location))});
    }
};

// Locations 1.101 and 2.101 share one Main definition apart from their timeouts. An undefined pair
// returns false, clears made, leaves the pointer empty and shows "Connections not defined". made
// starts true, so clearing it is visible. Defined connections open the Vemak database with
// Vemak.dbi as their ini file, and its aVemak table holds five rows.
TEST_F(LocationConnections, DemoLocations)
{
    const struct {
        const char *location;
        const char *key;
        bool defined;
        int connectTimeout;
        int commandTimeout;
    } cases[] = {
        {"1.101", "Main", true, 60, 300},
        {"2.101", "Main", true, 30, 600},
        {"3.101", "Main", false, 0, 0},  // the accounting system's location has no warehouse
        {"2.101", "MasterData", false, 0, 0},  // the head office reaches the current accounting system only
        {"0", "Main", false, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.location) + " " + c.key);
        boxes.clear();
        core::session().gLocationSN = dec(c.location);
        std::shared_ptr<Connection> connection;
        bool made = true;
        EXPECT_EQ(session::OpenLocationConnection(connection, QString::fromLatin1(c.key), made), c.defined);
        EXPECT_EQ(made, c.defined);
        if (!c.defined) {
            EXPECT_FALSE(connection);
            EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Connections not defined")});
            continue;
        }
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
        ASSERT_TRUE(connection);
        EXPECT_EQ(connection->state(), Connection::Open);
        EXPECT_EQ(connection->SQLServerName(), folder.server());
        EXPECT_EQ(connection->SQLDatabaseName(), QStringLiteral("Vemak"));
        EXPECT_EQ(connection->SQLUserId(), QStringLiteral("kuzprogrammer"));
        EXPECT_EQ(connection->SQLPassword(), kDemoPassword);
        EXPECT_EQ(connection->connectionTimeout(), c.connectTimeout);
        EXPECT_EQ(connection->commandTimeout(), c.commandTimeout);
        EXPECT_FALSE(connection->iniFileSectionHasDBName());
        EXPECT_EQ(connection->iniFileName(), session::programFolder() + QStringLiteral("Vemak.dbi"));
        EXPECT_EQ(connection->scalar(QStringLiteral("SELECT COUNT(*) FROM aVemak")).toInt(), 5);
    }
    EXPECT_FALSE(exits.exited());
}

// The first call always makes a connection. A second call keeps it when the server text, user,
// password (blanks around it trimmed) and database are unchanged; timeouts do not count. Any other
// difference, even a trailing '/' on the server, makes a new connection and closes the replaced
// one.
TEST_F(LocationConnections, KeptOrMadeAnew)
{
    const QString server = folder.server();
    const struct {
        const char *name;
        const char *column;  // nullptr: the definition is left as it is
        QVariant value;
        bool kept;
    } cases[] = {
        {"unchanged", nullptr, {}, true},
        {"same server written out", "ServerName", server, true},
        {"password with blanks around", "SqlPassword", QString("  " + kDemoSqlCipher + " "), true},
        {"other timeouts", "ConnectTimeout", 5, true},
        {"other server text", "ServerName", QString(server + "/"), false},
        {"other user", "SqlUser", QStringLiteral("otheruser"), false},
        {"other password", "SqlPassword", QStringLiteral(""), false},
        {"other database", "DatabaseName", QStringLiteral("Common"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<Connection> connection;
        // made starts false, so the ASSERT shows that the first call set it.
        bool made = false;
        ASSERT_TRUE(session::OpenLocationConnection(connection, QStringLiteral("Main"), made));
        ASSERT_TRUE(made);
        const std::shared_ptr<Connection> first = connection;
        if (c.column)
            setDefinition(QString::fromLatin1(c.column), c.value);

        EXPECT_TRUE(session::OpenLocationConnection(connection, QStringLiteral("Main"), made));
        EXPECT_EQ(made, !c.kept);
        EXPECT_EQ(connection == first, c.kept);
        EXPECT_EQ(connection->state(), Connection::Open);
        if (!c.kept) {
            EXPECT_EQ(first->state(), Connection::Closed) << "the replaced connection is closed";
        }
        // The table is rebuilt with one Main row for 1.101, so every case starts from the same
        // definition; the connection variable is new in each iteration, so the first call always
        // makes one.
        common().Execute(QStringLiteral("DELETE FROM uConnection"));
        common().Execute(QStringLiteral(
            "INSERT INTO uConnection (ConnectionSN, SystemLocationID, ConnectionKey, ServerName, Provider, DatabaseName, "
            "SqlUser, SqlPassword, ConnectTimeout, CommandTimeout) VALUES (1.101, 1.101, 'Main', 'embedded:', "
            "'embedded', 'Vemak', 'kuzprogrammer', ?, 60, 300)"),
                         {kDemoSqlCipher});
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// An undefined key returns false and clears made, but leaves the caller's pointer, and the
// connection it holds still open.
TEST_F(LocationConnections, UndefinedKeyLeavesTheCallersConnection)
{
    std::shared_ptr<Connection> connection;
    bool made = false;
    ASSERT_TRUE(session::OpenLocationConnection(connection, QStringLiteral("Main"), made));
    const std::shared_ptr<Connection> held = connection;
    made = true;
    EXPECT_FALSE(session::OpenLocationConnection(connection, QStringLiteral("Khazaneh"), made));
    EXPECT_FALSE(made);
    EXPECT_EQ(connection, held);
    EXPECT_EQ(held->state(), Connection::Open);
}

// The location's SecAppVersion row gives a minimum and a maximum version, with a NULL maximum
// leaving the range open. From these cases the program's version lies at or above 5.0.0 and below
// 5.0.231. A refused version calls exitProgram with ExitVersionRefused, returns false and makes no
// connection, without a box.
TEST_F(LocationConnections, RefusedVersionEndsTheProgram)
{
    const struct {
        const char *name;
        const char *min;
        const char *max;
        bool refused;
    } cases[] = {
        {"this version within the range", "5.0.0", nullptr, false},
        {"an older range only", "4.0.0", "4.9.9", true},
        {"a newer range only", "5.0.231", nullptr, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        common().Execute(QStringLiteral("DELETE FROM SecAppVersion"));
        common().Execute(QStringLiteral("INSERT INTO SecAppVersion (LocationSN, MinVersion, MaxVersion) VALUES (1.101, ?, ?)"),
                         {QString::fromLatin1(c.min), c.max ? QVariant(QString::fromLatin1(c.max)) : QVariant()});
        // The recorder is scoped to the case, so the codes compared are only those of this call.
        session::RecordedExits recorded;
        std::shared_ptr<Connection> connection;
        bool made = true;
        EXPECT_EQ(session::OpenLocationConnection(connection, QStringLiteral("Main"), made), !c.refused);
        EXPECT_EQ(recorded.codes(), c.refused ? QList<int>{session::ExitVersionRefused} : QList<int>{});
        EXPECT_EQ(bool(connection), !c.refused) << "a refused version makes no connection";
        EXPECT_EQ(made, !c.refused);
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << "the refusal ends the program without a message of ours";
}

// A definition whose server cannot be opened returns false, clears made and empties the caller's
// pointer even though it held an open connection, and shows one error box. Once the definition is
// restored, the next call makes a new one.
TEST_F(LocationConnections, FailureShowsTheLibrarysError)
{
    std::shared_ptr<Connection> connection;
    bool made = false;
    ASSERT_TRUE(session::OpenLocationConnection(connection, QStringLiteral("Main"), made));
    setDefinition(QStringLiteral("ServerName"), QString("embedded:" + programDir.file(QStringLiteral("gone"))));

    made = true;
    EXPECT_FALSE(session::OpenLocationConnection(connection, QStringLiteral("Main"), made));
    EXPECT_FALSE(made);
    EXPECT_FALSE(connection) << "a connection that did not open is not handed back";
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("خطا"));
    EXPECT_FALSE(boxes.shown()[0].text.isEmpty());

    // Once the definition is right again, the next call makes the connection.
    setDefinition(QStringLiteral("ServerName"), QStringLiteral("embedded:"));
    EXPECT_TRUE(session::OpenLocationConnection(connection, QStringLiteral("Main"), made));
    EXPECT_TRUE(made);

    // Without the common connection nothing can be read: the error is the library's.
    boxes.clear();
    // After this reset common() would dereference null, so the test ends without calling it again.
    core::session().gCommonConnection.reset();
    EXPECT_FALSE(session::OpenLocationConnection(connection, QStringLiteral("Main"), made));
    EXPECT_FALSE(made);
}

// --- the warehouse connection

TEST_F(LocationConnections, WarehouseConnectionAndItsOptions)
{
    // OpenVemakConnection returns true when it makes gConnection. The identifier comes from
    // gIdentifier, a non-zero identifier gives a writable connection, set-SN triggers are created
    // but not removed, some tables map to other databases with a ".." suffix, field captions are
    // available and the template shows cell text in tooltips.
    ASSERT_TRUE(session::OpenVemakConnection());
    Connection &warehouse = *core::session().gConnection;
    EXPECT_EQ(warehouse.state(), Connection::Open);
    EXPECT_EQ(warehouse.SQLDatabaseName(), QStringLiteral("Vemak"));
    EXPECT_EQ(warehouse.identifier(), dec("0.101"));
    EXPECT_FALSE(warehouse.isViewOnly());
    EXPECT_TRUE(warehouse.createSetSNTrigger());
    EXPECT_FALSE(warehouse.removeSetSNTrigger());
    EXPECT_FALSE(warehouse.autoMark());
    EXPECT_EQ(warehouse.databaseOfTable(QStringLiteral("pFactory")), QStringLiteral("ProductPlanning.."));
    EXPECT_EQ(warehouse.databaseOfTable(QStringLiteral("Users")), QStringLiteral("TorveloSecurity.."));
    EXPECT_FALSE(warehouse.fieldCaption(QStringLiteral("aKala"), QStringLiteral("KalaCode")).isEmpty());
    EXPECT_TRUE(core::session().gTemplate->CellTextInTooltip());

    // The same location again: the connection stays, nothing is declared again.
    const Connection *first = core::session().gConnection.get();
    // A second call for the same location returns false and keeps the same object.
    EXPECT_FALSE(session::OpenVemakConnection());
    EXPECT_EQ(core::session().gConnection.get(), first);
}

TEST_F(LocationConnections, KeptWarehouseConnectionFollowsTheSite)
{
    // Identifier and view-only state after each login or warehouse choice, the connection
    // being kept throughout (both demo locations share one definition but for timeouts).
    const struct {
        // Each step sets a location and identifier and calls OpenVemakConnection again. The
        // definition is unchanged, so the connection is kept while its identifier and view-only
        // state follow the step; identifier 0 makes it view-only with access right 8, others give
        // 15.
        const char *location;
        const char *identifier;
        bool viewOnly;
        const char *newKey;
    } steps[] = {
        {"1.101", "0.101", false, "1.101"},
        {"1.101", "0", true, nullptr},
        {"2.101", "0.102", false, "1.102"},
        {"1.101", "0.101", false, "2.101"},
    };
    core::session().gLocationSN = dec("1.101");
    core::session().gIdentifier = dec("0.101");
    ASSERT_TRUE(session::OpenVemakConnection());
    core::session().gConnection->Execute(
        QStringLiteral("CREATE TABLE tSiteItem (SiteItemSN decimal(18,3) NOT NULL PRIMARY KEY, Dsc varchar(20))"));
    const Connection *first = core::session().gConnection.get();
    int n = 0;
    for (const auto &s : steps) {
        SCOPED_TRACE(std::string(s.location) + " / " + s.identifier);
        core::session().gLocationSN = dec(s.location);
        core::session().gIdentifier = dec(s.identifier);
        EXPECT_FALSE(session::OpenVemakConnection());
        ASSERT_EQ(core::session().gConnection.get(), first) << "an unchanged definition keeps the connection";
        Connection &warehouse = *core::session().gConnection;
        EXPECT_EQ(warehouse.identifier(), dec(s.identifier));
        EXPECT_EQ(warehouse.isViewOnly(), s.viewOnly);
        EXPECT_EQ(warehouse.accessRight(), s.viewOnly ? 8 : 15);
        if (s.newKey) {
            // The key gets the next whole number among keys carrying the current identifier's
            // fraction, plus that fraction: the first row at .101 gets 1.101, the first at .102
            // gets 1.102, and the second at .101 gets 2.101.
            warehouse.Execute(QStringLiteral("INSERT INTO tSiteItem (SiteItemSN, Dsc) VALUES (0, ?)"), {QString::number(++n)});
            EXPECT_EQ(dbvalue::toText(warehouse.scalar(QStringLiteral("SELECT MAX(SiteItemSN) FROM tSiteItem WHERE Dsc = ?"),
                                                       {QString::number(n)})),
                      QString::fromLatin1(s.newKey))
                << "a new key carries the fraction of the site the user works at now";
        }
    }

    // The warehouse choice changes the identifier without a new login.
    core::session().gIdentifier = dec("0.102");
    // ApplySessionSite gives the kept connection the session's current identifier without opening
    // a new one.
    session::ApplySessionSite();
    EXPECT_EQ(core::session().gConnection->identifier(), dec("0.102"));
}

// Without a location the warehouse connection copies the common connection's server, password and
// timeout, opens database Vemak and takes its ini file name from the exact-case base name, so
// "Vemakexe" keeps its suffix. Identifier zero makes it view-only, and a second call keeps it and
// returns false.
TEST_F(LocationConnections, WarehouseConnectionWithoutALocation)
{
    const struct {
        const char *executable;
        const char *iniFile;
    } cases[] = {{"VemakExe", "Vemak.dbi"}, {"Vemakexe", "Vemakexe.dbi"}, {"Anbar", "Anbar.dbi"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.executable);
        // The connection, location and identifier are cleared in each case so every executable
        // name makes its own connection.
        core::session().gConnection.reset();
        core::session().gLocationSN = Decimal();
        core::session().gIdentifier = Decimal();
        session::setProgramExecutable(programDir.file(QString::fromLatin1(c.executable)));
        ASSERT_TRUE(session::OpenVemakConnection());
        Connection &warehouse = *core::session().gConnection;
        EXPECT_EQ(warehouse.SQLServerName(), common().SQLServerName());
        EXPECT_EQ(warehouse.SQLDatabaseName(), QStringLiteral("Vemak"));
        EXPECT_EQ(warehouse.SQLPassword(), kDemoPassword);
        EXPECT_EQ(warehouse.connectionTimeout(), common().connectionTimeout());
        EXPECT_EQ(warehouse.iniFileName(), session::programFolder() + QString::fromLatin1(c.iniFile));
        EXPECT_TRUE(warehouse.isViewOnly()) << "site identifier 0";
        // Without a location an existing connection is simply kept.
        EXPECT_FALSE(session::OpenVemakConnection());
    }
}

TEST_F(LocationConnections, LocationWithoutAWarehouseConnection)
{
    // Location 3.101 has no Main definition, so no warehouse connection is made and the
    // undefined-connection message is shown.
    core::session().gLocationSN = dec("3.101");
    core::session().gIdentifier = Decimal();
    EXPECT_FALSE(session::OpenVemakConnection());
    EXPECT_FALSE(core::session().gConnection);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Connections not defined")});
}

TEST_F(LocationConnections, HostNameAsTheServerSeesIt)
{
    // The host name the server reports is fixed here and cleared at the end. Without a warehouse
    // connection the call returns an empty name and shows one critical box under the program's
    // title; once the connection exists the server's answer comes back.
    server::setHostNameForTests(QStringLiteral("ANBAR-PC7"));
    EXPECT_EQ(session::GetHostNameFromServer(), QString()) << "no warehouse connection yet";
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("خطا در تهيه نام دستگاه از سرور")});
    EXPECT_EQ(boxes.shown()[0].flags, int(os::MbCritical));
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("سيستم وماک"));

    ASSERT_TRUE(session::OpenVemakConnection());
    EXPECT_EQ(session::GetHostNameFromServer(), QStringLiteral("ANBAR-PC7"));
    server::setHostNameForTests(QString());
}

// --- secrets

TEST_F(LocationConnections, NoPasswordIsWrittenOrShown)
{
    // Both connections are opened, and SaveAllIniData writes the warehouse ini data into the
    // program folder. A failing connection and a failing statement then reach the boxes and the
    // log through the library's ShowError. After all of that, neither the written files, the boxes
    // nor either connection string may contain the plaintext password.
    std::shared_ptr<Connection> connection;
    bool made = false;
    ASSERT_TRUE(session::OpenVemakConnection());
    ASSERT_TRUE(session::OpenLocationConnection(connection, QStringLiteral("Main"), made));
    core::session().gConnection->SaveAllIniData();
    // A failing connection and a failing statement reach the message and the log.
    setDefinition(QStringLiteral("ServerName"), QString("embedded:" + programDir.file(QStringLiteral("gone"))));
    EXPECT_FALSE(session::OpenLocationConnection(connection, QStringLiteral("Main"), made));
    try {
        core::session().gCommonConnection->Execute(QStringLiteral("SELECT * FROM NoSuchTable"));
    } catch (const DbError &) {
        core::session().gTemplate->ShowError(0);
    }
    writeStartInfo(QStringLiteral("[Vemak]\r\nServerIP=x\r\n"));  // the start-up file itself holds a cipher text only

    // At least two boxes and two log lines show that both failures were reported, so a clean
    // search cannot come from nothing having been written.
    ASSERT_GE(boxes.shown().size(), 2);
    QFile log(programDir.file(QStringLiteral("Vemak.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_GE(log.readAll().count('\n'), 2) << "both failures reached the library's log";
    QStringList written = everythingWritten();
    written << core::session().gConnection->ConnectionString() << core::session().gCommonConnection->ConnectionString();
    for (const QString &text : std::as_const(written))
        EXPECT_FALSE(text.contains(kDemoPassword)) << text.toStdString();
}

}  // namespace
