/*
 * Builds the transactions-per-warehouse-and-type screen on the pair assignment base. The
 * constructor makes the period and deadline band and wires its two buttons. Form_Load makes and
 * seeds the two date controls and then runs SetUp, which opens the view, binds its nine fields and
 * enables the buttons only with full rights. Each bulk button goes through bulk(): it checks the
 * band with bandReady(), passes the pair, the period and both deadlines to a server procedure, and
 * refreshes the view only when the call succeeds. unloadLast() releases the date controls after
 * the base's own release.
 */
#include "basedata/FrmaVemakTarakonesh.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/TransactionTypes.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/FilterCondition.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vemak::basedata {

using dataview::CXDataView;

// Nine field names, each closed by the audit separator. A split on that separator that skips empty
// parts yields exactly these nine names, with no empty tenth after the trailing one.
const QString FrmaVemakTarakonesh::kLogFieldNames = QStringLiteral(
    "VemakTarakoneshId<~>TarakoneshId<~>VemakID<~>NoeVemakID<~>MinDate<~>MaxDate<~>MohlatVorood<~>MohlatNahaee<~>Status<~>");

namespace {

const QString kInsertProcedure = QStringLiteral("sp_Insert_aVemakTarakonesh");
const QString kUpdateProcedure = QStringLiteral("sp_Update_aVemakTarakonesh");
const QString kPeriodMessage = QStringLiteral("تاريخ شروع دوره از تاريخ پايان دوره بزرگتر است");
const QString kStartDateMessage = QStringLiteral("تاريخ شروع دوره را بطور صحيح وارد نماييد");
const QString kEndDateMessage = QStringLiteral("تاريخ ختم دوره را بطور صحيح وارد نماييد");

}  // namespace

// The types the pair has not got. A withdrawn type is offered by no type list, and the
// pseudo-codes are withdrawn rows.
QString FrmaVemakTarakonesh::exclusion(const Decimal &vemak, const Decimal &noeVemak) const
{
    // Example: vemak 5 and noeVemak 2 give " TarakoneshID NOT IN (SELECT ... VemakID = 5 AND ...
    // NoeVemakId =  2 )  AND " followed by the not-withdrawn type list's condition; both keys go
    // in as their decimal text.
    return QStringLiteral(" TarakoneshID NOT IN (SELECT TarakoneshID From aVemakTarakonesh Where aVemakTarakonesh.VemakID = ") +
           vemak.toString() + QStringLiteral(" AND aVemakTarakonesh.NoeVemakId =  ") + noeVemak.toString() +
           QStringLiteral(" ) ") + QStringLiteral(" AND ") +
           core::tarakonesh::typeList(core::tarakonesh::TypeList::NotWithdrawn).condition;
}

