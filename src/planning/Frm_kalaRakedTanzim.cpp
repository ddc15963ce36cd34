/*
 * Lets a warehouse prepare slow-moving goods notices and their goods rows in a master-detail pair
 * of views. The notice view lists only the temporary notices of the warehouse current at load, and
 * the rows view hangs under it. Each shown notice goes through noticeShown, which decides from its
 * stored status and the prepare right read in Form_Load which commands and row columns are open.
 * Saving a notice passes noticeCommand, which can cancel the save or draw the notice's number, and
 * noticeValidation. Each row write passes a store hook that reads the notice's status again.
 */
#include "planning/Frm_kalaRakedTanzim.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/RowStore.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "session/Rights.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vemak::planning {

namespace {

// Raised both by the notice view's state guard and by the rows' store hook when the stored notice
// is no longer at status 0.
const QString kNoticeSent = QStringLiteral("وضعيت اين اطلاعيه تغيير كرده است و ديگر موقت نيست؛ تغيير نمي كند");

// The row columns the prepare right opens; the expiry date is open to everyone.
const char *const kPreparedColumns[] = {"KalaName", "Mojodi", "DateVorood", "DateMasraf"};

}  // namespace

const QString Frm_kalaRakedTanzim::kNoRows = QStringLiteral("اين اطلاعيه هيچ رديفي ندارد، نميتوان آن را از حالت موقت خارج نمود.");
const QString Frm_kalaRakedTanzim::kNoRowsTitle = QStringLiteral("هشدار");
const QString Frm_kalaRakedTanzim::kNoType = QStringLiteral("نوع وماک را مشخص نماييد");

Frm_kalaRakedTanzim::Frm_kalaRakedTanzim() : session::ScreenBase("Frm_kalaRakedTanzim", QStringLiteral("كالاهاي راكد"))
{
    PicGM = box("PicGM");
    PicDM = box("PicDM");
    PicCM = box("PicCM");
    PicNM = box("PicNM");
    PicGD = box("PicGD");
    PicCD = box("PicCD");
    PicND = box("PicND");
    // The option frame stores its option base plus the chosen button's place; with base 0 set in
    // Form_Load, optMovaghat stores 0, optTaeenTaklif 1 and the hidden optNahaee 2.
    fraStatus = core::optionFrame(PicDM, "fraStatus", QStringLiteral("وضعيت"));
    optMovaghat = core::addOption(fraStatus, "optMovaghat", QStringLiteral("موقت"));
    optTaeenTaklif = core::addOption(fraStatus, "optTaeenTaklif", QStringLiteral("تعيين تكليف"));
    // Keeps the third position of the state: a notice is made final in the decision stage.
    optNahaee = core::addOption(fraStatus, "optNahaee", QStringLiteral("نهايي"));
    optNahaee->setVisible(false);
    optNahaee->setEnabled(false);
    auto *details = new QHBoxLayout(PicDM);
    details->addWidget(fraStatus);
    details->addStretch(1);

    auto *upperBar = new QHBoxLayout;
    upperBar->addWidget(PicCM, 1);
    upperBar->addWidget(PicNM);
    auto *lowerBar = new QHBoxLayout;
    lowerBar->addWidget(PicCD, 1);
    lowerBar->addWidget(PicND);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(upperBar);
    layout->addWidget(PicGM, 2);
    layout->addWidget(PicDM);
    layout->addWidget(PicGD, 3);
    layout->addLayout(lowerBar);
    resize(900, 680);
}

Frm_kalaRakedTanzim::~Frm_kalaRakedTanzim()
{
    Form_Unload();
}

