#include "core/Preferences.h"

#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"

namespace vemak::core {

namespace {

const QString kVarChar = QStringLiteral("SELECT PrefVarCharValue FROM Preferences WHERE PreferenceKey = ?");
const QString kInt1 = QStringLiteral("SELECT PrefInt1Value FROM Preferences WHERE PreferenceKey = ?");
const QString kActive = QStringLiteral(" AND PrefInt1Value = 1 AND PrefState = 1");

QString text(const std::optional<QVariant> &v)
{
    return v && !dbvalue::isNull(*v) ? dbvalue::toText(*v) : QString();
}

std::optional<qint32> integer(const std::optional<QVariant> &v)
{
    if (!v || dbvalue::isNull(*v))
        return std::nullopt;
    const QVariant i = dbvalue::coerce(*v, DbType::Int32);
    if (dbvalue::isNull(i))
        return std::nullopt;
    return qint32(i.toLongLong());
}

bool isOne(const std::optional<QVariant> &v)
{
    if (!v || dbvalue::isNull(*v))
        return false;
    const std::optional<Decimal> d = dbvalue::toDecimal(*v);
    return d && *d == Decimal(1);
}

}  // namespace

std::optional<QVariant> Preferences::first(const QString &sql, const QVariantList &params) const
{
    const ResultSet rows = m_connection.Execute(sql, params).rows();
    if (rows.isEmpty() || rows.columnCount() == 0)
        return std::nullopt;
    return rows.value(0, 0);
}

std::optional<QString> Preferences::dorehVemak() const
{
    const std::optional<QVariant> v = first(kVarChar, {QStringLiteral("DorehVemak")});
    if (!v || dbvalue::isNull(*v))
        return std::nullopt;
    return dbvalue::toText(*v);
}

std::optional<qint32> Preferences::sabtSanad() const
{
    return int1Value(QStringLiteral("SabtSanad"));
}

std::optional<qint32> Preferences::vemakDbAsnadMasraf() const
{
    const std::optional<QVariant> v =
        first(kInt1 + QStringLiteral(" AND PrefVarCharValue = ?"), {QStringLiteral("VemakDB"), QStringLiteral("AsnadMasraf")});
    if (!v)
        return std::nullopt;
    return integer(v).value_or(0);
}

bool Preferences::vemakDbMojodi() const
{
    const std::optional<QVariant> v =
        first(kInt1 + QStringLiteral(" AND PrefVarCharValue = ?"), {QStringLiteral("VemakDB"), QStringLiteral("Mojodi")});
    return !v || isOne(v);
}

bool Preferences::deleteKardex() const
{
    const std::optional<qint32> v = int1Value(QStringLiteral("DeleteKardex"));
    return v && *v != 0;
}

std::optional<qint64> Preferences::deletionWindow(const QString &key) const
{
    const std::optional<qint32> v = int1Value(key);
    return v ? std::optional<qint64>(*v) : std::nullopt;
}

std::optional<qint64> Preferences::sanadAvalDoreh() const
{
    return deletionWindow(QStringLiteral("SanadAvalDoreh"));
}

std::optional<qint64> Preferences::sanadSarakKasri() const
{
    return deletionWindow(QStringLiteral("SanadSarakKasri"));
}

QString Preferences::mojavezKalaPrice() const
{
    return text(first(kVarChar, {QStringLiteral("MojavezKalaPrice")}));
}

QString Preferences::createRequestNo() const
{
    return text(first(kVarChar + kActive, {QStringLiteral("CreateRequestNO")}));
}

QString Preferences::saleDB() const
{
    return text(first(kVarChar, {QStringLiteral("SaleDB")}));
}

qint32 Preferences::lenVemakCode() const
{
    return int1Value(QStringLiteral("LenVemakCode")).value_or(2);
}

QString Preferences::havaleNoeVemak() const
{
    return text(first(kVarChar, {QStringLiteral("HavaleNoeVemak")}));
}

bool Preferences::activeRow(const QString &key) const
{
    // The readers take the whole row and need its first column to hold something.
    return !text(first(QStringLiteral("SELECT * FROM Preferences WHERE PreferenceKey = ?") + kActive, {key})).isEmpty();
}

bool Preferences::isCallAutoInsertHavalehForoosh116() const
{
    return activeRow(QStringLiteral("IsCallsp_sp_AutoInsert_HavalehForoosh116"));
}

bool Preferences::autoInsertResid18() const
{
    return activeRow(QStringLiteral("AutoInsertResid_18"));
}

bool Preferences::listed(const QString &key, const Decimal &warehouse) const
{
    // One batch, as the document screen sends it: the active row's list, split by the
    // server, against the warehouse key.
    const QString sql = QStringLiteral(
        " declare @p VARCHAR(8000) select @p=PrefVarCharValue from Preferences where PreferenceKey = ?"
        " And PrefInt1Value = 1  And PrefState = 1"
        " SELECT col1 FROM ( SELECT col1 from dbo.ator(@p)  )t WHERE CONVERT(DECIMAL(18,3),Col1)=?");
    const std::optional<QVariant> v = first(sql, {key, dbvalue::fromDecimal(warehouse)});
    return v && !dbvalue::isNull(*v);
}

bool Preferences::preventManualInsert(const Decimal &warehouse) const
{
    return listed(QStringLiteral("PreventManualInsert"), warehouse);
}

bool Preferences::preventBargashtTolidi(const Decimal &warehouse) const
{
    return listed(QStringLiteral("PreventBARGASHTTOLIDI"), warehouse);
}

bool Preferences::preventDaryaftEzayeat() const
{
    return isOne(first(kInt1 + kActive, {QStringLiteral("Prevent_DARYAFTEZAYEAT")}));
}

bool Preferences::makeTempDocument() const
{
    return first(QStringLiteral("SELECT * FROM Preferences WHERE PreferenceKey = ?") + kActive,
                 {QStringLiteral("MakeTempDocument")})
        .has_value();
}

bool Preferences::disableEditDateAndTimeInBarnameh() const
{
    return isOne(first(kInt1 + QStringLiteral(" AND PrefState = 1"), {QStringLiteral("Disable_EditDateAndTimeInBarnameh")}));
}

std::optional<QString> Preferences::actPrice() const
{
    const std::optional<QVariant> v =
        first(QStringLiteral("SELECT PrefState FROM Preferences WHERE PreferenceKey = ?"), {QStringLiteral("Act_Price")});
    if (!v)
        return std::nullopt;
    return text(v);
}

QString Preferences::khazanehDB() const
{
    const std::optional<QVariant> v = first(
        QStringLiteral("SELECT lower(ISNULL(PrefVarCharValue, 'nodb')) AS PrefVarCharValue FROM Preferences WHERE PreferenceKey = ?"),
        {QStringLiteral("khazanehDB")});
    // A site without a treasury database has no row or a row without a name.
    return v ? text(v) : QStringLiteral("nodb");
}

QString Preferences::khazanehServer() const
{
    const std::optional<QVariant> v =
        first(QStringLiteral("SELECT PrefVarCharValue FROM Preferences WHERE PreferenceKey = ?"), {QStringLiteral("KhazanehServer")});
    return v ? text(v).trimmed() : QString();
}

bool Preferences::defaultRialikala() const
{
    const std::optional<QVariant> v = first(kVarChar + QStringLiteral(" AND PrefState = 1"), {QStringLiteral("DefaultRialikala")});
    if (!v || dbvalue::isNull(*v))
        return false;
    const std::optional<Decimal> d = Decimal::parse(dbvalue::toText(*v).trimmed());
    return d && *d == Decimal(1);
}

bool Preferences::residMavadPayekar(const Decimal &identifier) const
{
    const std::optional<QVariant> v = first(
        QStringLiteral("SELECT * FROM tblsetting WHERE PreferenceKey = ? AND PrefInt1Value = 1 AND PrefState = 1"
                       " AND ISNULL(Reserve1, '0') = '1.101' AND ISNULL(Reserve2, '0') = ?"),
        {QStringLiteral("SP_ResidMavad_Payekar"), identifier.normalized().toString()});
    return !text(v).isEmpty();
}

std::optional<qint32> Preferences::int1Value(const QString &key) const
{
    return integer(first(kInt1, {key}));
}

}  // namespace vemak::core
