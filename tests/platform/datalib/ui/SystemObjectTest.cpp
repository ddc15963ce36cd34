// The data library's system object: its text encoding, its last error (shown and
// logged) over real connections on a demo data folder, its date members, the
// right-to-left arrangement of forms, the program's clock and its file-name dialog.

#include "platform/datalib/ui/SystemObject.h"

#include "platform/base/ShamsiArithmetic.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/QtFileDialogs.h"
#include "platform/os/Clock.h"
#include "platform/os/FileDialog.h"
#include "platform/os/MessageBox.h"
#include "platform/os/ProgramLog.h"
#include "platform/os/ShownPath.h"
#include "support/TempDir.h"
#include "support/db/TestDataFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace vemak;
using datalib::SystemObject;

namespace {

// Opening failure yields an empty string, not an error. A missing or unreadable log therefore
// reads as empty and fails the line-count checks that follow instead of stopping the test; the
// bytes are read as UTF-8.
QString readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The expected encoded form is a capital V, at least one pair of upper-case hexadecimal digits,
// then exactly four more digits, anchored at both ends. For example "V4D4141" is V, the pair 4D
// and then 4141; no blank may come before or after.
const QRegularExpression kEncodedForm(QStringLiteral("^V([0-9A-F]{2})+[0-9A-F]{4}$"));

}  // namespace

// ---------------------------------------------------------------------------------------
// The text encoding

TEST(SystemObjectEncoding, AnyTextComesBackAsItWas)
{
    // Beyond Persian text, the list covers characters outside the basic plane (surrogate pairs),
    // NULs inside the text, a leading byte-order mark, a text already in the encoded form, and a
    // 5003-character text.
    const QString texts[] = {
        QStringLiteral("a"),
        QStringLiteral("1234"),
        QStringLiteral("سيستم وماک"),
        QStringLiteral("رمز\u200Cعبور ۱۲۳۴ ي ك ی ک"),  // zero-width non-joiner, Persian digits, both Yehs and Kafs
        QStringLiteral("Mixed متن 12.5 %"),
        QStringLiteral("\u200F\u202Bجهت\u202C"),       // direction marks
        QStringLiteral("line1\nline2\r\n\ttab"),
        QString(QChar(0)) + QStringLiteral("nul inside") + QChar(0),
        QStringLiteral("\uFEFFstarts with a byte-order mark"),
        QStringLiteral("emoji \U0001F600 and \U00010348"),
        QStringLiteral("V"),
        QStringLiteral("V4D4141"),  // a text that is itself in the encoded form
        QStringLiteral("   "),
        QString(5000, QChar(0x0645)) + QStringLiteral("end"),
    };
    // One object with the default key serves every text, so the second encode on each pass checks
    // that the output is the same on every call.
    SystemObject system;
    for (const QString &text : texts) {
        // Only the first 40 characters go into the trace, so the 5000-character case does not
        // flood the failure output.
        SCOPED_TRACE(text.left(40).toStdString());
        const QString encoded = system.EncodeStr(text);
        EXPECT_TRUE(kEncodedForm.match(encoded).hasMatch()) << encoded.left(60).toStdString();
        // This also holds for "V4D4141": encoding a text that already looks encoded must still
        // change it rather than pass it through.
        EXPECT_NE(encoded, text);
        EXPECT_EQ(system.DecodeStr(encoded), text);
        EXPECT_EQ(system.EncodeStr(text), encoded) << "the same text always encodes the same way";
    }
    // An empty text stays empty in both directions rather than becoming a mark plus a sum; the
    // pattern needs at least one data pair, so empty is outside the form.
    EXPECT_EQ(system.EncodeStr(QString()), QString());
    EXPECT_EQ(system.DecodeStr(QString()), QString());
}

TEST(SystemObjectEncoding, TheFormIsFixed)
{
    // Worked by hand: 'A' (0x41) ^ 'V' (0x56) ^ 0x5A = 0x4D; the Fletcher sum of 0x41 is
    // 0x4141. A repeated letter encodes differently: 0x41 ^ 'e' (0x65) ^ 0x4D = 0x69, and
    // the sum of 0x41 0x41 is 0xC382. Stored passwords depend on this form.
    EXPECT_EQ(SystemObject::encodeText(QStringLiteral("A"), QStringLiteral("Vemak")), QStringLiteral("V4D4141"));
    EXPECT_EQ(SystemObject::encodeText(QStringLiteral("AA"), QStringLiteral("Vemak")), QStringLiteral("V4D69C382"));
    // The literal is lower-case, and only its first character is turned back into a capital V,
    // giving "V4d69c382". Only the hexadecimal digits are lower-case here, and decoding still
    // succeeds.
    EXPECT_EQ(SystemObject::decodeText(QStringLiteral("v4d69c382").replace(0, 1, QLatin1Char('V')), QStringLiteral("Vemak")),
              QStringLiteral("AA"))
        << "lower-case digits read as well";
    SystemObject system;
    // A default-constructed object uses the same key that the static calls above pass, so its
    // output matches the worked value.
    EXPECT_EQ(system.EncodeStr(QStringLiteral("AA")), QStringLiteral("V4D69C382")) << "the default key";
}

