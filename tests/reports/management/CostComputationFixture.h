#pragma once
// A small cost fixture in 1398 (no demo document is dated then): three materials (raw, bottle,
// and one of a group with no element, "Other") with final valued receipts, a product P of two
// structures (the first: 2 A + 1 B + 0.5 C; the latest: 3 A + 1 B), a product Q without one,
// final production receipts of P in months 2 and 5 and of Q in month 5 (and a draft of P that
// counts nowhere), the months' wages and overhead, P's commission for its producer, sales and a
// return of P in month 5, and two expenses of month 5.
//
// Material rates by method at 1398/05: A 0: 20, 1: 30, 2: 30; B 0: 30, 1: 30, 2: 20;
// C 0: 5, 1: 5, 2: 0 (no receipt in the month).

#include "admin/AdminFixture.h"

#include "reports/management/Screens.h"

#include <QComboBox>

namespace vemak::test {

class CostFixture : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        reports::registerManagementReportScreens();
        struct Group {
            const char *key;
            int element;  // -1: no element
        } groups[] = {{"900.101", 0}, {"901.101", 2}, {"902.101", -1}};
        for (const Group &g : groups) {
            warehouse().Execute(QStringLiteral("INSERT INTO aGorooheKala (GorooheKalaSN, GorooheKalaCode, Dsc) VALUES (?, ?, ?)"),
                                {key(g.key), QString::fromLatin1(g.key).left(3), QString(QStringLiteral("گروه ") + QString::fromLatin1(g.key))});
            if (g.element >= 0)
                warehouse().Execute(QStringLiteral("INSERT INTO Tsp_Std_GoroohMavad (GorooheKalaID, Onsor) VALUES (?, ?)"),
                                    {key(g.key), g.element});
        }
        struct Goods {
            const char *key;
            const char *code;
            const char *group;
        } goods[] = {{"901.101", "9901", "900.101"}, {"902.101", "9902", "901.101"}, {"903.101", "9903", "902.101"},
                     {"910.101", "9910", "6.101"},   {"911.101", "9911", "6.101"}};
        for (const Goods &g : goods)
            warehouse().Execute(QStringLiteral("INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID, GorooheKalaID, NoInPackage, "
                                               "Vazn, ForooshCode) VALUES (?, ?, ?, 1.101, ?, 12, 0.5, ?)"),
                                {key(g.key), QString::fromLatin1(g.code), QString(QStringLiteral("كالا ") + QString::fromLatin1(g.code)),
                                 key(g.group), QString(QStringLiteral("F") + QString::fromLatin1(g.code))});
        warehouse().Execute(QStringLiteral("INSERT INTO Dededizer..tSakhtar (SakhtarSN, KalaID, Sharh) VALUES (900.111, 910.101, N'اول'), "
                                           "(901.111, 910.101, N'آخر')"));
        warehouse().Execute(QStringLiteral("INSERT INTO Dededizer..tSakhtarRadif (SakhtarRadifSN, SakhtarID, KalaID, Meghdar) VALUES "
                                           "(900.111, 900.111, 901.101, 2), (901.111, 900.111, 902.101, 1), "
                                           "(902.111, 900.111, 903.101, 0.5), (903.111, 901.111, 901.101, 3), "
                                           "(904.111, 901.111, 902.101, 1)"));
        struct Receipt {
            const char *goods;
            int type;
            int state;
            const char *date;
            int quantity;
            int rial;  // 0: no money row
        } receipts[] = {{"901.101", 1, 4, "980110", 100, 1000}, {"901.101", 1, 4, "980505", 100, 3000},
                        {"902.101", 1, 4, "980201", 20, 800},   {"902.101", 1, 4, "980502", 10, 100},
                        {"902.101", 1, 4, "980520", 10, 300},   {"903.101", 1, 4, "980301", 10, 50},
                        {"901.101", 1, 1, "980506", 10, 9990},  {"910.101", 10, 4, "980210", 50, 0},
                        {"910.101", 10, 4, "980510", 100, 0},   {"911.101", 10, 4, "980512", 300, 0},
                        {"910.101", 10, 1, "980511", 999, 0}};
        int n = 900;
        for (const Receipt &r : receipts) {
            const QVariant sanad = key(QByteArray::number(n).append(".101").constData());
            receipt(n, r.type, r.state, r.date, r.goods, r.quantity);
            if (r.rial)
                warehouse().Execute(QStringLiteral("INSERT INTO aRialeSanad (RialeSanadSN, SanadID, RadifeSanadID, GheymateVaredeh) "
                                                   "VALUES (?, ?, ?, ?)"),
                                    {sanad, sanad, sanad, r.rial});
            ++n;
        }
        warehouse().Execute(QStringLiteral("INSERT INTO Std_BackList (Std_BackListID, Sal, Mah, Dastmozd, Sarbar) VALUES "
                                           "(900.101, 1398, 2, 300, 200), (901.101, 1398, 5, 1000, 500)"));
        warehouse().Execute(QStringLiteral("INSERT INTO akarmozd (karmozdid, tarafesanadid, kalaid, fdate, tdate, Cost) "
                                           "VALUES (900.101, 1.101, 910.101, '980101', '981229', 2)"));
        warehouse().Execute(QStringLiteral("INSERT INTO Std_ForooshRoozaneh (ForooshRoozanehID, MahsolID, Date, Bargasht, Tedadbotry, "
                                           "TedadKartoon, Rial, Sood) VALUES (900, 910.101, '980515', 0, 80, 6.667, 16000, 4000), "
                                           "(901, 910.101, '980520', 1, 5, 0.417, 1000, 250)"));
        warehouse().Execute(QStringLiteral("INSERT INTO aCostHistory (CostHistorysn, Costtypeid, sal, Mah, fDate, tDate, Cost) VALUES "
                                           "(900.101, 8.151, 1398, 5, NULL, NULL, 70), (901.101, 9.151, NULL, NULL, '980501', '980531', 30)"));
    }

    // Document n.101 of the product warehouse with one incoming row n.101 of the goods.
    void receipt(int n, int type, int state, const char *date, const char *goods, int quantity)
    {
        const QVariant sanad = key(QByteArray::number(n).append(".101").constData());
        warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Shomareh, Date, "
                                           "MoaserDate, TarafeSanadID, Vaziyat, IUserId) VALUES (?, ?, 5.101, 3.101, ?, ?, ?, 1.101, ?, 1)"),
                            {sanad, type, n, QString::fromLatin1(date), QString::fromLatin1(date), state});
        warehouse().Execute(QStringLiteral("INSERT INTO aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh) VALUES (?, ?, ?, ?)"),
                            {sanad, sanad, key(goods), quantity});
    }
    static void click(QAbstractButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Chooses a combo's entry by its text.
    static void choose(QComboBox *combo, const QString &text)
    {
        const int at = combo->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        combo->setCurrentIndex(at);
    }
    // The one box shown says there is nothing to print.
    void expectNothingToPrint()
    {
        ASSERT_EQ(boxes.shown().size(), 1);
        const os::MessageRequest &none = boxes.shown().first();
        EXPECT_EQ(none.text, QStringLiteral("هيچ گزارشي برنامه نمايش وجود ندارد"));
        EXPECT_EQ(none.title, QStringLiteral("توجه"));
        EXPECT_EQ(none.flags, os::MbInformation | os::MbRightAlign | os::MbRtlReading);
    }

    // Runs the computation as the screen sends it, bound; returns the new version's ID.
    int compute(const char *year, const char *month, int method, int user = 1)
    {
        warehouse().Execute(QStringLiteral("exec dbo._Sp_BahayTamamshodeh_Report ?, ?, ?, ?"),
                            {QString::fromLatin1(year), QString::fromLatin1(month), user, method});
        return scalar(QStringLiteral("SELECT MAX(ID) FROM Tsp_BT_Master")).toInt();
    }
    double value(const QString &sql, const QVariantList &params = {}) { return scalar(sql, params).toDouble(); }
    // A column of a version's cost row of a product.
    double cost(int version, const char *product, const char *column)
    {
        return value(QStringLiteral("SELECT %1 FROM Tsp_BahaytamShodeh WHERE Bt_MasterID = ? AND MahsolID = ?").arg(QLatin1String(column)),
                     {version, key(product)});
    }
    // A column of a version's row of product P (910.101) in the made-goods view `sarjam`.
    double madeOfP(int version, int sarjam, const char *column)
    {
        return value(QStringLiteral("SELECT %1 FROM TSP_std_kalaSakhtehShode WHERE Bt_MasterID = ? AND Sarjam = ? AND MahsolID = 910.101")
                         .arg(QLatin1String(column)),
                     {version, sarjam});
    }
    qint64 resultRows(int version)
    {
        qint64 rows = 0;
        for (const char *table : {"Tsp_BahaytamShodeh", "TSP_std_kalaSakhtehShode", "Tsp_Std_MavadMasrafi", "Tsp_Std_RizT10",
                                  "TSP_std_SodZian"})
            rows += count(QString::fromLatin1(table), QStringLiteral("Bt_MasterID = ?"), {version});
        return rows;
    }
};

}  // namespace vemak::test
