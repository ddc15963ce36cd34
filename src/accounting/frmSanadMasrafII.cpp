#include "accounting/frmSanadMasrafII.h"

#include "accounting/TransferPreview.h"
#include "accounting/importerror.h"
#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/ScreenRegistry.h"
#include "core/WorkingDate.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "session/Connections.h"
#include "session/Rights.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vemak::accounting {

namespace {

constexpr qint32 kMmStopFlags = os::MbRightAlign | os::MbCritical;
constexpr qint32 kMmSendQuestion = os::MbYesNo | os::MbQuestion | os::MbDefaultButton2 | os::MbRtlReading;

}  // namespace

const QString frmSanadMasrafII::kCaption = QStringLiteral("ارسال اسناد");

frmSanadMasrafII::frmSanadMasrafII() : TransferScreen("frmSanadMasrafII", kCaption, kMmStopFlags)
{
    setHelpTopic(QStringLiteral("Html\\Ersal Asnad be Hesabdari.htm"));
    dcbVemak = core::named<datalib::DataCombo>(this, "dcbVemak");
    dcbNoeVemak = core::named<datalib::DataCombo>(this, "dcbNoeVemak");
    cmbMah = core::named<QComboBox>(this, "cmbMah");
    txtDateSanad = core::named<QLineEdit>(this, "txtDateSanad");
    dbcUsers = core::named<datalib::DataCombo>(this, "dbcUsers");
    auto *fraType = core::named<QGroupBox>(this, "fraType", QStringLiteral("نوع سند"));
    OptResid = core::named<QRadioButton>(fraType, "OptResid", QStringLiteral("رسيد"));
    OptHavaleh = core::named<QRadioButton>(fraType, "OptHavaleh", QStringLiteral("حواله"));
    lstTarakonesh = core::named<QListWidget>(fraType, "lstTarakonesh");
    lstTarakonesh->setSelectionMode(QAbstractItemView::MultiSelection);
    auto *typeLayout = new QGridLayout(fraType);
    typeLayout->addWidget(OptResid, 0, 0);
    typeLayout->addWidget(OptHavaleh, 0, 1);
    typeLayout->addWidget(lstTarakonesh, 1, 0, 1, 2);
    lstNoeKala = core::named<QListWidget>(this, "lstNoeKala");
    lstNoeKala->setSelectionMode(QAbstractItemView::MultiSelection);
    QGridLayout *choice = captionedChoice({{QStringLiteral("وماک "), dcbVemak},
                                           {QStringLiteral("نوع وماک "), dcbNoeVemak},
                                           {QStringLiteral("ماه"), cmbMah},
                                           {QStringLiteral("تاريخ سند مالي :"), txtDateSanad},
                                           {QStringLiteral("ارسال سند براي :"), dbcUsers}});
    QLayout *kinds = kindsColumn();
    auto *top = new QHBoxLayout;
    top->addLayout(choice, 2);
    top->addWidget(fraType, 2);
    top->addLayout(kinds, 1);
    // The second box stays hidden: its grid never gets rows, the preview stretches the first over it.
    placeCommands(top, QStringLiteral("اسناد "));

    connect(cmdTaeed, &QPushButton::clicked, this, [this] { cmdTaeed_Click(); });
    connect(cmdInsertAsnadMali, &QPushButton::clicked, this, [this] { cmdInsertAsnadMali_Click(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
    for (QRadioButton *option : {OptResid, OptHavaleh})
        connect(option, &QRadioButton::clicked, this, [this] { fillTransactions(); });
}

frmSanadMasrafII::~frmSanadMasrafII()
{
    Form_Unload();
}

void frmSanadMasrafII::Form_Load()
{
    core::installEnterMovesFocus(this);
    resize(width(), kCompactHeight);
    m_previewed = false;
    cmdInsertAsnadMali->setEnabled(false);
    lblSharh->setVisible(false);
    core::SessionState &s = core::session();
    datalib::Connection &connection = session::warehouseConnection();
    m_documentDate = s.gTemplate->NewDateCtrl();
    m_documentDate->setTextBox(txtDateSanad);
    m_documentDate->setValue(core::ShamsiDateOf(os::clock().now().date(), 0));
    datalib::BindComponent(connection, dcbVemak,
                           QStringLiteral("SELECT vemaksn,Dsc,VemakCode From Vw_Avemak WHERE vemaksn IN(SELECT vemakid FROM auservemak "
                                          "WHERE userid = ? And Enabled = 1 )"),
                           {s.gUserID}, QStringLiteral("vemaksn"), QStringLiteral("Dsc"), QStringLiteral("VemakCode"));
    datalib::BindComponent(connection, dcbNoeVemak,
                           QStringLiteral("SELECT NoeVemakSN,Dsc ,NoeVemakCode From aNoeVemak WHERE NoeVemakSN IN(SELECT NoeVemakID FROM aUserVemak "
                                          " WHERE UserID = ? AND VemakID = ? And Enabled = 1 ) "),
                           {s.gUserID, dbvalue::fromDecimal(s.gVemakSN)}, QStringLiteral("NoeVemakSN"), QStringLiteral("Dsc"),
                           QStringLiteral("NoeVemakCode"));
    datalib::BindComponent(connection, dbcUsers,
                           QStringLiteral(" select  Convert(varchar(6),UserID) + '_ ' + UserName  AS Name , UserID from v_users "),
                           QStringLiteral("UserID"), QStringLiteral("Name"));
    dbcUsers->setBoundText(s.gUserID);
    const datalib::Recordset kinds = connection.Execute(QStringLiteral("SELECT  NoeKalaSn,NoeKalaCode,Dsc From V_aNoeKala Order by NoeKalaCode"));
    for (const auto &kind : kinds.rows().rows) {
        const QString code = dbvalue::toText(kind.at(1));
        lstNoeKala->addItem(code + QStringLiteral(" - ") + dbvalue::toText(kind.at(2)));
        m_kindCodes << code;
    }
    OptResid->setChecked(true);
    fillTransactions();
    core::FillMonthCombo(cmbMah, QString(), 0);
    m_viewer = dataview::NewXViewer(connection);
    m_viewer->Init(Pic_sp_ShowAsnadMasraf, nullptr);
    m_secondViewer = dataview::NewXViewer(connection);
    m_secondViewer->Init(Pic_sp_ShowKalaInTolid, nullptr);
    cmdInsertAsnadMali->setVisible(session::GetAccessRight(QStringLiteral("cmdInsertAsnadMali")) == 15);
    core::CenterForm(this);
    setTahomaFonts();
    tuneFrames();
    settleCutOffSends();
}

void frmSanadMasrafII::unloadMore()
{
    for (datalib::DataCombo *combo : {dcbVemak, dcbNoeVemak, dbcUsers})
        datalib::UnboundComponent(combo);
    if (m_documentDate) {
        m_documentDate->Done();
        m_documentDate.reset();
    }
    m_result = datalib::Recordset();
    releaseSendAndViewers();
}

void frmSanadMasrafII::fillTransactions()
{
    lstTarakonesh->clear();
    m_typeCodes.clear();
    const datalib::Recordset types = session::warehouseConnection().Execute(
        QStringLiteral("SELECT TarakoneshID,Dsc From aTarakonesh WHERE Disabled = 0 AND Input=? And TarakoneshId not in (181,81)ORDER BY Tartib"),
        {OptResid->isChecked() ? 1 : 0});
    for (const auto &type : types.rows().rows) {
        lstTarakonesh->addItem(dbvalue::toText(type.at(1)));
        m_typeCodes << dbvalue::toText(type.at(0));
    }
}

void frmSanadMasrafII::toSelecting()
{
    m_previewed = false;
    cmdInsertAsnadMali->setEnabled(false);
}

void frmSanadMasrafII::cmdTaeed_Click()
{
    if (!m_viewer)
        return;
    m_result = datalib::Recordset();
    m_viewer->setDataSource(&m_result);
    toSelecting();
    QStringList types;
    for (int i = 0; i < lstTarakonesh->count(); ++i)
        if (lstTarakonesh->item(i)->isSelected())
            types << m_typeCodes.at(i);
    QString missing;
    const auto need = [&missing](bool present, const QString &line) {
        if (!present)
            missing += line + QStringLiteral("\r\n");
    };
    need(!types.isEmpty(), QStringLiteral("نوع سند مشخص نشده است"));
    const int month = cmbMah->currentText().isEmpty() ? 0 : cmbMah->currentIndex() + 1;
    need(month > 0, QStringLiteral("ماه مشخص نشده است"));
    need(!m_documentDate->Value().trimmed().isEmpty(), QStringLiteral(" تاريخ سند مشخص نشده است"));
    const QString vemak = dcbVemak->MatchedWithList() ? dbvalue::toText(dcbVemak->BoundText()).trimmed() : QString();
    need(!vemak.isEmpty(), QStringLiteral("وماک مشخص نشده است"));
    const QString noeVemak = dcbNoeVemak->MatchedWithList() ? dbvalue::toText(dcbNoeVemak->BoundText()).trimmed() : QString();
    need(!noeVemak.isEmpty(), QStringLiteral("نوع وماک مشخص نشده است"));
    QStringList codes;
    for (int i = 0; i < lstNoeKala->count(); ++i)
        if (lstNoeKala->item(i)->isSelected())
            codes << m_kindCodes.at(i);
    lblSharh->setVisible(false);
    if (!missing.isEmpty()) {
        core::TemplateMsgBox(missing, kMmStopFlags);
        return;
    }
    const QString yymm = QStringLiteral("%1%2").arg(core::GetWorkingYear() % 100, 2, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
    core::Hourglass hourglass;
    lblSharh->setText(QStringLiteral("اسناد "));
    const QVariant zero = dbvalue::fromDecimal(Decimal());
    m_lastArgs = {QString(), QString(yymm + QStringLiteral("01")), QString(yymm + QStringLiteral("31")), types.join(u','), vemak, noeVemak,
                  transferKindCodes(codes.isEmpty() ? m_kindCodes : codes), QString(), zero, QString(), QString(), zero, zero};
    datalib::Connection &connection = session::warehouseConnection();
    try {
        // The send claims the rows this preview keeps: a fresh table for each preview.
        connection.executeBatch(QStringLiteral("IF (SELECT object_id('tempdb..#TmpAsnadMali')) IS NOT NULL DROP TABLE tempdb..#TmpAsnadMali "
                                               " Create Table tempdb..#TmpAsnadMali( sanadid Decimal(18,3),radifesanadid Decimal(18,3),"
                                               "factorsn Decimal(18,3), accountId Decimal(18,3))"));
        // The check value comes with the lines, from the builder's own read.
        m_result = previewLines(connection, QStringLiteral("sp_AsnadMasrafT"), m_lastArgs, m_rowsDigest);
    } catch (const DbError &e) {
        m_result = datalib::Recordset();
        m_viewer->setDataSource(&m_result);
        core::TemplateMsgBox(QString(QStringLiteral("ديتايي براي نمايش موجود نميباشد\r\n") + e.message()));
        return;
    }
    if (m_result.rows().isEmpty()) {
        core::TemplateMsgBox(QStringLiteral("ديتايي وجود ندارد"), kMmStopFlags);
        Pic_sp_ShowAsnadMasraf->setVisible(false);
        layout()->activate();
        core::resizeScreen(this, QSize(width(), kCompactHeight));
        core::CenterForm(this);
        return;
    }
    lblSharh->setVisible(true);
    m_previewed = true;
    cmdInsertAsnadMali->setEnabled(true);
    m_viewer->setDataSource(&m_result);
    Pic_sp_ShowAsnadMasraf->setVisible(true);
    layout()->activate();
    core::resizeScreen(this, QSize(width(), kExpandedHeight));
    core::CenterForm(this);
}

QString frmSanadMasrafII::sendDescription() const
{
    return QStringLiteral("سند ") + (OptResid->isChecked() ? QStringLiteral("رسيد") : QStringLiteral("حواله")) + QStringLiteral(" وماک در ماه ") +
           cmbMah->currentText() + QStringLiteral(" وماک ") + dcbVemak->currentText() + QStringLiteral(" نوع وماک ") + dcbNoeVemak->currentText();
}

void frmSanadMasrafII::cmdInsertAsnadMali_Click()
{
    if (!m_previewed) {
        toSelecting();
        return;
    }
    if (core::TemplateMsgBox(QStringLiteral("عمليات ثبت اسناد در مالي کليه اسناد ليست زير را در نظر مي گيرد. آيا اسناد در مالي ثبت گردد؟ "),
                             kMmSendQuestion, QStringLiteral("ثبت اسناد در مالي"))
        != os::MbResultYes)
        return;
    core::Hourglass hourglass;
    TransferSender::Request request;
    request.description = sendDescription();
    request.documentDate = m_documentDate->Value().trimmed();
    request.receiver = dbvalue::toText(dbcUsers->BoundText()).trimmed();
    request.receiverMatched = dbcUsers->MatchedWithList();
    request.progress = Pbar;
    request.takeLines = [this] { return &m_result; };
    request.rowsDigest = m_rowsDigest;
    TransferSendResult result;
    const TransferSender::End end = m_sender.send(request, result);
    if (end == TransferSender::End::Stopped)
        return;
    if (end == TransferSender::End::PreviewGone) {
        // The rows shown are no longer the session's: shown no more, sent only after a new preview.
        m_result = datalib::Recordset();
        m_rowsDigest.clear();
        m_viewer->setDataSource(&m_result);
        lblSharh->setVisible(false);
        Pic_sp_ShowAsnadMasraf->setVisible(false);
        layout()->activate();
        core::resizeScreen(this, QSize(width(), kCompactHeight));
        core::CenterForm(this);
    }
    if (end == TransferSender::End::Sent || end == TransferSender::End::Refused)
        importerror::showErrors(m_sender.errors());
    toSelecting();
}

void frmSanadMasrafII::cmdExcel_Click()
{
    core::Hourglass hourglass;
    if (m_viewer)
        dataview::exportViewerGrid(this, *m_viewer);
}

}  // namespace vemak::accounting
