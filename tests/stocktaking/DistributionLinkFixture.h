#pragma once
// The distribution link's screens and procedures on a copy of the demo folder (the
// factory's central warehouse 1.101, today 1403/03/02, the administrator): distribution
// requests with their rows, final issue vouchers drawn on them and link records, each
// written as the permit and document screens or the transport dialog would leave them.

#include "documents/DocumentScreenFixture.h"

#include "stocktaking/Screens.h"

namespace vemak::test {

class DistributionLinkTest : public DocumentScreenTest {
protected:
    void SetUp() override
    {
        DocumentScreenTest::SetUp();
        stocktaking::registerStocktakingScreens();
        boxes.clear();
    }

    // An approved distribution request of a warehouse (its sending warehouse FVemakID).
    void addRequest(const char *key, qint64 number, const char *vemak = "1.101")
    {
        warehouse().Execute(QStringLiteral("INSERT INTO tMojavez (MojavezSN, MojavezNo, FVemakID, NoeVemakID, TarakoneshID, "
                                           "TarafeSanadID, Date, Vaziat, OR_Mojavez) VALUES (?, ?, ?, 1.101, 116, 8.101, "
                                           "'030301', 4, 1)"),
                            {test::key(key), number, test::key(vemak)});
    }
    // A row of a request: the approved quantity of a goods item and its amount.
    void addRequestRow(const char *key, const char *request, const char *kala, const char *approved, const char *amount)
    {
        warehouse().Execute(QStringLiteral("INSERT INTO tMojavezHa (MojavezHaSN, MojavezID, KalaID, Tedad, TedadTasvib, RialKol) "
                                           "VALUES (?, ?, ?, ?, ?, ?)"),
                            {test::key(key), test::key(request), test::key(kala), test::key(approved), test::key(approved),
                             amount ? test::key(amount) : QVariant()});
    }
    // An issue voucher to the distribution company drawn on a request, with its number.
    void addVoucher(const char *key, const char *request, qint64 number, int vaziyat = 4, const char *vemak = "1.101")
    {
        warehouse().Execute(QStringLiteral("INSERT INTO aSanad (SanadSN, TarakoneshID, VemakID, NoeVemakID, Date, TarafeSanadID, "
                                           "MojavezID, Shomareh, Vaziyat, IUserId) VALUES (?, 116, ?, 1.101, '030301', 8.101, ?, "
                                           "?, ?, 1)"),
                            {test::key(key), test::key(vemak), test::key(request), number, vaziyat});
    }
    // A link record as the screen saves it (waybill typed), temporary unless said.
    void addLink(const char *key, const char *request, const char *voucher, const char *date, int status = 0,
                 const char *waybill = "ب-100", const char *waybillAmount = "1500000")
    {
        warehouse().Execute(QStringLiteral("INSERT INTO VemakOR (AO_SN, AO_Date, AO_BarnamehNO, AO_Barnameh_Price, Sanadid, "
                                           "mojavezid, Status, UserID) VALUES (?, ?, ?, ?, ?, ?, ?, 1)"),
                            {test::key(key), QString::fromLatin1(date), waybill ? QString::fromUtf8(waybill) : QVariant(),
                             waybillAmount ? test::key(waybillAmount) : QVariant(), voucher ? test::key(voucher) : QVariant(),
                             test::key(request), status});
    }
    qint64 count(const QString &sql, const QVariantList &params = {}) { return scalar(sql, params).toLongLong(); }
    // The rows of a statement, each as its cells' texts joined by "|".
    QStringList rowTexts(const QString &sql, const QVariantList &params = {})
    {
        QStringList out;
        const datalib::Recordset rs = warehouse().Execute(sql, params);
        for (const auto &row : rs.rows().rows) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << dbvalue::toText(v);
            out << cells.join(u'|');
        }
        return out;
    }

    // A procedure's error, empty when the call succeeded; on the warehouse connection unless
    // another (a second clerk's) is given.
    QString run(const QString &procedure, const QList<datalib::SpArg> &args, datalib::Connection *on = nullptr)
    {
        try {
            (on ? *on : warehouse()).CallSP(procedure, args);
        } catch (const DbError &e) {
            return e.message().isEmpty() ? QStringLiteral("<error>") : e.message();
        }
        return {};
    }
    // The transport dialog's store call for a list of requests (the user 1, no volume).
    QString storeTransport(const QString &list, qint16 type, const QVariant &vehicle, const QVariant &source,
                           const QVariant &destination, double weight, const QString &remarks, const QString &amount,
                           const QString &date = QStringLiteral("14030302"), const QString &time = QStringLiteral("10:30:00"),
                           datalib::Connection *on = nullptr)
    {
        qint32 user = 1;
        return run(QStringLiteral("SP_InsertTransportationInfo_Multi"),
                   {datalib::SpArg::in(list, DbType::Text), datalib::SpArg::inOut(type), datalib::SpArg::in(date, DbType::Text),
                    datalib::SpArg::in(time, DbType::Text), datalib::SpArg::in(vehicle, DbType::Decimal),
                    datalib::SpArg::in(source, DbType::Decimal), datalib::SpArg::in(destination, DbType::Decimal),
                    datalib::SpArg::in(weight, DbType::Double), datalib::SpArg::in(0.0, DbType::Double),
                    datalib::SpArg::in(remarks, DbType::Text), datalib::SpArg::inOut(user),
                    datalib::SpArg::in(amount, DbType::Text)},
                   on);
    }
};

}  // namespace vemak::test
