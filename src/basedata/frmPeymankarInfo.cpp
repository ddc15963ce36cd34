/*
 * Builds the read-only contractor viewer. The constructor lays out a tab widget with a details
 * page of labelled boxes and a list page. Form_Load binds a view over vw_Peymankar_Info on the
 * session connection to those boxes, filtered on the session's counterparty. filterOn re-filters
 * and refreshes a view that is already loaded and does nothing before Form_Load. The print command
 * is taken over by DataViewPeymankar_CommandClick, which builds the card's statement from the
 * current row's key and shows a report that is created once and kept. Form_Unload, called from
 * closeEvent and the destructor, ends the view only once.
 */
#include "basedata/frmPeymankarInfo.h"

#include "basedata/dsrPeymankarInfo.h"
#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/reportman/DataControl.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemak::basedata {

// The print handler shows this when the list is empty or the current key cannot be read as a
// number.
const QString frmPeymankarInfo::kNothingToPrintMessage = QStringLiteral("ركوردي براي چاپ وجود ندارد");

namespace {

const QString kScreen = QStringLiteral("frmPeymankarInfo");

// Turns the double into a Decimal through three-decimal text; for example, 1.5 becomes "1.500"
// before parsing. Text that fails to parse gives a null QVariant.
QVariant keyValue(double key)
{
    if (const std::optional<Decimal> d = Decimal::parse(QString::number(key, 'f', 3)))
        return dbvalue::fromDecimal(*d);
    return QVariant();
}

}  // namespace

frmPeymankarInfo::frmPeymankarInfo()
{
    setObjectName(kScreen);
    setWindowTitle(QStringLiteral("مشاهده طرف سندهاي مالي و  پيمانكاران / فروشندگان"));
    setLayoutDirection(Qt::RightToLeft);
    sstBase = core::named<QTabWidget>(this, "sstBase");
    picDetails = core::named<QWidget>(sstBase, "picDetails");
    picGrid = core::named<QWidget>(sstBase, "picGrid");
    sstBase->addTab(picDetails, QStringLiteral("مشخصات پيمانكاران / فروشندگان"));
    sstBase->addTab(picGrid, QStringLiteral("ليست پيمانكاران / فروشندگان"));
    picCommands = core::named<QWidget>(this, "picCommands");
    picNavigation = core::named<QWidget>(this, "picNavigation");

    QWidget *d = picDetails;
    auto *grid = new QGridLayout(d);
    int row = 0;
    // Each call puts a caption in grid column col*2 and its box in col*2+1 of the current row, so
    // col 0 fills columns 0 and 1 and col 1 fills columns 2 and 3. row is captured by reference
    // and advanced between calls.
    auto line = [&](QLineEdit *&box, const char *name, const QString &caption, int col) {
        box = core::named<QLineEdit>(d, name);
        grid->addWidget(new QLabel(caption, d), row, col * 2);
        grid->addWidget(box, row, col * 2 + 1);
    };
    line(txtPeymankarNo, "txtPeymankarNo", QStringLiteral("شماره"), 0);
    line(txtSharh, "txtSharh", QStringLiteral("عنوان"), 1);
    ++row;
    line(txtTarafeSanad, "txtTarafeSanad", QStringLiteral("طرف حساب مالي"), 0);
    ++row;
    line(txtMasoolName, "txtMasoolName", QStringLiteral("نام مسئول"), 0);
    line(txtMasoolFamily, "txtMasoolFamily", QStringLiteral("نام خانوادگي مسئول"), 1);
    ++row;
    line(txtTelephone, "txtTelephone", QStringLiteral("تلفن"), 0);
    line(txtFax, "txtFax", QStringLiteral("فاكس"), 1);
    ++row;
    line(txtMobile, "txtMobile", QStringLiteral("تلفن همراه"), 0);
    line(txtCodeEghtesadi, "txtCodeEghtesadi", QStringLiteral("كد اقتصادي"), 1);
    ++row;
    line(txtTedadeDastgah, "txtTedadeDastgah", QStringLiteral("تعداد دستگاه"), 0);
    ++row;
    line(txtDaftar, "txtDaftar", QStringLiteral("آدرس دفتر مركزي"), 0);
    ++row;
    line(txtKarkhaneh, "txtKarkhaneh", QStringLiteral("آدرس كارخانه"), 0);
    ++row;
    chkIsPeymankar = core::named<QCheckBox>(d, "chkIsPeymankar", QStringLiteral("پيمانكار"));
    chkIsForooshandeh = core::named<QCheckBox>(d, "chkIsForooshandeh", QStringLiteral("فروشنده"));
    chkIsECoder = core::named<QCheckBox>(d, "chkIsECoder", QStringLiteral("صادر كننده كد اقتصادي"));
    // The three check boxes share the last row, in columns 1 to 3.
    grid->addWidget(chkIsPeymankar, row, 1);
    grid->addWidget(chkIsForooshandeh, row, 2);
    grid->addWidget(chkIsECoder, row, 3);

    auto *bars = new QHBoxLayout;
    bars->addWidget(picCommands, 1);
    bars->addWidget(picNavigation);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sstBase, 1);
    layout->addLayout(bars);
    resize(900, 560);
}

