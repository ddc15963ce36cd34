#pragma once
// What the procedure bodies of every area share: declaring their parameters, the decimal
// form of an output value, and the server's words that several procedures say alike.

#include "platform/base/DbTypes.h"
#include "server/engine/Procedures.h"

#include <QRegularExpression>
#include <QString>
#include <QVariant>

namespace vemak::server {

inline ProcParam in(const char *name, DbType type)
{
    return ProcParam{QString::fromLatin1(name), type, ParamDirection::In};
}

inline ProcParam out(const char *name, DbType type)
{
    return ProcParam{QString::fromLatin1(name), type, ParamDirection::Out};
}

inline ProcParam inOut(const char *name, DbType type)
{
    return ProcParam{QString::fromLatin1(name), type, ParamDirection::InOut};
}

// A parameter with the server's declared type, so that a value longer or larger than it
// is refused by name: in("@KalaCode", "varchar(20)"), in("@KalaSN", "decimal(18,3)").
inline ProcParam in(const char *name, const char *declaration)
{
    return declaredParam(QString::fromLatin1(name), QString::fromLatin1(declaration));
}

// The type of a warehouse key (and of every DECIMAL(18,3) column).
inline constexpr const char *kKeyType = "decimal(18,3)";

inline QVariant decimalValue(const Decimal &d)
{
    return dbvalue::fromDecimal(d);
}

inline bool isDigits(const QString &code)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(code).hasMatch();
}

// The warehouse database, where the base data's procedures live.
inline const QString kWarehouse = QStringLiteral("Vemak");

inline const QString kRowGone = QStringLiteral("ركورد جاري توسط كاربر ديگري حذف شده است");

}  // namespace vemak::server
