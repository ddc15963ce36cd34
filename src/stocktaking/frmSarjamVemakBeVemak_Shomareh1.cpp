/*
 * Builds the transfer report by reference number: four single-choice warehouse and type combos
 * plus a check box in the shared filter grid. The combos are bound to their queries at load.
 * afterLoad then widens the form towards the main window when the display has room. runProcedure
 * sends each combo's key, NULL when it is blank, along with the common dates, goods range and the
 * check box.
 */
#include "stocktaking/frmSarjamVemakBeVemak_Shomareh1.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/reportman/ReportTypes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace vemak::stocktaking {

namespace {

// A combo's bound key, trimmed; unset (NULL) when the combo is blank.
QVariant chosenKey(const datalib::DataCombo *combo)
{
    // Reads the combo's bound text rather than its shown text. A combo left blank or holding only
    // spaces gives an unset QVariant.
    const QString key = dbvalue::toText(combo->BoundText()).trimmed();
    return key.isEmpty() ? QVariant() : QVariant(key);
}

}  // namespace

const QString frmSarjamVemakBeVemak_Shomareh1::kCaption = QStringLiteral(" گزارش انتقال بين وماکها بر اساس شماره ارجاع");

frmSarjamVemakBeVemak_Shomareh1::frmSarjamVemakBeVemak_Shomareh1()
    : TransferReport("frmSarjamVemakBeVemak_Shomareh1", kCaption, QStringLiteral("frmSarjamVemakBeVemak_Shomareh1"),
                     QStringLiteral("Html\\Re Meghdari Moghayerat Enteghal Bien Vemak.htm"))
{
    // Each entry holds a combo slot, an object name, a label and the grid cell of that label. The
    // combo itself goes one column to the label's right.
    const struct {
        datalib::DataCombo **combo;
        const char *name;
        const char *label;
        int row, column;
    } combos[] = {{&dcbVemak, "dcbVemak", "از وماک ", 0, 0},
                  {&dcbNoeVemak, "dcbNoeVemak", "نوع وماک ", 0, 2},
                  {&dcbToVemak, "dcbToVemak", "به وماک  ", 1, 0},
                  {&dcbToNoeVemak, "dcbToNoeVemak", "نوع وماک ", 1, 2}};
    // This fills two rows. On row 0 the sending warehouse takes columns 0-1 and its type 2-3; on
    // row 1 the receiving warehouse and its type take the same columns.
    for (const auto &c : combos) {
        *c.combo = core::named<datalib::DataCombo>(fraFilters, c.name);
        filters()->addWidget(new QLabel(QString::fromUtf8(c.label), fraFilters), c.row, c.column);
        filters()->addWidget(*c.combo, c.row, c.column + 1);
    }
    ChkMojavez = core::named<QCheckBox>(fraFilters, "ChkMojavez", QStringLiteral("انتقالات عطف شده به مجوز"));
    // The check box takes column 4 of the first row, beside the sending type.
    filters()->addWidget(ChkMojavez, 0, 4);
}

void frmSarjamVemakBeVemak_Shomareh1::loadFilters(datalib::Connection &connection)
{
    const core::SessionState &s = core::session();
    // The user and the warehouse are the session's numbers, never typed text.
    datalib::BindComponent(connection, dcbVemak,
                           QStringLiteral("SELECT vemaksn , Dsc , VemakCode From aVemak  WHERE VemakSN IN ( SELECT vemakid "
                                          "FROM auservemak WHERE userid = %1 And Enabled = 1  )   AND Identifier IS NOT "
                                          "NULL  Order by VemakCode ")
                               .arg(s.gUserID),
                           QStringLiteral("VemakSN"), QStringLiteral("Dsc"), QStringLiteral("VemakCode"));
    // Sending types: those enabled for the user at the session's warehouse gVemakSN.
    datalib::BindComponent(connection, dcbNoeVemak,
                           QStringLiteral("SELECT NoeVemakSN , Dsc , NoeVemakCode From aNoeVemak WHERE NoeVemakSN "
                                          "IN(SELECT NoeVemakID FROM aUserVemak  WHERE UserID = %1 AND VemakID = %2 And "
                                          "Enabled = 1 ) ")
                               .arg(s.gUserID)
                               .arg(s.gVemakSN.toString()),
                           QStringLiteral("NoeVemakSN"), QStringLiteral("Dsc"), QStringLiteral("NoeVemakCode"));
    // The receiving warehouse and receiving type combos list every row of their tables.
    datalib::BindComponent(connection, dcbToVemak, QStringLiteral("SELECT vemaksn,Dsc , VemakCode From aVemak  Order by VemakCode "),
                           QStringLiteral("VemakSN"), QStringLiteral("Dsc"), QStringLiteral("VemakCode"));
    datalib::BindComponent(connection, dcbToNoeVemak, QStringLiteral("SELECT NoeVemakSN,Dsc From aNoeVemak"),
                           QStringLiteral("NoeVemakSN"), QStringLiteral("Dsc"), QStringLiteral("NoeVemakCode"));
}

void frmSarjamVemakBeVemak_Shomareh1::afterLoad()
{
    // Falls back to the primary screen when the widget has no screen yet.
    const QScreen *display = screen() ? screen() : QGuiApplication::primaryScreen();
    QWidget *main = core::mainWindow();
    // Widens only when the display's available width is larger than the form. With no display or
    // no main window, the form keeps its size.
    if (!display || !main || display->availableGeometry().width() <= width())
        return;
    // The new width is the main window's width less 200 / reportman::kTwipsPerPixel pixels. The
    // height is kept, and the form is centred again.
    resize(main->width() - 200 / reportman::kTwipsPerPixel, height());
    core::CenterForm(this);
    // The grid's minimum width becomes the form's new width less picN's width and a further 250 /
    // reportman::kTwipsPerPixel pixels, so the grid stretches with the widened form.
    picMrpGrid->setMinimumWidth(width() - picN->width() - 250 / reportman::kTwipsPerPixel);
}

datalib::Recordset frmSarjamVemakBeVemak_Shomareh1::runProcedure(datalib::Connection &connection, const QString &from,
                                                                 const QString &to, const QVariant &fromGoods,
                                                                 const QVariant &toGoods)
{
    using datalib::SpArg;
    // Here the receiving warehouse and type come before the sending pair, with the keys typed as
    // decimals. Then come the dates, the goods range, a fixed 4, and the check box as 1 or 0.
    return connection.SPRecordset(
        QStringLiteral("spr_VemakBeVemakOnShomareh1"),
        {SpArg::in(chosenKey(dcbToVemak), DbType::Decimal), SpArg::in(chosenKey(dcbToNoeVemak), DbType::Decimal),
         SpArg::in(chosenKey(dcbVemak), DbType::Decimal), SpArg::in(chosenKey(dcbNoeVemak), DbType::Decimal),
         SpArg::in(from, DbType::Text), SpArg::in(to, DbType::Text), SpArg::in(fromGoods, DbType::Int64),
         SpArg::in(toGoods, DbType::Int64), SpArg::in(4, DbType::Int16),
         SpArg::in(ChkMojavez->isChecked() ? 1 : 0, DbType::Int16)});
}

}  // namespace vemak::stocktaking
