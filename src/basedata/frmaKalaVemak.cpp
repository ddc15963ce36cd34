/*
 * Assigns goods to a warehouse and warehouse-type pair through the pair-assignment base screen.
 * SetUp opens the aKalaVemak view under the V_aVemakaNoeVemak selector and defines its fields.
 * Form_Load then binds the two goods-range combos, and unloadLast unbinds them only if that
 * binding finished. Both band buttons first require a chosen pair, then call _sp_Insert_aKalaVemak
 * with the pair and either a code range or -1, -1 for every goods item, and refresh the view after
 * a successful call. After each command the goods-state frame is disabled again.
 */
#include "basedata/frmaKalaVemak.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "session/Rights.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vemak::basedata {

using dataview::CXDataView;

// Four audit field names, each followed by the <~> separator.
const QString frmaKalaVemak::kLogFieldNames = QStringLiteral("KalaVemakSN<~>KalaID<~>VemakID<~>NoeVemakID<~>");

namespace {

// Both queries give KalaSN, KalaCode and "code - description" as Dsc. They are ordered by the code
// as text, so code 10 sorts before 9.
const QString kFromGoods = QStringLiteral(
    "SELECT KalaSN, akala.KalaCode, Convert(varchar, KalaCode) + ' - ' + Dsc AS Dsc From aKala ORDER BY Convert(varchar, aKala.KalaCode)");
const QString kToGoods = QStringLiteral(
    "SELECT KalaSN, akala.KalaCode, Convert(varchar, akala.KalaCode) + ' - ' + Dsc AS Dsc From aKala ORDER BY Convert(varchar, aKala.KalaCode)");
const QString kGoodsCodeMessage = QStringLiteral("كد كالا را مشخص نماييد");

}  // namespace

// The pair's values are put into the SQL as text, not as parameters. For example, VemakID 5 and
// NoeVemakId 2 give " KalaSN NOT IN (SELECT KalaID From aKalaVemak Where VemakID = 5 AND
// aKalaVemak.NoeVemakId =  2 ) ".
QString frmaKalaVemak::exclusion(const Decimal &vemak, const Decimal &noeVemak) const
{
    return QStringLiteral(" KalaSN NOT IN (SELECT KalaID From aKalaVemak Where VemakID = ") + vemak.toString() +
           QStringLiteral(" AND aKalaVemak.NoeVemakId =  ") + noeVemak.toString() + QStringLiteral(" ) ");
}

frmaKalaVemak::frmaKalaVemak()
    : PairAssignmentScreen("frmaKalaVemak", QStringLiteral("كالاهاي وماک"), QStringLiteral("KalaID"), QStringLiteral("KalaSN"),
                           kLogFieldNames, QStringLiteral("Html\\Kala of Vemak Noe Vemak.htm"))
{
    QWidget *d = picDtl_aUserVemak;
    fraVaziyat = core::optionFrame(d, "fraVaziyat", QStringLiteral("وضعيت"));
    opnVaziyat1 = core::addOption(fraVaziyat, "opnVaziyat1", QStringLiteral("فعال"));
    opnVaziyat2 = core::addOption(fraVaziyat, "opnVaziyat2", QStringLiteral("غير فعال موقت"));
    opnVaziyat3 = core::addOption(fraVaziyat, "opnVaziyat3", QStringLiteral("غير فعال نهايي"));
    m_detail->addWidget(fraVaziyat, 0, 2, 3, 1);

    dcmbFKala = core::named<datalib::DataCombo>(this, "dcmbFKala");
    dcmbTKala = core::named<datalib::DataCombo>(this, "dcmbTKala");
    cmdDarjKala_frmaKalaVemak = core::named<QPushButton>(this, "cmdDarjKala_frmaKalaVemak", QStringLiteral("درج كالا "));
    cmdDarjKalaHa_frmaKalaVemak = core::named<QPushButton>(this, "cmdDarjKalaHa_frmaKalaVemak", QStringLiteral("درج تمامي كالاها"));

    auto *band = new QHBoxLayout;
    band->addWidget(new QLabel(QStringLiteral("از :"), this));
    band->addWidget(dcmbFKala, 1);
    band->addWidget(new QLabel(QStringLiteral("تا :"), this));
    band->addWidget(dcmbTKala, 1);
    band->addWidget(cmdDarjKala_frmaKalaVemak);
    band->addWidget(cmdDarjKalaHa_frmaKalaVemak);
    placeBand(band, 960);

    connect(dcmbFKala, &datalib::DataCombo::LostFocus, this, [this] { dcmbFKala_LostFocus(); });
    connect(cmdDarjKala_frmaKalaVemak, &QPushButton::clicked, this, [this] { cmdDarjKala_frmaKalaVemak_Click(); });
    connect(cmdDarjKalaHa_frmaKalaVemak, &QPushButton::clicked, this, [this] { cmdDarjKalaHa_frmaKalaVemak_Click(); });
}

frmaKalaVemak::~frmaKalaVemak()
{
    Form_Unload();
}

void frmaKalaVemak::Form_Load()
{
    // The view is built and loading finished before the combos are bound. m_combosBound is set
    // only after both bindings return.
    SetUp();
    finishLoad();
    datalib::Connection &connection = *core::session().gConnection;
    datalib::BindComponent(connection, dcmbFKala, kFromGoods, QStringLiteral("KalaCode"), QStringLiteral("Dsc"), QString(), 3, 3);
    datalib::BindComponent(connection, dcmbTKala, kToGoods, QStringLiteral("KalaCode"), QStringLiteral("Dsc"), QString(), 3, 3);
    m_combosBound = true;
}

