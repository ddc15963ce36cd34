#include "dataview/ReportFilterText.h"

#include "core/SessionState.h"
#include "dataview/GoodsRange.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"

#include <QObject>

namespace vemak::dataview {

namespace {

const QString kRangeGroups =
    QStringLiteral("SELECT GorooheKalaSN,GorooheKalaCode, Dsc From aGorooheKala ORDER BY aGorooheKala.GorooheKalaCode");
const QString kRangeGoods = QStringLiteral("SELECT KalaSN, KalaCode, Convert(varchar(10),KalaCode) + ' - ' + Dsc AS Dsc From "
                                           "aKala ORDER BY Convert(bigint,KalaCode)");

// The to-goods combo's statement writes "convert" in lower case; the same list.
void bindGoodsOfOneGroup(datalib::Connection &connection, datalib::DataCombo *combo, const datalib::DataCombo *fromGroup,
                         const datalib::DataCombo *toGroup, bool lowerConvert)
{
    const QVariant from = goodsCode(fromGroup, 0);
    const QVariant to = goodsCode(toGroup, 0);
    const bool oneGroup = from.toLongLong() == to.toLongLong() && from.toLongLong() != 0;
    QString sql = QStringLiteral(" SELECT akala.KalaSN, akala.KalaCode, ") +
                  (lowerConvert ? QStringLiteral("convert") : QStringLiteral("Convert")) +
                  QStringLiteral("(varchar(10),  aKala.KalaCode) + ' - ' + akala.Dsc AS Dsc From aKala ");
    if (oneGroup)
        sql += QStringLiteral("  inner join agoroohekala on akala.goroohekalaid =  agoroohekala.goroohekalasn ") +
               QStringLiteral(" where GorooheKalacode =  ") + QString::number(from.toLongLong());
    sql += QStringLiteral(" ORDER BY Convert(bigint,  aKala.KalaCode)");
    datalib::BindComponent(connection, combo, sql, QStringLiteral("KalaCode"), QStringLiteral("Dsc"), 3, 3);
}

}  // namespace

bool fillUserWarehouseLists(datalib::Connection &connection, KeyList *warehouses, KeyList *types)
{
    const core::SessionState &s = core::session();
    const QString user = QString::number(s.gUserID);
    warehouses->fill(connection,
                     QStringLiteral("SELECT vemaksn,Dsc AS وماک From aVemak") +
                         QStringLiteral(" WHERE vemaksn IN(SELECT vemakid FROM auservemak WHERE userid = ") + user +
                         QStringLiteral(" And Enabled = 1 )"),
                     QStringLiteral("VemakSn"), QStringLiteral("وماک"));
    types->fill(connection,
                QStringLiteral("SELECT NoeVemakSN,Dsc From aNoeVemak") +
                    QStringLiteral(" WHERE NoeVemakSN IN(SELECT NoeVemakID FROM aUserVemak ") + QStringLiteral(" WHERE UserID = ") +
                    user + QStringLiteral(" AND VemakID = ") + s.gVemakSN.normalized().toString() +
                    QStringLiteral(" And Enabled = 1 ) "),
                QStringLiteral("NoeVemakSN"), QStringLiteral("Dsc"));
    return warehouses->count() > 0;
}

void bindGroupAndGoodsRanges(datalib::Connection &connection, datalib::DataCombo *fromGroup, datalib::DataCombo *toGroup,
                             datalib::DataCombo *fromGoods, datalib::DataCombo *toGoods)
{
    for (datalib::DataCombo *combo : {fromGroup, toGroup})
        datalib::BindComponent(connection, combo, kRangeGroups, QStringLiteral("GorooheKalaCode"), QStringLiteral("Dsc"));
    for (datalib::DataCombo *combo : {fromGoods, toGoods})
        datalib::BindComponent(connection, combo, kRangeGoods, QStringLiteral("KalaCode"), QStringLiteral("Dsc"), 3, 3);
    datalib::Connection *c = &connection;
    QObject::connect(fromGoods, &datalib::DataCombo::GotFocus, fromGoods,
                     [=] { bindGoodsOfOneGroup(*c, fromGoods, fromGroup, toGroup, false); });
    QObject::connect(toGoods, &datalib::DataCombo::GotFocus, toGoods,
                     [=] { bindGoodsOfOneGroup(*c, toGoods, fromGroup, toGroup, true); });
    fillBlankOnLeave(fromGroup, toGroup);
    fillBlankOnLeave(fromGoods, toGoods);
}

}  // namespace vemak::dataview