TEST(SystemObjectEncoding, TextNotInTheFormComesBackUnchanged)
{
    SystemObject system;
    // This valid encoding is the base for two copies that are damaged by a single character each.
    const QString good = system.EncodeStr(QStringLiteral("رمز"));
    QString badDigit = good;
    // Index 0 is the mark, so index 3 falls inside the encoded data. Swapping between '0' and '1'
    // keeps the character hexadecimal and always changes it, so only the checksum can reject the
    // result.
    badDigit[3] = badDigit[3] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    QString badSum = good;
    // Here the last checksum digit changes while the data stays intact, so the text keeps the form
    // but its sum no longer agrees.
    badSum[badSum.size() - 1] = badSum.back() == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    // Each entry either breaks the form (length, digit parity, non-hexadecimal or non-ASCII digit,
    // wrong mark, surrounding blanks) or keeps the form and fails a later check (sum, UTF-8).
    const QString texts[] = {
        QStringLiteral("9E1C07B3D58F26A4C0B9E7D1A3F5628C"),  // hexadecimal of another kind
        QStringLiteral("12"),
        QStringLiteral("V"),
        QStringLiteral("V12"),
        QStringLiteral("V4D414"),      // too short
        QStringLiteral("V4D41411"),    // odd number of digits
        QStringLiteral("VZZ4141"),     // not hexadecimal
        QStringLiteral("W4D4141"),     // another mark
        QStringLiteral(" V4D4141"),    // a blank before the mark
        QStringLiteral("V4D4141 "),
        QStringLiteral("V٤D4141"),     // an Arabic-Indic digit
        QStringLiteral("كلمه عبور"),
        QStringLiteral("VFF00FF"),     // sums right, but not UTF-8 (0xA5 alone)
        badDigit,
        badSum,
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        // The member and static calls report the same failure in two ways: DecodeStr hands the
        // input back unchanged, while decodeText gives an empty optional.
        EXPECT_EQ(system.DecodeStr(text), text);
        // defaultEncodeKey() is the key a default object uses, so both calls judge the text with
        // the same key.
        EXPECT_FALSE(SystemObject::decodeText(text, SystemObject::defaultEncodeKey()).has_value());
    }
}

TEST(SystemObjectEncoding, KeyComesFromTheSettingsFile)
{
    test::TempDir dir;
    const QString setFile = dir.file(QStringLiteral("Vemak.set"));
    {
        // The inner scope closes the file, so its contents are on disk before setSetFileName
        // causes them to be read.
        QFile f(setFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Dabro]\nEncodeKey=Other key\n");
    }
    SystemObject byDefault;
    SystemObject keyed;
    // Once the settings file is set, encoding uses its EncodeKey value instead of the default key.
    keyed.setSetFileName(setFile);
    EXPECT_EQ(keyed.SetFileName(), setFile);

    const QString text = QStringLiteral("رمز جديد");
    const QString encoded = keyed.EncodeStr(text);
    EXPECT_EQ(encoded, SystemObject::encodeText(text, QStringLiteral("Other key")));
    // The same text under two keys gives two different encodings.
    EXPECT_NE(encoded, byDefault.EncodeStr(text));
    EXPECT_EQ(keyed.DecodeStr(encoded), text);
    // Encoded with another key: not this object's form.
    EXPECT_EQ(byDefault.DecodeStr(encoded), encoded);

    // A settings file without the key, or none at all, keeps the default.
    SystemObject noKey;
    // The named file does not exist. No exception is raised, and the default key stays in force.
    noKey.setSetFileName(dir.file(QStringLiteral("missing.set")));
    EXPECT_EQ(noKey.EncodeStr(text), byDefault.EncodeStr(text));
}

// ---------------------------------------------------------------------------------------
// The last error, shown and logged

class SystemObjectErrors : public ::testing::Test {
protected:
    std::shared_ptr<datalib::Connection> open(const QString &password = QStringLiteral("secret"))
    {
        auto c = system.NewConnection(folder.server(), QStringLiteral("Vemak"), QStringLiteral("kuzprogrammer"), password);
        c->OpenConnection();
        return c;
    }
    // The table name is spliced into the statement, so a test can choose text that the server's
    // error message will repeat, such as a password.
    static void failStatement(datalib::Connection &c, const QString &table = QStringLiteral("NoSuchTable"))
    {
        EXPECT_THROW(c.Execute(QStringLiteral("SELECT * FROM ") + table), DbError);
    }

    test::TestDataFolder folder;
    // Records each message box in place of showing it, so ShowError's output can be read back
    // through shown().
    os::ScriptedMessageBoxes boxes;
    SystemObject system;
};

TEST_F(SystemObjectErrors, NothingToShowWhenNothingFailed)
{
    auto c = open();
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    // With no pending error, ShowError returns false and shows no box.
    EXPECT_FALSE(system.ShowError(0));
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(system.lastError().isEmpty());
}

TEST_F(SystemObjectErrors, FailedStatementIsShownOnceThenCleared)
{
    auto c = open();
    failStatement(*c);
    // ASSERT is used because the comparisons below are meaningless when the message is empty.
    ASSERT_FALSE(c->lastError().isEmpty());
    // The object's last error mirrors the failing connection's message.
    EXPECT_EQ(system.lastError(), c->lastError());

    EXPECT_TRUE(system.ShowError(0));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, c->lastError());
    EXPECT_EQ(boxes.shown()[0].flags, 16 + 524288 + 1048576);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("خطا"));

    // Showing an error clears it, so a second call with nothing new returns false.
    EXPECT_FALSE(system.ShowError(0)) << "shown errors are cleared";
    EXPECT_EQ(boxes.shown().size(), 1);

    // The same failure again is a new error.
    failStatement(*c);
    EXPECT_TRUE(system.ShowError(0));
    EXPECT_EQ(boxes.shown().size(), 2);
}

