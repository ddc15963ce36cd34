/*
 * Lists stocktaking periods from correctionPeriodsSql, shows the selected period's differences
 * from spr_VemakGardani, and issues or deletes its surplus and shortage documents. evaluate is the
 * only place where the buttons are decided. It reads the row's hidden state and document numbers;
 * when either number is set it also reads the stored registration stamp and the preference limit,
 * and then it applies correctionOffer's issue and remove flags. m_lastRow keeps evaluate from
 * running twice for the same row. refreshKeepingPeriod sets it to zero, so the row after a reload
 * is always evaluated. Issue and Delete both end with refreshKeepingPeriod, which puts the
 * selection back on the same period key.
 */
#include "stocktaking/FrmSanadVemakGardani.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "session/Rights.h"
#include "stocktaking/CorrectionData.h"
#include "stocktaking/CorrectionRules.h"
#include "stocktaking/StocktakingData.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::stocktaking {

const QString FrmSanadVemakGardani::kCaption = QStringLiteral("سند وماک گرداني");
// %1 is filled with the stored document number after an issue.
const QString FrmSanadVemakGardani::kSurplusIssued = QStringLiteral("سند سرك شماره %1 صادر شد");
const QString FrmSanadVemakGardani::kShortageIssued = QStringLiteral("سند كسري شماره %1 صادر شد");
const QString FrmSanadVemakGardani::kNothingIssued = QStringLiteral("اين دوره مغايرتي نداشت و سند سرك و كسري صادر نشد");

namespace {

const QString kDeleteRightName = QStringLiteral("CmdDeleteSanadSarakKasri");

}  // namespace

FrmSanadVemakGardani::FrmSanadVemakGardani() : ScreenBase("FrmSanadVemakGardani", kCaption)
{
    using core::named;
    picGrid = box("picGrid");
    Picture2 = box("Picture2");
    picGridDi = box("picGridDi");
    PicSanad = box("PicSanad");
    PicPref = box("PicPref");
    cmdTaeed = named<QPushButton>(Picture2, "cmdTaeed", QStringLiteral("ثبت سند اصلاحيه "));
    CmdDelete = named<QPushButton>(Picture2, "CmdDelete", QStringLiteral("حذف"));
    CmdRefresh = named<QPushButton>(Picture2, "CmdRefresh", QStringLiteral("بازخواني"));
    cmdClose = named<QPushButton>(Picture2, "cmdClose", QStringLiteral("بازگشت"));
    auto *buttons = new QHBoxLayout(Picture2);
    for (QPushButton *b : {cmdTaeed, CmdDelete, CmdRefresh, cmdClose})
        buttons->addWidget(b);
    buttons->addStretch(1);
    // Outside the visible area and the tab order: it only moves on.
    cmdNext = named<QPushButton>(this, "cmdNext", QStringLiteral("cmdNext"));
    cmdNext->setFocusPolicy(Qt::NoFocus);
    cmdNext->setGeometry(-1000, -1000, 10, 10);
    // The two lists the evaluation reads its first cell from are never seen.
    PicSanad->setVisible(false);
    PicPref->setVisible(false);
    // Delete stays disabled until evaluate allows it.
    CmdDelete->setEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picGrid, 1);
    layout->addWidget(Picture2);
    layout->addWidget(picGridDi, 1);
    layout->addWidget(PicSanad);
    layout->addWidget(PicPref);
    resize(760, 560);

    connect(cmdTaeed, &QPushButton::clicked, this, [this] { cmdTaeed_Click(); });
    connect(CmdDelete, &QPushButton::clicked, this, [this] { CmdDelete_Click(); });
    connect(CmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { focusNextChild(); });
}

FrmSanadVemakGardani::~FrmSanadVemakGardani()
{
    Form_Unload();
}

void FrmSanadVemakGardani::Form_Load()
{
    core::SessionState &s = core::session();
    setHelpTopic(QStringLiteral("Html\\Vemakgardani Sanad Eslahie.htm"));
    {
        core::Hourglass hourglass;
        setTahomaFonts();
        m_differences = dataview::NewXViewer(*s.gConnection);
        m_differences->Init(picGridDi, nullptr);
        m_sanad = dataview::NewXViewer(*s.gConnection);
        m_sanad->Init(PicSanad, nullptr);
        m_pref = dataview::NewXViewer(*s.gConnection);
        m_pref->Init(PicPref, nullptr);
        m_periods = dataview::NewXViewer(*s.gConnection);
        m_periods->Init(picGrid, nullptr);
        // Setting it to zero makes the row set at load differ from m_lastRow, so the first call
        // below evaluates row 1.
        m_lastRow = 0;
        m_grid = m_periods->FlexGrid();
        m_periods->setSQLSelect(correctionPeriodsSql());
        m_periods->Refresh();
        connect(m_grid, &datalib::FlexGrid::RowColChange, this, [this] { FLXMaster_RowColChange(); });
        core::CenterForm(this);
    }
    core::installEnterMovesFocus(this);
    tuneFrames();
    // The buttons follow the first period's evaluation from the first show, not the right alone.
    if (m_grid->Rows() >= 2 && m_grid->Row() < 1)
        m_grid->setRow(1);
    FLXMaster_RowColChange();
}

