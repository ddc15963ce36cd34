/*
 * Runs the correction-permit list as a screen: Form_Load reads the permit table's prefix from the
 * warehouse connection's SaleDB, binds a date control to the filter box and points a data view at
 * the permits dated from the saved day. Issuing goes through issuePermit, reached from the save
 * button or the view's New command, and withdrawing through CmdDelete_Click; both build a
 * CorrectionPermits object on the warehouse connection with the stored prefix and refresh the list
 * only when they succeed. m_prefix is the shared gate: while it is empty, filtering and issuing do
 * nothing but warn.
 */
#include "documents/FrmAllowEditSanad.h"

#include "core/Preferences.h"
#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/TemplateWrappers.h"
#include "documents/CorrectionPermits.h"
#include "documents/DateFilterLine.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "platform/os/UserSettings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::documents {

namespace {

// Section and key under which the filter's day is stored in the program's settings, read at the
// load and written by each filter click.
const QString kPermitSettingSection = QStringLiteral("Setting");
const QString kPermitSettingKey = QStringLiteral("FrmAllowEditSanad");
const QString kRequesterColumn = QStringLiteral("درخواست كننده");
const QString kNumberColumn = QStringLiteral("شماره سند");
// Column names in the list's rows: the requester and the document number are checked before a
// withdrawal, and the hidden key is what is passed to withdraw.
const QString kKeyColumn = QStringLiteral("Hiddentableid");

QString firstDayOfYear(qint16 year)
{
    // The Shamsi year's first day as text; month 1, day 1, is the day the list starts from when no
    // day has been saved.
    return core::DateOfShamsi(year, 1, 1, 0).toString();
}

}  // namespace

FrmAllowEditSanad::FrmAllowEditSanad() : ScreenBase("FrmAllowEditSanad", QString::fromUtf16(permitText::kCaption))
{
    using core::named;

    picFilter = box("picFilter");
    // The filter line's button is wired to cmdFilter_Click by the builder itself, so no connect
    // for it follows.
    const DateFilterLine filter = makeDateFilterLine(picFilter, [this] { cmdFilter_Click(); });
    lblFilter = filter.lblFilter;
    txtFilter = filter.txtFilter;
    cmdFilter = filter.cmdFilter;
    filter.line->addStretch(1);

    PicDetails = box("PicDetails");
    TxtShSanad = named<QLineEdit>(PicDetails, "TxtShSanad");
    Label1 = named<QLabel>(PicDetails, "Label1", QStringLiteral("شماره سند"));
    Label1->setBuddy(TxtShSanad);
    CmdSave = named<QPushButton>(PicDetails, "CmdSave", QStringLiteral("ثبت"));
    CmdDelete = named<QPushButton>(PicDetails, "CmdDelete", QStringLiteral("حذف"));
    CmdEdit = named<QPushButton>(PicDetails, "CmdEdit", QStringLiteral("ويرايش"));
    auto *entryLine = new QHBoxLayout(PicDetails);
    entryLine->setContentsMargins(2, 2, 2, 2);
    entryLine->addWidget(Label1);
    entryLine->addWidget(TxtShSanad);
    for (QPushButton *b : {CmdSave, CmdDelete, CmdEdit})
        entryLine->addWidget(b);
    entryLine->addStretch(1);

    picGrid = box("picGrid");
    PicCommand = box("PicCommand");
    PicNavigation = box("PicNavigation");
    auto *bar = new QHBoxLayout;
    bar->addWidget(PicCommand, 1);
    bar->addWidget(PicNavigation);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picFilter);
    layout->addWidget(PicDetails);
    layout->addWidget(picGrid, 1);
    layout->addLayout(bar);
    resize(900, 560);

    connect(CmdSave, &QPushButton::clicked, this, [this] { CmdSave_Click(); });
    connect(CmdDelete, &QPushButton::clicked, this, [this] { CmdDelete_Click(); });
    connect(CmdEdit, &QPushButton::clicked, this, [this] { CmdEdit_Click(); });
}

FrmAllowEditSanad::~FrmAllowEditSanad()
{
    Form_Unload();
}

void FrmAllowEditSanad::Form_Load()
{
    core::SessionState &s = core::session();
    m_filterDate = s.gTemplate->NewDateCtrl();
    m_filterDate->setTextBox(txtFilter);
    // Read once per window; every later use goes through m_prefix rather than reading SaleDB
    // again.
    m_prefix = permitTablePrefix(core::Preferences(session::warehouseConnection()).saleDB());

    dataview::CXDataView &dv = newView();
    m_list = &dv;
    dv.Init(picGrid, nullptr, PicCommand, PicNavigation, 200);
    // The bar's New issues the number in the box, as the save button does; the options of
    // this list offer no New, so it waits for a list that does.
    connect(
        &dv, &dataview::CXDataView::CommandClick, this,
        [this](int command, bool &) {
            // The reference argument is left untouched, and the direct connection runs this during
            // the view's own emit, before the view goes on with the command.
            if (command == datalib::CmdNew && !TxtShSanad->text().isEmpty())
                issuePermit();
        },
        Qt::DirectConnection);

    // The date control must already hold its text box, so the saved day, or the working year's
    // first day when none is saved, shows in txtFilter.
    m_filterDate->setValue(os::GetSetting(core::exeSettingsApp(), kPermitSettingSection, kPermitSettingKey, firstDayOfYear(qint16(s.gWorkYear))));
    // Without a prefix the view never gets a select, so the grid stays empty; the later handlers
    // check m_prefix themselves.
    if (!m_prefix) {
        tell(QString::fromUtf16(permitText::kBadSaleDb), os::MbExclamation);
        return;
    }
    // An invalid saved day passes an empty start to the list query instead of the control's value.
    setListFrom(m_filterDate->IsValid() ? m_filterDate->Value() : QString());
    refreshList();
}