void Frm_kalaRakedTanzim::Form_Load()
{
    const core::SessionState &s = core::session();
    // The warehouse this window serves for as long as it is open.
    m_vemak = s.gVemakSN;
    // Today's date in the Shamsi form the Date column stores; it becomes the default of a new
    // notice.
    const QString today = core::ShamsiDateOf(os::clock().now().date(), 0);
    core::CenterForm(this);

    dataview::CXDataView &notices = newView();
    DV_KalaRaked = &notices;
    notices.Init(PicGM, PicDM, PicCM, PicNM, 143);
    notices.setTableName(QStringLiteral("aKalaRaked"));
    notices.setAccessRight(session::GetAccessRight(QStringLiteral("aKalaRaked")));
    notices.setEditInGrid(true);
    // Only notices of m_vemak still at status 0 are listed, so a notice saved with status 1 drops
    // out at the next refresh; the warehouse is bound as a parameter, not pasted into the text.
    notices.setSQLWhere(QStringLiteral(" (VemakID = ?) And Status = 0"), {dbvalue::fromDecimal(m_vemak)});
    datalib::DataViewFields &nf = notices.Fields();
    nf.Add(QStringLiteral("akalaRakedSn"), QString(), s.gSNOption).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    nf.Add(QStringLiteral("Shomare"), QStringLiteral("TextBox<Disabled>"));
    // A new notice always takes the warehouse read at load, and the disabled combo keeps it from
    // being pointed at another one.
    nf.Add(QStringLiteral("VemakID"), QStringLiteral("DataCombo<Disabled>")).setDefaultValue(dbvalue::fromDecimal(m_vemak));
    nf.Add(QStringLiteral("NoeVemakID"), QStringLiteral("DataCombo"));
    nf.Add(QStringLiteral("Date"), QStringLiteral("TextBox"), 2).setDefaultValue(today);
    // With base 0 and default 0, a new notice starts temporary and so matches the list's own
    // filter.
    datalib::DvField &status = nf.Add(QStringLiteral("Status"), fraStatus);
    status.setOptionBase(0);
    status.setDefaultValue(0);
    fraStatus->setEnabled(true);
    // Only a notice still temporary as stored is prepared here: one another clerk has sent on
    // meanwhile is neither saved back nor deleted, nor are its rows changed.
    notices.setStateGuard(
        datalib::RowStateGuard::editAndDeleteIn(QStringLiteral("Status"), datalib::StateSet::only({0}), kNoticeSent));

    dataview::CXDataView &rows = newView();
    DV_KalaRakedHA = &rows;
    rows.Init(PicGD, nullptr, PicCD, PicND, 143);
    rows.setTableName(QStringLiteral("aKalaRakedHA"));
    rows.setAccessRight(session::GetAccessRight(QStringLiteral("aKalaRakedHA")));
    rows.setEditInGrid(true);
    datalib::DataViewFields &rf = rows.Fields();
    rf.Add(QStringLiteral("KalaRakedHaSn"), QString(), s.gSNOption).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    rf.Add(QStringLiteral("KalaRakedID"), QString(), s.gSNOption);
    rf.Add(QStringLiteral("kalaID->kalacode"), QStringLiteral("Datacombo<Disabled>"));
    // Sorted by goods code; rowCommand narrows this combo to the notice's warehouse and type
    // before each new or edited row.
    rf.Add(QStringLiteral("kalaID->Dsc AS  KalaName"), QStringLiteral("Datacombo")).setComboOrderBy(QStringLiteral("KalaCode"));
    rf.Add(QStringLiteral("Mojodi"), QStringLiteral("TextBox"));
    for (const char *date : {"DateVorood", "DateMasraf", "DateExp"})
        rf.Add(QString::fromLatin1(date), QStringLiteral("TextBox"), 2);
    rows.setParent(&notices);
    // Runs within each row insert, update or delete. On insert the notice comes from the written
    // KalaRakedID, otherwise from the stored one, and its status is read for update. ISNULL turns
    // a null status into -1, which is refused like any value other than 0. A notice that is
    // already gone reads as eof and lets the write through.
    rows.setStoreHook([](const datalib::StoreHookCall &call) {
        const QVariant notice = call.kind == datalib::StoreKind::Insert ? call.writtenValue(QStringLiteral("KalaRakedID"))
                                                                         : call.beforeValue(QStringLiteral("KalaRakedID"));
        const datalib::Recordset held = core::session().gConnection->readForUpdate(
            QStringLiteral("aKalaRaked"), QStringLiteral("ISNULL(Status, -1)"), QStringLiteral("akalaRakedSn = ?"), {notice});
        const QVariant status = held.eof() ? QVariant() : held.value(0);
        // A notice gone with its rows (its delete) leaves nothing to hold.
        if (status.isValid() && !dbvalue::isNull(status) && status.toInt() != 0)
            throw DbError(kNoticeSent);
    });

    // Direct connections run each handler inside the view's own call, so a cancel flag or error
    // list set there is seen before the view goes on.
    connect(&notices, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &row, bool fetched) { noticeShown(row, fetched); }, Qt::DirectConnection);
    connect(&notices, &dataview::CXDataView::CommandClick, this,
            [this](int command, bool &cancel) { noticeCommand(command, cancel); }, Qt::DirectConnection);
    connect(&notices, &dataview::CXDataView::GetDataValidation, this,
            [this](const datalib::FieldValues &values, datalib::ErrorList &errors) { noticeValidation(values, errors); },
            Qt::DirectConnection);
    connect(&notices, &dataview::CXDataView::AfterCommandClick, this,
            [this](int) { dataview::clsManiFest().ChangeCtlContainer_DataView(this); }, Qt::DirectConnection);
    connect(&rows, &dataview::CXDataView::CommandClick, this, [this](int command, bool &) { rowCommand(command); },
            Qt::DirectConnection);

    // Read before the first notice is shown, which applies it.
    m_prepare = session::GetAccessRight(QStringLiteral("Permission_Tanzim")) == 15;
    notices.Refresh(false, false);
    rf(QStringLiteral("kalaID")).RefreshCombo();

    setTahomaFonts();
    tuneFrames();
}

