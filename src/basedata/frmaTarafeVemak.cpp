/*
 * Builds the counterparty-per-pair screen: a read-only master grid over V_aVemakaNoeVemak on the
 * left and an editable detail grid over aTarafeVemak on the right, with the range band under the
 * detail. Form_Load calls buildViews, which creates the master before the detail, wires the
 * detail's signals to this class and only then refreshes the master. The master's
 * FillDetailsWithData rewrites the detail's condition from two hidden keys read off the master
 * grid. masterKey is the one reader of those keys, so every handler that needs the pair gets
 * nullopt when the master is gone, empty or has no stored current row. The two bulk buttons pass
 * the pair to stored procedures and then re-read the detail.
 */
#include "basedata/frmaTarafeVemak.h"

#include "basedata/AssignmentScreens.h"
#include "basedata/GoodsScreens.h"
#include "basedata/VemakNoeVemakSelector.h"
#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "session/Rights.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vemak::basedata {

using dataview::CXDataView;
using datalib::CmdEdit;
using datalib::CmdNew;

// The audit field list handed to m_audit: each of the five column names is followed by the "<~>"
// separator, the last one included.
const QString frmaTarafeVemak::kLogFieldNames =
    QStringLiteral("TarafeVemakSN<~>TarafeSanadID<~>VemakID<~>NoeVemakID<~>Mojavez<~>");

namespace {

// Both range combos read this list, with the code as the bound value and "code - description" as
// the shown text. It is ordered by the code's integer value, so code 10 sorts after 9 rather than
// after 1.
const QString kParties = QStringLiteral(
    "SELECT TarafeSanadCode,Convert(varchar, TarafeSanadCode) + ' - ' + Dsc AS Dsc From aTarafeSanad ORDER BY Convert(int, TarafeSanadCode)");
const QString kPartyCodeMessage = QStringLiteral("كد طرف حساب را مشخص نماييد");

// Builds a condition on aTarafeSanad that drops every counterparty already stored for the pair.
// With vemak 3 and noeVemak 7 it yields " TarafeSanadSn NOT IN (SELECT TarafeSanadID From
// aTarafeVemak  Where VemakID = 3 And NoeVemakID = 7)". The keys go into the text as decimal
// strings, not as parameters.
QString partyExclusion(const Decimal &vemak, const Decimal &noeVemak)
{
    return QStringLiteral(" TarafeSanadSn NOT IN (SELECT TarafeSanadID From aTarafeVemak ") + QStringLiteral(" Where VemakID = ") +
           vemak.toString() + QStringLiteral(" And NoeVemakID = ") + noeVemak.toString() + u')';
}

}  // namespace