TEST_F(SystemObjectErrors, AFixedMessageRepeatedIsANewErrorEachTime)
{
    auto c = open();
    // A closed connection throws the same fixed message on every Execute; both attempts are shown,
    // so a new error is not recognised by different text.
    c->Close();
    for (int i = 0; i < 2; ++i) {
        EXPECT_THROW(c->Execute(QStringLiteral("SELECT 1")), DbError);
        EXPECT_TRUE(system.ShowError(0)) << "attempt " << i;
    }
    EXPECT_EQ(boxes.shown().size(), 2);
}

TEST_F(SystemObjectErrors, TheLatestErrorWins)
{
    auto c = open();
    // A connection's error, then one of the object itself.
    failStatement(*c, QStringLiteral("FirstMissing"));
    // Month 13 is out of range; this error of the object itself comes after the connection's and
    // replaces it.
    EXPECT_THROW(system.DateOf(1395, 13, 1, 0), shamsi::DateError);
    EXPECT_TRUE(system.ShowError(0));
    // And the other way round.
    EXPECT_THROW(system.ShamsiDate(QDate(2016, 3, 20), 7), shamsi::DateError);
    failStatement(*c, QStringLiteral("SecondMissing"));
    EXPECT_TRUE(system.ShowError(0));

    ASSERT_EQ(boxes.shown().size(), 2);
    // The first box names the year from the DateOf call, not the table from the earlier statement,
    // so only the latest error was shown.
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("1395"))) << boxes.shown()[0].text.toStdString();
    EXPECT_FALSE(boxes.shown()[0].text.contains(QStringLiteral("FirstMissing")));
    EXPECT_TRUE(boxes.shown()[1].text.contains(QStringLiteral("SecondMissing"))) << boxes.shown()[1].text.toStdString();
}

TEST_F(SystemObjectErrors, ErrorNumberIsShownUnderTheMessage)
{
    auto c = open();
    failStatement(*c);
    // A nonzero number is added on a new line below the message with a Persian label, as checked
    // exactly on the next line.
    EXPECT_TRUE(system.ShowError(3709));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, c->lastError() + QStringLiteral("\nشماره خطا : 3709"));
}

TEST_F(SystemObjectErrors, ReleasedConnectionStillHandsOverItsError)
{
    QString message;
    {
        // The connection is destroyed at the end of this scope, but its error stays pending in the
        // object.
        auto c = open();
        failStatement(*c, QStringLiteral("GoneTable"));
        message = c->lastError();
    }
    EXPECT_TRUE(system.ShowError(0));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, message);
}

TEST_F(SystemObjectErrors, ConnectionsMadeElsewhereAreNotTheLibrarys)
{
    // The free function makes a connection the object does not own, and that connection's failure
    // leaves nothing for ShowError.
    auto foreign = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    foreign->OpenConnection();
    failStatement(*foreign);
    EXPECT_FALSE(system.ShowError(0));
}

TEST_F(SystemObjectErrors, ConnectionThatCannotOpenIsShown)
{
    // Opening a missing database fails inside OpenConnection, and that failure is recorded too.
    auto c = system.NewConnection(folder.server(), QStringLiteral("NoSuchDatabase"), QStringLiteral("u"),
                                  QStringLiteral("p4ss"));
    EXPECT_THROW(c->OpenConnection(), DbError);
    EXPECT_TRUE(system.ShowError(0));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("NoSuchDatabase")));
}