void Frm_kalaRakedTanzim::noticeShown(const datalib::FieldValues &row, bool fetched)
{
    // Does nothing once unloadMore has cleared the view pointers.
    if (!DV_KalaRaked || !DV_KalaRakedHA)
        return;
    const QVariant status = row.value(QStringLiteral("Status"));
    // A notice is open only when a row was fetched and its status is 0. An empty view or a null
    // status leaves everything closed. For example, status 1 gives open false, so even a clerk
    // with the prepare right can neither edit it nor add rows.
    const bool open = fetched && !dbvalue::isNull(status) && status.toInt() == 0;
    DV_KalaRaked->setCommandEnabled(datalib::CmdEdit, open && m_prepare);
    DV_KalaRaked->setCommandEnabled(datalib::CmdDelete, open && m_prepare);
    for (int command : {datalib::CmdNew, datalib::CmdEdit, datalib::CmdDelete})
        DV_KalaRakedHA->setCommandEnabled(command, open);
    // Without the prepare right these four row columns lock on both insert and update, while
    // DateExp, which is not in the list, stays editable; the locks are set again for every shown
    // notice.
    for (const char *column : kPreparedColumns) {
        datalib::DvField &f = DV_KalaRakedHA->Fields()(QString::fromLatin1(column));
        f.setLockInsert(!m_prepare);
        f.setLockUpdate(!m_prepare);
    }
}

void Frm_kalaRakedTanzim::noticeCommand(int command, bool &cancel)
{
    // Only Save is checked, and only while both views exist.
    if (command != datalib::CmdSave || !DV_KalaRaked || !DV_KalaRakedHA)
        return;
    datalib::DataViewFields &f = DV_KalaRaked->Fields();
    const QVariant status = f(QStringLiteral("Status")).Value();
    // A notice saved with any status other than 0 must already have rows. For example, status 1
    // with DataRows() 0 shows kNoRows and cancels the save, while status 0 with no rows is let
    // through.
    if (DV_KalaRakedHA->DataRows() == 0 && !dbvalue::isNull(status) && status.toInt() != 0) {
        os::messageBox(kNoRows, os::MbRightAlign | os::MbRtlReading, kNoRowsTitle);
        cancel = true;
        return;
    }
    // A notice without a type is refused by the validation; it draws no number.
    if (DV_KalaRaked->State() != 1 || dbvalue::isNull(f(QStringLiteral("NoeVemakID")).Value()))
        return;
    // Reached only in view state 1 with a type set and after the no-rows check. The procedure
    // takes the warehouse and returns the number in its output argument, which is written into the
    // disabled Shomare field before the save goes on.
    qint32 number = 0;
    core::session().gConnection->CallSP(QStringLiteral("dbo.Sp_GetShomare_aKalaRaked"),
                                        {datalib::SpArg::in(dbvalue::fromDecimal(m_vemak), DbType::Decimal), datalib::SpArg::out(number)});
    f(QStringLiteral("Shomare")).setValue(number);
}

void Frm_kalaRakedTanzim::noticeValidation(const datalib::FieldValues &values, datalib::ErrorList &errors)
{
    // Without a type the goods of the notice could never be listed.
    if (dbvalue::isNull(values.value(QStringLiteral("NoeVemakID"))))
        errors.set(QStringLiteral("NoeVemakID"), kNoType);
}

void Frm_kalaRakedTanzim::rowCommand(int command)
{
    if (!DV_KalaRaked || !DV_KalaRakedHA)
        return;
    datalib::DataViewFields &rf = DV_KalaRakedHA->Fields();
    // On New and Edit the goods combo keeps only goods listed in akalaVemak for the shown notice's
    // warehouse and type; a null type matches nothing and leaves the combo empty.
    if (command == datalib::CmdNew || command == datalib::CmdEdit) {
        const QVariant vemak = DV_KalaRaked->Fields()(QStringLiteral("VemakID")).Value();
        const QVariant type = DV_KalaRaked->Fields()(QStringLiteral("NoeVemakID")).Value();
        datalib::DvField &goods = rf(QStringLiteral("KalaName"));
        goods.setComboWhereCondition(QStringLiteral("kalaSn in (Select KalaId from akalaVemak Where VemakId = ? And NoeVemakID = ?)"),
                                     {vemak, type});
        goods.RefreshCombo();
    }
    // The last use cannot come before the last receipt; the bound is compared as a date.
    rf(QStringLiteral("DateMasraf")).setMinValue(rf(QStringLiteral("DateVorood")).Value());
}

void Frm_kalaRakedTanzim::unloadMore()
{
    // After this, every handler above returns early.
    DV_KalaRaked = DV_KalaRakedHA = nullptr;
}

}  // namespace vemak::planning
