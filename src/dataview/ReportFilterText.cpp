/*
 * Free helpers shared by the report filter screens. They fill the warehouse and warehouse-type
 * lists for the session user with bound statements, and bind from/to group and goods combos. On
 * focus, a goods combo narrows to one group's goods when both group boxes agree. They also lay out
 * a frame with captioned lists above "from/to" range rows, and set up a pair of date controls from
 * given values or from the year's start to today.
 */
#include "dataview/ReportFilterText.h"

#include "core/SessionState.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/GoodsRange.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/Clock.h"

#include <QGridLayout>
#include <QLabel>
#include <QObject>
#include <QVBoxLayout>

namespace vemak::dataview {

namespace {

const QString kRangeGroups =
    QStringLiteral("SELECT GorooheKalaSN,GorooheKalaCode, Dsc From aGorooheKala ORDER BY aGorooheKala.GorooheKalaCode");
// Goods are ordered by KalaCode as a number, so 10 follows 9, and each is shown as "code -
// description".
const QString kRangeGoods =
    QStringLiteral("SELECT KalaSN, KalaCode, Convert(varchar(10),KalaCode) + ' - ' + Dsc AS Dsc From aKala ORDER BY Convert(bigint,KalaCode)");

// The to-goods combo's statement writes "convert" in lower case; the same list. The group
// code is bound, as the number both group boxes hold.
void bindGoodsOfOneGroup(datalib::Connection &connection, datalib::DataCombo *combo, const datalib::DataCombo *fromGroup,
                         const datalib::DataCombo *toGroup, bool lowerConvert)
{
    // A blank group box counts as 0.
    const QVariant from = goodsCode(fromGroup, 0);
    const QVariant to = goodsCode(toGroup, 0);
    // Narrowing happens only for equal, non-zero groups. From 5 to 5 lists only group 5's goods; 5
    // to 7, or a blank box, lists all goods.
    const bool oneGroup = from.toLongLong() == to.toLongLong() && from.toLongLong() != 0;
    QString sql = lowerConvert
                      ? QStringLiteral(" SELECT akala.KalaSN, akala.KalaCode, convert(varchar(10),  aKala.KalaCode) + ' - ' + akala.Dsc AS Dsc From aKala ")
                      : QStringLiteral(" SELECT akala.KalaSN, akala.KalaCode, Convert(varchar(10),  aKala.KalaCode) + ' - ' + akala.Dsc AS Dsc From aKala ");
    QVariantList params;
    if (oneGroup) {
        // The group code is matched through the group table's join, with the code bound as the one
        // "?".
        sql += QStringLiteral("  inner join agoroohekala on akala.goroohekalaid =  agoroohekala.goroohekalasn ") +
               QStringLiteral(" where GorooheKalacode =  ") + QStringLiteral("?");
        params << from.toLongLong();
    }
    sql += QStringLiteral(" ORDER BY Convert(bigint,  aKala.KalaCode)");
    // The goods combo binds on KalaCode, shows Dsc and gets an empty fifth argument.
    datalib::BindComponent(connection, combo, sql, params, QStringLiteral("KalaCode"), QStringLiteral("Dsc"), {}, 3, 3);
}

}  // namespace

bool fillUserWarehouseLists(datalib::Connection &connection, KeyList *warehouses, KeyList *types)
{
    const core::SessionState &s = core::session();
    // The user id is bound as a 64-bit integer in both statements.
    const QVariant user = qint64(s.gUserID);
    warehouses->fill(connection.Execute(QStringLiteral("SELECT vemaksn,Dsc AS وماک From aVemak") +
                                            QStringLiteral(" WHERE vemaksn IN(SELECT vemakid FROM auservemak WHERE userid = ") +
                                            QStringLiteral("?") + QStringLiteral(" And Enabled = 1 )"),
                                        {user}),
                     QStringLiteral("VemakSn"), QStringLiteral("وماک"));
    // The types are those enabled for this user in the session's current warehouse, with both
    // values bound.
    types->fill(connection.Execute(QStringLiteral("SELECT NoeVemakSN,Dsc From aNoeVemak") +
                                       QStringLiteral(" WHERE NoeVemakSN IN(SELECT NoeVemakID FROM aUserVemak ") +
                                       QStringLiteral(" WHERE UserID = ") + QStringLiteral("?") + QStringLiteral(" AND VemakID = ") +
                                       QStringLiteral("?") + QStringLiteral(" And Enabled = 1 ) "),
                                   {user, dbvalue::fromDecimal(s.gVemakSN)}),
                QStringLiteral("NoeVemakSN"), QStringLiteral("Dsc"));
    // False when the user has no enabled warehouse, that is, when the first list came back empty.
    return warehouses->count() > 0;
}

void bindGroupAndGoodsRanges(datalib::Connection &connection, datalib::DataCombo *fromGroup, datalib::DataCombo *toGroup,
                             datalib::DataCombo *fromGoods, datalib::DataCombo *toGoods)
{
    for (datalib::DataCombo *combo : {fromGroup, toGroup})
        datalib::BindComponent(connection, combo, kRangeGroups, QStringLiteral("GorooheKalaCode"), QStringLiteral("Dsc"));
    for (datalib::DataCombo *combo : {fromGoods, toGoods})
        datalib::BindComponent(connection, combo, kRangeGoods, QStringLiteral("KalaCode"), QStringLiteral("Dsc"), 3, 3);
    // The lambdas hold the connection by pointer, so it must outlive the goods combos.
    datalib::Connection *c = &connection;
    // Each focus rebinds the list, so it follows the group boxes as they stand at that moment.
    QObject::connect(fromGoods, &datalib::DataCombo::GotFocus, fromGoods,
                     [=] { bindGoodsOfOneGroup(*c, fromGoods, fromGroup, toGroup, false); });
    QObject::connect(toGoods, &datalib::DataCombo::GotFocus, toGoods,
                     [=] { bindGoodsOfOneGroup(*c, toGoods, fromGroup, toGroup, true); });
    fillBlankOnLeave(fromGroup, toGroup);
    fillBlankOnLeave(fromGoods, toGoods);
}

QGridLayout *layoutFilterFrame(QWidget *frame, std::initializer_list<std::pair<const char16_t *, QWidget *>> lists,
                               std::initializer_list<FilterRangeRow> ranges)
{
    auto *listGrid = new QGridLayout;
    int column = 0;
    // Each list takes one column, with its caption above it in row 0.
    for (const auto &[caption, list] : lists) {
        listGrid->addWidget(new QLabel(QString::fromUtf16(caption), frame), 0, column);
        listGrid->addWidget(list, 1, column++);
    }
    auto *rangeGrid = new QGridLayout;
    int line = 0;
    // Each range takes one line of captions and boxes. The from and to columns (2 and 4) share the
    // extra width.
    for (const FilterRangeRow &r : ranges) {
        rangeGrid->addWidget(new QLabel(QString::fromUtf16(r.caption), frame), line, 0);
        rangeGrid->addWidget(new QLabel(QStringLiteral("از :"), frame), line, 1);
        rangeGrid->addWidget(r.from, line, 2);
        rangeGrid->addWidget(new QLabel(QStringLiteral("تا :"), frame), line, 3);
        rangeGrid->addWidget(r.to, line, 4);
        ++line;
    }
    rangeGrid->setColumnStretch(2, 1);
    rangeGrid->setColumnStretch(4, 1);
    auto *inputs = new QVBoxLayout(frame);
    inputs->addLayout(listGrid);
    inputs->addLayout(rangeGrid);
    // The range grid is returned so the caller can add rows or widgets of its own below the given
    // ranges.
    return rangeGrid;
}

void dateControls(std::unique_ptr<datalib::DateCtrl> &from, QLineEdit *fromBox, const QString &fromValue,
                  std::unique_ptr<datalib::DateCtrl> &to, QLineEdit *toBox, const QString &toValue)
{
    const core::SessionState &s = core::session();
    // Both controls come from the session template and replace whatever the pointers held. Each is
    // tied to its box before its value is set.
    from = s.gTemplate->NewDateCtrl();
    from->setTextBox(fromBox);
    to = s.gTemplate->NewDateCtrl();
    to->setTextBox(toBox);
    from->setValue(fromValue);
    to->setValue(toValue);
}

void startYearDateControls(std::unique_ptr<datalib::DateCtrl> &from, QLineEdit *fromBox,
                           std::unique_ptr<datalib::DateCtrl> &to, QLineEdit *toBox)
{
    const QString today = core::ShamsiDateOf(os::clock().now().date(), 0);
    // The from date is today's text with its last four characters replaced by "0101"; the to date
    // is today itself.
    dateControls(from, fromBox, today.left(today.size() - 4) + QStringLiteral("0101"), to, toBox, today);
}

}  // namespace vemak::dataview