TEST_F(SystemObjectErrors, LogGetsOneLinePerErrorWithTimeUserAndNoPassword)
{
    test::TempDir dir;
    const QString log = dir.file(QStringLiteral("Vemak.log"));
    system.setLogFileName(log);
    system.setUserID(42);
    EXPECT_EQ(system.LogFileName(), log);
    EXPECT_EQ(system.UserID(), 42);
    os::FixedClock at(QDateTime(QDate(2025, 3, 21), QTime(9, 30, 5)));
    system.setClock(&at);

    // The password is part of the failing statement, so the server's message holds it.
    const QString password = QStringLiteral("Zx9SecretPw");
    auto c = open(password);
    failStatement(*c, QStringLiteral("[T_") + password + QLatin1Char(']'));
    ASSERT_TRUE(c->lastError().contains(password)) << "the case needs a message that names the password";
    // A second error is raised before ShowError runs. The log still gets two lines while only one
    // box appears, so each error is logged when it happens, not when it is shown.
    EXPECT_THROW(system.YearOf(QStringLiteral("13x")), shamsi::DateError);
    EXPECT_TRUE(system.ShowError(0));
    system.setClock(nullptr);

    // SkipEmptyParts drops the empty piece after the final newline.
    const QStringList lines = readFile(log).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << readFile(log).toStdString();
    for (const QString &line : lines) {
        EXPECT_TRUE(line.startsWith(QStringLiteral("2025-03-21 09:30:05\tUserID=42\t"))) << line.toStdString();
        EXPECT_FALSE(line.contains(password)) << line.toStdString();
    }
    // The lines follow the order in which the errors happened: the connection failure first, then
    // the date error.
    EXPECT_TRUE(lines[0].contains(QStringLiteral("T_****"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("13x"))) << lines[1].toStdString();
    // Nor is it shown.
    ASSERT_EQ(boxes.shown().size(), 1);
    // The box carries the masked message as well, not only the log.
    EXPECT_FALSE(boxes.shown()[0].text.contains(password));
}

// A log the program cannot open (a folder in its place, a folder that is not there) takes no
// line: an error's line and lines that must be kept go to the error output with why, and the
// kept ones are reported unwritten, so that their owner keeps them; a log that can be written
// takes them, reported written.
TEST_F(SystemObjectErrors, ALogThatCannotBeOpenedTellsItsLinesOnTheErrorOutput)
{
    test::TempDir dir;
    const QString aFolder = dir.file(QStringLiteral("Vemak.log"));
    ASSERT_TRUE(QDir().mkdir(aFolder));
    // Each pass tries a log that cannot be opened: first a folder sitting where the file should
    // be, then a file in a folder that does not exist.
    for (const QString &log : {aFolder, dir.file(QStringLiteral("gone/Vemak.log"))}) {
        SCOPED_TRACE(log.toStdString());
        system.setLogFileName(log);
        // Standard error is captured around both the error's log line and the logLinesSynced call,
        // so the check below sees the report for both.
        testing::internal::CaptureStderr();
        EXPECT_THROW(system.YearOf(QStringLiteral("13x")), shamsi::DateError);
        // False means the lines were not written, and the caller has to keep them.
        EXPECT_FALSE(os::logLinesSynced({QStringLiteral("a line to keep"), QStringLiteral("another")}));
        const QString told = QString::fromLocal8Bit(testing::internal::GetCapturedStderr());
        // The report names the log's file name and carries the Persian "not written" phrase,
        // followed by the text of each line.
        EXPECT_TRUE(told.contains(QFileInfo(log).fileName()) && told.contains(QStringLiteral("نوشته نشد"))) << told.toStdString();
        for (const char *line : {"13x", "a line to keep", "another"})
            EXPECT_TRUE(told.contains(QString::fromUtf8(line))) << line << "\n" << told.toStdString();
    }
    const QString log = dir.file(QStringLiteral("new/Vemak.log"));
    // The folder is made first, because the "gone" pass above shows that a missing log folder is
    // not created.
    ASSERT_TRUE(QDir().mkdir(dir.file(QStringLiteral("new"))));
    system.setLogFileName(log);
    // With a writable log the same call returns true, and each line is written after a tab-ended
    // prefix.
    EXPECT_TRUE(os::logLinesSynced({QStringLiteral("a line to keep"), QStringLiteral("another")}));
    const QStringList lines = readFile(log).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\ta line to keep"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("\tanother"))) << lines[1].toStdString();
}

// An error naming a folder: the box shows the path set apart for the Persian words around it,
// the log line names it as the file system does, so a search of the log for it finds it.
TEST_F(SystemObjectErrors, TheLogNamesAPathAsTheFileSystemDoesAndTheBoxAsItIsShown)
{
    test::TempDir dir;
    const QString log = dir.file(QStringLiteral("Vemak.log"));
    system.setLogFileName(log);
    // This folder is never created, so opening it fails with a message that names the path.
    const QString missing = dir.file(QStringLiteral("داده‌ها/انبار مركزي"));
    // A password no temporary folder's name can hold: a masked password would change the path.
    auto c = system.NewConnection(QStringLiteral("embedded:") + missing, QStringLiteral("Vemak"), QStringLiteral("u"),
                                  QStringLiteral("#secret#"));
    EXPECT_THROW(c->OpenConnection(), DbError);
    EXPECT_TRUE(system.ShowError(0));
    ASSERT_EQ(boxes.shown().size(), 1);
    // The box uses the shownPath form of the path, while the log holds the native-separator form
    // followed by the Persian "not found" phrase.
    EXPECT_TRUE(boxes.shown()[0].text.contains(os::shownPath(missing))) << boxes.shown()[0].text.toStdString();
    const QString written = readFile(log);
    EXPECT_TRUE(written.contains(QDir::toNativeSeparators(missing) + QStringLiteral(" پيدا نشد"))) << written.toStdString();
    // None of these three direction marks may reach the log, so a plain text search of the log
    // finds the path.
    for (const QChar mark : {QChar(0x200E), QChar(0x2066), QChar(0x2069)})
        EXPECT_FALSE(written.contains(mark)) << "U+" << QString::number(mark.unicode(), 16).toStdString();
}

TEST_F(SystemObjectErrors, ConnectionTextPasswordsAreMasked)
{
    test::TempDir dir;
    system.setLogFileName(dir.file(QStringLiteral("e.log")));
    // Day 32 is out of range. This adds one log line ahead of the two statement failures, for
    // three lines in all.
    EXPECT_THROW(system.DateOf(1395, 1, 32, 0), shamsi::DateError);  // a plain error, for the line count
    auto c = open(QStringLiteral("pw"));
    // A driver that echoes its connection text: the password value never stays.
    const struct {
        const char *statement;
        const char *kept;
    } cases[] = {
        {"[Server=x;PWD=Hidden1;Database=y]", "PWD=****"},
        {"[Password = {Hid;den2}]", "Password = ****"},
    };
    // The value after PWD= or after "Password = " is masked, including a braced value with a
    // semicolon inside. The key and its spacing stay as they were.
    for (const auto &k : cases) {
        failStatement(*c, QString::fromUtf8(k.statement));
        // lastError is already masked, so the mask is applied before the error is stored, not only
        // when it is written to the log.
        const QString shown = system.lastError();
        EXPECT_TRUE(shown.contains(QString::fromUtf8(k.kept))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("Hid"))) << shown.toStdString();
    }
    const QString log = readFile(dir.file(QStringLiteral("e.log")));
    // Three newlines mean three lines, each ending in a newline.
    EXPECT_EQ(log.count(QLatin1Char('\n')), 3);
    EXPECT_FALSE(log.contains(QStringLiteral("Hid")));
}