// Finds each child widget by name under its panel, then lays them out: the detail fields in a
// grid, the bars and range band under the detail grid, and the master on the left at a 2:3 width
// ratio. Only the From combo's focus loss and the two buttons are connected here; the views'
// signals are connected in buildViews.
frmaTarafeVemak::frmaTarafeVemak() : ScreenBase("frmaTarafeVemak", QStringLiteral("طرف حساب هر وماک"))
{
    setHelpTopic(QStringLiteral("Html\\Tarafhesab Vemak noe Vemak.htm"));

    picGrd_aVemak = core::named<QWidget>(this, "picGrd_aVemak");
    picGrd_aKalaVemak = core::named<QWidget>(this, "picGrd_aKalaVemak");
    picDtl_aUserVemak = core::named<QWidget>(this, "picDtl_aUserVemak");
    picCommandsPa = core::named<QWidget>(this, "picCommandsPa");
    picNavigationPa = core::named<QWidget>(this, "picNavigationPa");

    QWidget *d = picDtl_aUserVemak;
    txtTarafeVemakSN = core::named<QLineEdit>(d, "txtTarafeVemakSN");
    lblVemakID = core::named<QLabel>(d, "lblVemakID", QStringLiteral("وماک"));
    dcbVemakID = core::named<datalib::DataCombo>(d, "dcbVemakID");
    lblNoeVemakID = core::named<QLabel>(d, "lblNoeVemakID", QStringLiteral("نوع وماک"));
    dcbNoeVemakID = core::named<datalib::DataCombo>(d, "dcbNoeVemakID");
    frmEjbari = core::optionFrame(d, "frmEjbari", QStringLiteral("اجباري"));
    // Option2 is added first, so it takes the frame's first place. The Mojavez field reads that
    // place with option base 0.
    Option2 = core::addOption(frmEjbari, "Option2", QStringLiteral("خير"));
    Option1 = core::addOption(frmEjbari, "Option1", QStringLiteral("بله"));
    auto *detail = new QGridLayout(d);
    detail->addWidget(txtTarafeVemakSN, 0, 1);
    detail->addWidget(lblVemakID, 1, 0);
    detail->addWidget(dcbVemakID, 1, 1);
    detail->addWidget(lblNoeVemakID, 2, 0);
    detail->addWidget(dcbNoeVemakID, 2, 1);
    // The mandatory frame spans rows 0 to 2 of column 2, beside the key box and both pair combos.
    detail->addWidget(frmEjbari, 0, 2, 3, 1);

    dcmbFTarafeSanad = core::named<datalib::DataCombo>(this, "dcmbFTarafeSanad");
    dcmbTTarafeSanad = core::named<datalib::DataCombo>(this, "dcmbTTarafeSanad");
    cmdDarjTaraf_frmaTarafeVemak = core::named<QPushButton>(this, "cmdDarjTaraf_frmaTarafeVemak", QStringLiteral("درج طرف حساب"));
    cmdDarjTarafHa_frmaTarafeVemak =
        core::named<QPushButton>(this, "cmdDarjTarafHa_frmaTarafeVemak", QStringLiteral("درج تمامي طرف حسابها"));

    auto *band = new QHBoxLayout;
    band->addWidget(new QLabel(QStringLiteral("از :"), this));
    band->addWidget(dcmbFTarafeSanad, 1);
    band->addWidget(new QLabel(QStringLiteral("تا :"), this));
    band->addWidget(dcmbTTarafeSanad, 1);
    band->addWidget(cmdDarjTaraf_frmaTarafeVemak);
    band->addWidget(cmdDarjTarafHa_frmaTarafeVemak);
    auto *bars = new QHBoxLayout;
    bars->addWidget(picCommandsPa, 1);
    bars->addWidget(picNavigationPa);
    auto *detailSide = new QVBoxLayout;
    detailSide->addWidget(picGrd_aKalaVemak, 1);
    detailSide->addWidget(picDtl_aUserVemak);
    detailSide->addLayout(bars);
    detailSide->addLayout(band);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(picGrd_aVemak, 2);
    layout->addLayout(detailSide, 3);
    resize(960, 560);

    // Only the From combo copies into the To combo; leaving the To combo copies nothing back.
    connect(dcmbFTarafeSanad, &datalib::DataCombo::LostFocus, this, [this] { dcmbFTarafeSanad_LostFocus(); });
    connect(cmdDarjTaraf_frmaTarafeVemak, &QPushButton::clicked, this, [this] { cmdDarjTaraf_frmaTarafeVemak_Click(); });
    connect(cmdDarjTarafHa_frmaTarafeVemak, &QPushButton::clicked, this, [this] { cmdDarjTarafHa_frmaTarafeVemak_Click(); });
}

frmaTarafeVemak::~frmaTarafeVemak()
{
    Form_Unload();
}

// Views are built before the range combos are bound. m_combosBound records the binding, so
// unloadLast unbinds only what was bound here.
void frmaTarafeVemak::Form_Load()
{
    buildViews();
    core::CenterForm(this);
    core::ArrangeFormRightToLeft(picDtl_aUserVemak);
    core::ArrangeFormRightToLeft(picGrd_aKalaVemak);
    setTahomaFonts();
    datalib::Connection &connection = *core::session().gConnection;
    datalib::BindComponent(connection, dcmbFTarafeSanad, kParties, QStringLiteral("TarafeSanadCode"), QStringLiteral("Dsc"));
    datalib::BindComponent(connection, dcmbTTarafeSanad, kParties, QStringLiteral("TarafeSanadCode"), QStringLiteral("Dsc"));
    m_combosBound = true;
    tuneFrames();
}

