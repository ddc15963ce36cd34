// The duplicate message quotes the values the statement gave: a long value is cut to its first
// 50 characters and «…», never inside a character, so a megabyte makes a message of a line;
// each value stands isolated, its own direction controls and line breaks unable to turn or
// break the message; a bound key is quoted with every decimal it was given.

#include "platform/base/DbTypes.h"
#include "server/engine/Session.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace vemak;
using server::Session;
using vemak::test::TestDataFolder;

namespace {

QString refusal(Session &s, const QString &sql, const QVariantList &params = {})
{
    try {
        s.execute(sql, params);
    } catch (const DbError &e) {
        return e.message();
    }
    return {};
}

QString duplicateRefusal(Session &s, const QString &value)
{
    return refusal(s, QStringLiteral("INSERT INTO tDupText (Code) VALUES (?)"), {value});
}

QString isolated(const QString &value)
{
    return QChar(0x2068) + value + QChar(0x2069);
}

TEST(DuplicateValueMessage, ALongValueIsCutWhereACharacterEnds)
{
    TestDataFolder folder(TestDataFolder::SchemaOnly);
    auto s = folder.open();
    s->execute(QStringLiteral("CREATE TABLE tDupText (Code nvarchar(max) NOT NULL UNIQUE)"));
    const QString fortyNine(49, QChar(u'ك'));
    const QString smile = QString::fromUtf16(u"\U0001F600");        // a surrogate pair
    const QString marked = QString::fromUtf16(u"\u0628\u064E\u0651");  // ب with fatha and shadda
    const struct {
        const char *name;
        QString value;
        QString quoted;
    } cases[] = {
        {"fifty letters, whole", QString(50, QChar(u'ك')), QString(50, QChar(u'ك'))},
        {"fifty-one letters", QString(51, QChar(u'ك')), QString(50, QChar(u'ك')) + u8("…")},
        {"a megabyte", QString(1000000, QChar(u'ي')), QString(50, QChar(u'ي')) + u8("…")},
        {"a surrogate pair as the 50th character", fortyNine + smile + QStringLiteral("xyz"), fortyNine + smile + u8("…")},
        {"a surrogate pair as the 51st character", fortyNine + QStringLiteral("a") + smile + smile,
         fortyNine + QStringLiteral("a") + u8("…")},
        {"a letter and its marks as the 50th character", fortyNine + marked + QStringLiteral("zz"), fortyNine + marked + u8("…")},
        {"letters with marks counted as characters", marked.repeated(60), marked.repeated(33) + u8("…")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        s->execute(QStringLiteral("DELETE FROM tDupText"));
        s->execute(QStringLiteral("INSERT INTO tDupText (Code) VALUES (?)"), {c.value});
        QElapsedTimer timer;
        timer.start();
        const QString message = duplicateRefusal(*s, c.value);
        EXPECT_LT(timer.elapsed(), 2000) << "the message is made at once";
        EXPECT_EQ(message, QStringLiteral("«tDupText.Code» %1 براي ركورد ديگري ثبت شده است و تكراري است").arg(isolated(c.quoted)));
        EXPECT_LT(message.size(), 200);
    }
}

// What a value holds that would turn or break the message: its direction controls are dropped
// (an override opened before the cut, one never closed in a short value, a stray closing of an
// isolate), every line break is one visible mark, and a value of marks alone shows its first
// marks, each on the dotted circle a mark alone is shown on.
TEST(DuplicateValueMessage, AQuotedValueStandsIsolatedOnOneLineWithNoDirectionControlOfItsOwn)
{
    TestDataFolder folder(TestDataFolder::SchemaOnly);
    auto s = folder.open();
    s->execute(QStringLiteral("CREATE TABLE tDupText (Code nvarchar(max) NOT NULL UNIQUE)"));
    const QString lro(QChar(0x202D)), rlo(QChar(0x202E)), pdf(QChar(0x202C)), pdi(QChar(0x2069));
    const QString fatha(QChar(0x064E)), circled = QString(QChar(0x25CC)) + fatha, pilcrow(QChar(0x00B6));
    const struct {
        const char *name;
        QString value;
        QString quoted;
    } cases[] = {
        {"an override opened before the cut at 50", QStringLiteral("ab") + lro + QString(70, u'x'),
         QStringLiteral("ab") + QString(48, u'x') + u8("…")},
        {"an override in a 10-character value", u8("كد") + lro + QStringLiteral("ABC-12"), u8("كد") + QStringLiteral("ABC-12")},
        {"every direction control", lro + rlo + QChar(0x202A) + QChar(0x202B) + pdf + QChar(0x200E) + QChar(0x200F) + QChar(0x061C)
             + QChar(0x2066) + QChar(0x2067) + QChar(0x2068) + QStringLiteral("A1") + pdi,
         QStringLiteral("A1")},
        {"a stray closing of an isolate", QStringLiteral("12") + pdi + u8("ب"), QStringLiteral("12") + u8("ب")},
        {"controls past the cut only", QString(50, u'z') + lro + pdf, QString(50, u'z')},
        {"marks only", fatha.repeated(60), circled.repeated(50) + u8("…")},
        {"a few marks only", fatha.repeated(3), circled.repeated(3)},
        {"60 line feeds", QString(60, u'\n'), pilcrow.repeated(50) + u8("…")},
        {"CR LF as one break", QStringLiteral("a\r\nb\rc\nd"), QStringLiteral("a") + pilcrow + QStringLiteral("b") + pilcrow
                                                              + QStringLiteral("c") + pilcrow + QStringLiteral("d")},
        {"every other break", QStringLiteral("1") + QChar(0x2028) + QStringLiteral("2") + QChar(0x2029) + QStringLiteral("3") + QChar(0x85)
                                  + QStringLiteral("4\v5\f6") + QChar(0x1C) + QStringLiteral("7"),
         QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                     QStringLiteral("6"), QStringLiteral("7")}
             .join(pilcrow)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        s->execute(QStringLiteral("DELETE FROM tDupText"));
        s->execute(QStringLiteral("INSERT INTO tDupText (Code) VALUES (?)"), {c.value});
        const QString message = duplicateRefusal(*s, c.value);
        EXPECT_EQ(message, QStringLiteral("«tDupText.Code» %1 براي ركورد ديگري ثبت شده است و تكراري است").arg(isolated(c.quoted)));
        // One isolate opened and closed, nothing else of the kind, no line break.
        EXPECT_EQ(message.count(QChar(0x2068)), 1);
        EXPECT_EQ(message.count(QChar(0x2069)), 1);
        for (const QChar ch : message) {
            EXPECT_FALSE(QStringView(u"\u202A\u202B\u202C\u202D\u202E\u200E\u200F\u061C\u2066\u2067").contains(ch))
                << "a direction control U+" << QString::number(ch.unicode(), 16).toStdString();
            EXPECT_FALSE(QStringView(u"\n\r\v\f\u0085\u2028\u2029\u001C\u001D\u001E").contains(ch))
                << "a line break U+" << QString::number(ch.unicode(), 16).toStdString();
        }
    }
}

// A key is bound as a double; SQLite's own expanded text prints it to 15 digits, which drops
// the site's last decimal near the largest key. The message quotes what was bound, whether a
// parameter, a batch's variable, an UPDATE's value or a literal.
TEST(DuplicateValueMessage, ABoundKeyNearTheLimitIsQuotedWithItsThreeDecimals)
{
    TestDataFolder folder(TestDataFolder::SchemaOnly);
    auto s = folder.open();
    s->execute(QStringLiteral("CREATE TABLE tDupKey (KeySN decimal(18,3) NOT NULL PRIMARY KEY, Code nvarchar(20) NULL)"));
    const QVariant nearLimit = dbvalue::fromDecimal(dec("8796093022207.101"));
    s->execute(QStringLiteral("INSERT INTO tDupKey (KeySN, Code) VALUES (?, ?)"), {nearLimit, QStringLiteral("A")});
    s->execute(QStringLiteral("INSERT INTO tDupKey (KeySN, Code) VALUES (38.101, 'B')"));
    const QString expected = QStringLiteral("«tDupKey.KeySN» %1 براي ركورد ديگري ثبت شده است و تكراري است").arg(isolated(QStringLiteral("8796093022207.101")));
    const struct {
        const char *name;
        QString sql;
        QVariantList params;
    } cases[] = {
        {"a bound parameter", QStringLiteral("INSERT INTO tDupKey (KeySN, Code) VALUES (?, ?)"), {nearLimit, QStringLiteral("C")}},
        {"a batch's variable", QStringLiteral("DECLARE @k decimal(18,3) SET @k = ? INSERT INTO tDupKey (Code, KeySN) VALUES ('C', @k)"), {nearLimit}},
        {"an update", QStringLiteral("UPDATE tDupKey SET KeySN = ? WHERE Code = ?"), {nearLimit, QStringLiteral("B")}},
        {"a literal", QStringLiteral("INSERT INTO tDupKey (KeySN, Code) VALUES (8796093022207.101, 'C')"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusal(*s, c.sql, c.params), expected);
    }
    // The statements refused kept nothing; the next bound statement binds afresh.
    EXPECT_EQ(s->execute(QStringLiteral("SELECT COUNT(*) FROM tDupKey")).resultSets.at(0).value(0, 0).toInt(), 2);
    s->execute(QStringLiteral("INSERT INTO tDupKey (KeySN, Code) VALUES (?, ?)"), {dbvalue::fromDecimal(dec("8796093022207.102")), QStringLiteral("C")});
    EXPECT_EQ(refusal(*s, QStringLiteral("INSERT INTO tDupKey (KeySN, Code) VALUES (?, ?)"), {dbvalue::fromDecimal(dec("38.101")), QStringLiteral("D")}),
              QStringLiteral("«tDupKey.KeySN» %1 براي ركورد ديگري ثبت شده است و تكراري است").arg(isolated(QStringLiteral("38.101"))));
}

}  // namespace