TEST_F(SystemObjectErrors, NoLogFileWhenNoneIsSet)
{
    test::TempDir dir;
    const QDir before(dir.path());
    auto c = open();
    failStatement(*c);
    EXPECT_TRUE(system.ShowError(0));
    // Only this fresh folder is checked: with no log name set, the error makes no file in it.
    EXPECT_TRUE(before.entryList(QDir::Files).isEmpty());
}

// ---------------------------------------------------------------------------------------
// Dates, connections, properties

TEST(SystemObjectMembers, DateMembersForwardToTheLibrarysDates)
{
    SystemObject system;
    // Format 0 gives a two-digit year with month and day, and format 3 gives yyyy/mm/dd. 20 March
    // 2016 is 1395/01/01.
    EXPECT_EQ(system.ShamsiDate(QDate(2016, 3, 20), 0), QStringLiteral("950101"));
    EXPECT_EQ(system.ShamsiDate(QDate(2016, 3, 20), 3), QStringLiteral("1395/01/01"));
    // 13 December 2026 is 1405/09/22, and format 0 drops the century, giving "05".
    EXPECT_EQ(system.ShamsiDate(QDate(2026, 12, 13), 0), QStringLiteral("050922"));
    EXPECT_EQ(system.DateOf(1395, 1, 1, 4).toDate(), QDate(2016, 3, 20));
    // A two-digit year of 95 is taken as 1395, so the format-0 output is "950101".
    EXPECT_EQ(system.DateOf(95, 1, 1, 0).toString(), QStringLiteral("950101"));
    const struct {
        const char *text;
        int year, month, day;
    } texts[] = {{"950101", 1395, 1, 1}, {"050922", 1405, 9, 22}, {"1399/12/30", 1399, 12, 30}};
    for (const auto &t : texts) {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(system.YearOf(QString::fromUtf8(t.text)), t.year);
        EXPECT_EQ(system.MonthOf(QString::fromUtf8(t.text)), t.month);
        EXPECT_EQ(system.DayOf(QString::fromUtf8(t.text)), t.day);
    }
    // Month 13 and the empty text both throw rather than return a value.
    EXPECT_THROW(system.MonthOf(QStringLiteral("951301")), shamsi::DateError);
    EXPECT_THROW(system.DayOf(QString()), shamsi::DateError);
}

TEST(SystemObjectMembers, NewDateCtrlDrivesATextBox)
{
    SystemObject system;
    // The box is declared before the controls, so it is destroyed after them.
    QLineEdit box;
    // Each call makes a new control owned by the caller.
    std::unique_ptr<datalib::DateCtrl> first = system.NewDateCtrl();
    std::unique_ptr<datalib::DateCtrl> second = system.NewDateCtrl();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get()) << "one control per box";
    first->setTextBox(&box);
    // Setting the compact value shows it with slashes in the box, while Value() still returns the
    // compact form.
    first->setValue(QStringLiteral("950101"));
    EXPECT_EQ(box.text(), QStringLiteral("95/01/01"));
    EXPECT_EQ(first->Value(), QStringLiteral("950101"));
    first->Done();
}

TEST(SystemObjectMembers, PropertiesKeepWhatTheyAreGiven)
{
    SystemObject system;
    // The tooltip option starts off.
    EXPECT_FALSE(system.CellTextInTooltip());
    system.setCellTextInTooltip(true);
    EXPECT_TRUE(system.CellTextInTooltip());
    system.setDateFormat(3);
    EXPECT_EQ(system.DateFormat(), 3);
    // Setting 0 after 3 checks that zero is stored and not ignored.
    system.setDateFormat(0);
    EXPECT_EQ(system.DateFormat(), 0);
}

TEST(SystemObjectMembers, NewConnectionWorksOnTheDemoFolder)
{
    test::TestDataFolder folder;
    SystemObject system;
    std::shared_ptr<datalib::Connection> c =
        system.NewConnection(folder.server(), QStringLiteral("Vemak"), QStringLiteral("kuzprogrammer"), QStringLiteral("pw"));
    ASSERT_NE(c, nullptr);
    // A new connection starts closed and must be opened before any statement.
    EXPECT_EQ(c->state(), datalib::Connection::Closed);
    c->OpenConnection();
    EXPECT_EQ(c->state(), datalib::Connection::Open);
    EXPECT_EQ(c->SQLDatabaseName(), QStringLiteral("Vemak"));
    EXPECT_EQ(c->SQLUserId(), QStringLiteral("kuzprogrammer"));
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT 6 * 7")).toInt(), 42);
    // The connection outlives the object that made it.
    system.Done();
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT 1")).toInt(), 1);
}

// ---------------------------------------------------------------------------------------
// Right-to-left forms

