// The SQL texts of the accounting coding screens, as the corpus holds them: every one
// translates and runs on the demo folder in the place its screen uses it (lists as they are
// sent, conditions, orders and fields inside a data view of their table or view), with the
// values the screens concatenate given as demo keys.

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "support/corpus/Corpus.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::test;

namespace {

const QStringList kOwners{QStringLiteral("frmCodingAsnad"),  QStringLiteral("ViewVemak"),   QStringLiteral("ViewVemakNoeKala"),
                          QStringLiteral("DataCodingAsnad"), QStringLiteral("DV_aShablon"), QStringLiteral("DV_aNoeKalaMoin"),
                          QStringLiteral("FrmAutoInvoiceFromVemak")};

// The table or view of the data view an entry belongs to.
QString sourceOf(const CorpusEntry &e)
{
    if (e.owner == u"ViewVemak")
        return QStringLiteral("aVemak");
    if (e.owner == u"ViewVemakNoeKala")
        return QStringLiteral("V_VemakNoeKala");
    if (e.owner == u"DataCodingAsnad")
        return QStringLiteral("aCodingAsnad");
    if (e.owner == u"DV_aShablon")
        return QStringLiteral("aShablonAsnad");
    if (e.owner == u"DV_aNoeKalaMoin")
        return QStringLiteral("aNoeKalaMoin");
    return e.kind == u"field" ? QStringLiteral("aAutoInvoiceFromVemak") : QStringLiteral("aVemak");
}

// The demo's factory warehouse and its materials and spare parts.
QString withDemoKeys(QString text)
{
    return text.replace(QStringLiteral("{VemakSN}"), QStringLiteral("1.101"))
        .replace(QStringLiteral("{HiddenNoeKalaSN}"), QStringLiteral("1.101"))
        .replace(QStringLiteral("{goods-kind key list}"), QStringLiteral(" 1.101 , 2.101"))
        .replace(QStringLiteral("{dcbVemak key}"), QStringLiteral("1.101"));
}

TEST(AccountingCorpus, EveryTextOfTheCodingScreensRunsOnTheDemoFolder)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    const std::vector<CorpusEntry> entries = corpusEntriesOf(kOwners);
    ASSERT_EQ(entries.size(), 21u);
    TestDataFolder folder{TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    for (const CorpusEntry &e : entries) {
        SCOPED_TRACE(corpusPlace(e));
        EXPECT_NO_THROW(translateEntry(e));
        const QString text = e.kind == u"field" || e.kind == u"select" ? concreteText(e) : withDemoKeys(e.text);
        if (e.kind == u"select") {
            EXPECT_FALSE(conn->Execute(text).isEmpty()) << "a list the screen fills has rows";
            continue;
        }
        datalib::DataViewEngine view(*conn);
        QStringList errors;
        view.errorReporter = [&errors](const QString &message) { errors << message; };
        const QString source = sourceOf(e);
        if (source.startsWith(u'V'))
            view.setViewName(source);
        else
            view.setTableName(source);
        if (e.kind == u"where")
            view.setSQLWhere(text);
        else if (e.kind == u"orderby")
            view.setSQLOrderBy(text);
        else
            view.addField(text);
        ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
        const qint64 expected =
            e.kind == u"where" ? conn->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + source + QStringLiteral(" WHERE ") + text).toLongLong()
                               : conn->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + source).toLongLong();
        EXPECT_EQ(view.DataRows(), expected);
        if (!text.contains(QStringLiteral("1=2")) && !text.contains(QStringLiteral("1 = 2"))) {
            EXPECT_GT(view.DataRows(), 0) << "the demo has rows for it";
        }
        if (e.kind == u"field") {
            // The looked-up text of the first row: a description, never the bare key.
            const datalib::DvField &f = *view.fieldAt(1);
            EXPECT_FALSE(f.Text().trimmed().isEmpty());
            EXPECT_FALSE(Decimal::parse(f.Text()).has_value()) << f.Text().toStdString();
        }
    }
}

}  // namespace
