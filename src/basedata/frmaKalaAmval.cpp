/*
 * Builds the assets view of the goods table aKala, where the user edits only the assets option st1
 * and the assets code st2, with New and Delete turned off and no editing in the grid. The
 * constructor lays out the panel with the request-type combo hidden and locked. Form_Load builds
 * the view, and only when the session's location is the head office does it show and bind the
 * combo and display the current row's type. Each command is wrapped by the audit line's start and
 * end, with the view's stored-procedure writes noted between them.
 */
#include "basedata/frmaKalaAmval.h"

#include "basedata/GoodsScreens.h"
#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "session/Rights.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vemak::basedata {

using dataview::CXDataView;
using datalib::CmdDelete;
using datalib::CmdNew;

const QString frmaKalaAmval::kLogFieldNames = QStringLiteral(
    "KalaSN<~>KalaCode<~>Dsc<~>Moshakhasat<~>VahedeSanjeshID<~>NoeKalaID<~>GorooheKalaID<~>NoeMahsoolID<~>NoeAmaliat<~>"
    "ManbaeTahiyeh<~>IsActive<~>st1<~>st2<~>st3<~>");
// Form_Load compares this text with the session's location name, and the comparison must match
// exactly for the request-type combo to appear.
const QString frmaKalaAmval::kHeadOffice = QStringLiteral("وماک دفتر مركزي");

namespace {

// These rows come from the tTKhadamat table in the Dededizer database by its three-part name, not
// from the view used by the goods screen.
const QString kAssetRequestTypes = QStringLiteral("SELECT   TKhadamatSN , Sharh  FROM     Dededizer.dbo.tTKhadamat");

// Shown for reference: no user input reaches it, in a new row or an edited one.
datalib::DvField &displayOnly(datalib::DvField &field)
{
    // Both locks are set so the field's box shows the stored value in new and edited rows alike.
    field.setLockInsert(true);
    field.setLockUpdate(true);
    return field;
}

}  // namespace

frmaKalaAmval::frmaKalaAmval() : GoodsWindow("frmaKalaAmval", QStringLiteral("كالا - اموال"), QStringLiteral("Html\\Code Amval Kala.htm"))
{
    QWidget *d = picDtl_aKala;
    txtSt2 = core::named<QLineEdit>(d, "txtSt2");

    // Two later laboratory options are added here, unlike the one on the goods screen.
    const QList<QRadioButton *> laboratory = makeOptionFrames({
        .noeAmaliat = QStringLiteral("نوع عمليات"),
        .manbaeTahiyeh = QStringLiteral("منبع تهيه"),
        .vaziyat = QStringLiteral("وضعيت"),
        .st3 = QStringLiteral("ريالي"),
        .azmayesh = QStringLiteral("آزمايشگاه"),
        .amval = QStringLiteral("اموالي"),
        .laterAzmayeshOptions = {QStringLiteral(" اجباري وزن تقريبي"), QStringLiteral("اجباري درجه خلوص")},
    });
    // QList::value returns nullptr when the list has fewer than two buttons, so opnAzmayesh3 can
    // be null.
    opnAzmayesh3 = laboratory.value(1);

    txtDate = core::named<QLineEdit>(d, "txtDate");
    txtForooshCode = core::named<QLineEdit>(d, "ForooshCode");
    txtACC_DET_CODE = core::named<QLineEdit>(d, "ACC_DET_CODE");
    txtCost_CODE = core::named<QLineEdit>(d, "Cost_CODE");
    txtNoInPackage = core::named<QLineEdit>(d, "NoInPackage");
    Label1 = new QLabel(QStringLiteral("نوع درخواست تداركات"), d);
    Label1->setObjectName(QStringLiteral("Label1"));
    dcbNoeDarkhastDededizer = core::named<datalib::DataCombo>(d, "dcbNoeDarkhastDededizer");
    // The combo is locked, so it only shows the type. This screen installs no store hook, and no
    // link is written from it.
    dcbNoeDarkhastDededizer->setLocked(true);
    // Hidden until the load knows the location: no request type is read before.
    dcbNoeDarkhastDededizer->setVisible(false);
    Label1->setVisible(false);

    layOutFirstBoxes();
    place(3, 0, QStringLiteral("كد اموال"), txtSt2);
    place(3, 1, QStringLiteral("تاريخ ايجاد"), txtDate);
    place(3, 2, QStringLiteral("تعداد در کارتن"), txtNoInPackage);
    place(4, 0, QStringLiteral("کد فروش"), txtForooshCode);
    place(4, 1, QStringLiteral("کد تفصيلي"), txtACC_DET_CODE);
    place(4, 2, QStringLiteral("کد مرکز ارزش"), txtCost_CODE);
    // The option frames go into row 5, and the request-type pair takes row 6.
    layOutOptionFrames(5);
    m_panel->addWidget(Label1, 6, 0);
    m_panel->addWidget(dcbNoeDarkhastDededizer, 6, 1);

    cmdExcel = new QPushButton(QStringLiteral("EXCEL"), this);
    cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    layOutWindow({cmdExcel}, 900, 620);

    for (QLineEdit *box : {txtSt2, txtDsc, txtMoshakhasat})
        box->installEventFilter(this);
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
}

