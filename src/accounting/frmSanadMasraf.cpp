/*
 * Builds the screen that previews accounting documents built from warehouse transactions and sends
 * them to the ledger. currentChoice gathers the combos, dates, goods kinds and number lists into
 * TransferChoiceTexts. cmdTaeed_Click validates that choice and runs either the check procedure or
 * the transfer procedure, asking for a cost type when the call needs one. showRows then loads the
 * rows into the viewer and resizes the window around it. cmdInsertAsnadMali_Click sends only while
 * m_state.previewed is set. After a comprehensive send it enables the treasury step, which
 * CmdKhazaneh_Click opens only while the typed order number equals the one kept at the send.
 */
#include "accounting/frmSanadMasraf.h"

#include "accounting/TransferSender.h"
#include "accounting/frmFundDlg.h"
#include "accounting/frmShowKhazaneh.h"
#include "accounting/importerror.h"
#include "core/Preferences.h"
#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ScreenRegistry.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/NumberListCells.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "session/Connections.h"
#include "session/Rights.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace vemak::accounting {

namespace {

// Used for refusals and errors: right-aligned with the critical icon.
constexpr qint32 kSmStopFlags = os::MbRightAlign | os::MbCritical;
// Used when the preview's warnings contain no refusal, so the send still goes ahead.
constexpr qint32 kSmNoticeFlags = os::MbRightAlign | os::MbInformation;
// Design height added below the choice when a preview is shown; showRows passes it to heightFor
// together with kEmptyHeight.
constexpr int kSmPreviewHeight = 300;
// The rows of the preview in view at the least, whatever the area leaves under the choice.
constexpr int kSmPreviewRows = 8;
// The lists are created with one row more than these counts, so documentRows is 50 and invoiceRows
// is 300.
constexpr int kSmDocumentEntries = 49;
constexpr int kSmInvoiceEntries = 299;
// Back colour painted across the closing row of a non-check preview, between the HiddenShomareh
// and HiddenOrderi columns.
constexpr quint32 kSmYellow = 65535;
// The second button, No, is the default, so pressing Enter on the question does not send.
constexpr qint32 kSmSendQuestion = os::MbYesNo | os::MbQuestion | os::MbDefaultButton2 | os::MbRtlReading;

// The layout of the window's scrolled form.
QLayout *smFormLayout(const QWidget *screen)
{
    // Only a direct child named scrolledForm counts. Without one, or without a widget inside it,
    // the screen's own layout is measured instead.
    const auto *scroll = screen->findChild<QScrollArea *>(QStringLiteral("scrolledForm"), Qt::FindDirectChildrenOnly);
    return scroll && scroll->widget() ? scroll->widget()->layout() : screen->layout();
}

}  // namespace

const QString frmSanadMasraf::kCaption = QStringLiteral("ارسال سند");

