/*
 * Edits carriers in aPeymanKar through one data view with a detail panel. The constructor builds
 * the widgets, limits the code box to digits, and filters focus events of the name and address
 * boxes. Form_Load orders the two status options by their Tag values and builds the view. The
 * view's command signals drive ViewAudit in sequence: start on the click, note each executed
 * write, and end after the controls are rearranged.
 */
#include "basedata/frmaPeymankar.h"

#include "basedata/GoodsScreens.h"
#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/os/KeyboardLayout.h"
#include "session/Rights.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vemak::basedata {

using dataview::CXDataView;

// The five logged fields leave out TarafeSanadID.
const QString frmaPeymankar::kLogFieldNames = QStringLiteral("PeymanKarSN<~>PeymanKarCode<~>Dsc<~>Addres<~>IsActive<~>");

frmaPeymankar::frmaPeymankar() : ScreenBase("frmaPeymankar", QStringLiteral("بنگاه باربري"))
{
    setHelpTopic(QStringLiteral("Html\\Bongahe Barbary.htm"), Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);

    picGrd_aKala = core::named<QWidget>(this, "picGrd_aKala");
    picDtl_aKala = core::named<QWidget>(this, "picDtl_aKala");
    picCommands = core::named<QWidget>(this, "picCommands");
    picNavigation = core::named<QWidget>(this, "picNavigation");

    QWidget *d = picDtl_aKala;
    txtPeymanKarCode = core::named<QLineEdit>(d, "txtPeymanKarCode");
    txtDsc = core::named<QLineEdit>(d, "txtDsc");
    txtAddres = core::named<QLineEdit>(d, "txtAddres");
    dcbTarafeSanadID = core::named<datalib::DataCombo>(d, "dcbTarafeSanadID");
    fraVaziyat = core::optionFrame(d, "fraVaziyat", QStringLiteral("وضعيت"));
    opnVaziyat1 = core::addOption(fraVaziyat, "opnVaziyat1", QStringLiteral("فعال"));
    opnVaziyat2 = core::addOption(fraVaziyat, "opnVaziyat2", QStringLiteral("غير فعال"));
    // Form_Load reads these Tags to set the tab order: 3 is not above 4, so opnVaziyat1 comes
    // first.
    opnVaziyat1->setProperty("Tag", QStringLiteral("3"));
    opnVaziyat2->setProperty("Tag", QStringLiteral("4"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("كد بنگاه"), txtPeymanKarCode);
    form->addRow(QStringLiteral("شرح"), txtDsc);
    form->addRow(QStringLiteral("آدرس"), txtAddres);
    form->addRow(QStringLiteral("طرف حساب"), dcbTarafeSanadID);
    auto *detail = new QHBoxLayout(d);
    detail->addLayout(form, 1);
    detail->addWidget(fraVaziyat);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(picCommands, 1);
    bottom->addWidget(picNavigation);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picGrd_aKala, 1);
    layout->addWidget(picDtl_aKala);
    layout->addLayout(bottom);
    resize(760, 520);

    core::installDigitsOnlyKeys(txtPeymanKarCode);
    // The code box is only limited to digits; the name and address boxes are filtered for focus
    // changes so their text can be trimmed.
    for (QLineEdit *box : {txtDsc, txtAddres})
        box->installEventFilter(this);
}

frmaPeymankar::~frmaPeymankar()
{
    Form_Unload();
}

void frmaPeymankar::Form_Load()
{
    // Each option button takes the tab position its Tag holds.
    QRadioButton *first = opnVaziyat1->property("Tag").toInt() <= opnVaziyat2->property("Tag").toInt() ? opnVaziyat1 : opnVaziyat2;
    QWidget::setTabOrder(first, first == opnVaziyat1 ? opnVaziyat2 : opnVaziyat1);
    // The view is built before the detail panel is arranged right to left and the fonts are set.
    buildDataView();
    core::CenterForm(this);
    core::ArrangeFormRightToLeft(picDtl_aKala);
    setTahomaFonts();
    tuneFrames();
}

void frmaPeymankar::buildDataView()
{
    const core::SessionState &s = core::session();
    CXDataView &dv = newView();
    m_dv = &dv;
    dv.Init(picGrd_aKala, picDtl_aKala, picCommands, picNavigation, 95);
    dv.setTableName(QStringLiteral("aPeymanKar"));
    dv.setAccessRight(session::GetAccessRight(QStringLiteral("aPeymanKar")));
    dv.setEditInGrid(false);
    datalib::DataViewFields &fields = dv.Fields();
    fields.Add(QStringLiteral("PeymanKarSN"), QString(), s.gSNOption)
        .setDefaultValue(dbvalue::fromDecimal(*Decimal::parse(QStringLiteral("0.101"))));
    fields.Add(QStringLiteral("PeymanKarCode"), txtPeymanKarCode);
    fields.Add(QStringLiteral("Dsc"), txtDsc);
    fields.Add(QStringLiteral("Addres"), txtAddres);
    fields.Add(QStringLiteral("TarafeSanadID"), dcbTarafeSanadID);
    datalib::DvField &status = fields.Add(QStringLiteral("IsActive"), fraVaziyat);
    // With the option base at 1, opnVaziyat1 stands for 1 and opnVaziyat2 for 2. The default of 1
    // makes a new carrier active.
    status.setOptionBase(1);
    status.setDefaultValue(1);

    // Direct connections keep the audit calls inside the view's own signals, in the order start,
    // each write, end. The handler leaves the bool argument untouched.
    connect(&dv, &CXDataView::CommandClick, this, [this](int aCommand, bool &) { m_audit.commandStarting(*m_dv, aCommand); },
            Qt::DirectConnection);
    connect(&dv, &CXDataView::AfterSPExecute, this, [this](int, const datalib::StoreCommand &) { m_audit.noteWrite(); },
            Qt::DirectConnection);
    connect(&dv, &CXDataView::AfterCommandClick, this,
            [this](int) {
                // The audit line last: one the disk refuses leaves the window as the save shows it.
                dataview::clsManiFest().ChangeCtlContainer_DataView(this);
                m_audit.commandEnded(*m_dv);
            },
            Qt::DirectConnection);
    // Loads the carriers once all fields and handlers are in place.
    dv.Refresh(false, false);
}


void frmaPeymankar::trimOnExit(QLineEdit *box, const QString &field)
{
    // Trimming applies only in the view's states 1 and 2, and only to a field that can be edited
    // at that moment.
    if (!m_dv || (m_dv->State() != 1 && m_dv->State() != 2))
        return;
    datalib::DvField &f = m_dv->Fields()(field);
    if (!f.editableNow())
        return;
    const QString trimmed = box->text().trimmed();
    // The field changes only when trimming altered the text. For example, "  abc " becomes "abc",
    // and text of blanks only becomes a null value.
    if (trimmed != box->text())
        f.setValue(trimmed.isEmpty() ? QVariant() : QVariant(trimmed));
}

bool frmaPeymankar::eventFilter(QObject *watched, QEvent *event)
{
    // Only the name box switches to the Persian keyboard on entry; the address box does not.
    if (event->type() == QEvent::FocusIn && watched == txtDsc) {
        os::SetPersianKeyboard();
    } else if (event->type() == QEvent::FocusOut) {
        if (watched == txtDsc)
            trimOnExit(txtDsc, QStringLiteral("Dsc"));
        else if (watched == txtAddres)
            trimOnExit(txtAddres, QStringLiteral("Addres"));
    }
    // The event is always passed on, so the boxes still handle their own focus changes.
    return QWidget::eventFilter(watched, event);
}

}  // namespace vemak::basedata
