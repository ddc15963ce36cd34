/*
 * Runs a purchase-date comparison report and shows its rows read-only. The constructor lays out
 * date, warehouse, counterparty and goods filters above the grid panels and wires the two buttons.
 * Form_Load creates the data view, sets the default dates and fills the combos. Cmd_Ok_Click
 * builds and runs the stored-procedure call and puts its rows in the view. cmdExcel_Click exports
 * the grid as it stands. Both handlers do nothing until Form_Load has set m_dv, and nothing again
 * once unloadMore has cleared it.
 */
#include "reports/valuation/Frm_getDiffDayBetweenSanadDateAndRialDate.h"

#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ShamsiD.h"
#include "dataview/GoodsRange.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"
#include "session/Rights.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace vemak::reports {

namespace {

// A combo's key read as a number, 0 when nothing is chosen.
dataview::ReportArg diffDayKey(const datalib::DataCombo *combo)
{
    // If BoundText does not read as a number, the empty optional becomes 0. An unchosen
    // counterparty or warehouse therefore reaches the procedure as 0, not as null.
    const std::optional<Decimal> key = dbvalue::toDecimal(combo->BoundText());
    return dataview::ReportArg::decimal(key ? *key : Decimal(0));
}

// A goods code read as a number and written back as text, "0" when none is chosen.
dataview::ReportArg diffDayGoods(const datalib::DataCombo *combo)
{
    return dataview::ReportArg::text(dbvalue::toText(dataview::goodsCode(combo, qint64(0))));
}

}  // namespace

const QString Frm_getDiffDayBetweenSanadDateAndRialDate::kMissingDate =
    QStringLiteral("انتخاب از/تا تاريخ براي اين گزارش اجباري است");