bool FrmSanadVemakGardani::event(QEvent *e)
{
    // Activation can arrive through two paths. A repeat does no extra work, because
    // FLXMaster_RowColChange skips a row that is already evaluated.
    if (e->type() == QEvent::WindowActivate && isWindow() && m_grid)
        Form_Activate();
    return ScreenBase::event(e);
}

void FrmSanadVemakGardani::showEvent(QShowEvent *e)
{
    ScreenBase::showEvent(e);
    // Inside the main window the frame around the screen is what gets activated.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()); frame && !m_activationHooked) {
        // The flag makes the frame's signal be connected only once, however many times the screen
        // is shown.
        m_activationHooked = true;
        connect(frame, &QMdiSubWindow::aboutToActivate, this, [this] {
            if (m_grid)
                Form_Activate();
        });
    }
}

void FrmSanadVemakGardani::Form_Activate()
{
    if (!m_grid)
        return;
    m_grid->SetFocus();
    if (m_grid->Rows() >= 2 && m_grid->Row() < 1) {
        m_grid->setRow(1);
        m_grid->setCol(2);
    }
    FLXMaster_RowColChange();
}

QString FrmSanadVemakGardani::cell(const QString &column) const
{
    // Unlike a fallback to row 1, this returns empty when no data row is chosen.
    if (!m_grid || m_grid->Rows() < 2 || m_grid->Row() < 1)
        return {};
    const int col = m_grid->ColIndex(column);
    return col < 0 ? QString() : m_grid->TextMatrix(m_grid->Row(), col).trimmed();
}

std::optional<Decimal> FrmSanadVemakGardani::selectedPeriod() const
{
    const std::optional<Decimal> key = Decimal::parse(cell(QStringLiteral("HiddenVemakGardaniSN")));
    // A zero key counts as no period, just like an empty or unreadable key.
    if (!key || *key == Decimal())
        return std::nullopt;
    return key;
}

bool FrmSanadVemakGardani::deleteRight() const
{
    return session::GetAccessRight(kDeleteRightName) != 0;
}

void FrmSanadVemakGardani::FLXMaster_RowColChange()
{
    if (!m_grid || m_grid->Rows() < 2)
        return;
    // A column change within the same row does not query the server again.
    if (m_grid->Row() == m_lastRow)
        return;
    evaluate();
}

void FrmSanadVemakGardani::evaluate()
{
    core::Hourglass hourglass;
    // m_lastRow is recorded before the key is checked, so a row without a key is not tried again
    // until the row changes.
    m_lastRow = m_grid->Row();
    const std::optional<Decimal> period = selectedPeriod();
    if (!period)
        return;
    datalib::Connection &db = *core::session().gConnection;
    try {
        m_differenceRows = db.SPRecordset(QStringLiteral("spr_VemakGardani"),
                                          {datalib::SpArg::in(dbvalue::fromDecimal(*period), DbType::Decimal),
                                           datalib::SpArg::in(QStringLiteral("Moghayer"), DbType::Text)});
    } catch (const DbError &e) {
        // On an error the differences list is emptied, so it does not go on showing the previous
        // period.
        m_differenceRows = datalib::Recordset();
        core::TemplateMsgBox(e.message(), os::MbExclamation);
    }
    m_differences->setDataSource(&m_differenceRows);
    // Both buttons are disabled before any early return, so a failed read below leaves them
    // disabled.
    cmdTaeed->setEnabled(false);
    CmdDelete->setEnabled(false);

    CorrectionPeriod p;
    p.state = cell(QStringLiteral("HiddenVaziyat4")).toInt();
    p.surplus = cell(QStringLiteral("hiddenSarakShomareh"));
    p.shortage = cell(QStringLiteral("hiddenKasriShomareh"));
    std::optional<qint64> limit;
    // With neither number set, no stamp or preference is read and limit stays empty.
    if (correctionNumberSet(p.surplus) || correctionNumberSet(p.shortage)) {
        // The rows are read here and shown by the two hidden lists, so that the stamp and the
        // preference are taken as stored, not as a grid writes them.
        try {
            m_sanadRows = db.Execute(registrationDateSql(), registrationDateParams(*period, p.surplus, p.shortage));
            m_prefRows = db.Execute(sarakKasriPreferenceSql());
        } catch (const DbError &e) {
            core::TemplateMsgBox(e.message(), os::MbExclamation);
            return;
        }
        m_sanad->setDataSource(&m_sanadRows);
        m_pref->setDataSource(&m_prefRows);
        p.stampFound = m_sanadRows.rows().rowCount() > 0;
        if (p.stampFound)
            p.stamp = m_sanadRows.rows().value(0, 0);
        if (m_prefRows.rows().rowCount() > 0)
            limit = preferenceLimit(m_prefRows.rows().value(0, 0));
    }
    // The offer depends on today's date, the limit and the user's delete right.
    const CorrectionOffer offer = correctionOffer(p, os::clock().now().date(), limit, deleteRight());
    cmdTaeed->setEnabled(offer.issue);
    CmdDelete->setEnabled(offer.remove);
}