void frmaTarafeVemak::buildViews()
{
    core::SessionState &s = core::session();
    CXDataView &master = newView();
    m_master = &master;
    // The master gets only a grid: no detail panel, command bar or navigation bar, so it cannot be
    // edited from this screen.
    master.Init(picGrd_aVemak, nullptr, nullptr, nullptr, 127);
    master.setViewName(QStringLiteral("V_aVemakaNoeVemak"));
    master.setAccessRight(8);
    master.FlexGrid()->setFontName(QStringLiteral("Tahoma"));
    master.FlexGrid()->setFontSize(9);

    CXDataView &dv = newView();
    m_detail = &dv;
    // The detail gets all four panels: grid, detail fields, commands and navigation.
    dv.Init(picGrd_aKalaVemak, picDtl_aUserVemak, picCommandsPa, picNavigationPa, 95);
    dv.setTableName(QStringLiteral("aTarafeVemak"));
    dv.setAccessRight(session::GetAccessRight(dv.TableName()));
    dv.setEditInGrid(true);
    // Until a master row is shown, the detail reads with the selector's no-rows condition, so no
    // row appears without a pair.
    dv.setSQLWhere(VemakNoeVemakSelector::kNoRows);
    dv.setSQLOrderBy(QStringLiteral("aTarafeSanad.TarafeSanadCode"));
    datalib::DataViewFields &fields = dv.Fields();
    // A new row starts with placeholderKey() as its key value.
    fields.Add(QStringLiteral("TarafeVemakSN"), txtTarafeVemakSN, s.gSNOption).setDefaultValue(dbvalue::fromDecimal(placeholderKey()));
    // The counterparty column shows "code - description" from aTarafeSanad while the stored value
    // stays TarafeSanadID. DV_aTarafeVemak_CommandClick narrows or clears its combo list.
    fields.Add(QStringLiteral("TarafeSanadID->{CONVERT(varchar, aTarafeSanad.TarafeSanadCode) + ' - ' + aTarafeSanad.Dsc} AS TarafeSanadID"),
               QStringLiteral("DataCombo"))
        .setCaption(QStringLiteral("طرف حساب"));
    // A disabled check box shows the counterparty's IsProjeh. DV_aTarafeVemak_AfterCommandClick
    // disables its component again after each command.
    fields.Add(QStringLiteral("aTarafeSanad.IsProjeh AS IsProjeh"), QStringLiteral("CheckBox Disabled"));
    // With option base 0, the frame's first option, Option2, stores 0 and Option1 stores 1. The
    // default of 0 selects Option2 on a new row.
    datalib::DvField &mojavez = fields.Add(QStringLiteral("Mojavez"), frmEjbari);
    mojavez.setOptionBase(0);
    mojavez.setDefaultValue(0);
    // VemakID and NoeVemakID get their values from the master's row through setPairOfNewRow, not
    // from what the user picks.
    fields.Add(QStringLiteral("VemakID"), dcbVemakID, 1);
    fields.Add(QStringLiteral("NoeVemakID"), dcbNoeVemakID, 1);
    fields.Add(QStringLiteral("Enabled"), QStringLiteral("CheckBox"), 1);
    // These columns are read with the row but have no component on the form.
    for (const char *hidden : {"Ins", "Upd", "Del", "Tozih"})
        fields.Add(QString::fromLatin1(hidden), QString(), 1);

    // Each bulk button is enabled only when bit 1 of its own right is set: a right of 3 enables
    // it, a right of 2 does not.
    cmdDarjTaraf_frmaTarafeVemak->setEnabled(session::GetAccessRight(QStringLiteral("cmdDarjTaraf_frmaTarafeVemak")) & 1);
    cmdDarjTarafHa_frmaTarafeVemak->setEnabled(session::GetAccessRight(QStringLiteral("cmdDarjTarafHa_frmaTarafeVemak")) & 1);

    // A direct connection makes the handler run before the signal returns, so the data view sees
    // aCancel set by the handler.
    connect(&dv, &CXDataView::CommandClick, this,
            [this](int aCommand, bool &aCancel) { DV_aTarafeVemak_CommandClick(aCommand, aCancel); }, Qt::DirectConnection);
    // m_audit.noteWrite records that the view's stored procedure ran, whatever the command.
    connect(&dv, &CXDataView::AfterSPExecute, this, [this](int, const datalib::StoreCommand &) { m_audit.noteWrite(); },
            Qt::DirectConnection);
    connect(&dv, &CXDataView::AfterCommandClick, this, [this](int aCommand) { DV_aTarafeVemak_AfterCommandClick(aCommand); },
            Qt::DirectConnection);
    // The master's values passed with the signal are ignored; the handler reads both keys off the
    // master grid instead.
    connect(&master, &CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &, bool) { DV_aVemak_FillDetailsWithData(); }, Qt::DirectConnection);
    // A master row change would re-read the detail and drop a row being entered or edited.
    connect(&dv.DataView().engine(), &datalib::DataViewEngine::stateChanged, this, [this](int state) {
        // m_master is null once unloadMore has ended it, so a late state change leaves it alone.
        // The master is enabled only in state 0.
        if (m_master)
            m_master->setEnabled(state == 0);
    });
    // The master is refreshed after every connection exists, so its first FillDetailsWithData
    // already reaches the detail's condition.
    master.Refresh(false, false);
}