FrmaVemakTarakonesh::FrmaVemakTarakonesh()
    : PairAssignmentScreen("FrmaVemakTarakonesh", QStringLiteral("تراكنشهاي هر وماک - نوع وماک"), QStringLiteral("TarakoneshID"),
                           QStringLiteral("TarakoneshID"), kLogFieldNames, QStringLiteral("Html\\Taraconesh of Vemak Noe Vemak.htm"))
{
    Label3 = core::named<QLabel>(this, "Label3", QStringLiteral("از"));
    txtFDate = core::named<QLineEdit>(this, "txtFDate");
    Label4 = core::named<QLabel>(this, "Label4", QStringLiteral("تا"));
    txtTDate = core::named<QLineEdit>(this, "txtTDate");
    fraDays = core::named<QGroupBox>(this, "fraDays", QStringLiteral("چند روز ؟"));
    Label11 = core::named<QLabel>(fraDays, "Label11", QStringLiteral("مهلت ورود"));
    txtBeforDay = core::named<QLineEdit>(fraDays, "txtBeforDay", QStringLiteral("15"));
    Label15 = core::named<QLabel>(fraDays, "Label15", QStringLiteral("مهلت نهايي"));
    txtBeforDayMasraf = core::named<QLineEdit>(fraDays, "txtBeforDayMasraf", QStringLiteral("15"));
    auto *days = new QHBoxLayout(fraDays);
    days->addWidget(Label11);
    days->addWidget(txtBeforDay);
    days->addWidget(Label15);
    days->addWidget(txtBeforDayMasraf);
    cmdDarjKalaHa_frmaKalaVemak = core::named<QPushButton>(this, "cmdDarjKalaHa_frmaKalaVemak", QStringLiteral("درج كليه تراكنشها"));
    Command1 = core::named<QPushButton>(this, "Command1", QStringLiteral("بروزآوري كليه تراكنشها"));

    auto *band = new QHBoxLayout;
    band->addWidget(Label3);
    band->addWidget(txtFDate);
    band->addWidget(Label4);
    band->addWidget(txtTDate);
    band->addWidget(fraDays);
    band->addWidget(cmdDarjKalaHa_frmaKalaVemak);
    band->addWidget(Command1);
    placeBand(band, 1000);

    // Both buttons share bulk(); they differ only in the procedure and in whether the placeholder
    // key leads the argument list.
    connect(cmdDarjKalaHa_frmaKalaVemak, &QPushButton::clicked, this, [this] { cmdDarjKalaHa_frmaKalaVemak_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

FrmaVemakTarakonesh::~FrmaVemakTarakonesh()
{
    Form_Unload();
}

void FrmaVemakTarakonesh::Form_Load()
{
    core::SessionState &s = core::session();
    // The date controls are made and bound to their boxes before SetUp and finishLoad, so the band
    // is complete when the view starts.
    m_fromDate = s.gTemplate->NewDateCtrl();
    m_fromDate->setTextBox(txtFDate);
    m_toDate = s.gTemplate->NewDateCtrl();
    m_toDate->setTextBox(txtTDate);
    // The year is the first two characters of today's Shamsi date; for example "03" gives the
    // default period 030101 to 031229.
    const QString year = core::ShamsiDateOf(os::clock().now().date(), 0).left(2);
    m_fromDate->setValue(year + QStringLiteral("0101"));
    m_toDate->setValue(year + QStringLiteral("1229"));

    SetUp();
    finishLoad();
}

void FrmaVemakTarakonesh::SetUp()
{
    core::SessionState &s = core::session();
    CXDataView &dv = openView(QStringLiteral("aVemakTarakonesh"), QStringLiteral("V_aVemakaNoeVemak_Tran"));
    // AccessRight() must be exactly 15, all four right bits; any missing bit, as in 13, leaves
    // both bulk buttons disabled.
    cmdDarjKalaHa_frmaKalaVemak->setEnabled(dv.AccessRight() == 15);
    Command1->setEnabled(dv.AccessRight() == 15);
    dv.setSQLOrderBy(core::tarakonesh::tartibOrder());
    datalib::DataViewFields &fields = dv.Fields();
    fields.Add(QStringLiteral("VemakTarakoneshId"), txtKalaVemakSN, s.gSNOption)
        .setDefaultValue(dbvalue::fromDecimal(placeholderKey()));
    fields.Add(QStringLiteral("TarakoneshId->TarakoneshCode as TarakoneshId1"), QStringLiteral("DataCombo <Disabled>"), 1);
    fields.Add(QStringLiteral("TarakoneshId"), QStringLiteral("DataCombo"));
    fields.Add(QStringLiteral("VemakID"), dcbVemakID, 1);
    fields.Add(QStringLiteral("NoeVemakID"), dcbNoeVemakID, 1);
    fields.Add(QStringLiteral("MinDate"), QStringLiteral("TextBox"), 2);
    fields.Add(QStringLiteral("MaxDate"), QStringLiteral("TextBox"), 2);
    fields.Add(QStringLiteral("MohlatVorood"), QStringLiteral("TextBox")).setDefaultValue(15);
    fields.Add(QStringLiteral("MohlatNahaee"), QStringLiteral("TextBox")).setDefaultValue(15);
    fields.Add(QStringLiteral("Status"), QStringLiteral("CheckBox")).setDefaultValue(1);
    startView();
}

void FrmaVemakTarakonesh::unloadLast()
{
    PairAssignmentScreen::unloadLast();
    // The base releases first, then each date control is finished with Done() and freed. The null
    // check makes a repeat call, or one before Form_Load made the controls, do nothing for them.
    for (std::unique_ptr<datalib::DateCtrl> *control : {&m_fromDate, &m_toDate}) {
        if (*control) {
            (*control)->Done();
            control->reset();
        }
    }
}

bool FrmaVemakTarakonesh::bandReady()
{
    // The checks run in this order and stop at the first failure: no pair, empty start, empty end,
    // then start after end. Only the last one uses the system message box instead of exclaim().
    if (!m_selector->hasPair()) {
        exclaim(kChoosePairMessage);
        return false;
    }
    if (m_fromDate->Value().isEmpty()) {
        exclaim(kStartDateMessage);
        return false;
    }
    if (m_toDate->Value().isEmpty()) {
        exclaim(kEndDateMessage);
        return false;
    }
    if (core::ShamsiLongDate(m_fromDate->Value()) > core::ShamsiLongDate(m_toDate->Value())) {
        os::systemMessageBox(kPeriodMessage, os::MbOkOnly);
        return false;
    }
    return true;
}

void FrmaVemakTarakonesh::bulk(const QString &procedure, bool withKey)
{
    if (!bandReady())
        return;
    QList<BulkArg> args;
    // Only the insert procedure takes the placeholder key, as its first argument. After it come
    // the warehouse, the warehouse type, both dates as text and the two day counts read by their
    // leading number as doubles.
    if (withKey)
        args << decimalArg(placeholderKey());
    args << decimalArg(*m_selector->currentVemak()) << decimalArg(*m_selector->currentNoeVemak())
         << textArg(m_fromDate->Value()) << textArg(m_toDate->Value()) << doubleArg(datalib::leadingNumber(txtBeforDay->text()))
         << doubleArg(datalib::leadingNumber(txtBeforDayMasraf->text()));
    // A failed call returns before the refresh, so the grid keeps what it showed. On success the
    // view is refreshed under the hourglass, which lasts until this function returns.
    if (!callBulkProcedure(*m_dv, procedure, args))
        return;
    core::Hourglass hourglass;
    m_dv->Refresh(false, false);
}

void FrmaVemakTarakonesh::cmdDarjKalaHa_frmaKalaVemak_Click()
{
    bulk(kInsertProcedure, true);
}

void FrmaVemakTarakonesh::Command1_Click()
{
    bulk(kUpdateProcedure, false);
}

}  // namespace vemak::basedata