frmaKalaAmval::~frmaKalaAmval()
{
    Form_Unload();
}

void frmaKalaAmval::Form_Load()
{
    buildDataView();
    core::CenterForm(this);
    // The panel is set right to left after the view is built, so the boxes added during the build
    // are included.
    core::ArrangeFormRightToLeft(picDtl_aKala);
    setTahomaFonts();

    // Any other location leaves the combo and its label hidden and unbound.
    const bool headOffice = core::session().gLocationName == kHeadOffice;
    dcbNoeDarkhastDededizer->setVisible(headOffice);
    Label1->setVisible(headOffice);
    if (headOffice) {
        datalib::BindComponent(*core::session().gConnection, dcbNoeDarkhastDededizer, kAssetRequestTypes,
                               QStringLiteral("TKhadamatSN"), QStringLiteral("Sharh"));
        // The combo is put after the unit combo in tab order.
        setTabOrder(dcbVahedeSanjeshID, dcbNoeDarkhastDededizer);
        // The combo was bound after the first record was shown.
        if (m_dv && m_dv->DataView().engine().hasStoredCurrentRow())
            showRequestTypeOf(dcbNoeDarkhastDededizer, m_dv->Fields()(QStringLiteral("KalaSN")).Value(),
                              m_dv->Fields()(QStringLiteral("GorooheKalaID")).Value());
    }

    // The frames are adjusted last, after the location decides whether the combo row is shown.
    tuneFrames();
}