// The master ends first and is gone before the detail ends: the detail's last state change
// then leaves the master alone.
void frmaTarafeVemak::unloadMore()
{
    // Each view is ended alone and its pointer cleared at once, so handlers that test m_master or
    // m_detail see null from then on.
    for (dataview::CXDataView **view : {&m_master, &m_detail}) {
        endViewsInOrder({*view});
        *view = nullptr;
    }
}

void frmaTarafeVemak::unloadLast()
{
    // The guard skips unbinding when Form_Load never bound the combos and makes a second unload a
    // no-op.
    if (m_combosBound) {
        datalib::UnboundComponent(dcmbFTarafeSanad);
        datalib::UnboundComponent(dcmbTTarafeSanad);
        m_combosBound = false;
    }
}

// Reads the key from the grid's text, not from the engine's fields, at the current data row offset
// by the fixed rows. For example, data row 0 with one fixed row is grid row 1. Returns nullopt
// when the grid holds only its header (fewer than two rows), when the column is missing, or when
// the engine has no stored current row.
std::optional<Decimal> frmaTarafeVemak::masterKey(const QString &column) const
{
    if (!m_master)
        return std::nullopt;
    const datalib::FlexGrid &grid = *m_master->FlexGrid();
    const datalib::DataViewEngine &e = m_master->DataView().engine();
    const int col = grid.ColIndex(column);
    if (grid.Rows() < 2 || col < 0 || !e.hasStoredCurrentRow())
        return std::nullopt;
    return Decimal::parse(grid.TextMatrix(int(e.currentRow()) + grid.FixedRows(), col).trimmed());
}

std::optional<Decimal> frmaTarafeVemak::currentVemak() const
{
    return masterKey(QStringLiteral("HiddenVemakSN"));
}

std::optional<Decimal> frmaTarafeVemak::currentNoeVemak() const
{
    return masterKey(QStringLiteral("HiddenNoeVemakSN"));
}

// Without both keys the detail falls back to the no-rows condition rather than keeping the last
// pair's rows. With vemak 3 and noeVemak 7 the condition is "NoeVemakID = 7 AND VemakID = 3".
void frmaTarafeVemak::DV_aVemak_FillDetailsWithData()
{
    if (!m_detail)
        return;
    const std::optional<Decimal> vemak = currentVemak();
    const std::optional<Decimal> noeVemak = currentNoeVemak();
    m_detail->setSQLWhere(vemak && noeVemak ? QStringLiteral("NoeVemakID = ") + noeVemak->toString() +
                                                  QStringLiteral(" AND VemakID = ") + vemak->toString()
                                            : VemakNoeVemakSelector::kNoRows);
    m_detail->Refresh(false, false);
}

// Writes nothing when either key is missing, leaving the row's own values.
void frmaTarafeVemak::setPairOfNewRow()
{
    const std::optional<Decimal> vemak = currentVemak();
    const std::optional<Decimal> noeVemak = currentNoeVemak();
    if (!vemak || !noeVemak)
        return;
    m_detail->Fields()(QStringLiteral("VemakID")).setValue(dbvalue::fromDecimal(*vemak));
    m_detail->Fields()(QStringLiteral("NoeVemakID")).setValue(dbvalue::fromDecimal(*noeVemak));
}

