// The SQL texts of the goods screens and of the transaction-type lists, as the corpus holds
// them, run on the demo folder: statements as they are sent, conditions and field texts
// inside the data view over aKala that the goods screens build, and the type conditions
// over aTarakonesh.

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "support/corpus/Corpus.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

using namespace vemak;

namespace {

TEST(BaseDataCorpus, TheGoodsScreensAndTypeListsTextsRunOnTheDemoFolder)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    test::TestDataFolder folder;
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    int ran = 0;
    for (const test::CorpusEntry &entry : test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus"))) {
        if (entry.owner != u"frmaKala" && entry.owner != u"frmaKalaAmval" && entry.owner != u"aTarakonesh")
            continue;
        SCOPED_TRACE(QString(entry.file + u':' + QString::number(entry.line) + u' ' + entry.text).toStdString());
        const QString text = test::concreteText(entry);
        if (entry.kind == u"select") {
            const datalib::Recordset rs = conn->Execute(text);
            EXPECT_GT(rs.fieldCount(), 0);
            EXPECT_FALSE(rs.isEmpty() && !text.contains(QStringLiteral("ACC_DET_CODE"))) << "a list the screen fills has rows";
        } else if (entry.owner == u"aTarakonesh") {
            ASSERT_EQ(entry.kind, QStringLiteral("where"));
            const QString sql = text.trimmed().startsWith(QStringLiteral("Where"), Qt::CaseInsensitive)
                                    ? QStringLiteral("SELECT TarakoneshID, Dsc FROM aTarakonesh ") + text
                                    : QStringLiteral("SELECT TarakoneshID, Dsc FROM aTarakonesh WHERE ") + text;
            EXPECT_FALSE(conn->Execute(sql).isEmpty());
        } else {
            // A condition or a field inside the goods screen's own view.
            datalib::DataViewEngine view(*conn);
            QStringList errors;
            view.errorReporter = [&errors](const QString &message) { errors << message; };
            view.setTableName(QStringLiteral("aKala"));
            view.AddJoin(QStringLiteral("aKala"), 1, QStringLiteral("VW_ShowDscMasterData"), QStringLiteral("kalasn"),
                         QStringLiteral("kalasn"));
            view.addField(QStringLiteral("KalaSN"), {}, 1);
            view.addField(QStringLiteral("KalaCode"));
            if (entry.kind == u"where")
                view.setSQLWhere(text);
            else
                view.addField(text);
            EXPECT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            EXPECT_GT(view.DataRows(), 0);
            if (entry.kind == u"field") {
                // The master-data description of a goods item that is sold.
                view.setSQLWhere(QStringLiteral("aKala.ForooshCode IS NOT NULL"));
                ASSERT_TRUE(view.Refresh());
                EXPECT_FALSE(dbvalue::toText(view.field(view.fieldAt(3)->Name()).Value()).isEmpty());
            }
        }
        ++ran;
    }
    EXPECT_EQ(ran, 14);
}

}  // namespace