namespace {

// A 400 by 300 window built but not yet shown. Some controls are placed by coordinates, some by a
// layout, and some sit on tab pages, so one form exercises each kind of placement.
struct Form {
    // The window owns every other widget through parenting. The raw pointers below do not own
    // anything.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QPushButton *button = nullptr;        // placed by coordinates on the form
    QGroupBox *frame = nullptr;           // a frame placed by coordinates...
    QPushButton *inFrame = nullptr;       // ...holding a control placed by coordinates
    QTabWidget *tabs = nullptr;
    QPushButton *onPage1 = nullptr;
    QPushButton *onPage2 = nullptr;       // on the page not shown first
    QWidget *row = nullptr;               // a container with a layout
    QPushButton *rowFirst = nullptr;
    QPushButton *rowSecond = nullptr;
    QComboBox *combo = nullptr;

    Form()
    {
        window->resize(400, 300);
        button = new QPushButton(QStringLiteral("تاييد"), window.get());
        button->setGeometry(10, 10, 100, 30);
        frame = new QGroupBox(QStringLiteral("وماک"), window.get());
        frame->setGeometry(50, 50, 200, 100);
        inFrame = new QPushButton(QStringLiteral("لغو"), frame);
        inFrame->setGeometry(5, 20, 50, 20);
        tabs = new QTabWidget(window.get());
        tabs->setGeometry(10, 160, 300, 120);
        // The pages are created without a parent, and addTab reparents them into the tab widget.
        auto *page1 = new QWidget;
        auto *page2 = new QWidget;
        tabs->addTab(page1, QStringLiteral("اول"));
        tabs->addTab(page2, QStringLiteral("دوم"));
        onPage1 = new QPushButton(QStringLiteral("a"), page1);
        onPage1->setGeometry(10, 10, 80, 25);
        onPage2 = new QPushButton(QStringLiteral("b"), page2);
        onPage2->setGeometry(20, 10, 60, 25);
        row = new QWidget(window.get());
        row->setGeometry(260, 10, 130, 40);
        // The layout, not setGeometry, places rowFirst and rowSecond.
        auto *layout = new QHBoxLayout(row);
        rowFirst = new QPushButton(QStringLiteral("1"));
        rowSecond = new QPushButton(QStringLiteral("2"));
        layout->addWidget(rowFirst);
        layout->addWidget(rowSecond);
        combo = new QComboBox(window.get());
        // Being editable gives the combo an inner line edit, which the combo places itself.
        combo->setEditable(true);
        combo->setGeometry(260, 60, 120, 24);
    }

    void show()
    {
        window->show();
        // Processing events lets the show and layout events run, so geometries settle before they
        // are read.
        QApplication::processEvents();
    }
};

}  // namespace

TEST(SystemObjectForms, ControlsPlacedByCoordinatesAreMirroredWhenTheFormIsShown)
{
    Form form;
    SystemObject system;
    // The form is not shown yet: the direction changes at once, but positions wait until it is
    // shown.
    system.ArrangeRightToLeft(form.window.get());
    EXPECT_EQ(form.window->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(form.button->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(form.button->x(), 10) << "a form not yet shown is mirrored when it is shown";

    form.show();
    // Pages sit in the tab widget's inner stack. Controls on them are mirrored across the stack's
    // width, not the tab widget's 300.
    const int stackWidth = form.onPage1->parentWidget()->width();
    ASSERT_GT(stackWidth, 100);
    const struct {
        const char *what;
        QWidget *w;
        int x;
    } placed[] = {
        {"button on the form", form.button, 400 - 10 - 100},
        {"frame on the form", form.frame, 400 - 50 - 200},
        {"button in the frame", form.inFrame, 200 - 5 - 50},
        {"tab widget on the form", form.tabs, 400 - 10 - 300},
        {"button on the first page", form.onPage1, stackWidth - 10 - 80},
        {"button on the page not shown", form.onPage2, stackWidth - 20 - 60},
        {"container with a layout", form.row, 400 - 260 - 130},
    };
    for (const auto &p : placed) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(p.w->x(), p.x);
    }
    // Mirroring keeps y and the width unchanged.
    EXPECT_EQ(form.button->y(), 10) << "only across, never up or down";
    EXPECT_EQ(form.button->width(), 100);

    // The layout mirrors its own widgets: the first one stands on the right.
    EXPECT_GT(form.rowFirst->x(), form.rowSecond->x());

    // A combo's own edit is the combo's business: placed as on any right-to-left form.
    QWidget reference;
    reference.setLayoutDirection(Qt::RightToLeft);
    reference.resize(400, 300);
    auto *plain = new QComboBox(&reference);
    plain->setEditable(true);
    plain->setGeometry(260, 60, 120, 24);
    reference.show();
    QApplication::processEvents();
    EXPECT_EQ(form.combo->lineEdit()->geometry(), plain->lineEdit()->geometry());
}

TEST(SystemObjectForms, ShownFormIsMirroredAtOnceAndOnlyOnce)
{
    Form form;
    form.show();
    SystemObject system;
    system.ArrangeRightToLeft(form.window.get());
    // On a form that is already shown, mirroring happens during the call.
    EXPECT_EQ(form.button->x(), 290);
    EXPECT_EQ(form.inFrame->x(), 145);
    // Calling again, or hiding and showing the form, leaves the positions as they are.
    system.ArrangeRightToLeft(form.window.get());
    EXPECT_EQ(form.button->x(), 290) << "a second call must not mirror back";
    form.window->hide();
    form.show();
    EXPECT_EQ(form.button->x(), 290);
}

TEST(SystemObjectForms, NoFormIsAnErrorOfTheLibrary)
{
    os::ScriptedMessageBoxes boxes;
    SystemObject system;
    // A null form throws LibraryError, and that error also becomes the pending error that
    // ShowError shows.
    EXPECT_THROW(system.ArrangeRightToLeft(nullptr), datalib::LibraryError);
    EXPECT_TRUE(system.ShowError(0));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("فرمي براي چينش راست به چپ داده نشده است"));
}

