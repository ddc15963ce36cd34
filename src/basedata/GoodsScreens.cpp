#include "basedata/GoodsScreens.h"

#include "dataview/CXDataView.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/DataCombo.h"

#include <QApplication>

namespace vemak::basedata {

QString logImage(dataview::CXDataView &view, const QString &fieldList)
{
    QString image;
    for (const QString &name : fieldList.split(kImageSeparator.toString(), Qt::SkipEmptyParts))
        image += dbvalue::toText(view.Fields()(name).Value()) + kImageSeparator;
    return image;
}

Decimal keyNumber(const QVariant &value)
{
    if (dbvalue::isNull(value))
        return Decimal();
    if (const std::optional<Decimal> d = dbvalue::toDecimal(value))
        return *d;
    // A text the way the screens read a number from it: its leading number, else 0.
    const QString text = dbvalue::toText(value).trimmed();
    qsizetype end = 0;
    while (end < text.size() && (text.at(end).isDigit() || text.at(end) == u'.' || (end == 0 && text.at(end) == u'-')))
        ++end;
    return Decimal::parse(text.left(end)).value_or(Decimal());
}

QVariant readTKhadamatID(datalib::Connection &connection, const QVariant &kalaSN, const QVariant &gorooheKalaID)
{
    Decimal type;
    connection.CallSP(QStringLiteral("sp_GetTKhadamatID"),
                      {datalib::SpArg::in(dbvalue::fromDecimal(keyNumber(kalaSN)), DbType::Decimal),
                       datalib::SpArg::in(dbvalue::fromDecimal(keyNumber(gorooheKalaID)), DbType::Decimal),
                       datalib::SpArg::out(type)});
    return dbvalue::fromDecimal(type);
}

void deleteTKhadamatLink(datalib::Connection &connection, const QVariant &gorooheKalaID, const QVariant &kalaSN)
{
    connection.CallSP(QStringLiteral("_tTKhadamatXKala_Delete"),
                      {datalib::SpArg::in(gorooheKalaID, DbType::Decimal), datalib::SpArg::in(kalaSN, DbType::Decimal)});
}

void insertTKhadamatLink(datalib::Connection &connection, const QVariant &tKhadamatID, const QVariant &gorooheKalaID,
                         const QVariant &kalaSN)
{
    connection.CallSP(QStringLiteral("_tTKhadamatXKala_Insert"),
                      {datalib::SpArg::in(dbvalue::fromDecimal(*Decimal::parse(QStringLiteral("0.111"))), DbType::Decimal),
                       datalib::SpArg::in(tKhadamatID, DbType::Decimal), datalib::SpArg::in(gorooheKalaID, DbType::Decimal),
                       datalib::SpArg::in(kalaSN, DbType::Decimal)});
}

QVariant chosenRequestType(const datalib::DataCombo *combo)
{
    if (combo->MatchedWithList() && !dbvalue::isNull(combo->BoundText()))
        return combo->BoundText();
    return dbvalue::fromDecimal(Decimal());
}

void showRequestType(datalib::DataCombo *combo, const QVariant &tKhadamatID)
{
    if (!keyNumber(tKhadamatID).isZero())
        combo->setBoundText(tKhadamatID);
    else
        combo->setText(QString());
}

}  // namespace vemak::basedata