Frm_getDiffDayBetweenSanadDateAndRialDate::Frm_getDiffDayBetweenSanadDateAndRialDate()
    : ScreenBase("Frm_getDiffDayBetweenSanadDateAndRialDate", QStringLiteral("گزارش مقايسه تاريخ ثبت و ريالي اسناد خريد"))
{
    PicG = box("PicG");
    PicN = box("PicN");
    cmdExcel = core::named<QPushButton>(this, "cmdExcel", QStringLiteral("EXCEL"));
    auto *Frame1 = core::named<QGroupBox>(this, "Frame1", QStringLiteral("نمايش گزارش از تاريخ "));
    Cmd_Ok = core::named<QPushButton>(Frame1, "Cmd_Ok", QStringLiteral("تاييد"));
    txtFDate = core::named<core::ShamsiD>(Frame1, "txtFDate");
    txtTDate = core::named<core::ShamsiD>(Frame1, "txtTDate");
    dcbVemak = core::named<datalib::DataCombo>(Frame1, "dcbVemak");
    dcbTarafeSanad = core::named<datalib::DataCombo>(Frame1, "dcbTarafeSanad");
    dcmbFKala = core::named<datalib::DataCombo>(Frame1, "dcmbFKala");
    dcmbTKala = core::named<datalib::DataCombo>(Frame1, "dcmbTKala");
    auto *filters = new QGridLayout(Frame1);
    const struct {
        const char16_t *label;
        QWidget *control;
    } fields[] = {{u"از تاريخ", txtFDate}, {u"تا تاريخ", txtTDate},       {u"وماک", dcbVemak},
                  {u"طرف حساب", dcbTarafeSanad}, {u"از كالا :", dcmbFKala}, {u"تا كالا :", dcmbTKala}};
    // Fields are laid out two to a row. Entry `at` goes to row at/2, with its label in column
    // (at%2)*2 and its control in the next column. For example, the fifth entry (at = 4, goods
    // from) lands in row 2, columns 0 and 1, and the sixth in row 2, columns 2 and 3.
    int at = 0;
    for (const auto &f : fields) {
        filters->addWidget(new QLabel(QString::fromUtf16(f.label), Frame1), at / 2, (at % 2) * 2);
        filters->addWidget(f.control, at / 2, (at % 2) * 2 + 1);
        ++at;
    }
    // The OK button spans all three filter rows in column 4, to the right of the fields.
    filters->addWidget(Cmd_Ok, 0, 4, 3, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(cmdExcel);
    bottom->addStretch(1);
    bottom->addWidget(PicN);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(PicG, 1);
    layout->addLayout(bottom);
    resize(860, 560);

    connect(Cmd_Ok, &QPushButton::clicked, this, [this] { Cmd_Ok_Click(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
}

Frm_getDiffDayBetweenSanadDateAndRialDate::~Frm_getDiffDayBetweenSanadDateAndRialDate()
{
    Form_Unload();
}

void Frm_getDiffDayBetweenSanadDateAndRialDate::Form_Load()
{
    core::installEnterMovesFocus(this);
    core::CenterForm(this);
    datalib::Connection &connection = session::warehouseConnection();
    dataview::CXDataView &dv = newView();
    m_dv = &dv;
    dv.Init(PicG, nullptr, nullptr, PicN, datalib::OptFilter | datalib::OptClose);
    dv.setAccessRight(session::RightView);
    dv.setEditInGrid(false);
    const QString today = core::TodayShamsi();
    // The from-date defaults to the first of the current month: the last two characters of today's
    // string are replaced with "01", so a date ending in 17 becomes the same month ending in 01.
    txtFDate->setDateString(today.left(today.size() - 2) + QStringLiteral("01"));
    txtTDate->setDateString(today);
    datalib::BindComponent(connection, dcbTarafeSanad, QStringLiteral("Select * from aTarafesanad"),
                           QStringLiteral("TarafesanadSn"), QStringLiteral("Dsc"));
    datalib::BindComponent(connection, dcbVemak, QStringLiteral("Select * from aVemak"), QStringLiteral("VemakSn"),
                           QStringLiteral("Dsc"));
    const QString goods = QStringLiteral("SELECT KalaSN, KalaCode, Convert(varchar(10), KalaCode) + ' - ' + Dsc AS Dsc From "
                                         "aKala ORDER BY Convert(bigint, aKala.KalaCode)");
    // Both goods combos share one query and are keyed on KalaCode, not KalaSN, so diffDayGoods
    // works from the goods code.
    for (datalib::DataCombo *combo : {dcmbFKala, dcmbTKala})
        datalib::BindComponent(connection, combo, goods, QStringLiteral("KalaCode"), QStringLiteral("Dsc"), 3, 3);
    dataview::fillBlankOnLeave(dcmbFKala, dcmbTKala);
    setTahomaFonts();
    tuneFrames();
}

void Frm_getDiffDayBetweenSanadDateAndRialDate::unloadMore()
{
    // Clearing m_dv makes both button handlers return early after unload.
    m_dv = nullptr;
}

void Frm_getDiffDayBetweenSanadDateAndRialDate::Cmd_Ok_Click()
{
    if (!m_dv)
        return;
    const QString from = txtFDate->DateString().trimmed();
    const QString to = txtTDate->DateString().trimmed();
    // Both dates are required. If either is blank, kMissingDate is shown and nothing is sent.
    if (from.isEmpty() || to.isEmpty()) {
        os::systemMessageBox(kMissingDate, os::MbOkOnly);
        return;
    }
    using dataview::ReportArg;
    // Arguments are appended in the procedure's order: from-date, to-date, counterparty,
    // warehouse, from-goods, to-goods. Reordering the stream changes what each value means on the
    // server.
    auto call = std::make_unique<dataview::ReportCall>(QStringLiteral("sp_getDiffDayBetweenSanadDateAndRialDate"),
                                                       QStringLiteral("Exec"));
    *call << ReportArg::text(from, false) << ReportArg::text(to, false) << diffDayKey(dcbTarafeSanad)
          << diffDayKey(dcbVemak) << diffDayGoods(dcmbFKala) << diffDayGoods(dcmbTKala);
    try {
        core::Hourglass hourglass;
        datalib::Recordset rows = call->execute(session::warehouseConnection());
        // The call and rows are kept only after execute returns. On a DbError the previous call,
        // rows and grid stay as they were. m_rows is a member because the view keeps a pointer to
        // it.
        m_lastCall = std::move(call);
        m_rows = std::move(rows);
        m_dv->setDataSource(&m_rows);
        datalib::FlexGrid &g = *m_dv->FlexGrid();
        // Columns from 1 to the last are sized to their contents; column 0 keeps its width.
        g.AutoSize(1, g.Cols() - 1);
    } catch (const DbError &e) {
        // The hourglass has already gone out of scope with the try block, so the message box shows
        // with the normal cursor.
        os::systemMessageBox(e.message(), os::MbOkOnly);
    }
}

void Frm_getDiffDayBetweenSanadDateAndRialDate::cmdExcel_Click()
{
    if (!m_dv)
        return;
    core::Hourglass hourglass;
    datalib::FlexGrid *g = m_dv->FlexGrid();
    // The whole grid is exported using its current row and column counts.
    core::ExportGridToExcel(this, g->tableView(), qint16(g->Rows()), qint16(g->Cols()), 1, QString());
}

}  // namespace vemak::reports
