#include "stocktaking/CorrectionData.h"

#include "core/Preferences.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "session/SystemDocuments.h"

#include <QStringList>
#include <utility>

namespace vemak::stocktaking {

QString correctionPeriodsSql()
{
    // The pieces as the screen has always sent them, joined without separators.
    static const char16_t *const pieces[] = {
        u"    SELECT VemakGardaniSN AS HiddenVemakGardaniSN,aVemakGardani.Dsc  AS 'نام دوره', VemakGardaniCode AS 'كد دوره',aVemak.Dsc AS 'نام وماک', ",
        u"        aNoeVemak.Dsc AS 'نوع وماک', ",
        u"        Left(aVemakGardani.Date,2) + '/' + SubString(aVemakGardani.Date,3,2) + '/' + Right(aVemakGardani.Date,2)  AS 'تاريخ شروع' ,",
        u" date as hiddendate , ",
        u"        'وضعيت وماک گرداني' =CASE Vaziyat4 ",
        u"              WHEN '1' THEN 'موقت'  ",
        u"              WHEN '2' THEN 'در حال اجرا'  ",
        u"              WHEN '3' THEN 'ابطال'  ",
        u"              WHEN '4' THEN 'پايان وماک گرداني'  ",
        u"              WHEN '5' THEN 'ثبت سند سرك و كسري'  ",
        u"              WHEN '6' THEN 'ثبت سند موجودي اول دوره'  ",
        u"              Else 'Not yet categorized'  ",
        u"           End  ",
        u" , SarakShomareh as  'سند سرك' ,SarakShomareh as hiddenSarakShomareh, ",
        u"  KasriShomareh AS 'سند كسري',KasriShomareh as hiddenKasriShomareh ,",
        u" Vaziyat4 AS HiddenVaziyat4  ",
        u" FROM aVemakGardani INNER JOIN ",
        u"      aVemak    ON  aVemakGardani.VemakID  =  aVemak.VemakSN INNER JOIN ",
        u"      aNoeVemak ON  aVemakGardani.NoeVemakID  = aNoeVemak.NoeVemakSN  ",
        u" WHERE  Vaziyat4 >= 4 ",
        u" ORDER BY VemakGardaniSN  ",
    };
    QString sql;
    for (const char16_t *piece : pieces)
        sql += QString::fromUtf16(piece);
    return sql;
}

QString registrationDateSql()
{
    return QStringLiteral(" select asanad.idate from asanad INNER JOIN aVemakGardani ON aVemakGardani.VemakID = asanad.VemakID "
                          "AND aVemakGardani.NoeVemakID = asanad.NoeVemakID WHERE aVemakGardani.VemakGardaniSN = ? "
                          "AND asanad.TarakoneshID IN (14, 114) AND (asanad.shomareh = ? or asanad.shomareh = ?) "
                          "ORDER BY asanad.idate");
}

QVariantList registrationDateParams(const Decimal &period, const QString &surplus, const QString &shortage)
{
    // A number that is not set stands for no document: it is bound as NULL, which matches none.
    const auto number = [](const QString &n) { return correctionNumberSet(n) ? QVariant(n.trimmed()) : QVariant(); };
    return {dbvalue::fromDecimal(period), number(surplus), number(shortage)};
}

QString sarakKasriPreferenceSql()
{
    return QStringLiteral("select PrefInt1Value from preferences where PreferenceKey='SanadSarakKasri' ");
}

std::optional<qint64> preferenceLimit(const QVariant &cell)
{
    if (dbvalue::isNull(cell))
        return std::nullopt;
    bool ok = false;
    const qint64 value = dbvalue::toText(cell).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<CorrectionPeriod> readCorrectionPeriod(datalib::Connection &db, const Decimal &period)
{
    const ResultSet p = db.Execute(QStringLiteral("SELECT ISNULL(Vaziyat4, 1), ISNULL(SarakShomareh, ''), ISNULL(KasriShomareh, '') "
                                                  "FROM aVemakGardani WHERE VemakGardaniSN = ?"),
                                   {dbvalue::fromDecimal(period)})
                            .rows();
    if (p.rowCount() == 0)
        return std::nullopt;
    CorrectionPeriod c;
    c.state = p.value(0, 0).toInt();
    c.surplus = dbvalue::toText(p.value(0, 1)).trimmed();
    c.shortage = dbvalue::toText(p.value(0, 2)).trimmed();
    if (correctionNumberSet(c.surplus) || correctionNumberSet(c.shortage)) {
        const ResultSet stamps = db.Execute(registrationDateSql(), registrationDateParams(period, c.surplus, c.shortage)).rows();
        c.stampFound = stamps.rowCount() > 0;
        if (c.stampFound)
            c.stamp = stamps.value(0, 0);
    }
    return c;
}

std::optional<qint64> readSarakKasriLimit(datalib::Connection &db)
{
    return core::Preferences(db).sanadSarakKasri();
}

QString issueCorrectionDocuments(datalib::Connection &db, const Decimal &identifier, const Decimal &period, qint32 user)
{
    QString message;
    db.CallSP(QStringLiteral("_sp_InsertAsnadVemakGardani_1"),
              {datalib::SpArg::in(dbvalue::fromDecimal(identifier), DbType::Decimal),
               datalib::SpArg::in(dbvalue::fromDecimal(period), DbType::Decimal), datalib::SpArg::in(user, DbType::Int32),
               datalib::SpArg::out(message)});
    return message;
}

namespace {

// The transactions the procedures write the period's documents with: the surplus goes in (14),
// the shortage out (114), the opening stock is 80.
constexpr int kSysDocSurplusType = 14;
constexpr int kSysDocShortageType = 114;
constexpr int kSysDocOpeningType = 80;

// The period's documents of the given transactions and numbers (a number not set names none),
// removed by `procedure` in one transaction once none of them is found changed by a clerk.
// The period's warehouse and type are read under the lock with them: its documents are its
// warehouse's, as the procedures look them up.
void removePeriodDocuments(datalib::Connection &db, const Decimal &period, const QList<std::pair<int, QString>> &documents,
                           const QString &procedure, const QList<datalib::SpArg> &args)
{
    datalib::TransactionGuard transaction(db);
    const ResultSet p = db.readForUpdate(QStringLiteral("aVemakGardani"), QStringLiteral("VemakID, NoeVemakID"),
                                         QStringLiteral("VemakGardaniSN = ?"), {dbvalue::fromDecimal(period)})
                            .rows();
    QStringList which;
    QVariantList params;
    if (p.rowCount() > 0) {
        params << p.value(0, 0) << p.value(0, 1);
        for (const auto &[type, number] : documents) {
            if (!correctionNumberSet(number))
                continue;
            which << QStringLiteral("(TarakoneshID = ? AND Shomareh = ?)");
            params << type << number;
        }
    }
    if (which.isEmpty())
        which << QStringLiteral("1 = 0");
    session::removeSystemDocuments(db, QStringLiteral("VemakID = ? AND NoeVemakID = ? AND (%1)").arg(which.join(QStringLiteral(" OR "))),
                                   params, procedure, args);
    transaction.commit();
}

}  // namespace

void deleteCorrectionDocuments(datalib::Connection &db, const Decimal &period, const QString &surplus, const QString &shortage)
{
    removePeriodDocuments(db, period, {{kSysDocSurplusType, surplus}, {kSysDocShortageType, shortage}},
                          QStringLiteral("Sp_DeleteSanadVemakGardani"),
                          {datalib::SpArg::in(surplus, DbType::Text), datalib::SpArg::in(shortage, DbType::Text)});
}

void deleteOpeningDocument(datalib::Connection &db, const Decimal &period, const QString &number)
{
    removePeriodDocuments(db, period, {{kSysDocOpeningType, number}}, QStringLiteral("Sp_DeleteSanadAvalDoreh"),
                          {datalib::SpArg::in(number, DbType::Text)});
}

}  // namespace vemak::stocktaking