void FrmSanadVemakGardani::refreshKeepingPeriod()
{
    const QString key = cell(QStringLiteral("HiddenVemakGardaniSN"));
    // Zero forces an evaluation even when the restored row has the same number as before.
    m_lastRow = 0;
    m_periods->Refresh();
    if (m_grid->Rows() < 2) {
        m_differenceRows = datalib::Recordset();
        m_differences->setDataSource(&m_differenceRows);
        cmdTaeed->setEnabled(false);
        CmdDelete->setEnabled(false);
        return;
    }
    // A period that is no longer listed falls back to row 1.
    const int row = key.isEmpty() ? -1 : m_grid->FindRow(key, m_grid->ColIndex(QStringLiteral("HiddenVemakGardaniSN")));
    m_grid->setRow(row >= 1 ? row : 1);
    FLXMaster_RowColChange();
}

void FrmSanadVemakGardani::cmdRefresh_Click()
{
    if (m_grid)
        refreshKeepingPeriod();
}

void FrmSanadVemakGardani::cmdTaeed_Click()
{
    if (!m_grid || m_grid->Rows() < 2)
        return;
    if (!askYes(QStringLiteral("آيا اسناد اصلاحيه وماک گرداني مورد نظر صادر گردد؟"), windowTitle()))
        return;
    const std::optional<Decimal> period = selectedPeriod();
    if (!period)
        return;
    core::SessionState &s = core::session();
    QString message;
    {
        core::Hourglass hourglass;
        try {
            message = issueCorrectionDocuments(*s.gConnection, s.gIdentifier, *period, s.gUserID);
        } catch (const DbError &e) {
            message = e.message();
        }
    }
    if (!message.isEmpty()) {
        core::TemplateMsgBox(message, os::MbExclamation);
        // A server message or error is shown, and the list is reloaded without a summary.
        refreshKeepingPeriod();
        return;
    }
    refreshKeepingPeriod();
    // The numbers as the period now holds them: what was stored, not what was asked for.
    if (selectedPeriod() != period)
        return;
    QStringList made;
    if (const QString surplus = cell(QStringLiteral("hiddenSarakShomareh")); correctionNumberSet(surplus))
        made << kSurplusIssued.arg(surplus.trimmed());
    if (const QString shortage = cell(QStringLiteral("hiddenKasriShomareh")); correctionNumberSet(shortage))
        made << kShortageIssued.arg(shortage.trimmed());
    // When neither number is set, the message says that nothing was issued.
    core::TemplateMsgBox(made.isEmpty() ? kNothingIssued : made.join(u'\n'), os::MbInformation | os::MbRtlReading, windowTitle());
}

void FrmSanadVemakGardani::CmdDelete_Click()
{
    if (!m_grid || m_grid->Rows() < 2)
        return;
    const std::optional<Decimal> period = selectedPeriod();
    if (!period)
        return;
    datalib::Connection &db = *core::session().gConnection;
    // The period as it is now, not as the list showed it when it was evaluated.
    bool allowed = false;
    try {
        const std::optional<CorrectionPeriod> now = readCorrectionPeriod(db, *period);
        // Numbers other than the list shows mean the list is stale: evaluate again first.
        allowed = now && now->surplus == cell(QStringLiteral("hiddenSarakShomareh")) &&
                  now->shortage == cell(QStringLiteral("hiddenKasriShomareh")) &&
                  correctionOffer(*now, os::clock().now().date(), readSarakKasriLimit(db), deleteRight()).remove;
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), os::MbExclamation);
    }
    if (!allowed) {
        refreshKeepingPeriod();
        return;
    }
    if (!askYes(QStringLiteral("آيا سند اصلاحيه وماک گرداني حذف گردد ؟"), windowTitle()))
        return;
    {
        core::Hourglass hourglass;
        try {
            // The numbers passed are the ones that were just checked to match the stored ones.
            deleteCorrectionDocuments(db, *period, cell(QStringLiteral("hiddenSarakShomareh")),
                                      cell(QStringLiteral("hiddenKasriShomareh")));
        } catch (const DbError &e) {
            core::TemplateMsgBox(e.message(), os::MbExclamation);
        }
    }
    refreshKeepingPeriod();
}

void FrmSanadVemakGardani::unloadLast()
{
    // Each viewer is ended with Done before it is reset. m_grid is cleared because it belonged to
    // m_periods, and event and Form_Activate check it.
    for (std::unique_ptr<dataview::CXViewer> *viewer : {&m_differences, &m_sanad, &m_pref, &m_periods}) {
        if (*viewer) {
            (*viewer)->Done();
            viewer->reset();
        }
    }
    m_grid = nullptr;
}

}  // namespace vemak::stocktaking