frmPeymankarInfo::~frmPeymankarInfo()
{
    Form_Unload();
    // Deleting through the QPointer does nothing if the report was never made or has already been
    // destroyed, because the pointer is then null.
    delete m_report;
}

void frmPeymankarInfo::Form_Load()
{
    core::SessionState &s = core::session();
    // The view reads through the session's main connection, not a connection of its own.
    m_dv = dataview::NewXDataView(*s.gConnection);
    dataview::CXDataView &dv = *m_dv;
    // A details pane is passed, so the boxes bound below show the current row.
    dv.Init(picGrid, picDetails, picCommands, picNavigation, 216);
    dv.setTableName(QStringLiteral("vw_Peymankar_Info"));
    dv.setEditInGrid(false);
    dv.setAccessRight(8);
    // The filter is set before the fields and the first Refresh, so the first load already holds
    // only the session's counterparty.
    setFilter(s.gPeymankarInfoTarafeSanadID);
    datalib::DataViewFields &f = dv.Fields();
    // PeymankarSN is the key the print handler reads from the current row.
    f.Add(QStringLiteral("PeymankarSN"), QString(), s.gSNOption).setCaption(QStringLiteral("سريال"));
    f.Add(QStringLiteral("PeymankarNo"), txtPeymankarNo).setCaption(QStringLiteral("شماره پيمانكار"));
    f.Add(QStringLiteral("Sharh"), txtSharh).setCaption(QStringLiteral("نام پيمانكار"));
    // TarafeSanadID is the column the filter tests; it is bound to no box.
    f.Add(QStringLiteral("TarafeSanadID"), QString(), 1).setCaption(QStringLiteral("سريال طرف سند"));
    f.Add(QStringLiteral("TarafeSanadText"), txtTarafeSanad).setCaption(QStringLiteral("طرف حساب مالي"));
    f.Add(QStringLiteral("IsPeymankar"), chkIsPeymankar).setCaption(QStringLiteral("پيمانكار"));
    f.Add(QStringLiteral("IsForooshandeh"), chkIsForooshandeh).setCaption(QStringLiteral("فروشنده"));
    f.Add(QStringLiteral("IsECoder"), chkIsECoder).setCaption(QStringLiteral("صادر كننده كد"));
    f.Add(QStringLiteral("MasoolFamily"), txtMasoolFamily).setCaption(QStringLiteral("نام فاميل مسئول"));
    f.Add(QStringLiteral("MasoolName"), txtMasoolName, 1).setCaption(QStringLiteral("نام مسئول"));
    f.Add(QStringLiteral("Telephone"), txtTelephone, 1).setCaption(QStringLiteral("شماره تلفن"));
    f.Add(QStringLiteral("Fax"), txtFax, 1).setCaption(QStringLiteral("شماره فكس"));
    f.Add(QStringLiteral("Mobile"), txtMobile, 1).setCaption(QStringLiteral("شماره موبايل"));
    f.Add(QStringLiteral("CodeEghtesadi"), txtCodeEghtesadi, 1).setCaption(QStringLiteral("كد اقتصادي"));
    f.Add(QStringLiteral("TedadeDastgah"), txtTedadeDastgah, 1).setCaption(QStringLiteral("نعداد دستگاه"));
    f.Add(QStringLiteral("Daftar"), txtDaftar, 1).setCaption(QStringLiteral("آدرس دفتر"));
    f.Add(QStringLiteral("Karkhaneh"), txtKarkhaneh, 1).setCaption(QStringLiteral("آدرس كارخانه"));
    f.Add(QStringLiteral("Res1f"), QString(), 2).setCaption(QStringLiteral("تاريخ ثبت در سيستم"));
    // The direct connection lets the handler call IgnoreDefaultAction while the command is still
    // being processed.
    connect(&dv, &dataview::CXDataView::CommandClick, this,
            [this](int aCommand, bool &aCancel) { DataViewPeymankar_CommandClick(aCommand, aCancel); }, Qt::DirectConnection);
    dv.Refresh(false, false);

    // Opens on the list tab, because picDetails was added first and is at index 0.
    sstBase->setCurrentIndex(1);
    core::ArrangeFormRightToLeft(picDetails);
    core::CenterForm(this);
    const QString tahoma = QStringLiteral("Tahoma");
    core::SetFormFonts(this, tahoma, tahoma, tahoma);
    dataview::clsManiFest().ChangeCtlContainer(this, true);
}