// ---------------------------------------------------------------------------------------
// The clock and the file-name dialog

TEST(SystemObjectClock, ObjectInstallsAndReplacesTheProgramsClock)
{
    const QDateTime fixedAt(QDate(2016, 3, 20), QTime(8, 0));
    os::FixedClock fixed(fixedAt);
    {
        SystemObject system;
        // Before any setClock, the program's clock is the system clock, and the object's clock()
        // is that same instance.
        EXPECT_NE(dynamic_cast<const os::SystemClock *>(&os::clock()), nullptr);
        EXPECT_EQ(&system.clock(), &os::clock());
        system.setClock(&fixed);
        EXPECT_EQ(os::clock().now(), fixedAt);
        EXPECT_EQ(system.clock().now(), fixedAt);
        // nullptr brings back the system clock.
        system.setClock(nullptr);
        EXPECT_NE(dynamic_cast<const os::SystemClock *>(&os::clock()), nullptr);
        system.setClock(&fixed);
        // Done takes back a clock the object installed.
        system.Done();
        EXPECT_NE(&os::clock(), &fixed) << "Done gives the clock back";
    }
    {
        // A test's clock set before the object is made stays in force.
        os::ScopedClock scoped(fixed);
        SystemObject system;
        EXPECT_EQ(os::clock().now(), fixedAt);
        system.Done();
        EXPECT_EQ(os::clock().now(), fixedAt);
    }
}

TEST(SystemObjectFileDialogs, ChooseFileNameGoesThroughTheDoor)
{
    os::ScriptedFileDialogs dialogs;
    SystemObject system;
    // Only one answer is queued. The second request finds none and returns an empty string, as a
    // cancel would.
    dialogs.answer(QStringLiteral("/tmp/out.xls"));
    EXPECT_EQ(system.ChooseFileName(QStringLiteral("Excel Format (*.xls)|*.xls"), QStringLiteral(".xls"), false),
              QStringLiteral("/tmp/out.xls"));
    // Unanswered: the user cancelled.
    EXPECT_EQ(system.ChooseFileName(QStringLiteral("Text (*.txt)|*.txt"), QString(), true, QStringLiteral("ورود"),
                                    QStringLiteral("/tmp/prices.txt")),
              QString());
    ASSERT_EQ(dialogs.asked().size(), 2);
    EXPECT_EQ(dialogs.asked()[0].mode, os::FileDialogRequest::Save);
    EXPECT_EQ(dialogs.asked()[0].filter, QStringLiteral("Excel Format (*.xls)|*.xls"));
    EXPECT_EQ(dialogs.asked()[0].defaultExtension, QStringLiteral(".xls"));
    EXPECT_EQ(dialogs.asked()[1].mode, os::FileDialogRequest::Open);
    EXPECT_EQ(dialogs.asked()[1].title, QStringLiteral("ورود"));
    EXPECT_EQ(dialogs.asked()[1].initialFile, QStringLiteral("/tmp/prices.txt"));
}

TEST(SystemObjectFileDialogs, ObjectInstallsQtDialogsOnlyWhereNoneAre)
{
    // This test needs no handler installed at the start.
    ASSERT_EQ(os::fileDialogHandler(), nullptr);
    {
        SystemObject system;
        // With no handler present, the object installs Qt dialogs, and Done removes them.
        EXPECT_NE(dynamic_cast<datalib::QtFileDialogs *>(os::fileDialogHandler()), nullptr);
        system.Done();
        EXPECT_EQ(os::fileDialogHandler(), nullptr);
    }
    {
        // A handler that is already installed is kept by the object and is not removed by Done.
        os::ScriptedFileDialogs dialogs;
        SystemObject system;
        EXPECT_EQ(os::fileDialogHandler(), &dialogs);
        system.Done();
        EXPECT_EQ(os::fileDialogHandler(), &dialogs);
    }
    EXPECT_EQ(os::fileDialogHandler(), nullptr);
    // With no handler, chooseFile returns an empty string.
    EXPECT_EQ(os::chooseFile({}), QString()) << "no dialog at all answers as a cancel";
}