// The stop flags given to the base are the same ones this file uses for refusals.
frmSanadMasraf::frmSanadMasraf() : TransferScreen("frmSanadMasraf", kCaption, kSmStopFlags)
{
    setHelpTopic(QStringLiteral("Html\\Ersal Asnad be Hesabdari.htm"), Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    dcbTarakonesh = core::named<datalib::DataCombo>(this, "dcbTarakonesh");
    dcbVemak = core::named<datalib::DataCombo>(this, "dcbVemak");
    dcbNoeVemak = core::named<datalib::DataCombo>(this, "dcbNoeVemak");
    frm105 = core::named<QGroupBox>(this, "frm105", QStringLiteral(" وماک گيرنده "));
    dcbEDVemak = core::named<datalib::DataCombo>(frm105, "dcbEDVemak");
    dcbEDNoeVemak = core::named<datalib::DataCombo>(frm105, "dcbEDNoeVemak");
    core::captionedPairs(frm105, {{QStringLiteral("وماک گيرنده"), dcbEDVemak}, {QStringLiteral("نوع وماک گيرنده"), dcbEDNoeVemak}});
    frmtarafesanad = core::named<QGroupBox>(this, "frmtarafesanad", QStringLiteral("  طرف حساب "));
    DcbTarafesanad = core::named<datalib::DataCombo>(frmtarafesanad, "DcbTarafesanad");
    TxtOrderNO = core::named<QLineEdit>(frmtarafesanad, "TxtOrderNO");
    CmdInsertFactorNo = core::named<QPushButton>(frmtarafesanad, "CmdInsertFactorNo", QStringLiteral("درج فاکتور در ليست"));
    CmdKhazaneh = core::named<QPushButton>(frmtarafesanad, "CmdKhazaneh", QStringLiteral("مرحله دستور پرداخت"));
    // The counterparty combo spans both columns; the order number and the two buttons share the
    // rows below it.
    auto *taraf = new QGridLayout(frmtarafesanad);
    taraf->addWidget(DcbTarafesanad, 0, 0, 1, 2);
    taraf->addWidget(new QLabel(QStringLiteral("شماره دستور پرداخت خزانه داري"), frmtarafesanad), 1, 0);
    taraf->addWidget(TxtOrderNO, 1, 1);
    taraf->addWidget(CmdInsertFactorNo, 2, 0);
    taraf->addWidget(CmdKhazaneh, 2, 1);
    dbcUsers = core::named<datalib::DataCombo>(this, "dbcUsers");
    lstNoeKala = core::named<QListWidget>(this, "lstNoeKala");
    // Several goods kinds can be picked at once. currentChoice treats an empty selection as every
    // kind.
    lstNoeKala->setSelectionMode(QAbstractItemView::MultiSelection);
    auto *fraDate = core::named<QGroupBox>(this, "fraDate", QStringLiteral("  تاريخ "));
    txtFDate = core::named<QLineEdit>(fraDate, "txtFDate");
    txtTDate = core::named<QLineEdit>(fraDate, "txtTDate");
    core::captionedPairs(fraDate, {{QStringLiteral("از :"), txtFDate}, {QStringLiteral("تا :"), txtTDate}});
    txtDateSanad = core::named<QLineEdit>(this, "txtDateSanad");
    auto *fraTarget = core::named<QGroupBox>(this, "fraTarget", QStringLiteral("  شابلون اسناد "));
    OptMasterData = core::named<QRadioButton>(fraTarget, "OptMasterData", QStringLiteral("حسابداري جامع"));
    OptCAcc = core::named<QRadioButton>(fraTarget, "OptCAcc", QStringLiteral("حسابداري جاري"));
    auto *target = new QHBoxLayout(fraTarget);
    target->addWidget(new QLabel(QStringLiteral("شابلون اسناد براي:"), fraTarget));
    target->addWidget(OptMasterData);
    target->addWidget(OptCAcc);
    // Comprehensive is the default target; Form_Load disables this option when aMainCompany has no
    // row.
    OptMasterData->setChecked(true);
    ChKNoFactor = core::named<QCheckBox>(this, "ChKNoFactor", QStringLiteral("ارسال سند رسيد بدون فاکتور -قيمت تامين کننده"));
    chkSum = core::named<QCheckBox>(this, "chkSum", QStringLiteral("صحت اسناد"));

    // Documents accept digits only. The base may ask about empty rows before a preview, and
    // Command1 sits under the document list.
    QGroupBox *fraNumbers = makeNumberLists(this, {.documentRows = kSmDocumentEntries + 1,
                                                    .invoiceRows = kSmInvoiceEntries + 1,
                                                    .digitOnlyDocuments = true,
                                                    .askOnEmptyRows = true,
                                                    .command1UnderDocuments = true});

    QGridLayout *choice = captionedChoice({{QStringLiteral("نوع سند"), dcbTarakonesh},
                                           {QStringLiteral("وماک "), dcbVemak},
                                           {QStringLiteral("نوع وماک "), dcbNoeVemak},
                                           {QStringLiteral("تاريخ سند مالي "), txtDateSanad},
                                           {QStringLiteral("ارسال سند براي "), dbcUsers}});
    // The date range, target, no-invoice option and check option go in full-width rows under the
    // captioned combos, in that order.
    int row = choice->rowCount();
    choice->addWidget(fraDate, row++, 0, 1, 2);
    choice->addWidget(fraTarget, row++, 0, 1, 2);
    choice->addWidget(ChKNoFactor, row++, 0, 1, 2);
    choice->addWidget(chkSum, row++, 0, 1, 2);
    auto *side = new QVBoxLayout;
    side->addWidget(frm105);
    side->addWidget(frmtarafesanad);
    auto *top = new QHBoxLayout;
    top->addLayout(choice, 2);
    top->addLayout(kindsColumn(), 1);
    top->addLayout(side, 2);
    top->addWidget(fraNumbers, 1);
    placeCommands(top, QStringLiteral("اسناد:"), true);

    // Held as a function so that cmdTaeed_Click can ask for a cost type through it. It returns the
    // dialog's FundID, and a zero FundID stops the preview.
    chooseCostType = [this] {
        frmFundDlg dialog(this);
        dialog.exec();
        return dialog.FundID();
    };
    connect(cmdTaeed, &QPushButton::clicked, this, [this] { cmdTaeed_Click(); });
    connect(CmdInsertFactorNo, &QPushButton::clicked, this, [this] { CmdInsertFactorNo_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(cmdInsertAsnadMali, &QPushButton::clicked, this, [this] { cmdInsertAsnadMali_Click(); });
    connect(CmdKhazaneh, &QPushButton::clicked, this, [this] { CmdKhazaneh_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
    // A preview belongs to the target chosen when it was built, so switching target disables the
    // send until a new preview is made.
    for (QRadioButton *option : {OptMasterData, OptCAcc})
        connect(option, &QRadioButton::clicked, this, [this] { setSendEnabled(false); });
}

frmSanadMasraf::~frmSanadMasraf()
{
    Form_Unload();
}

void frmSanadMasraf::setSendEnabled(bool on)
{
    cmdInsertAsnadMali->setEnabled(on);
}

// The window is never shorter than the form needs. For example, a design height of 400 with a form
// that needs 460 gives 460.
int frmSanadMasraf::heightFor(int designHeight) const
{
    // The design's heights are for a smaller font than the machine may have: the window is
    // never shorter than its shown controls need, the date range among them.
    return std::max(designHeight, smFormLayout(this)->minimumSize().height());
}

// Adds the rows between the grid's own fewest shown rows and kSmPreviewRows, at the default row
// height, to the grid's minimum hint.
int frmSanadMasraf::previewLeast(const datalib::FlexGrid &grid)
{
    // The heading and kSmPreviewRows rows, on any display: the window is cut to the area and
    // its form scrolls where the choice and the preview are taller than the area. A preview
    // cut to what a small area left under the choice showed three rows of nineteen.
    const int row = grid.tableView()->verticalHeader()->defaultSectionSize();
    return grid.minimumSizeHint().height() + (kSmPreviewRows - datalib::FlexGrid::kFewestShownRows) * row;
}

void frmSanadMasraf::Form_Load()
{
    core::installEnterMovesFocus(this);
    // Starts with nothing sendable. The receiving-warehouse frame, the counterparty frame and the
    // no-invoice option stay disabled until dcbTarakonesh_Change enables them for a suitable type.
    m_state.previewed = false;
    setSendEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(ChKNoFactor), static_cast<QWidget *>(frm105), static_cast<QWidget *>(frmtarafesanad)})
        w->setEnabled(false);
    CmdKhazaneh->setVisible(false);
    lblSharh->setVisible(false);

    core::SessionState &s = core::session();
    datalib::Connection &connection = session::warehouseConnection();
    const datalib::Recordset company = connection.Execute(QStringLiteral("select MainCompanyVal1 from aMainCompany "));
    // With no company row, only the current-accounting target stays selectable.
    if (company.rows().isEmpty()) {
        os::messageBox(QStringLiteral("اطلاعات مربوط به شرکت، وارد نشده است. لطفا با واحد فن آوري اطلاعات، مکاتبه نماييد"), os::MbInformation,
                       windowTitle());
        OptMasterData->setEnabled(false);
    } else {
        const std::optional<Decimal> number = dbvalue::toDecimal(company.rows().value(0, 0));
        // Only the whole part of a positive number is kept; for example, 12.7 becomes company 12.
        // Zero, negative or null values leave companyNo untouched.
        if (number && number->truncated() > 0)
            m_state.companyNo = int(number->truncated());
    }

    m_fromDate = s.gTemplate->NewDateCtrl();
    m_fromDate->setTextBox(txtFDate);
    m_toDate = s.gTemplate->NewDateCtrl();
    m_toDate->setTextBox(txtTDate);
    m_documentDate = s.gTemplate->NewDateCtrl();
    m_documentDate->setTextBox(txtDateSanad);
    const QString today = core::ShamsiDateOf(os::clock().now().date(), 0);
    const std::optional<QString> period = core::Preferences(connection).dorehVemak();
    // Uses the first six characters of the period preference when it is set. Otherwise it uses the
    // first two characters of today's date followed by 0101.
    m_fromDate->setValue(period ? period->left(6) : today.left(2) + QStringLiteral("0101"));
    m_toDate->setValue(today);
    m_documentDate->setValue(today);

    const QVariantList user{s.gUserID};
    datalib::BindComponent(connection, dcbTarakonesh, QStringLiteral("SELECT TarakoneshID,Dsc From aTarakonesh WHERE Disabled = 0 ORDER BY Tartib"),
                           QStringLiteral("TarakoneshID"), QStringLiteral("Dsc"));
    datalib::BindComponent(connection, dcbVemak,
                           QStringLiteral("SELECT vemaksn,Dsc,VemakCode From Vw_Avemak WHERE vemaksn IN(SELECT vemakid FROM auservemak "
                                          "WHERE userid = ? And Enabled = 1 )"),
                           user, QStringLiteral("vemaksn"), QStringLiteral("Dsc"), QStringLiteral("VemakCode"));
    const QString types = QStringLiteral("SELECT NoeVemakSN,Dsc ,NoeVemakCode From aNoeVemak WHERE NoeVemakSN IN(SELECT NoeVemakID FROM aUserVemak "
                                         " WHERE UserID = ? AND VemakID = ? And Enabled = 1 ) ");
    // Both type combos take their parameters from the session's warehouse gVemakSN, not from the
    // warehouse picked in dcbVemak.
    for (datalib::DataCombo *combo : {dcbNoeVemak, dcbEDNoeVemak})
        datalib::BindComponent(connection, combo, types, {s.gUserID, dbvalue::fromDecimal(s.gVemakSN)}, QStringLiteral("NoeVemakSN"),
                               QStringLiteral("Dsc"), QStringLiteral("NoeVemakCode"));
    datalib::BindComponent(connection, dcbEDVemak, QStringLiteral("SELECT vemaksn,Dsc,VemakCode From Vw_EDVemak "), QStringLiteral("vemaksn"),
                           QStringLiteral("Dsc"), QStringLiteral("VemakCode"));
    datalib::BindComponent(connection, DcbTarafesanad,
                           QStringLiteral("SELECT tarafesanadSn,convert(varchar,tarafesanadCode) + ' - ' + dsc as dsc From atarafesanad"),
                           QStringLiteral("tarafesanadSn"), QStringLiteral("Dsc"));
    datalib::BindComponent(connection, dbcUsers,
                           QStringLiteral(" select  Convert(varchar(6),UserID) + '_ ' + UserName  AS Name , UserID from v_users "),
                           QStringLiteral("UserID"), QStringLiteral("Name"));
    // The receiver defaults to the current user.
    dbcUsers->setBoundText(s.gUserID);
    const datalib::Recordset kinds = connection.Execute(QStringLiteral("SELECT  NoeKalaSn,NoeKalaCode,Dsc From V_aNoeKala Order by NoeKalaCode"));
    // m_kindCodes holds one code per list row, in list order; currentChoice relies on this to map
    // selected indexes to codes.
    for (const auto &kind : kinds.rows().rows) {
        const QString code = dbvalue::toText(kind.at(1));
        lstNoeKala->addItem(code + QStringLiteral(" - ") + dbvalue::toText(kind.at(2)));
        m_kindCodes << code;
    }

    m_viewer = dataview::NewXViewer(connection);
    m_viewer->Init(Pic_sp_ShowAsnadMasraf, nullptr);
    m_secondViewer = dataview::NewXViewer(connection);
    m_secondViewer->Init(Pic_sp_ShowKalaInTolid, nullptr);
    // The send button is visible only when the right for cmdInsertAsnadMali equals 15.
    cmdInsertAsnadMali->setVisible(session::GetAccessRight(QStringLiteral("cmdInsertAsnadMali")) == 15);
    // Both signals run the same handler, so the frames follow the type whether it is picked from
    // the list or typed.
    connect(dcbTarakonesh, &datalib::DataCombo::keyChosen, this, [this] { dcbTarakonesh_Change(); });
    connect(dcbTarakonesh, &datalib::DataCombo::Change, this, [this] { dcbTarakonesh_Change(); });
    core::installDigitsOnlyKeys(TxtOrderNO);
    // Spaces are removed when editing ends; installDigitsOnlyKeys controls which keys the box
    // takes.
    connect(TxtOrderNO, &QLineEdit::editingFinished, this, [this] { TxtOrderNO->setText(TxtOrderNO->text().remove(u' ')); });
    setTahomaFonts();
    tuneFrames();
    // Measured in the window's fonts: its form scrolls, so the window does not grow to it.
    resize(width(), heightFor(kEmptyHeight));
    core::CenterForm(this);
    const QString treasurySite = core::Preferences(connection).khazanehServer();
    // Shown only when a treasury site is configured and it resolves to the server of this
    // connection. It stays disabled until a comprehensive send succeeds.
    CmdKhazaneh->setVisible(!treasurySite.isEmpty() && connection.SQLServerName() == session::resolvedSiteServer(treasurySite, connection));
    CmdKhazaneh->setEnabled(false);
    settleCutOffSends();
}

void frmSanadMasraf::unloadMore()
{
    // The date controls are finished with Done before they are freed.
    for (datalib::DataCombo *combo : {dcbVemak, dcbNoeVemak, dcbTarakonesh, DcbTarafesanad})
        datalib::UnboundComponent(combo);
    for (std::unique_ptr<datalib::DateCtrl> *control : {&m_fromDate, &m_toDate, &m_documentDate}) {
        if (*control) {
            (*control)->Done();
            control->reset();
        }
    }
    // The rows are emptied before the viewers are released, since the main viewer uses
    // m_state.rows as its data source.
    m_state.rows = datalib::Recordset();
    releaseSendAndViewers();
}

void frmSanadMasraf::dcbTarakonesh_Change()
{
    // A type that does not parse reads as 0 and disables all three. Types 5 and 105 enable the
    // receiving warehouse, and 1, 4, 101 and 104 enable the counterparty. The no-invoice option is
    // enabled only for 1; for example, 101 enables the counterparty frame but not the no-invoice
    // option.
    const int type = dbvalue::toText(dcbTarakonesh->BoundText()).trimmed().toInt();
    frm105->setEnabled(type == 5 || type == 105);
    frmtarafesanad->setEnabled(type == 1 || type == 4 || type == 101 || type == 104);
    ChKNoFactor->setEnabled(type == 1);
}

QStringList frmSanadMasraf::entries(const datalib::FlexGrid &grid)
{
    QStringList list;
    // Reads column 1 from the first non-fixed row onward. Blank cells are skipped, and the texts
    // that are kept are not trimmed.
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const QString text = grid.TextMatrix(row, 1);
        if (!text.trimmed().isEmpty())
            list << text;
    }
    return list;
}

TransferChoiceTexts frmSanadMasraf::currentChoice() const
{
    const auto key = [](const datalib::DataCombo *combo) {
        // A combo whose text matches no entry gives an empty key, which transferMissingValues can
        // then report.
        return combo->MatchedWithList() ? dbvalue::toText(combo->BoundText()).trimmed() : QString();
    };
    TransferChoiceTexts c;
    c.comprehensive = OptMasterData->isChecked();
    c.noFactor = ChKNoFactor->isChecked();
    c.type = key(dcbTarakonesh);
    c.from = m_fromDate->Value().trimmed();
    c.to = m_toDate->Value().trimmed();
    c.documentDate = m_documentDate->Value().trimmed();
    c.vemak = key(dcbVemak);
    c.noeVemak = key(dcbNoeVemak);
    QStringList codes;
    for (int i = 0; i < lstNoeKala->count(); ++i)
        if (lstNoeKala->item(i)->isSelected())
            codes << m_kindCodes.at(i);
    // An empty selection sends every known kind code.
    c.kindCodes = transferKindCodes(codes.isEmpty() ? m_kindCodes : codes);
    c.edVemak = key(dcbEDVemak);
    c.edNoeVemak = key(dcbEDNoeVemak);
    c.counterparty = key(DcbTarafesanad);
    c.numbers = entries(*GrdShomarehSanad);
    c.invoices = entries(*GrdShomarehFactor);
    return c;
}

void frmSanadMasraf::cmdTaeed_Click()
{
    if (!m_viewer)
        return;
    // The old preview and its digest are dropped first, so a failing or refused attempt leaves
    // nothing that can be sent.
    m_state.rows = datalib::Recordset();
    m_state.rowsDigest.clear();
    m_viewer->setDataSource(&m_state.rows);
    m_state.previewed = false;
    m_state.checkMode = false;
    m_lastSentDocNo = 0;
    m_keptOrderNo = 0;
    setSendEnabled(false);
    const TransferChoiceTexts choice = currentChoice();
    datalib::Connection &connection = session::warehouseConnection();
    try {
        // A range that falls before the warehouse's active period is refused before any other
        // check.
        if (transferBeforePeriod(core::Preferences(connection).dorehVemak(), choice.from, choice.to)) {
            os::messageBox(QStringLiteral("تاريخ مورد نظر خارج از دوره فعال وماک مي باشد"), os::MbInformation, windowTitle());
            return;
        }
        const QString missing = transferMissingValues(choice);
        lblSharh->setVisible(false);
        lblSharh->setStyleSheet(QStringLiteral("color: black"));
        if (!missing.isEmpty()) {
            core::TemplateMsgBox(missing, kSmStopFlags);
            return;
        }
        // Each document number must be a whole number. The first bad one is named and stops the
        // preview.
        for (const QString &n : choice.numbers) {
            if (!dataview::NumberListCells::wholeNumber(n.trimmed())) {
                core::TemplateMsgBox(QStringLiteral("شماره سند «%1» عدد صحيح نيست").arg(n.trimmed()), kSmStopFlags);
                return;
            }
        }
        core::Hourglass hourglass;
        // These values are kept at preview time. The send later reads its target from
        // m_state.choice, not from the radio buttons.
        m_state.choice = choice;
        m_state.user = dbvalue::toText(dbcUsers->BoundText());
        m_state.orderNo = TxtOrderNO->text();
        m_described = describedChoice();
        // Check mode runs sp_CheckAsnadMasraf with four text arguments. showRows with check set
        // never marks the rows as sendable.
        if (chkSum->isChecked()) {
            lblSharh->setText(QStringLiteral("اسناد ريالي نشده"));
            lblSharh->setStyleSheet(QStringLiteral("color: red"));
            m_lastCall = TransferCall{QStringLiteral("sp_CheckAsnadMasraf"), false,
                                      {choice.to, choice.vemak, choice.noeVemak, choice.kindCodes}};
            QList<datalib::SpArg> args;
            for (const QVariant &a : m_lastCall.args)
                args << datalib::SpArg::in(a, DbType::Text);
            showRows(connection.SPRecordset(m_lastCall.procedure, args), true);
            return;
        }
        lblSharh->setText(QStringLiteral("اسناد "));
        // Drops the temporary table if it exists and creates it empty, on the connection the
        // transfer call then uses.
        connection.executeBatch(QStringLiteral("IF (SELECT object_id('tempdb..#TmpAsnadMali')) IS NOT NULL DROP TABLE tempdb..#TmpAsnadMali "
                                               " Create Table tempdb..#TmpAsnadMali( sanadid Decimal(18,3),radifesanadid Decimal(18,3),"
                                               "factorsn Decimal(18,3), accountId Decimal(18,3))"));
        m_lastCall = transferCall(choice);
        // When the call needs a cost type, the dialog is shown. A zero FundID stops the preview;
        // otherwise the call is rebuilt with that fund.
        if (m_lastCall.needsCostType) {
            const Decimal fund = chooseCostType();
            if (fund.isZero()) {
                os::messageBox(QStringLiteral(" سر فصل مالي انتخاب نشده است"), os::MbExclamation, QStringLiteral("هشدار"));
                return;
            }
            m_lastCall = transferCall(choice, fund);
        }
        // The check value comes with the lines, from the builder's own read.
        showRows(previewLines(connection, m_lastCall.procedure, m_lastCall.args, m_state.rowsDigest), false);
        // Said before a send the importer or the claim would refuse, with what makes it so, and
        // the receipts a no-invoice preview left out (also when it left out every one); these
        // refuse nothing, the send of the others goes on: a notice when nothing beside is refused.
        QStringList refusals{transferImbalance(connection, m_state.rows), transferMissingDetails(connection)};
        // Empty strings mean no finding. Stop flags are used only when a refusal is present;
        // unpriced receipts alone give a notice.
        refusals.removeAll(QString());
        QStringList warnings = refusals;
        warnings << transferUnpriced(connection);
        warnings.removeAll(QString());
        if (!warnings.isEmpty())
            core::TemplateMsgBox(warnings.join(QStringLiteral("\r\n")), refusals.isEmpty() ? kSmNoticeFlags : kSmStopFlags, windowTitle());
    } catch (const DbError &e) {
        // On a database error the viewer is pointed at an empty set, and the error message follows
        // the no-data text.
        m_state.rows = datalib::Recordset();
        m_viewer->setDataSource(&m_state.rows);
        core::TemplateMsgBox(QString(QStringLiteral("ديتايي براي نمايش موجود نميباشد\r\n") + e.message()));
    }
}

void frmSanadMasraf::clearPreview()
{
    // Reached when the sender finds the preview gone. The grid, the digest and the send state are
    // all reset.
    m_state.rowsDigest.clear();
    m_state.previewed = false;
    lblSharh->setVisible(false);
    showRows(datalib::Recordset(), false);
    m_viewer->setDataSource(&m_state.rows);
    setSendEnabled(false);
}

void frmSanadMasraf::showRows(datalib::Recordset rows, bool check)
{
    m_state.rows = std::move(rows);
    m_state.checkMode = check;
    // An empty result hides the preview and shrinks the window back to the choice. The previewed
    // flag is left as the caller set it.
    if (m_state.rows.rows().isEmpty()) {
        Pic_sp_ShowAsnadMasraf->setVisible(false);
        smFormLayout(this)->activate();
        core::resizeScreen(this, QSize(width(), heightFor(kEmptyHeight)));
        core::CenterForm(this);
        return;
    }
    lblSharh->setVisible(true);
    // Only a non-check preview with rows becomes sendable.
    m_state.previewed = !check;
    setSendEnabled(!check);
    m_viewer->setDataSource(&m_state.rows);
    datalib::FlexGrid &grid = *m_viewer->FlexGrid();
    // Paints the last row, which is the closing row, but only when transferPaintsClosingRow
    // accepts the type.
    if (!check && transferPaintsClosingRow(m_state.choice.type)) {
        const int last = grid.Rows() - 1;
        grid.setCell(datalib::FlexGrid::CellBackColor, last, grid.ColIndex(QStringLiteral("HiddenShomareh")), last,
                     grid.ColIndex(QStringLiteral("HiddenOrderi")), kSmYellow);
    }
    // The window grows by the preview's height through its sub-window (a resize of the form
    // alone was undone by the sub-window's layout, which then squeezed the choice above the
    // preview); on a display too short for both the window is cut to the area, its form
    // scrolls, and the preview is scrolled into view, the choice above it kept whole.
    Pic_sp_ShowAsnadMasraf->setVisible(true);
    Pic_sp_ShowAsnadMasraf->setMinimumHeight(previewLeast(grid));
    smFormLayout(this)->activate();
    // The form's scroll bar, where the area cuts the window, takes its width from the window,
    // not from the form (which would then scroll sideways too).
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // For example, a window 900 wide with a form needing 950 and a 17-pixel bar becomes 967 wide.
    const int wide = std::max(width(), smFormLayout(this)->minimumSize().width() + bar);
    core::resizeScreen(this, QSize(wide, heightFor(kSmPreviewHeight + kEmptyHeight + 33)));
    core::CenterForm(this);
    // Once the form has taken its new height (its layout is laid out after this).
    if (auto *scroll = findChild<QScrollArea *>(QStringLiteral("scrolledForm"), Qt::FindDirectChildrenOnly)) {
        // The QPointer skips the scroll if the preview widget is gone or hidden by the time the
        // timer fires.
        QTimer::singleShot(0, scroll, [scroll, preview = QPointer<QWidget>(Pic_sp_ShowAsnadMasraf)] {
            if (preview && preview->isVisible())
                scroll->ensureWidgetVisible(preview, 0, 0);
        });
    }
}

void frmSanadMasraf::Command1_Click()
{
    documentCells().clear();
}

void frmSanadMasraf::Command2_Click()
{
    invoiceCells().clear();
}

void frmSanadMasraf::CmdInsertFactorNo_Click()
{
    // Needs at least one of an unmatched-safe counterparty key or an order number.
    const QString counterparty = DcbTarafesanad->MatchedWithList() ? dbvalue::toText(DcbTarafesanad->BoundText()).trimmed() : QString();
    const QString order = TxtOrderNO->text().trimmed();
    if (counterparty.isEmpty() && order.isEmpty()) {
        core::TemplateMsgBox(QStringLiteral("لطفا طرف حساب و يا شماره درخواست چک انتخاب شود\r\n"), kSmStopFlags);
        return;
    }
    datalib::Recordset rows;
    try {
        core::Hourglass hourglass;
        // An empty counterparty is passed as 0 and an empty order number as null.
        rows = session::warehouseConnection().Execute(
            QStringLiteral("SELECT * FROM F_GetResidFactorPeriod( ? , ? , ? ,?)"),
            {m_fromDate->Value().trimmed(), m_toDate->Value().trimmed(),
             counterparty.isEmpty() ? QVariant(0) : dbvalue::fromDecimal(Decimal::parse(counterparty).value_or(Decimal())),
             order.isEmpty() ? QVariant() : QVariant(order)});
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), kSmStopFlags, windowTitle());
        return;
    }
    // Both lists are cleared, and the invoice list is refilled from the second result column.
    // Blank invoices are skipped and the grid grows as needed. For example, results "", "A" and
    // "B" fill the first two non-fixed rows with A and B.
    documentCells().clear();
    invoiceCells().clear();
    int row = GrdShomarehFactor->FixedRows();
    for (const auto &record : rows.rows().rows) {
        const QString invoice = dbvalue::toText(record.value(1));
        if (invoice.isEmpty())
            continue;
        if (row >= GrdShomarehFactor->Rows())
            GrdShomarehFactor->setRows(row + 1);
        GrdShomarehFactor->setTextMatrix(row++, 1, invoice);
    }
}