void frmaKalaVemak::SetUp()
{
    core::SessionState &s = core::session();
    CXDataView &dv = openView(QStringLiteral("aKalaVemak"), QStringLiteral("V_aVemakaNoeVemak"));
    // Rows are ordered by the joined goods code.
    dv.setSQLOrderBy(QStringLiteral("aKala.KalaCode"));
    datalib::DataViewFields &fields = dv.Fields();
    fields.Add(QStringLiteral("KalaVemakSN"), txtKalaVemakSN, s.gSNOption).setDefaultValue(dbvalue::fromDecimal(placeholderKey()));
    // The goods column keeps the caption declared for aKalaVemak.KalaID; the code beside it
    // has none declared and is titled as aKala.KalaCode is.
    fields.Add(QStringLiteral("KalaID->{akala.KalaCode} as KalaID1"), QStringLiteral("DataCombo Disabled"))
        .setCaption(QStringLiteral("كد كالا"));
    fields.Add(QStringLiteral("KalaID"), QStringLiteral("DataCombo"));
    // The goods' IsActive value comes from aKala, and afterCommand disables its frame after every
    // command.
    fields.Add(QStringLiteral("aKala.IsActive AS IsActive"), fraVaziyat);
    fields.Add(QStringLiteral("VemakID"), dcbVemakID, 1);
    fields.Add(QStringLiteral("NoeVemakID"), dcbNoeVemakID, 1);
    fields.Add(QStringLiteral("Enabled"), QStringLiteral("CheckBox"));
    // These four columns get no control and take the same third argument as VemakID and
    // NoeVemakID.
    for (const char *hidden : {"Ins", "Upd", "Del", "Tozih"})
        fields.Add(QString::fromLatin1(hidden), QString(), 1);
    // When the view binds a combo, only the KalaID and KalaID1 combos are refreshed through
    // refreshOwnCombo.
    connect(&dv, &CXDataView::BindDBComponent, this, [this](QObject *aComponent) { DV_aKalaVemak_BindDBComponent(aComponent); },
            Qt::DirectConnection);
    startView();

    // Each band button is enabled only when bit 1 of its own access right is set. For example,
    // right 3 enables it and right 2 disables it.
    cmdDarjKala_frmaKalaVemak->setEnabled(session::GetAccessRight(QStringLiteral("cmdDarjKala_frmaKalaVemak")) & 1);
    cmdDarjKalaHa_frmaKalaVemak->setEnabled(session::GetAccessRight(QStringLiteral("cmdDarjKalaHa_frmaKalaVemak")) & 1);
}

void frmaKalaVemak::unloadLast()
{
    // The base screen is unloaded first, and the goods combos are then unbound once, guarded by
    // the flag.
    PairAssignmentScreen::unloadLast();
    if (m_combosBound) {
        datalib::UnboundComponent(dcmbFKala);
        datalib::UnboundComponent(dcmbTKala);
        m_combosBound = false;
    }
}

void frmaKalaVemak::afterCommand(int)
{
    fraVaziyat->setEnabled(false);
    dataview::clsManiFest().ChangeCtlContainer_DataView(this);
}

void frmaKalaVemak::DV_aKalaVemak_BindDBComponent(QObject *aComponent)
{
    dataview::refreshOwnCombo(*m_dv, aComponent, {"KalaID", "KalaID1"});
}

void frmaKalaVemak::dcmbFKala_LostFocus()
{
    // The from-code is copied into the to-combo only when the from-combo has a bound value and the
    // to-combo's text is blank. For example, from 120 with an empty to-combo fills in 120, while a
    // to-combo that already holds text is left alone.
    if (dbvalue::toText(dcmbFKala->BoundText()).trimmed().isEmpty() || !dcmbTKala->Text().trimmed().isEmpty())
        return;
    dcmbTKala->setBoundText(dcmbFKala->BoundText());
}

void frmaKalaVemak::cmdDarjKala_frmaKalaVemak_Click()
{
    // The pair check comes first because insertGoods dereferences the selector's current pair.
    if (!m_selector->hasPair()) {
        exclaim(kChoosePairMessage);
        return;
    }
    // Text that does not match an item in either combo's list is refused.
    if (!dcmbFKala->MatchedWithList() || !dcmbTKala->MatchedWithList()) {
        exclaim(kGoodsCodeMessage);
        return;
    }
    // The bound codes of the two combos are the range's ends.
    insertGoods(dbvalue::toText(dcmbFKala->BoundText()), dbvalue::toText(dcmbTKala->BoundText()), false);
}

void frmaKalaVemak::cmdDarjKalaHa_frmaKalaVemak_Click()
{
    if (!m_selector->hasPair()) {
        exclaim(kChoosePairMessage);
        return;
    }
    insertGoods(QString(), QString(), true);
}

void frmaKalaVemak::insertGoods(const QString &first, const QString &last, bool all)
{
    // The procedure's arguments are, in order: the key placeholder, VemakID, NoeVemakID, then
    // either the two codes or -1 and -1 as integers.
    QList<BulkArg> args{decimalArg(placeholderKey()), decimalArg(*m_selector->currentVemak()),
                        decimalArg(*m_selector->currentNoeVemak())};
    if (all)
        args << integerArg(-1) << integerArg(-1);
    else
        args << textArg(first) << textArg(last);
    // When the procedure call fails, the view is not refreshed.
    if (!callBulkProcedure(*m_dv, QStringLiteral("_sp_Insert_aKalaVemak"), args))
        return;
    // The hourglass lasts only for the refresh, until the end of this scope.
    core::Hourglass hourglass;
    m_dv->Refresh(false, false);
}

}  // namespace vemak::basedata