void frmaTarafeVemak::DV_aTarafeVemak_CommandClick(int aCommand, bool &aCancel)
{
    CXDataView &dv = *m_detail;
    const std::optional<Decimal> vemak = currentVemak();
    const std::optional<Decimal> noeVemak = currentNoeVemak();
    // New is refused with a message while the master has no pair; other commands go on.
    if (aCommand == CmdNew && (!vemak || !noeVemak)) {
        aCancel = true;
        exclaim(kChoosePairMessage);
        return;
    }
    datalib::DvField &party = dv.Fields()(QStringLiteral("TarafeSanadID"));
    // On New and Edit the counterparty combo is narrowed to those the pair lacks. The last
    // argument, true only for Edit, keeps the edited row's own counterparty selectable.
    if ((aCommand == CmdNew || aCommand == CmdEdit) && vemak && noeVemak) {
        setExclusionList(dv, QStringLiteral("TarafeSanadID"), partyExclusion(*vemak, *noeVemak), QStringLiteral("TarafeSanadSn"),
                         aCommand == CmdEdit);
        party.RefreshCombo();
    } else {
        // Every other command, and New or Edit without a pair, clears the narrowing, so the grid
        // can show any stored counterparty's text.
        party.setComboWhereCondition(QString());
        party.RefreshCombo();
        // A saved row belongs to the pair on the master's row, whatever its hidden keys held.
        if (dv.State() != 0)
            setPairOfNewRow();
    }
    // Audit bookkeeping starts only after the combo and keys are set for this command.
    m_audit.commandStarting(dv, aCommand);
}

// Runs after the view has carried out the command. A new row exists only now, so it takes the pair
// here.
void frmaTarafeVemak::DV_aTarafeVemak_AfterCommandClick(int aCommand)
{
    CXDataView &dv = *m_detail;
    if (aCommand == CmdNew)
        setPairOfNewRow();
    // Puts the grid cursor on column 3.
    dv.FlexGrid()->setCol(3);
    // qobject_cast yields null when the component is not a widget, and then nothing is disabled.
    if (auto *check = qobject_cast<QWidget *>(dv.Fields()(QStringLiteral("IsProjeh")).Component()))
        check->setEnabled(false);
    dataview::clsManiFest().ChangeCtlContainer_DataView(this);
    // Last: a line the disk refuses leaves the window as the stored save shows it.
    m_audit.commandEnded(dv);
}

// Copies From into To only when From has text and To is empty. Picking From 12 and leaving To
// blank gives the single-code range 12 to 12; a To already filled is kept.
void frmaTarafeVemak::dcmbFTarafeSanad_LostFocus()
{
    if (dbvalue::toText(dcmbFTarafeSanad->BoundText()).trimmed().isEmpty() ||
        !dbvalue::toText(dcmbTTarafeSanad->BoundText()).trimmed().isEmpty())
        return;
    dcmbTTarafeSanad->setBoundText(dcmbFTarafeSanad->BoundText());
}

// Needs a pair, and both combos must match an entry of their list. The range ends go to
// "_sp_Insert_aTarafeVemak" as bound text. When callBulkProcedure reports failure, the detail is
// not re-read.
void frmaTarafeVemak::cmdDarjTaraf_frmaTarafeVemak_Click()
{
    const std::optional<Decimal> vemak = currentVemak();
    const std::optional<Decimal> noeVemak = currentNoeVemak();
    if (!vemak || !noeVemak)
        return;
    if (!dcmbFTarafeSanad->MatchedWithList() || !dcmbTTarafeSanad->MatchedWithList()) {
        exclaim(kPartyCodeMessage);
        return;
    }
    if (!callBulkProcedure(*m_detail, QStringLiteral("_sp_Insert_aTarafeVemak"),
                           {decimalArg(placeholderKey()), decimalArg(*vemak), decimalArg(*noeVemak),
                            textArg(dbvalue::toText(dcmbFTarafeSanad->BoundText())),
                            textArg(dbvalue::toText(dcmbTTarafeSanad->BoundText()))}))
        return;
    core::Hourglass hourglass;
    m_detail->Refresh(false, false);
}

// Passes -1 for both range ends instead of codes and skips the combo checks. The detail is re-read
// only when the call succeeds.
void frmaTarafeVemak::cmdDarjTarafHa_frmaTarafeVemak_Click()
{
    const std::optional<Decimal> vemak = currentVemak();
    const std::optional<Decimal> noeVemak = currentNoeVemak();
    if (!vemak || !noeVemak)
        return;
    if (!callBulkProcedure(*m_detail, QStringLiteral("_sp_Insert_aTarafeVemak1"),
                           {decimalArg(placeholderKey()), decimalArg(*vemak), decimalArg(*noeVemak), integerArg(-1),
                            integerArg(-1)}))
        return;
    core::Hourglass hourglass;
    m_detail->Refresh(false, false);
}

}  // namespace vemak::basedata