void frmaKalaAmval::buildDataView()
{
    // The option buttons take their tab positions in the order of their tags.
    const QList<QWidget *> tagged{opnNoeAmaliat0, opnNoeAmaliat1, opnManbaeTahiyeh1, opnManbaeTahiyeh2, opnManbaeTahiyeh3,
                                  opnVaziyat1,    opnVaziyat2,    opnVaziyat3,       OptNo,             OptYes};
    // Each button is chained to the one before it, so 10 buttons give 9 setTabOrder calls.
    for (qsizetype i = 1; i < tagged.size(); ++i)
        setTabOrder(tagged[i - 1], tagged[i]);

    core::SessionState &s = core::session();
    CXDataView &dv = newGoodsView(255);
    dv.setTableName(QStringLiteral("aKala"));
    dv.setEditInGrid(false);
    // Rights come from the access name "aKalaAmval", not from the table name.
    dv.setAccessRight(session::GetAccessRight(QStringLiteral("aKalaAmval")));
    dv.setCommandEnabled(CmdNew, false);
    dv.setCommandEnabled(CmdDelete, false);
    dv.FlexGrid()->setFontName(QStringLiteral("Tahoma"));
    dv.FlexGrid()->setFontSize(9);

    datalib::DataViewFields &fields = dv.Fields();
    // The third argument is passed to Add. The base serves as both the option base and the
    // default: IsActive gets option 0, base 1 and default 1.
    auto frameField = [&fields](const char *name, QGroupBox *box, int option, int base) -> datalib::DvField & {
        datalib::DvField &f = fields.Add(QString::fromLatin1(name), box, option);
        f.setOptionBase(base);
        f.setDefaultValue(base);
        return f;
    };
    fields.Add(QStringLiteral("KalaSN"), QString(), s.gSNOption)
        .setDefaultValue(dbvalue::fromDecimal(*Decimal::parse(QStringLiteral("0.101"))));
    // All goods columns are shown but locked. Only st1 and st2 stay open to the user.
    displayOnly(fields.Add(QStringLiteral("KalaCode"), txtKalaCode));
    displayOnly(fields.Add(QStringLiteral("Dsc"), txtDsc));
    displayOnly(fields.Add(QStringLiteral("Moshakhasat"), txtMoshakhasat, 1));
    displayOnly(fields.Add(QStringLiteral("VahedeSanjeshID"), dcbVahedeSanjeshID));
    displayOnly(fields.Add(QStringLiteral("NoeKalaID"), dcbNoeKalaID, 1));
    displayOnly(fields.Add(QStringLiteral("GorooheKalaID"), dcbGorooheKalaID, 1));
    displayOnly(fields.Add(QStringLiteral("NoeMahsoolID"), dcbNoeMahsoolID, 1));
    displayOnly(frameField("NoeAmaliat", fraNoeAmaliat, 1, 1));
    displayOnly(frameField("ManbaeTahiyeh", FraManbaeTahiyeh, 1, 1));
    displayOnly(frameField("IsActive", fraVaziyat, 0, 1));
    frameField("st1", frmAmval, 0, 0);
    fields.Add(QStringLiteral("st2"), txtSt2);
    displayOnly(frameField("st3", frmSt3, 1, 0));
    datalib::DvField &created = displayOnly(fields.Add(QStringLiteral("DateEjad"), txtDate, 2));
    created.setDefaultValue(s.gWorkShamsiDate);
    displayOnly(fields.Add(QStringLiteral("ForooshCode"), txtForooshCode, 1)).setCaption(QStringLiteral("کد فروش"));
    displayOnly(fields.Add(QStringLiteral("ACC_DET_CODE"), txtACC_DET_CODE, 1)).setCaption(QStringLiteral("کد تفصيلي"));
    displayOnly(fields.Add(QStringLiteral("Cost_CODE"), txtCost_CODE, 1)).setCaption(QStringLiteral("کد مرکز ارزش"));
    displayOnly(fields.Add(QStringLiteral("NoInPackage"), txtNoInPackage, 1)).setCaption(QStringLiteral("تعداد در کارتن"));
    displayOnly(frameField("Azmayesh", frmAzmayesh, 1, 0));
    displayOnly(fields.Add(QStringLiteral("Vazn"), txtvazn, 1));
    displayOnly(fields.Add(QStringLiteral("hajm"), txthajm, 1));
    fields.Add(QStringLiteral("lead_f"), QString(), 1);
    fields.Add(QStringLiteral("lead_d"), QString(), 1);
    fields.Add(QStringLiteral("Unqstr"), QString(), 1);
    fields.Add(QStringLiteral("UserID_Name"), QString(), session::GetAccessRight(QStringLiteral("aKala_UserID_Name")) == 15 ? 0 : 1)
        .setDefaultValue(QString(QString::number(s.gUserID) + u'_' + s.gUserName));

    // An empty fetch leaves the panel and the combo as they were.
    connect(&dv, &CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &aClip, bool aFetched) {
                if (!aFetched)
                    return;
                allowEditOfGoods(*m_dv, aClip);
                showRequestTypeOf(dcbNoeDarkhastDededizer, aClip(QStringLiteral("KalaSN")), aClip(QStringLiteral("GorooheKalaID")));
            },
            Qt::DirectConnection);
    // The cancel flag is never set, so every command goes ahead. The handler only opens the audit
    // line.
    connect(&dv, &CXDataView::CommandClick, this, [this](int aCommand, bool &) { m_audit.commandStarting(*m_dv, aCommand); },
            Qt::DirectConnection);
    connect(&dv, &CXDataView::AfterSPExecute, this, [this](int, const datalib::StoreCommand &) { m_audit.noteWrite(); },
            Qt::DirectConnection);
    connect(&dv, &CXDataView::AfterCommandClick, this, [this](int) { m_audit.commandEnded(*m_dv); }, Qt::DirectConnection);

    dv.Refresh(false, false);
}

void frmaKalaAmval::unloadLast()
{
    GoodsWindow::unloadLast();
    // Also where it was never bound: unbinding an unbound combo does nothing.
    datalib::UnboundComponent(dcbNoeDarkhastDededizer);
}

bool frmaKalaAmval::eventFilter(QObject *watched, QEvent *event)
{
    // The space key is swallowed in the assets code box. Spaces can still arrive by pasting, which
    // the FocusOut step removes.
    if (watched == txtSt2 && event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent *>(event)->text() == QStringLiteral(" "))
            return true;
    }
    switchNameKeyboard(watched, event, txtDsc, txtMoshakhasat);
    // A blank is removed from st2 only while the view is in state 1 or 2. For example, "AB 12"
    // becomes "AB12", and an all-blank code becomes null.
    if (event->type() == QEvent::FocusOut && watched == txtSt2 && m_dv && (m_dv->State() == 1 || m_dv->State() == 2)) {
        QString code = txtSt2->text();
        code.remove(u' ');
        if (code != txtSt2->text())
            m_dv->Fields()(QStringLiteral("st2")).setValue(code.isEmpty() ? QVariant() : QVariant(code));
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vemak::basedata
