// The SQL texts of the price screens as the corpus holds them, run on the demo folder with
// the values the screens put in: the masters' filters and the standard prices' order, the
// field texts of the kind prices and commissions, the unit order and the look-up conditions.

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "support/Values.h"
#include "support/corpus/Corpus.h"
#include "support/db/TestDataFolder.h"
#include "support/gui/DataViewDriver.h"

#include <gtest/gtest.h>

using namespace vemak;

namespace {

TEST(PriceCorpus, ThePriceScreensTextsRunOnTheDemoFolder)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    const int products = conn->scalar(QStringLiteral("SELECT COUNT(*) FROM aKala WHERE NoeKalaID = 3.101")).toInt();
    const int projects = conn->scalar(QStringLiteral("SELECT COUNT(*) FROM aTarafeSanad WHERE IsProjeh = 1")).toInt();
    int ran = 0;
    for (const test::CorpusEntry &entry :
         test::corpusEntriesOf({QStringLiteral("Frm_aCost"), QStringLiteral("Frm_GhaymatStandard"), QStringLiteral("Frm_aNoekalaRial"),
                                QStringLiteral("Frm_akarmozd")})) {
        SCOPED_TRACE(test::corpusPlace(entry));
        test::CorpusEntry withKind = entry;
        withKind.text.replace(QStringLiteral("{NoeKalaSn}"), QStringLiteral("54001.101"));
        const QString text = test::concreteText(withKind);
        ++ran;
        datalib::DataViewEngine view(*conn);
        QStringList errors;
        view.errorReporter = [&errors](const QString &message) { errors << message; };
        if (entry.owner == u"Frm_GhaymatStandard") {
            view.setTableName(QStringLiteral("akala"));
            const QString g = view.AddJoin(QStringLiteral("akala"), 3, QStringLiteral("aGorooheKala"), QStringLiteral("GorooheKalaID"),
                                           QStringLiteral("GorooheKalaSN"));
            view.AddJoin(QStringLiteral("akala"), 3, QStringLiteral("aNoekala"), QStringLiteral("Noekalaid"), QStringLiteral("NoekalaSn"));
            if (entry.kind == u"where")
                view.setSQLWhere(text);
            else
                view.setSQLOrderBy(QString(text).replace(QStringLiteral("{G}"), g));
            view.addField(QStringLiteral("kalasn"));
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            EXPECT_EQ(view.DataRows(), entry.kind == u"where" ? products : conn->scalar(QStringLiteral("SELECT COUNT(*) FROM aKala")).toInt());
        } else if (entry.kind == u"field") {
            const bool kinds = entry.owner == u"Frm_aNoekalaRial";
            view.setTableName(kinds ? QStringLiteral("aNoekalaRial") : QStringLiteral("akarmozd"));
            datalib::DvField &f = view.addField(text, datalib::parseControlKind(QStringLiteral("DataCombo")));
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            EXPECT_EQ(view.DataRows(), kinds ? conn->scalar(QStringLiteral("SELECT COUNT(*) FROM aNoekalaRial")).toInt() : 4);
            f.RefreshCombo();
            EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
            EXPECT_FALSE(f.comboList().isEmpty());
        } else if (entry.kind == u"orderby") {
            view.setTableName(QStringLiteral("aNoekalaRial"));
            datalib::DvField &f = view.addField(QStringLiteral("VahedeSanjeshID"), datalib::parseControlKind(QStringLiteral("DataCombo")));
            f.setComboOrderBy(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            f.RefreshCombo();
            EXPECT_EQ(test::comboKeysOf(f).value(9), QStringLiteral("10.101"));
        } else if (text.contains(QStringLiteral("aNoekalaTafkik"))) {
            view.setTableName(QStringLiteral("aNoekalaRial"));
            datalib::DvField &f = view.addField(QStringLiteral("NoekalaTafkikID"), datalib::parseControlKind(QStringLiteral("DataCombo")));
            f.setComboWhereCondition(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            f.RefreshCombo();
            EXPECT_EQ(test::comboKeysOf(f), (QStringList{QStringLiteral("3.101"), QStringLiteral("4.101")}));
        } else if (text.contains(QStringLiteral("forooshcode"))) {
            view.setTableName(QStringLiteral("akarmozd"));
            datalib::DvField &f = view.addField(QStringLiteral("kalaid->kalacode"), datalib::parseControlKind(QStringLiteral("DataCombo")));
            f.setComboWhereCondition(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            f.RefreshCombo();
            EXPECT_EQ(test::comboKeysOf(f).size(), conn->scalar(QStringLiteral("SELECT COUNT(*) FROM aKala WHERE ForooshCode IS NOT NULL")).toInt());
        } else {
            const bool kinds = entry.owner == u"Frm_aNoekalaRial";
            view.setTableName(kinds ? QStringLiteral("aNoekala") : QStringLiteral("atarafesanad"));
            view.setSQLWhere(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            EXPECT_EQ(view.DataRows(), kinds ? 2 : projects);
        }
    }
    EXPECT_EQ(ran, 11);
}

}  // namespace
