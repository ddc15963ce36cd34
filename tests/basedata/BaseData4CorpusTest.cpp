// The SQL texts of the goods' sales codes, goods search, package capacity, importance
// factors, procurement goods, warehouse matching and contractor viewer screens, as the
// corpus holds them, run on the demo folder: statements as they are sent, conditions, orders
// and field texts inside a view over the screen's own table with the screen's joins.

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "support/corpus/Corpus.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

using namespace vemak;

namespace {

struct Join {
    const char *right;
    const char *leftField;
    const char *rightField;
    int kind;
};

struct ScreenView {
    const char *owner;
    const char *table;
    QList<Join> joins;
};

const QList<ScreenView> kScreens = {
    {"frmMaliaKala",
     "aKala",
     {{"v_AccDetails", "ACC_DET_CODE", "ACC_DET_CODE", 1},
      {"v_costcenter", "Cost_CODE", "Cost_CODE", 1},
      {"V_SaleProducts", "ForooshCode", "ProductId", 1},
      {"V_SaleNoInPak", "ForooshCode", "ProductId", 1},
      {"VW_MDAccDetails", "KalaAccDetails", "ACC_DET_CODE", 1}}},
    {"frmKalaSearch", "aKala", {{"VW_ProductMasterData", "ForooshCode", "ProductCode", 1}}},
    {"Frm_aKalaNoInpackage",
     "akala",
     {{"aGorooheKala", "GorooheKalaid", "GorooheKalaSN", 1},
      {"aNoeMahsool", "NoeMahsoolID", "NoeMahsoolSn", 1},
      {"aNoekala", "NoekalaID", "NoekalaSn", 1}}},
    {"frmaKalaImportant", "aKalaImportant", {}},
    {"Frm_aPayVemakKala", "aPayVemakKala", {}},
    {"FrmVemakWarehouses", "aTarafesanadWarehouse", {{"V_Warehouses", "WarehouseID", "Warehouseid", 3}}},
    {"frmPeymankarInfo", "vw_Peymankar_Info", {}},
};

// The goods list of the importance factors, the warehouse list of the procurement goods, the
// counterparty list of the matching and the counterparty rows of the package capacities are
// views over other tables than the screen's first one.
QString tableFor(const ScreenView &screen, const test::CorpusEntry &entry, const QString &text)
{
    if (screen.owner == QLatin1String("frmaKalaImportant") && (entry.kind == u"orderby" || text.contains(QStringLiteral("kalasn in"))))
        return QStringLiteral("akala");
    if (screen.owner == QLatin1String("Frm_aPayVemakKala") && entry.kind == u"orderby")
        return QStringLiteral("aVemak");
    if (screen.owner == QLatin1String("Frm_aKalaNoInpackage") && text.contains(QStringLiteral("TarafeSanadID")))
        return QStringLiteral("aKalaNoInpackage");
    if (screen.owner == QLatin1String("FrmVemakWarehouses") && entry.kind == u"where")
        return QStringLiteral("aTarafesanad");
    return QString::fromLatin1(screen.table);
}

TEST(BaseData4Corpus, TheScreensTextsRunOnTheDemoFolder)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    int ran = 0;
    for (const test::CorpusEntry &entry : test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus"))) {
        const ScreenView *screen = nullptr;
        for (const ScreenView &s : kScreens) {
            if (entry.owner == QLatin1String(s.owner))
                screen = &s;
        }
        if (!screen || !entry.file.contains(QStringLiteral("basedata")))
            continue;
        SCOPED_TRACE(QString(entry.file + u':' + QString::number(entry.line) + u' ' + entry.text).toStdString());
        const QString text = test::concreteText(entry);
        if (entry.kind == u"select" || entry.kind == u"statement") {
            const datalib::Recordset rs = conn->Execute(text);
            if (entry.kind == u"select") {
                EXPECT_GT(rs.fieldCount(), 0);
            }
        } else {
            datalib::DataViewEngine view(*conn);
            QStringList errors;
            view.errorReporter = [&errors](const QString &message) { errors << message; };
            const QString table = tableFor(*screen, entry, text);
            view.setTableName(table);
            if (table == QLatin1String(screen->table)) {
                for (const Join &j : screen->joins)
                    view.AddJoin(table, j.kind, QString::fromLatin1(j.right), QString::fromLatin1(j.leftField),
                                 QString::fromLatin1(j.rightField));
            }
            if (entry.kind == u"where")
                view.setSQLWhere(text);
            else if (entry.kind == u"orderby")
                view.setSQLOrderBy(text);
            else
                view.addField(text);
            EXPECT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
            // The texts that must find rows in the demo: the lists and the field texts.
            if (entry.kind != u"where" || text.contains(QStringLiteral("isprojeh")) || text.contains(QStringLiteral("Isactive =1")) ||
                text.contains(QStringLiteral("kalasn in"))) {
                EXPECT_GT(view.DataRows(), 0);
            }
        }
        ++ran;
    }
    EXPECT_EQ(ran, 29);
}

// The field texts that look a text up show it for a demo row that has the code.
TEST(BaseData4Corpus, TheLookUpsOfTheSalesCodesScreenShowTheirTexts)
{
    test::TestDataFolder folder{test::TestDataFolder::WithDemo};
    auto conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
    conn->OpenConnection();
    struct Case {
        const char *field;
        const char *shown;
    } cases[] = {
        {"ForooshCode->V_SaleProducts.ProductnameDesc", "محصول شوينده مايع 500 گرمي"},
        {"ACC_DET_CODE-> AccDetailsDsc", "حساب تفصيلي محصولات نهايي"},
        {"Cost_CODE->Cost_CODEDsc AS Cost_CODE", "خط توليد يك"},
        {"ForooshCode->V_SaleNoInPak.NoInPackage AS ForooshCode1", "12"},
        {"KalaAccDetails-> AccDetailsDsc AS AccDetailsDsc2", "حساب تفصيلي محصول اصلي"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        datalib::DataViewEngine view(*conn);
        QStringList errors;
        view.errorReporter = [&errors](const QString &message) { errors << message; };
        view.setTableName(QStringLiteral("aKala"));
        for (const Join &j : kScreens.at(0).joins)
            view.AddJoin(QStringLiteral("aKala"), j.kind, QString::fromLatin1(j.right), QString::fromLatin1(j.leftField),
                         QString::fromLatin1(j.rightField));
        view.addField(QStringLiteral("KalaSN"), {}, 1);
        view.addField(QString::fromUtf8(c.field));
        view.setSQLWhere(QStringLiteral("aKala.KalaSN = 215.101"));
        ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
        ASSERT_EQ(view.DataRows(), 1);
        EXPECT_EQ(view.fieldAt(2)->Text(), QString::fromUtf8(c.shown));
    }
}

}  // namespace