void frmSanadMasraf::cmdExcel_Click()
{
    if (m_viewer)
        dataview::exportViewerGrid(this, *m_viewer);
}

TransferDescriptionTexts frmSanadMasraf::describedChoice() const
{
    const auto shown = [](const datalib::DataCombo *combo) { return combo->MatchedWithList() ? combo->currentText() : QString(); };
    TransferDescriptionTexts t;
    // Captured at preview time, so later edits to the combos do not change the description of the
    // rows already shown.
    t.type = dbvalue::toText(dcbTarakonesh->BoundText()).trimmed().toInt();
    t.typeText = shown(dcbTarakonesh);
    t.vemakText = shown(dcbVemak);
    t.counterpartyText = shown(DcbTarafesanad);
    t.edVemakText = shown(dcbEDVemak);
    t.noeVemakText = shown(dcbNoeVemak);
    t.fromText = txtFDate->text();
    t.toText = txtTDate->text();
    t.numbers = entries(*GrdShomarehSanad).join(u',');
    t.invoices = entries(*GrdShomarehFactor).join(u',');
    return t;
}

QString frmSanadMasraf::sendDescription() const
{
    TransferDescriptionTexts t = m_described;
    // Only the document date text is read at send time; the rest comes from the preview.
    t.documentDateText = txtDateSanad->text();
    return transferDescription(t);
}