void frmPeymankarInfo::Form_Unload()
{
    // The early return makes a second call do nothing, as when closeEvent and then the destructor
    // both unload; a screen that was never loaded also skips the tuning rollback.
    if (!m_dv)
        return;
    dataview::clsManiFest().RollbackTuning(this);
    m_dv->Done();
    m_dv.reset();
}

// The key goes to the statement as a bound value.
void frmPeymankarInfo::setFilter(double aTarafeSanadID)
{
    // The new filter replaces any earlier one; a key that keyValue cannot parse is bound as a null
    // value.
    m_dv->setSQLWhere(QStringLiteral(" TarafeSanadID  = ?"), {keyValue(aTarafeSanadID)});
}

void frmPeymankarInfo::filterOn(double aTarafeSanadID)
{
    // Before Form_Load there is no view to filter, so the call does nothing.
    if (!m_dv)
        return;
    setFilter(aTarafeSanadID);
    // The rows are read again under the new filter.
    m_dv->Refresh(false, false);
}

QString frmPeymankarInfo::printQuery(const QString &peymankarSN)
{
    // The contact's name is trimmed, with nulls replaced by empty text; for example, a name of 'X'
    // with a null family gives 'X ' and then 'X'. The view is read by its three-part name in the
    // Dededizer database, and the key is appended exactly as it was passed.
    return QStringLiteral(
               "SELECT  PeymankarSN , TarafeSanadID ,TarafeSanadText, PeymankarNo as PeymankarNo, Sharh, "
               "LTRIM(RTRIM(ISNULL(MasoolName,'') + ' '  + ISNULL(MasoolFamily,''))) as Masool, ISNULL(Telephone,'') as "
               "Telephone, ISNULL(Fax,'') as fax, ISNULL(Mobile,'') as Mobile , LTRIM(RTRIM(ISNULL(Daftar,''))) as "
               "AddressDaftar , LTRIM(RTRIM(ISNULL(Karkhaneh,''))) as AddressKarkhaneh ") +
           QStringLiteral(" FROM   Dededizer.dbo.vw_Peymankar_Info ") + QStringLiteral(" Where PeymankarSN = ") + peymankarSN;
}

void frmPeymankarInfo::DataViewPeymankar_CommandClick(int aCommand, bool &aCancel)
{
    (void)aCancel;
    // Every other command keeps the view's default action.
    if (aCommand != datalib::CmdPrint)
        return;
    // Runs before any return, so the view's own print is suppressed even when nothing gets
    // printed.
    m_dv->IgnoreDefaultAction();
    // The key is the view's own number, written as a number; with no row there is no key.
    const std::optional<Decimal> key =
        m_dv->DataRows() > 0 ? dbvalue::toDecimal(m_dv->Fields()(QStringLiteral("PeymankarSN")).Value()) : std::nullopt;
    // An empty list and a key that toDecimal cannot read both end here.
    if (!key) {
        core::TemplateMsgBox(kNothingToPrintMessage, 0);
        return;
    }
    // The report is made on the first print and reused afterwards; because m_report is a QPointer,
    // a report destroyed elsewhere is made again.
    if (!m_report)
        m_report = new dsrPeymankarInfo;
    // The connection and the statement are set again on every print, so the report always reads
    // the current row's contractor.
    m_report->dataControl().setConnection(core::session().gConnection.get());
    m_report->dataControl().setSource(printQuery(key->toString()));
    m_report->Show();
}

void frmPeymankarInfo::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    // The base QWidget handler then accepts or ignores the close as usual.
    QWidget::closeEvent(event);
}

}  // namespace vemak::basedata
