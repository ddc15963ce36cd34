/*
 * Collects the criteria of a kardex control report (warehouse, warehouse type, a range of goods
 * and a range of dates), runs sp_AsnadManfi on the session connection and shows the rows in the
 * viewer placed in picGridDi. The window has two heights in twips, kCriteriaHeight with the grid
 * hidden and kResultHeight with it shown; setHeightInTwips switches between them, remembers the
 * choice in m_heightTwips, and showEvent applies it once at the first show. Form_Load binds the
 * combos and the dates and opens the viewer, which cmdTaeed_Click needs, and unloadLast releases
 * the bindings and closes the viewer.
 */
#include "documents/FrmAsnadManfi.h"

#include "platform/reportman/ReportTypes.h"
#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/CXViewer.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace vemak::documents {

// The screen's caption, given to ScreenBase as the window title.
const QString FrmAsnadManfi::kCaption = QStringLiteral("كنترل كاردكس");

namespace {

// Stop icon, text aligned right.
constexpr qint32 kReportFlags = os::MbCritical | os::MbRightAlign;
using reportman::kTwipsPerPixel;

// Makes a named caption label and ties it to its box, so the label's mnemonic moves focus to that
// box.
QLabel *captionOf(QWidget *parent, const char *name, const QString &text, QWidget *buddy)
{
    auto *label = core::named<QLabel>(parent, name, text);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

FrmAsnadManfi::FrmAsnadManfi() : ScreenBase("FrmAsnadManfi", kCaption), ReportViewerKit(this)
{
    using core::named;
    using datalib::DataCombo;
    Label1 = named<QLabel>(this, "Label1", QStringLiteral("كاردكس منفي"));
    Label1->setAlignment(Qt::AlignCenter);
    picGrid = box("picGrid");
    dcbVemakID = named<DataCombo>(picGrid, "dcbVemakID");
    dcbNoeVemakID = named<DataCombo>(picGrid, "dcbNoeVemakID");
    dcmbFKala = named<DataCombo>(picGrid, "dcmbFKala");
    dcmbTKala = named<DataCombo>(picGrid, "dcmbTKala");
    txtFromDate = named<QLineEdit>(picGrid, "txtFromDate");
    txtToDate = named<QLineEdit>(picGrid, "txtToDate");
    // Two criteria to a line: caption and box, caption and box.
    const struct {
        const char *name;
        const char16_t *caption;
        QWidget *box;
    } fields[] = {
        {"lblVemakID", u"وماک ", dcbVemakID},    {"lblNoeVemakID", u"نوع وماک", dcbNoeVemakID},
        {"Label7", u"از كالا", dcmbFKala},       {"Label8", u"تا كالا", dcmbTKala},
        {"lblFromDate", u"ازتاريخ", txtFromDate}, {"lblToDate", u"تا تاريخ", txtToDate},
    };
    auto *criteria = new QGridLayout(picGrid);
    for (int i = 0; i < int(std::size(fields)); ++i) {
        // Field i sits in row i / 2, caption in column (i % 2) * 2 and box in the next column:
        // field 3, the to-goods combo, is row 1, caption column 2, box column 3.
        criteria->addWidget(captionOf(picGrid, fields[i].name, QString::fromUtf16(fields[i].caption), fields[i].box), i / 2,
                            (i % 2) * 2);
        criteria->addWidget(fields[i].box, i / 2, (i % 2) * 2 + 1);
    }
    // Only the box columns 1 and 3 stretch, so the captions keep their natural width.
    criteria->setColumnStretch(1, 1);
    criteria->setColumnStretch(3, 1);

    Picture2 = box("Picture2");
    cmdTaeed = named<QPushButton>(Picture2, "cmdTaeed", QStringLiteral("تاييد"));
    cmdClose = named<QPushButton>(Picture2, "cmdClose", QStringLiteral("بازگشت"));
    auto *twoButtons = new QVBoxLayout(Picture2);
    twoButtons->addWidget(cmdTaeed);
    twoButtons->addWidget(cmdClose);
    cmdPrint = named<QPushButton>(this, "cmdPrint", QStringLiteral("چاپ"));
    CmdExcel = named<QPushButton>(this, "CmdExcel", QStringLiteral("Excel"));
    picGridDi = box("picGridDi");
    // Outside the visible area and the tab order: it only moves on.
    cmdNext = named<QPushButton>(this, "cmdNext", QStringLiteral("cmdNext"));
    cmdNext->setFocusPolicy(Qt::NoFocus);
    cmdNext->setGeometry(-1000, -1000, 10, 10);

    auto *top = new QHBoxLayout;
    top->addWidget(picGrid, 1);
    top->addWidget(Picture2);
    auto *outputs = new QHBoxLayout;
    outputs->addWidget(cmdPrint);
    outputs->addWidget(CmdExcel);
    outputs->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    // The window is made as short as its criteria, leaving the grid out below them.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(Label1);
    layout->addLayout(top);
    layout->addLayout(outputs);
    layout->addWidget(picGridDi, 1);
    picGridDi->hide();
    // Never shorter than the criteria measured in the current style, even if the twips height
    // converts to fewer pixels.
    resize(700, std::max(kCriteriaHeight / kTwipsPerPixel, criteriaHeight()));

    connect(cmdTaeed, &QPushButton::clicked, this, [this] { cmdTaeed_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
    connectCommands(nullptr, cmdPrint, CmdExcel, nullptr);
    connect(cmdNext, &QPushButton::clicked, this, [this] { focusNextChild(); });
    // Leaving the from-goods combo may fill the to-goods combo with the same goods.
    connect(dcmbFKala, &datalib::DataCombo::LostFocus, this, [this] { dcmbFKala_LostFocus(); });
}

FrmAsnadManfi::~FrmAsnadManfi()
{
    Form_Unload();
}

void FrmAsnadManfi::Form_Load()
{
    core::SessionState &s = core::session();
    // The help topic is tied to Shift+Ctrl+Alt together.
    setHelpTopic(QStringLiteral("Html\\Control Kardex.htm"), Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    setTahomaFonts();
    {
        core::Hourglass hourglass;
        // The from-date is the first day of the working year in two-digit-year form: 1403 % 100
        // gives 3, padded to "03/01/01"; the to-date is today's Shamsi date.
        openDates(txtFromDate, QStringLiteral("%1/01/01").arg(s.gWorkYear % 100, 2, 10, QLatin1Char('0')), txtToDate,
                  core::ShamsiDateOf(os::clock().now().date(), 0));

        // The user's code and the warehouse key are the session's numbers, never typed text.
        const QString warehouse = dbvalue::toText(dbvalue::fromDecimal(s.gVemakSN));
        datalib::BindComponent(*s.gConnection, dcbVemakID,
                               QStringLiteral("SELECT vemaksn,Dsc From aVemak WHERE vemaksn IN(SELECT vemakid FROM auservemak "
                                              "WHERE userid = %1 And Enabled = 1 )")
                                   .arg(s.gUserID),
                               QStringLiteral("VemakSN"), QStringLiteral("Dsc"), QStringLiteral("VemakCode"));
        // The types offered are those of the session's warehouse for this user, whatever is later
        // picked in dcbVemakID.
        datalib::BindComponent(*s.gConnection, dcbNoeVemakID,
                               QStringLiteral("SELECT NoeVemakSN,Dsc From aNoeVemak WHERE NoeVemakSN IN(SELECT NoeVemakID FROM "
                                              "aUserVemak  WHERE UserID = %1 AND VemakID = %2 And Enabled = 1 ) ")
                                   .arg(s.gUserID)
                                   .arg(warehouse),
                               QStringLiteral("NoeVemakSN"), QStringLiteral("Dsc"), QStringLiteral("NoeVemakCode"));
        // Goods are ordered by their code read as a bigint, so code 10 comes after code 9 rather
        // than after code 1.
        const QString goods = QStringLiteral("SELECT KalaSN, KalaCode, Convert(varchar, KalaCode) + ' - ' + Dsc AS Dsc From aKala "
                                             "ORDER BY Convert(bigint, aKala.KalaCode)");
        for (datalib::DataCombo *combo : {dcmbFKala, dcmbTKala})
            datalib::BindComponent(*s.gConnection, combo, goods, QStringLiteral("KalaCode"), QStringLiteral("Dsc"));
        core::CenterForm(this);
    }
    // The viewer is opened in the hidden grid; cmdTaeed_Click returns at once while no viewer
    // exists.
    openViewer(*s.gConnection, picGridDi, nullptr);
    core::installEnterMovesFocus(this);
    // Applied again after the viewer and the Enter-key handling are in place, just before the
    // height is measured.
    setTahomaFonts();
    tuneFrames();
    // Measured in the fonts just given.
    setHeightInTwips(kCriteriaHeight);
}

int FrmAsnadManfi::criteriaHeight() const
{
    // Measured as shown: a control's style gives its size when it is polished.
    ensurePolished();
    const QLayout *column = layout();
    // The sum is the top margin plus each item's minimum height and one spacing, up to the grid:
    // margin 9 with items of 30, 60 and 25 and spacing 6 gives 9 + 36 + 66 + 31 = 142.
    int height = column->contentsMargins().top();
    for (int i = 0; i < column->count() && column->itemAt(i)->widget() != picGridDi; ++i)
        height += column->itemAt(i)->minimumSize().height() + column->spacing();
    return height;
}

void FrmAsnadManfi::showEvent(QShowEvent *event)
{
    ScreenBase::showEvent(event);
    // std::exchange returns false only on the first show, so the remembered height is applied then
    // and later shows keep the size the window already has.
    if (!std::exchange(m_shownOnce, true))
        setHeightInTwips(m_heightTwips);
}

void FrmAsnadManfi::setHeightInTwips(int twips)
{
    m_heightTwips = twips;
    // The short window holds the criteria alone: the grid below them is out of it, rather
    // than squeezing them to make room for itself.
    picGridDi->setVisible(twips != kCriteriaHeight);
    const int height = std::max(twips / kTwipsPerPixel, criteriaHeight());
    // Inside the main window the frame around the screen takes its share of the height.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->resize(frame->width(), height + frame->height() - this->height());
    else
        resize(width(), height);
}

void FrmAsnadManfi::cmdTaeed_Click()
{
    if (!Viewer())
        return;
    // Shrinking first hides any earlier result before the new criteria are checked, so a failed
    // check leaves the window short.
    setHeightInTwips(kCriteriaHeight);
    const struct {
        datalib::DataCombo *combo;
        const char16_t *missing;
    } criteria[] = {
        {dcbVemakID, u"وماک مشخص نشده است"},
        {dcbNoeVemakID, u"نوع وماک مشخص نشده است"},
        {dcmbFKala, u"از كالا را مشخص نماييد"},
        {dcmbTKala, u"تا كالا را مشخص نماييد"},
    };
    QString missing;
    // Every empty combo adds its own line, so one box lists all missing criteria at once.
    for (const auto &c : criteria) {
        if (dbvalue::toText(c.combo->BoundText()).trimmed().isEmpty())
            missing += QString::fromUtf16(c.missing) + QStringLiteral("\r\n");
    }
    if (!missing.isEmpty()) {
        core::TemplateMsgBox(missing, kReportFlags);
        return;
    }
    if (!fromDate()->IsValid() || !toDate()->IsValid()) {
        core::TemplateMsgBox(QStringLiteral("تاريخ وارد شده صحيح نيست"), kReportFlags);
        return;
    }

    datalib::Recordset rows;
    {
        core::Hourglass hourglass;
        try {
            // Arguments go in a fixed order: from-date and to-date as text, warehouse and type as
            // decimals, then the from and to goods codes as text.
            rows = core::session().gConnection->SPRecordset(
                QStringLiteral("sp_AsnadManfi"),
                {datalib::SpArg::in(fromDate()->Value(), DbType::Text), datalib::SpArg::in(toDate()->Value(), DbType::Text),
                 datalib::SpArg::in(dcbVemakID->BoundText(), DbType::Decimal),
                 datalib::SpArg::in(dcbNoeVemakID->BoundText(), DbType::Decimal),
                 datalib::SpArg::in(dcmbFKala->BoundText(), DbType::Text),
                 datalib::SpArg::in(dcmbTKala->BoundText(), DbType::Text)});
        } catch (const DbError &e) {
            core::TemplateMsgBox(e.message(), kReportFlags);
            return;
        }
    }
    // An empty result is told about and the window stays at the criteria height.
    if (rows.recordCount() == 0) {
        core::TemplateMsgBox(QStringLiteral("اطلاعاتي يافت نشد."), kReportFlags);
        return;
    }
    // This hourglass lasts to the end of the method, covering the display, the resize and the
    // centring.
    core::Hourglass hourglass;
    showResult(std::move(rows));
    setHeightInTwips(kResultHeight);
    core::CenterForm(this);
}

void FrmAsnadManfi::dcmbFKala_LostFocus()
{
    const QVariant first = dcmbFKala->BoundText();
    // Nothing is copied when no from-goods is chosen or when the to-goods combo already holds a
    // value, so a chosen end of the range is kept.
    if (dbvalue::toText(first).trimmed().isEmpty() || !dbvalue::isNull(dcmbTKala->BoundText()))
        return;
    dcmbTKala->setBoundText(first);
}

void FrmAsnadManfi::unloadLast()
{
    // Releases the warehouse and type bindings and then the viewer opened in Form_Load.
    datalib::UnboundComponent(dcbVemakID);
    datalib::UnboundComponent(dcbNoeVemakID);
    closeViewer();
}

}  // namespace vemak::documents
