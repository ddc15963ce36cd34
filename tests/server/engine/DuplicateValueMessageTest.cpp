// The duplicate message quotes the values the statement gave: a long value is cut to its first
// 50 characters and «…», never inside a character, so a megabyte makes a message of a line.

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

QString duplicateRefusal(Session &s, const QString &value)
{
    try {
        s.execute(QStringLiteral("INSERT INTO tDupText (Code) VALUES (?)"), {value});
    } catch (const DbError &e) {
        return e.message();
    }
    return {};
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
        EXPECT_EQ(message, QStringLiteral("«tDupText.Code» %1 براي ركورد ديگري ثبت شده است و تكراري است").arg(c.quoted));
        EXPECT_LT(message.size(), 200);
    }
}

}  // namespace
