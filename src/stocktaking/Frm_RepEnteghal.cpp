/*
 * Builds the screen that reports transfers between warehouses and drives the report procedure.
 * Form_Load fills the sending, receiving and type key lists and the goods range combos, proposes a
 * date range, and creates the grid viewer. It must run before either button is used, because fetch
 * and cmdExcel_Click rely on what it sets up. fetch turns the options into the arguments of
 * "sp_EnteghalVemak". CmdShowRep_Click hands the rows to the summary or detail designer, and
 * cmdExcel_Click sends them to the grid for export. unloadMore unbinds the combos and releases the
 * viewer.
 */
#include "stocktaking/Frm_RepEnteghal.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ShamsiD.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/CXViewer.h"
#include "dataview/KeyList.h"
#include "dataview/ReportViewerSetup.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "stocktaking/GoodsRange.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vemak::stocktaking {

namespace {

// Used for every database error this screen shows, whether from the procedure in fetch or from a
// designer's Show.
constexpr qint32 kFailureFlags = os::MbCritical | os::MbRightAlign | os::MbRtlReading;

}  // namespace

const QString Frm_RepEnteghal::kCaption = QStringLiteral("انتقال بين وماکها");

Frm_RepEnteghal::Frm_RepEnteghal() : ScreenBase("Frm_RepEnteghal", kCaption)
{
    setHelpTopic(QStringLiteral("Html\\Re Meghdari Enteghal Bien Vemak ba Emkan Entekhab Vemaks.htm"));
    auto *fraLists = core::named<QGroupBox>(this, "fraLists");
    auto *lists = new QGridLayout(fraLists);
    // Each entry holds the member to fill, the object name and the label. The loop puts each label
    // in row 0 and its list in row 1 of the next column, so the three lists sit side by side.
    const struct {
        dataview::KeyList **list;
        const char *name;
        const char *label;
    } keyLists[] = {{&lstVemakF, "lstVemakF", "وماک فرستنده:"},
                    {&lstVemakG, "lstVemakG", "وماک گيرنده:"},
                    {&LstNoeVemak, "LstNoeVemak", "نوع وماک:"}};
    int column = 0;
    for (const auto &l : keyLists) {
        *l.list = new dataview::KeyList(fraLists);
        (*l.list)->setObjectName(QString::fromLatin1(l.name));
        lists->addWidget(new QLabel(QString::fromUtf8(l.label), fraLists), 0, column);
        lists->addWidget(*l.list, 1, column++);
    }
    auto *fraInputs = core::named<QGroupBox>(this, "fraInputs");
    dbcFKala = core::named<datalib::DataCombo>(fraInputs, "dbcFKala");
    dbcTKala = core::named<datalib::DataCombo>(fraInputs, "dbcTKala");
    txtAz = core::named<core::ShamsiD>(fraInputs, "txtAz");
    txtTa = core::named<core::ShamsiD>(fraInputs, "txtTa");
    auto *inputs = new QGridLayout(fraInputs);
    inputs->addWidget(new QLabel(QStringLiteral("از کالا:"), fraInputs), 0, 0);
    inputs->addWidget(dbcFKala, 0, 1);
    inputs->addWidget(new QLabel(QStringLiteral("تا کالا:"), fraInputs), 0, 2);
    inputs->addWidget(dbcTKala, 0, 3);
    inputs->addWidget(new QLabel(QStringLiteral("از تاريخ:"), fraInputs), 1, 0);
    inputs->addWidget(txtAz, 1, 1);
    inputs->addWidget(new QLabel(QStringLiteral("تا تاريخ:"), fraInputs), 1, 2);
    inputs->addWidget(txtTa, 1, 3);

    auto *fraKind = core::named<QGroupBox>(this, "fraKind", QStringLiteral(" نوع گزارش"));
    OptSarJam = core::named<QRadioButton>(fraKind, "OptSarJam", QStringLiteral("سرجمع"));
    OptTafzili = core::named<QRadioButton>(fraKind, "OptTafzili", QStringLiteral("تفصيلي"));
    auto *kind = new QHBoxLayout(fraKind);
    kind->addWidget(OptSarJam);
    kind->addWidget(OptTafzili);
    auto *fraCorrections = core::named<QGroupBox>(this, "fraCorrections", QStringLiteral(" بدون اسناد اصلاحي "));
    OptYes = core::named<QRadioButton>(fraCorrections, "OptYes", QStringLiteral("بله"));
    OptNo = core::named<QRadioButton>(fraCorrections, "OptNo", QStringLiteral("خير"));
    auto *corrections = new QHBoxLayout(fraCorrections);
    corrections->addWidget(OptYes);
    corrections->addWidget(OptNo);
    // The defaults are a summary report with the "yes" option of the corrections pair, which makes
    // selectionCode give 4.
    OptSarJam->setChecked(true);
    OptYes->setChecked(true);

    CmdShowRep = core::named<QPushButton>(this, "CmdShowRep", QStringLiteral("تاييد"));
    cmdExcel = core::named<QPushButton>(this, "cmdExcel", QStringLiteral("ارسال به اکسل"));
    CmdExit = core::named<QPushButton>(this, "CmdExit", QStringLiteral("خروج"));
    picGridRpt = box("picGridRpt");

    auto *options = new QHBoxLayout;
    options->addWidget(fraKind);
    options->addWidget(fraCorrections);
    options->addStretch(1);
    for (QPushButton *b : {CmdShowRep, cmdExcel, CmdExit})
        options->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraLists, 2);
    layout->addWidget(fraInputs);
    layout->addLayout(options);
    layout->addWidget(picGridRpt, 1);
    resize(760, 560);

    connect(CmdShowRep, &QPushButton::clicked, this, [this] { CmdShowRep_Click(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(CmdExit, &QPushButton::clicked, this, [this] { close(); });
}

Frm_RepEnteghal::~Frm_RepEnteghal()
{
    Form_Unload();
}

void Frm_RepEnteghal::Form_Load()
{
    // The first day of the year in the stored form; today as the calendar module gives it.
    const QString stored = core::ShamsiDateOf(os::clock().now().date(), 0);
    txtAz->setDateString(stored.left(2) + QStringLiteral("0101"));
    txtTa->setDateString(core::TodayShamsi());
    core::CenterForm(this);
    datalib::Connection &connection = session::warehouseConnection();
    lstVemakF->fill(connection, QStringLiteral("SELECT  vemaksn,dsc from vw_avemak"), QStringLiteral("VemakSn"),
                    QStringLiteral("Dsc"));
    lstVemakG->fill(connection, QStringLiteral("SELECT  vemaksn,dsc from vw_avemak"), QStringLiteral("VemakSn"),
                    QStringLiteral("Dsc"));
    LstNoeVemak->fill(connection, QStringLiteral("SELECT  NoeVemakSN,Dsc from aNoeVemak"), QStringLiteral("NoeVemakSN"),
                      QStringLiteral("Dsc"));
    // The viewer is created on the warehouse connection and drawn into picGridRpt. cmdExcel_Click
    // needs it, so it must exist before that button is pressed.
    m_viewer = dataview::NewXViewer(connection);
    m_viewer->Init(picGridRpt, nullptr);
    bindGoodsRange(connection, dbcFKala, dbcTKala);
    setTahomaFonts();
    tuneFrames();
}

void Frm_RepEnteghal::unloadMore()
{
    // The goods combos are unbound first. Then Done runs before reset, so the viewer finishes with
    // its grid while it still exists.
    for (datalib::DataCombo *combo : {dbcFKala, dbcTKala})
        datalib::UnboundComponent(combo);
    if (m_viewer) {
        m_viewer->Done();
        m_viewer.reset();
    }
}

int Frm_RepEnteghal::reportKind() const
{
    // 1 means summary and 2 means detail. This value is passed as the procedure's last argument.
    return OptSarJam->isChecked() ? 1 : 2;
}

int Frm_RepEnteghal::selectionCode() const
{
    // A detail report always gives 0. A summary gives 4 with "yes" (no correction documents) and 1
    // with "no".
    if (!OptSarJam->isChecked())
        return 0;
    return OptYes->isChecked() ? 4 : 1;
}

bool Frm_RepEnteghal::fetch(datalib::Recordset &rows)
{
    using datalib::SpArg;
    // For a summary, one button of the corrections pair is forced on: when "yes" is off, "no" is
    // checked. The text of any goods box that matches no goods is then cleared.
    if (OptSarJam->isChecked()) {
        if (!OptYes->isChecked())
            OptNo->setChecked(true);
        // A goods box whose text names no goods is cleared, so that it shows what is sent.
        for (datalib::DataCombo *combo : {dbcFKala, dbcTKala}) {
            if (!combo->MatchedWithList())
                combo->setText(QString());
        }
    }
    // Each list passes its keys as one text in the compact joined form.
    const auto keys = [](const dataview::KeyList *list) {
        return SpArg::in(list->joinedKeys(dataview::KeyListForm::Compact), DbType::Text);
    };
    try {
        core::Hourglass hourglass;
        // The arguments are, in order: from date, to date, first goods, last goods (goodsCode is
        // given 0 as its default), sending warehouses, receiving warehouses, types, selection code
        // and report kind.
        rows = session::warehouseConnection().SPRecordset(
            QStringLiteral("sp_EnteghalVemak"),
            {SpArg::in(txtAz->DateString(), DbType::Text), SpArg::in(txtTa->DateString(), DbType::Text),
             SpArg::in(goodsCode(dbcFKala, qint64(0)), DbType::Int64), SpArg::in(goodsCode(dbcTKala, qint64(0)), DbType::Int64),
             keys(lstVemakF), keys(lstVemakG), keys(LstNoeVemak), SpArg::in(selectionCode(), DbType::Int16),
             SpArg::in(reportKind(), DbType::Int16)});
    } catch (const DbError &e) {
        // The throw comes before the assignment, so `rows` is left as it was, and the caller stops
        // on false.
        core::TemplateMsgBox(e.message(), kFailureFlags, windowTitle());
        return false;
    }
    return true;
}

void Frm_RepEnteghal::CmdShowRep_Click()
{
    // One button of the kind pair is forced on before fetching, so the designer chosen below
    // agrees with the reportKind that fetch passed.
    if (!OptSarJam->isChecked())
        OptTafzili->setChecked(true);
    datalib::Recordset rows;
    if (!fetch(rows))
        return;
    // The same option that set reportKind chooses the designer, and both designers are
    // EnteghalReport. m_shown is set before Show, so shownReport names this designer even when
    // Show throws.
    EnteghalReport &report = OptSarJam->isChecked() ? static_cast<EnteghalReport &>(m_summary) : m_detail;
    report.dataControl().setRecordset(rows);
    report.setRange(txtAz->DateString(), txtTa->DateString());
    m_shown = &report;
    try {
        report.Show();
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), kFailureFlags, windowTitle());
    }
}

void Frm_RepEnteghal::cmdExcel_Click()
{
    // The rows are kept in a member because the viewer is given their address, not a copy.
    if (!fetch(m_gridRows))
        return;
    m_viewer->setDataSource(&m_gridRows);
    dataview::SendGridToExcel(*m_viewer->FlexGrid());
}

void Frm_RepEnteghal::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the screen; every other key goes to the base class.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    ScreenBase::keyPressEvent(event);
}

}  // namespace vemak::stocktaking