void FrmAllowEditSanad::setListFrom(const QString &fromDate)
{
    const PermitListQuery q = permitListQuery(*m_prefix, fromDate);
    m_list->setSQLSelect(q.sql, q.params);
}

void FrmAllowEditSanad::refreshList()
{
    m_list->Refresh(false, false);
}

void FrmAllowEditSanad::cmdFilter_Click()
{
    // m_list is null after unloadMore, so a click arriving while the window unloads returns here.
    if (!m_list || !m_filterDate || !m_prefix || !m_filterDate->IsValid())
        return;
    if (!m_filterDate->Text().trimmed().isEmpty()) {
        // From the first day of the chosen day's year; the next opening starts at the day.
        setListFrom(firstDayOfYear(m_filterDate->Value().left(2).toShort()));
        refreshList();
    }
    // Saved even when the box was blank and nothing was refreshed, so the next load starts from
    // whatever the control holds.
    os::SaveSetting(core::exeSettingsApp(), kPermitSettingSection, kPermitSettingKey, m_filterDate->Value());
}

void FrmAllowEditSanad::CmdSave_Click()
{
    if (!TxtShSanad->text().isEmpty())
        issuePermit();
}

void FrmAllowEditSanad::issuePermit()
{
    if (!m_prefix) {
        tell(QString::fromUtf16(permitText::kBadSaleDb), os::MbExclamation);
        return;
    }
    // A number that does not parse is told about before any database work, and the text stays in
    // the box.
    const std::optional<qint64> number = typedDocumentNumber(TxtShSanad->text());
    if (!number) {
        tell(QString::fromUtf16(permitText::kBadNumber));
        return;
    }
    using Refusal = CorrectionPermits::Refusal;
    try {
        CorrectionPermits permits(session::warehouseConnection(), *m_prefix);
        const CorrectionPermits::Issued issued =
            permits.issue(*number, core::session().gUserID, core::ShamsiDateOf(os::clock().now().date(), 0));
        // Only the out-of-period refusal goes to the system's own box with the information icon;
        // every other refusal uses the template box.
        if (issued.refusal == Refusal::OutsidePeriod) {
            os::systemMessageBox(CorrectionPermits::refusalText(issued.refusal), os::MbInformation, windowTitle());
            return;
        }
        if (issued.refusal != Refusal::None) {
            tell(CorrectionPermits::refusalText(issued.refusal));
            return;
        }
    } catch (const DbError &e) {
        tellFailure(e.message());
        return;
    }
    // Reached only after a permit was issued: every refusal or database error returns first, so
    // the list and the box are kept as they were.
    refreshList();
    TxtShSanad->clear();
}

void FrmAllowEditSanad::CmdDelete_Click()
{
    // Nothing is done unless the view's current row has been stored, so a new unsaved row cannot
    // be withdrawn.
    if (!m_list || !m_prefix || !m_list->DataView().engine().hasStoredCurrentRow())
        return;
    const core::SessionState &s = core::session();
    const QVariant requester = (*m_list)(kRequesterColumn);
    // A null requester is refused like another user's, before any question is asked.
    if (dbvalue::isNull(requester) || requester.toLongLong() != s.gUserID) {
        tell(QString::fromUtf16(permitText::kNotRequester));
        return;
    }
    // No is the default button, so pressing Enter keeps the permit.
    if (core::TemplateMsgBox(QString::fromUtf16(permitText::kDeleteQuestion),
                             os::MbYesNo | os::MbQuestion | os::MbDefaultButton2 | os::MbRtlReading, windowTitle()) !=
        os::MbResultYes)
        return;
    const qint64 number = (*m_list)(kNumberColumn).toLongLong();
    try {
        CorrectionPermits permits(session::warehouseConnection(), *m_prefix);
        // A permit that already has a receipt or issue correction on its document is kept, with no
        // write.
        if (permits.hasReceiptOrIssueCorrection(number)) {
            tell(QString::fromUtf16(permitText::kHasCorrection));
            return;
        }
        bool deleted = false;
        {
            // The hourglass covers only the withdrawal, not the message boxes around it.
            const core::Hourglass wait;
            deleted = permits.withdraw((*m_list)(kKeyColumn), s.gUserID);
        }
        // The row shown was not the stored one (another user's by now, or gone): its
        // requester's rule is what refused it.
        if (!deleted)
            tell(QString::fromUtf16(permitText::kNotRequester));
    } catch (const DbError &e) {
        tellFailure(e.message());
        return;
    }
    refreshList();
}

void FrmAllowEditSanad::CmdEdit_Click()
{
    // Does nothing: a permit is not edited, it is withdrawn and issued again.
}

int FrmAllowEditSanad::tell(const QString &text, int flags)
{
    // Every message from this screen carries the window's caption as its title; flags default to
    // the header's value.
    return core::TemplateMsgBox(text, flags, windowTitle());
}

void FrmAllowEditSanad::tellFailure(const QString &message)
{
    // Database errors go to the plain system box, stop icon, right-aligned and right-to-left, not
    // the template box.
    os::messageBox(message, os::MbCritical | os::MbRightAlign | os::MbRtlReading, windowTitle());
}

void FrmAllowEditSanad::unloadMore()
{
    if (m_filterDate)
        m_filterDate->Done();
    // Nulling the view here makes the m_list checks in the handlers fail from now on.
    m_list = nullptr;
}

}  // namespace vemak::documents
