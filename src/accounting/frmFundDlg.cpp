/*
 * Dialog that lets the user pick a cost-type detail account from VW_MDAccDetails_CostType and
 * hands back its code as FundID. The constructor binds the list and shows a database failure as a
 * critical message, but the dialog still opens. The destructor unbinds the list. cmdOk_Click sets
 * FundID and then closes with accept, so a caller reading FundID after exec sees zero unless OK
 * was pressed on a listed entry.
 */
#include "accounting/frmFundDlg.h"

#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/os/MessageBox.h"
#include "session/ScreenBase.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::accounting {

frmFundDlg::frmFundDlg(QWidget *parent) : ScreenDialog(parent)
{
    setObjectName(QStringLiteral("frmFundDlg"));
    setWindowTitle(QStringLiteral("انتخاب نوع هزينه"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    cmbFundUser = core::named<datalib::DataCombo>(this, "cmbFundUser");
    cmdOk = core::named<QPushButton>(this, "cmdOk", QStringLiteral("تائيد"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("تفصيلي سطح 3 - نوع هزينه"), this));
    layout->addWidget(cmbFundUser);
    layout->addWidget(cmdOk);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    try {
        datalib::BindComponent(session::warehouseConnection(), cmbFundUser, QStringLiteral("Select * from VW_MDAccDetails_CostType"),
                               QStringLiteral("ACC_DET_CODE"), QStringLiteral("AccDetailsDsc"), QStringLiteral("ACC_DET_CODE"));
    } catch (const DbError &e) {
        os::messageBox(QStringLiteral("%1 %2").arg(e.code()).arg(e.message()), os::MbCritical, QStringLiteral("خطا"));
    }
}

frmFundDlg::~frmFundDlg()
{
    datalib::UnboundComponent(cmbFundUser);
}

void frmFundDlg::cmdOk_Click()
{
    const QString key = dbvalue::toText(cmbFundUser->BoundText()).trimmed();
    const std::optional<Decimal> id = Decimal::parse(key);
    // The key must be non-empty, match a list entry and parse as a number. For example, key "1203"
    // matched in the list gives 1203 scaled to four decimals. Text typed but not in the list, or a
    // non-numeric key, gives the zero Decimal().
    m_fundId = !key.isEmpty() && cmbFundUser->MatchedWithList() && id ? id->rescaled(4) : Decimal();
    accept();
}

}  // namespace vemak::accounting