TEST(FileDialogFilters, PlatformFiltersBecomeQtNameFilters)
{
    // The filters pair a label with a pattern, separated by '|'. Patterns separated by ';' become
    // space-separated, "*.*" becomes "*", a label that already has parentheses still gets its
    // pattern added, and an empty label leaves the bare pattern. A label without a pattern gets
    // "(*)", text with no '|' passes through unchanged, and a blank filter gives an empty list.
    const struct {
        const char *filter;
        QStringList expected;
    } cases[] = {
        {"Excel Format (*.xls)|*.xls", {QStringLiteral("Excel Format (*.xls)")}},
        {"Excel Format (*.xls)|*.xls|All Files (*.*)|*.*",
         {QStringLiteral("Excel Format (*.xls)"), QStringLiteral("All Files (*)")}},
        {"Text|*.txt;*.csv", {QStringLiteral("Text (*.txt *.csv)")}},
        {"Excel (*.xls)|*.xlsx", {QStringLiteral("Excel (*.xls) (*.xlsx)")}},
        {"|*.txt", {QStringLiteral("*.txt")}},
        {"Pictures (*.png *.jpg)", {QStringLiteral("Pictures (*.png *.jpg)")}},
        {"Everything", {QStringLiteral("Everything")}},
        {"Orphan|*.a|Alone", {QStringLiteral("Orphan (*.a)"), QStringLiteral("Alone (*)")}},
        {"", {}},
        {"  ", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(os::nameFiltersOf(QString::fromUtf8(c.filter)), c.expected);
    }
}

namespace {

// Calls `act` on the modal file dialog once it is up; closes it after a few seconds so a
// fault fails instead of hanging.
void whenFileDialogShown(std::function<void(QFileDialog *)> act)
{
    // The dialog's exec blocks the caller, so this timer fires inside the dialog's own event loop.
    // It frees itself with deleteLater.
    auto *timer = new QTimer;
    auto elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    // The lambda's copies share this flag, so act runs only once even though the timer keeps
    // firing.
    auto acted = std::make_shared<bool>(false);
    QObject::connect(timer, &QTimer::timeout, [timer, elapsed, acted, act] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (dialog && !*acted) {
            *acted = true;
            act(dialog);
        }
        // After 5000 ms a failure is recorded and the dialog is rejected, so exec returns and the
        // test goes on.
        if (elapsed->elapsed() > 5000) {
            ADD_FAILURE() << "the file dialog did not come up or was left open";
            if (dialog)
                dialog->reject();
        }
        // The timer stops once act has run and no modal widget remains, or once the time limit is
        // passed.
        if ((*acted && !QApplication::activeModalWidget()) || elapsed->elapsed() > 5000) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(5);
}

// QTest::keyClicks types Latin-1 only; a Persian name is typed as a keyboard layout would.
void typeAsKeyboard(QWidget *target, const QString &text)
{
    for (const QChar c : text) {
        // Each event carries only text, with key code 0, so the line edit inserts the character
        // from the event's text. sendEvent delivers the event immediately.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

}  // namespace

TEST(QtFileDialogs, DialogIsSetUpFromTheRequest)
{
    test::TempDir dir;
    const struct {
        os::FileDialogRequest request;
        QFileDialog::AcceptMode accept;
        QFileDialog::FileMode fileMode;
        QString suffix;
        QStringList filters;
    } cases[] = {
        {{os::FileDialogRequest::Save, QString(), QStringLiteral("Excel Format (*.xls)|*.xls"), QStringLiteral(".xls"),
          dir.file(QStringLiteral("report.xls"))},
         QFileDialog::AcceptSave,
         QFileDialog::AnyFile,
         QStringLiteral("xls"),
         {QStringLiteral("Excel Format (*.xls)")}},
        {{os::FileDialogRequest::Open, QStringLiteral("قيمت"), QStringLiteral("Text|*.txt|All|*.*"), QString(), dir.path()},
         QFileDialog::AcceptOpen,
         QFileDialog::ExistingFile,
         QString(),
         {QStringLiteral("Text (*.txt)"), QStringLiteral("All (*)")}},
    };
    for (const auto &c : cases) {
        // makeFileDialog hands back a dialog the caller owns, held here until the end of each
        // pass.
        std::unique_ptr<QFileDialog> dialog(datalib::makeFileDialog(c.request));
        EXPECT_EQ(dialog->acceptMode(), c.accept);
        EXPECT_EQ(dialog->fileMode(), c.fileMode);
        EXPECT_EQ(dialog->defaultSuffix(), c.suffix);
        EXPECT_EQ(dialog->nameFilters(), c.filters);
        if (c.request.title.isEmpty())
            EXPECT_FALSE(dialog->windowTitle().isEmpty()) << "the dialog's own caption";
        else
            EXPECT_EQ(dialog->windowTitle().toStdString(), c.request.title.toStdString());
        // Folders are compared by canonical path, so two spellings of the same folder match.
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    }
}

TEST(QtFileDialogs, SaveAddsTheDefaultExtensionAndCancelGivesNothing)
{
    test::TempDir dir;
    datalib::QtFileDialogs dialogs;
    // The initial file is the folder with a trailing slash, so the dialog opens in that folder.
    const os::FileDialogRequest request{os::FileDialogRequest::Save, QString(), QStringLiteral("Excel Format (*.xls)|*.xls"),
                                        QStringLiteral(".xls"), dir.path() + QLatin1Char('/')};

    whenFileDialogShown([](QFileDialog *dialog) {
        // If this ASSERT fails it returns only from the lambda. The dialog then stays open until
        // the 5000 ms limit rejects it.
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->clear();
        typeAsKeyboard(edit, QStringLiteral("گزارش"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    // The typed name has no extension, so the default suffix adds ".xls".
    EXPECT_EQ(dialogs.choose(request), QDir(dir.path()).filePath(QStringLiteral("گزارش.xls")));

    // Escape cancels the dialog, which gives an empty string.
    whenFileDialogShown([](QFileDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_EQ(dialogs.choose(request), QString());
}

TEST(QtFileDialogs, OpenReturnsTheChosenExistingFile)
{
    test::TempDir dir;
    const QString file = dir.file(QStringLiteral("prices.txt"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    datalib::QtFileDialogs dialogs;
    whenFileDialogShown([](QFileDialog *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        QTest::keyClick(edit, Qt::Key_Return);  // the start file is already in the box
    });
    // The initial file exists, so accepting it satisfies the Open mode's need for an existing
    // file.
    EXPECT_EQ(dialogs.choose({os::FileDialogRequest::Open, QString(), QStringLiteral("Text|*.txt"), QString(), file}), file);
}