void frmSanadMasraf::cmdInsertAsnadMali_Click()
{
    // Does nothing unless a non-check preview with rows is current.
    if (!m_state.previewed)
        return;
    const bool comprehensive = m_state.choice.comprehensive;
    const QString prompt = comprehensive
                               ? QStringLiteral("عمليات ثبت اسناد در مالي کليه اسناد ليست زير را در نظر مي گيرد. آيا اسناد در سيستم جامع مالي ثبت گردد؟ ")
                               : QStringLiteral("عمليات ثبت اسناد در مالي کليه اسناد ليست زير را در نظر مي گيرد. آيا اسناد در مالي ثبت گردد؟ ");
    if (core::TemplateMsgBox(prompt, kSmSendQuestion, QStringLiteral("ثبت اسناد در مالي")) != os::MbResultYes)
        return;
    core::Hourglass hourglass;
    TransferSender::Request request;
    request.comprehensive = comprehensive;
    request.companyNo = m_state.companyNo;
    request.description = sendDescription();
    request.documentDate = m_documentDate->Value().trimmed();
    request.receiver = dbvalue::toText(dbcUsers->BoundText()).trimmed();
    request.receiverMatched = dbcUsers->MatchedWithList();
    request.progress = Pbar;
    request.rowsDigest = m_state.rowsDigest;
    datalib::Recordset lines;
    // Drops the closing row. If nothing remains, it reports that and returns null instead of
    // lines. lines outlives the send call because it belongs to this method.
    request.takeLines = [this, &lines]() -> datalib::Recordset * {
        // The preview without its closing row, the rows the importer turns into lines.
        ResultSet rows = m_state.rows.rows();
        if (!rows.rows.isEmpty())
            rows.rows.removeLast();
        if (rows.rows.isEmpty()) {
            core::TemplateMsgBox(QStringLiteral("پيش نمايش جز رديف جمع، رديفي براي ارسال ندارد؛ سندي ارسال نشد"), kSmStopFlags, windowTitle());
            return nullptr;
        }
        lines = datalib::Recordset(std::move(rows));
        return &lines;
    };
    TransferSendResult result;
    const TransferSender::End end = m_sender.send(request, result);
    // When the sender reports the preview gone, the screen is reset and no errors are shown.
    if (end == TransferSender::End::PreviewGone) {
        clearPreview();
        return;
    }
    // Any other end leaves the preview and the send button as they were.
    if (end != TransferSender::End::Sent && end != TransferSender::End::Refused)
        return;
    // Only a comprehensive send keeps the document number and order number that the treasury step
    // checks.
    if (end == TransferSender::End::Sent && comprehensive) {
        m_lastSentDocNo = result.document;
        m_keptOrderNo = TxtOrderNO->text().trimmed().toInt();
        CmdKhazaneh->setEnabled(true);
    }
    importerror::showErrors(m_sender.errors());
    // After a send or a refusal, the same preview cannot be sent again.
    m_state.previewed = false;
    setSendEnabled(false);
}

void frmSanadMasraf::CmdKhazaneh_Click()
{
    // An empty box reads as no order: the same message as a changed number.
    bool number = false;
    // For example, a kept 1234 with "1234 " in the box passes; text that does not parse, or any
    // other number, is refused.
    const qint32 typed = TxtOrderNO->text().trimmed().toInt(&number);
    if (!number || typed != m_keptOrderNo) {
        core::TemplateMsgBox(QStringLiteral("شماره درخواست چک تغيير يافته است يا هنوز ارسال سند انجام نشده است\r\n"), kSmStopFlags);
        return;
    }
    core::SessionState &s = core::session();
    // The step dialog opens only for a sent document number above 1.
    if (m_lastSentDocNo > 1) {
        s.gKhazanehOrderNo = typed;
        frmShowKhazaneh step(this);
        step.exec();
    }
    // When the session reports the step done, the flag and the kept numbers are cleared and the
    // button is disabled until the next comprehensive send.
    if (s.gKhazanehStepDone) {
        s.gKhazanehStepDone = false;
        m_lastSentDocNo = 0;
        s.gKhazanehOrderNo = 0;
        m_keptOrderNo = 0;
        CmdKhazaneh->setEnabled(false);
    }
}

}  // namespace vemak::accounting
