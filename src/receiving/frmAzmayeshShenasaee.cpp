/*
 * One screen that serves three uses, chosen by the session's gAzmayeshOrKart: 0 is the laboratory,
 * kSendMode (2) sends samples for one notice, and any other value works on identification cards.
 * Form_Load builds three chained data views (notices, their rows, and the laboratory or card
 * rows): on aBarnameh, aRadifeBarnameh and aAzmayesh in lab mode, otherwise on aSanad,
 * aRadifeSanad and aKarteShenasaee. It then hangs each view under the one above and refreshes the
 * top one. The bottom view's command signals go through labCommand and labAfterCommand. In lab
 * mode LockResultsByRight closes result fields by access right, both on screen and again when a
 * row is written. In issue-card mode a separate viewer lists the cards of spr_KarteHavaleh, and
 * cmdShenasaee stores the chosen card through a stored procedure.
 */
#include "receiving/frmAzmayeshShenasaee.h"

#include "platform/reportman/ReportTypes.h"
#include "core/CardForms.h"
#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/CXViewer.h"
#include "dataview/ClsManiFest.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "receiving/LabResultRights.h"
#include "receiving/NoticePrintOut.h"
#include "session/Rights.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace vemak::receiving {

using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;

// Window titles for each mode, and the messages of ValidateLabSample and of the result locks;
// kLockedField takes a box's caption as %1.
const QString frmAzmayeshShenasaee::kLabCaption = QStringLiteral("آزمايشگاه");
const QString frmAzmayeshShenasaee::kSendCaption = QStringLiteral("ارسال به آزمايشگاه");
const QString frmAzmayeshShenasaee::kCardCaption = QStringLiteral("ايجاد كارت شناسايي");
const QString frmAzmayeshShenasaee::kBadSentQuantity = QStringLiteral("مقدار ارسالي اشتباه است");
const QString frmAzmayeshShenasaee::kBadPurity = QStringLiteral("درجه خلوص اشتباه است");
const QString frmAzmayeshShenasaee::kNoWeight = QStringLiteral("وزن تقريبي را وارد نماييد");
const QString frmAzmayeshShenasaee::kNoPurity = QStringLiteral("درجه خلوص را وارد نماييد");
const QString frmAzmayeshShenasaee::kLockedField = QStringLiteral("شما اجازه ثبت يا تغيير «%1» را نداريد");
const QString frmAzmayeshShenasaee::kNoticeFinalised =
    QStringLiteral("اطلاعيه ورود اين نمونه نهايي شده است و آزمايش آن قابل تغيير نيست");

namespace {

// The gAzmayeshOrKart value of send mode.
constexpr int kSendMode = 2;
// In card mode (gAzmayeshOrKart 1), a card transaction type of 101 or more makes this an
// issue-card screen.
constexpr int kFirstIssueType = 101;
// The aBarnameh.Vaziyat value of a final notice; it matches the fifth state option, counted from
// 0.
constexpr int kNoticeFinal = 4;
using reportman::kTwipsPerPixel;
// The grid columns of the card list the choice reads (behind the list's fixed first column).
constexpr int kCardNumberColumn = 4;
// The quantity of the chosen card in that same list, read by cmdShenasaee_Click.
constexpr int kCardQuantityColumn = 5;

// The table name handed to core::cardStoredHere for cards stored from this screen.
const QString kOlderCardTable = QStringLiteral("aKarteShenasaee");
// The access name whose right governs the laboratory view's commands.
const QString kLabAccess = QStringLiteral("mnuAzmayesh");
// Appended to the lab-mode notice filter, so that only notices with at least one row that has an
// aazmayesh sample are listed.
const QString kNoticesWithSamples = QStringLiteral(
    " AND aBarnameh.BarnamehSN IN (select aBarnameh.BarnamehSN FROM aBarnameh INNER JOIN aRadifeBarnameh "
    " ON aBarnameh.BarnamehSN = aRadifeBarnameh.BarnamehID INNER JOIN aazmayesh "
    " ON aRadifeBarnameh.RadifeBarnamehSN = aazmayesh.RadifeBarnamehID ) ");
// The lab-mode rows filter: only rows that have a sample in aazmayesh.
const QString kRowsWithSamples = QStringLiteral(
    " aRadifeBarnameh.RadifeBarnamehSN in(SELECT aRadifeBarnameh.RadifeBarnamehSN FROM aRadifeBarnameh INNER JOIN "
    " aazmayesh ON aRadifeBarnameh.RadifeBarnamehSN = aazmayesh.RadifeBarnamehID) ");

// A cell or field value as a number; empty or not a number counts as 0.
double labNumber(const QVariant &v)
{
    // The value is trimmed and then read as a double: " 12.5 " gives 12.5, while "abc" or null
    // gives 0.
    if (dbvalue::isNull(v))
        return 0;
    bool ok = false;
    const double d = dbvalue::toText(v).trimmed().toDouble(&ok);
    return ok ? d : 0;
}

// A cell or field value as an exact quantity; empty or not a number counts as 0.
Decimal labQuantity(const QVariant &v)
{
    // A null value, or text that Decimal::parse rejects, gives the default Decimal, which the
    // callers compare against as zero.
    return dbvalue::isNull(v) ? Decimal() : Decimal::parse(dbvalue::toText(v).trimmed()).value_or(Decimal());
}

// The grid column of a view's field (its value column), -1 when it has none.
int labColumnOf(dataview::CXDataView &view, const QString &field)
{
    // The first engine column whose key matches, ignoring case; callers that get -1 skip their
    // work.
    datalib::DataViewEngine &e = view.DataView().engine();
    for (int c = 0; c < e.columnCount(); ++c) {
        if (e.columnKey(c).compare(field, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

}  // namespace

// Only the widgets and layouts are made here; the data views are built in Form_Load, once the
// session mode is known.
frmAzmayeshShenasaee::frmAzmayeshShenasaee() : ScreenBase("frmAzmayeshShenasaee", kLabCaption)
{
    using core::named;
    using datalib::DataCombo;

    // sstParent holds the notice, row and grid tabs; sstChild holds the detail boxes and grid of
    // the lab or card rows.
    sstParent = named<QTabWidget>(this, "sstParent");
    sstChild = named<QTabWidget>(this, "sstChild");

    picDetails = box("picDetails");
    txtShomareh = named<QLineEdit>(picDetails, "txtShomareh");
    dcbTarafeSanadID = named<DataCombo>(picDetails, "dcbTarafeSanadID");
    dcbVemakID = named<DataCombo>(picDetails, "dcbVemakID");
    txtDate = named<QLineEdit>(picDetails, "txtDate");
    // The notice's state counts its options from 0 in their order, as on the notice screen:
    // "ابطال" is 0, "موقت" 1 and "نهايي" 4.
    fraVaziyat = core::optionFrame(picDetails, "fraVaziyat", QStringLiteral("وضعيت"));
    core::addOption(fraVaziyat, "Option1", QStringLiteral("ابطال"));
    core::addOption(fraVaziyat, "opnVaziyat1", QStringLiteral("موقت"));
    core::addOption(fraVaziyat, "opnVaziyat2", QStringLiteral("رزرو2"));
    core::addOption(fraVaziyat, "opnVaziyat3", QStringLiteral("رزرو3"));
    core::addOption(fraVaziyat, "opnVaziyat4", QStringLiteral("نهايي"));
    // The notice's boxes and state frame on one line, bound to the notice view's fields in
    // buildNoticeView or buildDocumentView.
    auto *noticeLine = new QHBoxLayout(picDetails);
    for (QWidget *w : std::initializer_list<QWidget *>{txtShomareh, dcbTarafeSanadID, dcbVemakID, txtDate, fraVaziyat})
        noticeLine->addWidget(w);

    picDetails1 = box("picDetails1");
    dcbKalaID = named<DataCombo>(picDetails1, "dcbKalaID");
    dcbKalaID2 = named<DataCombo>(picDetails1, "dcbKalaID2");
    txtMeghdareVaredeh = named<QLineEdit>(picDetails1, "txtMeghdareVaredeh");
    dcbVahedeSanjeshID = named<DataCombo>(picDetails1, "dcbVahedeSanjeshID");
    // The row's goods, quantity and unit boxes on one line, bound in the row view builders.
    auto *rowLine = new QHBoxLayout(picDetails1);
    for (QWidget *w : std::initializer_list<QWidget *>{dcbKalaID, dcbKalaID2, txtMeghdareVaredeh, dcbVahedeSanjeshID})
        rowLine->addWidget(w);

    // The grids' tab: the notice frame (grid and its command bar) above the row frame.
    picGrid12 = box("picGrid12");
    // The notice frame holds the notice grid and its command bar (Pic_1); send mode hides the
    // whole frame.
    fraSanadID = new QGroupBox(QStringLiteral("اطلاعيه ورود"), picGrid12);
    fraSanadID->setObjectName(QStringLiteral("fraSanadID"));
    picGrid = box("picGrid", fraSanadID);
    Pic_1 = box("Pic_1", fraSanadID);
    auto *noticeFrame = new QVBoxLayout(fraSanadID);
    noticeFrame->addWidget(picGrid, 1);
    noticeFrame->addWidget(Pic_1);
    fraRadifeSanad = new QGroupBox(QStringLiteral("رديف "), picGrid12);
    fraRadifeSanad->setObjectName(QStringLiteral("fraRadifeSanad"));
    picGrid1 = box("picGrid1", fraRadifeSanad);
    (new QVBoxLayout(fraRadifeSanad))->addWidget(picGrid1);
    auto *gridsLayout = new QVBoxLayout(picGrid12);
    gridsLayout->setContentsMargins(0, 0, 0, 0);
    gridsLayout->addWidget(fraSanadID, 1);
    gridsLayout->addWidget(fraRadifeSanad, 1);
    sstParent->addTab(picDetails, QStringLiteral("بارنامه"));
    sstParent->addTab(picDetails1, QStringLiteral("رديف بارنامه"));
    sstParent->addTab(picGrid12, QStringLiteral("مشاهده"));

    // The laboratory (or card) detail panel.
    picDetails2 = box("picDetails2");
    // Each detail box is created as a named child of picDetails2, which is what labelDetailBoxes
    // and boxCaption search for buddies.
    const auto line = [this](const char *name) { return named<QLineEdit>(picDetails2, name); };
    txtRadifeSanadID2 = line("txtRadifeSanadID2");
    // This box carries the row link (RadifeBarnamehID or RadifeSanadID) that the view fills; it is
    // not for typing.
    txtRadifeSanadID2->hide();
    txtErsalDate = line("txtErsalDate");
    txtMeghdareErsal = line("txtMeghdareErsal");
    txtNatijehDate = line("txtNatijehDate");
    txtNatijehDate_Mic = line("txtNatijehDate_Mic");
    txtEnghezaDate = line("txtEnghezaDate");
    txtVazneTaghribi = line("txtVazneTaghribi");
    txtMoshakhaseGhaleb = line("txtMoshakhaseGhaleb");
    txtDarajeh = line("txtDarajeh");
    txtTozih2 = line("txtTozih2");
    fraNatijeh = core::optionFrame(picDetails2, "fraNatijeh", QStringLiteral("نتيجه شيمياي"));
    Frm_NMic = core::optionFrame(picDetails2, "Frm_NMic", QStringLiteral("نتيجه  ميكروبيولوژي"));
    const std::pair<const char *, const char *> chemical[] = {
        {"opnNatijeh1", "قبول"}, {"opnNatijeh2", "مشروط"}, {"opnNatijeh3", "رد"}, {"opnNatijeh4", "ترخيص اضطراري"}};
    const std::pair<const char *, const char *> microbial[] = {{"opnNatijeh1_MIC", "قبول"},
                                                               {"opnNatijeh1_MIC2", "مشروط"},
                                                               {"opnNatijeh3_MIC", "رد"},
                                                               {"opnNatijeh4_MIC", "ترخيص اضطراري"}};
    // opnNatijeh1 keeps the first chemical option. ArrangeLabScreen enables these options again
    // only when gAzmayeshOrKart is 0.
    for (const auto &[name, text] : chemical) {
        QRadioButton *option = core::addOption(fraNatijeh, name, QString::fromUtf8(text));
        option->setEnabled(false);  // the laboratory mode opens them
        if (!opnNatijeh1)
            opnNatijeh1 = option;
    }
    // The microbial options stay enabled in every mode.
    for (const auto &[name, text] : microbial)
        core::addOption(Frm_NMic, name, QString::fromUtf8(text));
    txtShomarehKart = line("txtShomarehKart");
    txtMeghdar = line("txtMeghdar");
    chkIsHavaleh = named<QCheckBox>(picDetails2, "chkIsHavaleh");
    // Its field IsHavaleh gets its value from the card view's default, so the box is never shown.
    chkIsHavaleh->hide();
    // Each box with its caption, so that a message naming a field names one the user can find;
    // the captions are the columns' own (labelDetailBoxes), given when the views are built.
    QList<std::pair<QString, QWidget *>> pairs;
    // Every detail box gets a one-space caption for now. The frames carry their own titles, and
    // the hidden boxes get an empty caption.
    for (const LabBox &b : labBoxes())
        pairs.append({QStringLiteral(" "), b.box});
    for (QWidget *w : std::initializer_list<QWidget *>{fraNatijeh, Frm_NMic, txtRadifeSanadID2, chkIsHavaleh})
        pairs.append({QString(), w});
    core::captionedPairs(picDetails2, pairs);

    // The rows' view tab: the row grid beside the card list, with the command bar, card button and
    // navigation below.
    auto *view = new QWidget;
    picGrid2 = box("picGrid2", view);
    picViewKart = box("picViewKart", view);
    // It is shown again only on issue-card screens (ArrangeLabScreen).
    picViewKart->hide();
    cmdShenasaee = named<QPushButton>(view, "cmdShenasaee", QStringLiteral("انتخاب كارت"));
    picNavigation2 = box("picNavigation2", view);
    picCommands2 = box("picCommands2", view);
    auto *grids = new QHBoxLayout;
    grids->addWidget(picGrid2, 1);
    grids->addWidget(picViewKart, 1);
    auto *bar = new QHBoxLayout;
    bar->addWidget(picCommands2, 1);
    bar->addWidget(cmdShenasaee);
    bar->addWidget(picNavigation2);
    auto *viewLayout = new QVBoxLayout(view);
    viewLayout->addLayout(grids, 1);
    viewLayout->addLayout(bar);
    sstChild->addTab(picDetails2, QStringLiteral("تغيير"));
    sstChild->addTab(view, QStringLiteral("مشاهده"));

    // Under both tabs of the rows, since results are typed in the grid as well as in the boxes.
    lblLockedResults = named<QLabel>(this, "lblLockedResults");
    lblLockedResults->setWordWrap(true);
    lblLockedResults->hide();
    auto *layout = new QVBoxLayout(core::scrolledForm(this));
    layout->addWidget(sstParent, 1);
    layout->addWidget(sstChild, 1);
    layout->addWidget(lblLockedResults);
    // The starting size; send mode takes off the notice frame's height afterwards.
    resize(900, 680);

    connect(cmdShenasaee, &QPushButton::clicked, this, [this] { cmdShenasaee_Click(); });
}

frmAzmayeshShenasaee::~frmAzmayeshShenasaee()
{
    // Form_Unload runs on destruction.
    Form_Unload();
}

void frmAzmayeshShenasaee::Form_Load()
{
    const core::SessionState &s = core::session();
    // Mode and card transaction type come from the session. For example, type 101 in mode 1 makes
    // an issue-card screen, while type 100, or type 105 in mode 0, does not.
    AzmayeshOrKart = s.gAzmayeshOrKart;
    FromTarakoneshID = s.gCardTarakoneshID;
    IsIssueCard = FromTarakoneshID >= kFirstIssueType && AzmayeshOrKart == 1;
    // Arranging comes first, because it only needs the mode. Building must come before the parent
    // links, since m_rows and m_lab are null until then. Only the top view is refreshed, after the
    // others hang under it.
    ArrangeLabScreen();
    BuildLabViews();
    m_rows->setParent(m_notices);
    m_lab->setParent(m_rows);
    m_notices->Refresh(false, false);
    // Outside lab mode, the row that the document screen handed over through the session is
    // selected.
    if (!labMode())
        showHandedOverRow();
    if (IsIssueCard) {
        // The card list exists only on issue-card screens; elsewhere m_cards stays null, and
        // RefreshCardViewer and cmdShenasaee_Click return at once.
        m_cards = dataview::NewXViewer(*s.gConnection);
        m_cards->Init(picViewKart, nullptr);
        RefreshCardViewer();
    }
    setTahomaFonts();
    tuneFrames();
}

void frmAzmayeshShenasaee::ArrangeLabScreen()
{
    core::CenterForm(this);
    // The screen opens on the grids' tab of the notices (index 2) and the grid tab of the rows
    // (index 1).
    sstParent->setCurrentIndex(2);
    sstChild->setCurrentIndex(1);
    // The site combo is read-only: in lab mode the notice filter is pinned to the session's
    // gVemakSN.
    dcbVemakID->setEnabled(false);
    cmdShenasaee->setVisible(IsIssueCard);
    if (AzmayeshOrKart == 0) {
        setWindowTitle(kLabCaption);
        for (QRadioButton *option : fraNatijeh->findChildren<QRadioButton *>())
            option->setEnabled(true);
    } else if (AzmayeshOrKart == kSendMode) {
        setWindowTitle(kSendCaption);
        // The offset is given in twips and turned into pixels by integer division; at 15 twips a
        // pixel that is 153 by 180 pixels.
        move(pos() + QPoint(2300 / kTwipsPerPixel, 2700 / kTwipsPerPixel));
        // The one notice needs no grid: the rows take its place and the window shrinks by it.
        const int saved = fraSanadID->sizeHint().height();
        fraSanadID->hide();
        // The height loses the hidden frame's height but never drops below the minimum size hint;
        // for example, 680 high with a 200-high frame gives 480.
        resize(width(), std::max(height() - saved, minimumSizeHint().height()));
    } else {
        setWindowTitle(kCardCaption);
    }
    picViewKart->setVisible(IsIssueCard);
}

QList<frmAzmayeshShenasaee::LabBox> frmAzmayeshShenasaee::labBoxes() const
{
    // Each detail box with the table and column it shows. The constructor, labelDetailBoxes and
    // boxCaption all walk this one list.
    return {{txtErsalDate, "aAzmayesh", "ErsalDate"},
            {txtMeghdareErsal, "aAzmayesh", "MeghdareErsal"},
            {txtNatijehDate, "aAzmayesh", "NatijehDate"},
            {txtNatijehDate_Mic, "aAzmayesh", "NatijehDate_Mic"},
            {txtEnghezaDate, "aAzmayesh", "EnghezaDate"},
            {txtVazneTaghribi, "aAzmayesh", "VazneTaghribi"},
            {txtMoshakhaseGhaleb, "aAzmayesh", "MoshakhaseGhaleb"},
            {txtDarajeh, "aAzmayesh", "Darajeh"},
            {txtTozih2, "aAzmayesh", "Tozih"},
            {txtShomarehKart, "aKarteShenasaee", "ShomarehKart"},
            {txtMeghdar, "aKarteShenasaee", "Meghdar"}};
}

void frmAzmayeshShenasaee::labelDetailBoxes()
{
    // For each box, the direct child label whose buddy is that box takes the column's caption from
    // the connection, or the column name when there is none. The label also follows the box's
    // visibility, so this must run after the builders have hidden the other mode's boxes.
    const datalib::Connection &connection = *core::session().gConnection;
    for (const LabBox &b : labBoxes()) {
        for (QLabel *label : picDetails2->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
            if (label->buddy() != b.box)
                continue;
            const QString caption = connection.fieldCaption(QString::fromLatin1(b.table), QString::fromLatin1(b.column));
            label->setText(caption.isEmpty() ? QString::fromLatin1(b.column) : caption);
            label->setVisible(!b.box->isHidden());
        }
    }
}

QString frmAzmayeshShenasaee::boxCaption(const QString &field) const
{
    // The result fields are option frames with no buddy label, so their frame titles are used. Any
    // other field uses its buddy label's text, and an unknown field gives back its own name.
    if (field.compare(QLatin1String("Natijeh"), Qt::CaseInsensitive) == 0)
        return fraNatijeh->title();
    if (field.compare(QLatin1String("Natijeh_Mic"), Qt::CaseInsensitive) == 0)
        return Frm_NMic->title();
    for (const LabBox &b : labBoxes()) {
        if (field.compare(QLatin1String(b.column), Qt::CaseInsensitive) != 0)
            continue;
        for (QLabel *label : picDetails2->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            if (label->buddy() == b.box)
                return label->text();
    }
    return field;
}

void frmAzmayeshShenasaee::BuildLabViews()
{
    // Lab mode builds the notice, row and laboratory views; any other mode builds the document,
    // row and card views.
    if (labMode()) {
        buildNoticeView();
        buildNoticeRowView();
        buildLabView();
    } else {
        buildDocumentView();
        buildDocumentRowView();
        buildCardView();
    }
    // Captions come before the locks, because LockResultsByRight names the locked boxes through
    // boxCaption, which reads these labels.
    labelDetailBoxes();
    if (labMode())
        LockResultsByRight();
}

void frmAzmayeshShenasaee::buildNoticeView()
{
    const core::SessionState &s = core::session();
    dataview::CXDataView &dv = newView();
    m_notices = &dv;
    dv.Init(picGrid, picDetails, Pic_1, nullptr, 136);
    dv.setTableName(QStringLiteral("aBarnameh"));
    dv.setAccessRight(session::RightView);
    // Lab mode lists this site's notices of the working year that have samples. Other modes show
    // only the one notice the session names in gCardSanadSN.
    if (AzmayeshOrKart == 0) {
        // The stored dates are yymmdd: the working year's two digits begin them (1403 gives "03").
        const QString year = QString::number(core::ShamsiYearOf(core::ShamsiDateOf(s.gWorkDate, 0))).mid(2, 2);
        dv.setSQLWhere(QStringLiteral(" aBarnameh.VemakID = ? AND aBarnameh.Date Like ?") + kNoticesWithSamples,
                       {dbvalue::fromDecimal(s.gVemakSN), QVariant(year + u'%')});
    } else {
        dv.setSQLWhere(QStringLiteral(" aBarnameh.BarnamehSN = ?"), {dbvalue::fromDecimal(s.gCardSanadSN)});
    }
    datalib::DataViewFields &f = dv.Fields();
    f.Add(QStringLiteral("BarnamehSN"), QString(), 1);
    f.Add(QStringLiteral("Shomareh"), txtShomareh);
    f.Add(QStringLiteral("TarafeSanadID"), dcbTarafeSanadID);
    f.Add(QStringLiteral("VemakID"), dcbVemakID);
    f.Add(QStringLiteral("Date"), txtDate, 2);
    f.Add(QStringLiteral("ShomarehMashin"));
    f.Add(QStringLiteral("ShomarehGovahinameh"));
    // With base 0, the fifth option stores 4, which is kNoticeFinal, the state that noticeShown
    // and the store check test for.
    f.Add(QStringLiteral("Vaziyat"), fraVaziyat).setOptionBase(0);
    // Each time a notice's details are filled, the laboratory commands are set again for that
    // notice's state. The direct connection does this before the fill returns.
    connect(&dv, &dataview::CXDataView::FillDetailsWithData, this,
            [this](const datalib::FieldValues &, bool) { noticeShown(); }, Qt::DirectConnection);
}

void frmAzmayeshShenasaee::buildDocumentView()
{
    const core::SessionState &s = core::session();
    dataview::CXDataView &dv = newView();
    m_notices = &dv;
    dv.Init(picGrid, picDetails, Pic_1, nullptr, 136);
    dv.setTableName(QStringLiteral("aSanad"));
    dv.setAccessRight(session::RightView);
    // The document screen hands over its document through gCardSanadSN; unloadMore clears that
    // value.
    dv.setSQLWhere(QStringLiteral(" aSanad.SanadSN = ?"), {dbvalue::fromDecimal(s.gCardSanadSN)});
    datalib::DataViewFields &f = dv.Fields();
    f.Add(QStringLiteral("SanadSN"), QString(), 1);
    f.Add(QStringLiteral("Shomareh"), txtShomareh);
    f.Add(QStringLiteral("TarafeSanadID"), dcbTarafeSanadID);
    f.Add(QStringLiteral("VemakID"), dcbVemakID);
    f.Add(QStringLiteral("Date"), txtDate, 2);
    f.Add(QStringLiteral("TarakoneshID"));
    f.Add(QStringLiteral("Vaziyat"));
}

void frmAzmayeshShenasaee::buildNoticeRowView()
{
    const core::SessionState &s = core::session();
    dataview::CXDataView &dv = newView();
    m_rows = &dv;
    dv.Init(picGrid1, picDetails1, nullptr, nullptr, 64);
    dv.setTableName(QStringLiteral("aRadifeBarnameh"));
    dv.setAccessRight(session::RightView);
    // Only lab mode narrows the rows to those with samples.
    if (AzmayeshOrKart == 0)
        dv.setSQLWhere(kRowsWithSamples);
    datalib::DataViewFields &f = dv.Fields();
    f.Add(QStringLiteral("BarnamehID"), QString(), 1);
    // A new row's key starts from the session's gIdentifier.
    f.Add(QStringLiteral("RadifeBarnamehSN"), QString(), s.gSNOption).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    f.Add(QStringLiteral("KalaID->KalaCode as KalaID1"), dcbKalaID2);
    f.Add(QStringLiteral("KalaID"), dcbKalaID);
    // The goods' unit shares the hidden second goods combo.
    f.Add(QStringLiteral("KalaID->VahedeSanjeshID as KalaID2"), dcbKalaID2, 1);
    dcbKalaID2->setVisible(false);
    // The goods' laboratory rule rides on a look-up; ValidateLabSample reads its shown text.
    f.Add(QStringLiteral("KalaID->Azmayesh AS AzmayeshKala"), QStringLiteral("DataCombo"), 1);
    f.Add(QStringLiteral("MeghdareVaredeh"), txtMeghdareVaredeh);
    // The unit is read through the goods table (aKala).
    f.Add(QStringLiteral("aKala.VahedeSanjeshID"), dcbVahedeSanjeshID);
    connect(&dv, &dataview::CXDataView::AfterCommandClick, this,
            [this](int) { dataview::clsManiFest().ChangeCtlContainer_DataView(this); }, Qt::DirectConnection);
}

void frmAzmayeshShenasaee::buildDocumentRowView()
{
    const core::SessionState &s = core::session();
    dataview::CXDataView &dv = newView();
    m_rows = &dv;
    dv.Init(picGrid1, picDetails1, nullptr, nullptr, 64);
    dv.setTableName(QStringLiteral("aRadifeSanad"));
    dv.setAccessRight(session::RightView);
    datalib::DataViewFields &f = dv.Fields();
    f.Add(QStringLiteral("SanadID"), QString(), 1);
    f.Add(QStringLiteral("RadifeSanadSN"), QString(), s.gSNOption);
    f.Add(QStringLiteral("KalaID->KalaCode as KalaID1"), dcbKalaID2);
    f.Add(QStringLiteral("KalaID"), dcbKalaID);
    dcbKalaID2->setVisible(false);
    f.Add(QStringLiteral("MeghdareVaredeh"), txtMeghdareVaredeh);
    // The issued quantity has no box; labAfterCommand and cmdShenasaee_Click read it from the row.
    f.Add(QStringLiteral("MeghdareSadereh"));
}

void frmAzmayeshShenasaee::buildLabView()
{
    const core::SessionState &s = core::session();
    const bool send = AzmayeshOrKart == kSendMode;
    dataview::CXDataView &dv = newView();
    m_lab = &dv;
    dv.Init(picGrid2, picDetails2, picCommands2, picNavigation2, 79);
    dv.setEditInGrid(true);
    dv.setTableName(QStringLiteral("aAzmayesh"));
    // The right of kLabAccess bounds this view's commands; noticeShown narrows them further to
    // open notices.
    dv.setAccessRight(session::GetAccessRight(kLabAccess));
    // In mode 2 the laboratory's own columns have no detail box.
    const auto control = [send](QWidget *box) { return send ? nullptr : box; };
    // A null box adds the field with no control, so in send mode the column stays in the grid
    // without a detail box.
    const auto add = [&dv](const QString &name, QWidget *box, int option = 0) -> datalib::DvField & {
        return box ? dv.Fields().Add(name, box, option) : dv.Fields().Add(name, QString(), option);
    };
    datalib::DataViewFields &f = dv.Fields();
    f.Add(QStringLiteral("AzmayeshSN"), QString(), s.gSNOption).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    // The link to the selected row, held in the hidden box.
    f.Add(QStringLiteral("RadifeBarnamehID"), txtRadifeSanadID2, 1);
    f.Add(QStringLiteral("ErsalDate"), txtErsalDate, 2);
    f.Add(QStringLiteral("MeghdareErsal"), txtMeghdareErsal);
    add(QStringLiteral("NatijehDate"), control(txtNatijehDate), 2);
    add(QStringLiteral("NatijehDate_Mic"), control(txtNatijehDate_Mic), 2);
    add(QStringLiteral("EnghezaDate"), control(txtEnghezaDate), 2);
    add(QStringLiteral("VazneTaghribi"), control(txtVazneTaghribi));
    add(QStringLiteral("MoshakhaseGhaleb"), control(txtMoshakhaseGhaleb));
    add(QStringLiteral("Darajeh"), control(txtDarajeh));
    datalib::DvField &chemical = f.Add(QStringLiteral("Natijeh"), fraNatijeh);
    // Base 1: the first option stores 1, the second 2, and so on.
    chemical.setOptionBase(1);
    // Outside send mode a new row proposes 2 for the result; LockResultsByRight drops this
    // proposal when the user may not enter the result.
    chemical.setDefaultValue(send ? QVariant() : QVariant(2));
    datalib::DvField &microbial = f.Add(QStringLiteral("Natijeh_Mic"), Frm_NMic);
    microbial.setOptionBase(1);
    microbial.setDefaultValue(send ? QVariant() : QVariant(2));
    microbial.setCaption(QStringLiteral("نتيجه ميكروبيولوژي"));
    add(QStringLiteral("Tozih"), control(txtTozih2));
    f.Add(QStringLiteral("IUserId"), QString(), s.gSNOption).setDefaultValue(s.gUserID);
    f.Add(stampField(QStringLiteral("aAzmayesh"), "IDate", "IDate_2"), QString(), s.gSNOption)
        .setCaption(QStringLiteral("تاريخ ثبت"));
    // Plain IDate gets a null default, so a new row does not put a date of its own in it.
    f.Add(QStringLiteral("IDate"), QString(), 1).setDefaultValue(QVariant());
    f.Add(QStringLiteral("UUserId"), QString(), s.gSNOption);
    f.Add(stampField(QStringLiteral("aAzmayesh"), "UDate", "UDate_2"), QString(), s.gSNOption)
        .setCaption(QStringLiteral("تاريخ اصلاح"));
    f.Add(QStringLiteral("UDate"), QString(), 1).setDefaultValue(QVariant());
    // The card's boxes, and their labels, are hidden in lab mode.
    for (QWidget *cardBox : std::initializer_list<QWidget *>{txtShomarehKart, txtMeghdar})
        core::showWithLabel(cardBox, false);

    // Both signals are direct connections, so labCommand can still cancel through its bool
    // reference before the view acts.
    connect(&dv, &dataview::CXDataView::CommandClick, this, [this](int command, bool &cancel) { labCommand(command, cancel); },
            Qt::DirectConnection);
    connect(&dv, &dataview::CXDataView::AfterCommandClick, this, [this](int command) { labAfterCommand(command); },
            Qt::DirectConnection);
}

void frmAzmayeshShenasaee::buildCardView()
{
    const core::SessionState &s = core::session();
    dataview::CXDataView &dv = newView();
    m_lab = &dv;
    dv.Init(picGrid2, picDetails2, picCommands2, picNavigation2, 79);
    dv.setEditInGrid(true);
    dv.setTableName(QStringLiteral("aKarteShenasaee"));
    // Cards are listed by card number.
    dv.setSQLOrderBy(QStringLiteral("aKarteShenasaee.ShomarehKart"));
    datalib::DataViewFields &f = dv.Fields();
    f.Add(QStringLiteral("KarteShenasaeeSN"), QString(), s.gSNOption).setDefaultValue(dbvalue::fromDecimal(s.gIdentifier));
    f.Add(QStringLiteral("RadifeSanadID"), txtRadifeSanadID2, 1);
    f.Add(QStringLiteral("ShomarehKart"), txtShomarehKart);
    f.Add(QStringLiteral("Meghdar"), txtMeghdar);
    // Cards added on an issue-card screen are marked with 1.
    f.Add(QStringLiteral("IsHavaleh"), chkIsHavaleh).setDefaultValue(IsIssueCard ? 1 : 0);
    chkIsHavaleh->hide();
    txtShomarehKart->setEnabled(true);
    // Every laboratory box and result frame is hidden, with its label, in card mode.
    for (QWidget *labBox : std::initializer_list<QWidget *>{txtErsalDate, txtMeghdareErsal, txtNatijehDate, txtNatijehDate_Mic,
                                                           txtEnghezaDate, txtVazneTaghribi, txtMoshakhaseGhaleb, txtDarajeh,
                                                           txtTozih2, fraNatijeh, Frm_NMic})
        core::showWithLabel(labBox, false);
    // An issue-card screen never adds rows through the view: the New command is off and the right
    // allows only update and delete. Cards come in through cmdShenasaee_Click instead.
    if (IsIssueCard) {
        dv.setAccessRight(session::RightUpdate | session::RightDelete);
        dv.setCommandEnabled(CmdNew, false);
    }
    // A card of this table names no maker: one the view adds is the user's own once stored.
    dv.setStoreHook([this](const datalib::StoreHookCall &call) {
        if (call.kind == datalib::StoreKind::Insert)
            m_cardAdded = call.key;
    });
    connect(&dv, &dataview::CXDataView::AfterSPExecute, this,
            [this](int kind, const datalib::StoreCommand &) {
                const QVariant added = std::exchange(m_cardAdded, QVariant());
                if (kind == int(datalib::StoreKind::Insert))
                    core::cardStoredHere(kOlderCardTable, added);
            },
            Qt::DirectConnection);
    connect(&dv, &dataview::CXDataView::CommandClick, this, [this](int command, bool &cancel) { labCommand(command, cancel); },
            Qt::DirectConnection);
    connect(&dv, &dataview::CXDataView::AfterCommandClick, this, [this](int command) { labAfterCommand(command); },
            Qt::DirectConnection);
}

void frmAzmayeshShenasaee::LockResultsByRight()
{
    // Each lock step reads the right of its own access name. Steps marked onInsert lock their
    // fields against entry on new rows; the others lock them against change.
    for (const LabResultLock &step : kLabResultLocks) {
        const bool locked = resultFieldsLocked(session::GetAccessRight(QString::fromLatin1(step.accessName)));
        for (int i = 0; i < step.fieldCount; ++i) {
            datalib::DvField &field = m_lab->Fields()(QString::fromLatin1(step.fields[i]));
            if (step.onInsert)
                field.setLockInsert(locked);
            else
                field.setLockUpdate(locked);
        }
    }
    // The boxes and cells stay closed without a word otherwise: each box says why, and so does
    // a line under the rows, naming the boxes as their labels do.
    QStringList lockedCaptions;
    // A second pass gathers each locked field's caption once and puts the reason on that field's
    // own control.
    for (const LabResultLock &step : kLabResultLocks) {
        for (int i = 0; i < step.fieldCount; ++i) {
            const QString name = QString::fromLatin1(step.fields[i]);
            const datalib::DvField &field = m_lab->Fields()(name);
            if (!field.LockInsert() && !field.LockUpdate())
                continue;
            const QString caption = boxCaption(name);
            if (!lockedCaptions.contains(caption))
                lockedCaptions << caption;
            if (auto *box = qobject_cast<QWidget *>(field.Component()))
                box->setToolTip(kLockedField.arg(caption));
        }
    }
    lblLockedResults->setText(kLockedField.arg(lockedCaptions.join(QStringLiteral("، "))));
    // The line under the rows is shown only when at least one field is locked.
    lblLockedResults->setVisible(!lockedCaptions.isEmpty());
    // The locks hold in the write as well: a new row brings no result the user may not
    // enter, a changed row changes no field locked against change. (A new row's sample
    // fields are the screen's to propose, as the notice's date is.)
    m_lab->setStoreCheck([this](const datalib::StoreHookCall &call) {
        // After unloadMore has cleared m_lab, the check does nothing.
        if (!m_lab)
            return;
        // The notice's state as stored now: another clerk may have made it final since this
        // screen showed it open.
        const bool removal = call.kind == datalib::StoreKind::Delete;
        // A delete finds its notice through the row link's before-value; inserts and updates use
        // the value being written.
        const QVariant goodsRow = call.writtenValue(QStringLiteral("RadifeBarnamehID"));
        const datalib::Recordset notice = core::session().gConnection->readForUpdate(
            QStringLiteral("aBarnameh"), QStringLiteral("Vaziyat"),
            QStringLiteral("BarnamehSN = (SELECT BarnamehID FROM aRadifeBarnameh WHERE RadifeBarnamehSN = ?)"),
            {removal ? call.beforeValue(QStringLiteral("RadifeBarnamehID")) : goodsRow});
        // A notice that cannot be found reads as null, which does not count as final.
        const QVariant state = notice.eof() ? QVariant() : notice.value(0);
        // A stored state of "4" (after trimming) refuses inserts, changes and deletes alike.
        if (!dbvalue::isNull(state) && dbvalue::toText(state).trimmed() == QString::number(kNoticeFinal))
            throw DbError(kNoticeFinalised);
        // A delete is refused only by a final notice, not by the field locks.
        if (removal)
            return;
        const bool insert = call.kind == datalib::StoreKind::Insert;
        for (const LabResultLock &step : kLabResultLocks) {
            // Only the steps for this kind of write are checked, and on insert the sample-field
            // step is skipped.
            if (step.onInsert != insert || (insert && step.fields == kSampleFields))
                continue;
            for (int i = 0; i < step.fieldCount; ++i) {
                datalib::DvField &field = m_lab->Fields()(QString::fromLatin1(step.fields[i]));
                if (!(insert ? field.LockInsert() : field.LockUpdate()))
                    continue;
                const QVariant value = call.writtenValue(QString::fromLatin1(step.fields[i]));
                // On a new row an empty value or a result of 0 is no entry.
                const QString text = dbvalue::isNull(value) ? QString() : dbvalue::toText(value).trimmed();
                // For example, inserting 0 into a locked Natijeh passes, while 2 is refused. On
                // update, any difference from the before-value is refused.
                const bool changed = insert ? !text.isEmpty() && text != QLatin1String("0")
                                            : !dbvalue::sameValue(value, call.beforeValue(QString::fromLatin1(step.fields[i])));
                if (changed)
                    throw DbError(kLockedField.arg(field.Caption()));
            }
        }
    });
    // A result the user may not enter is not proposed either.
    if (m_lab->Fields()(QStringLiteral("Natijeh")).LockInsert())
        m_lab->Fields()(QStringLiteral("Natijeh")).setDefaultValue(QVariant());
    if (m_lab->Fields()(QStringLiteral("Natijeh_Mic")).LockInsert())
        m_lab->Fields()(QStringLiteral("Natijeh_Mic")).setDefaultValue(QVariant());
}

void frmAzmayeshShenasaee::showHandedOverRow()
{
    // The row the document screen had selected, when the document lists it.
    const QVariant wanted = dbvalue::fromDecimal(core::session().gCardRadifeSanadSN);
    datalib::DataViewEngine &e = m_rows->DataView().engine();
    // Without a RadifeSanadSN column, the row position is left as it is.
    const int keyColumn = labColumnOf(*m_rows, QStringLiteral("RadifeSanadSN"));
    if (keyColumn < 0)
        return;
    // Keys are compared as decimals, and the first matching row is selected.
    for (qint64 r = 0; r < e.DataRows(); ++r) {
        if (dbvalue::toDecimal(e.cellValue(r, keyColumn)) == dbvalue::toDecimal(wanted)) {
            e.moveTo(r);
            return;
        }
    }
}

// ---- commands ------------------------------------------------------------------------------

void frmAzmayeshShenasaee::noticeShown()
{
    if (!m_lab)
        return;
    // A cancelled notice (0) counts as open; only a final one closes its laboratory rows.
    const bool open = dbvalue::toText((*m_notices)(QStringLiteral("Vaziyat"))).trimmed() != QString::number(kNoticeFinal);
    // Each command needs both an open notice and its right bit. With only the insert right, for
    // example, New is the only one enabled.
    const int rights = m_lab->AccessRight();
    m_lab->setCommandEnabled(CmdNew, open && (rights & session::RightInsert));
    m_lab->setCommandEnabled(CmdEdit, open && (rights & session::RightUpdate));
    m_lab->setCommandEnabled(CmdDelete, open && (rights & session::RightDelete));
}

void frmAzmayeshShenasaee::labCommand(int command, bool &cancel)
{
    // Outside lab mode, a save first proposes a card number (see ProposeCardNumber for when it
    // does so).
    if (!labMode()) {
        if (command == CmdSave)
            ProposeCardNumber();
        return;
    }
    const bool hasResult = labNumber((*m_lab)(QStringLiteral("Natijeh"))) != 0;
    // m_proposeAccepted is set again on each command. labAfterCommand reads it and then clears it.
    m_proposeAccepted = false;
    if (command == CmdEdit) {
        // In send mode a row that already has a chemical result is neither edited nor deleted. In
        // lab mode, editing a row with no result while Natijeh is open to change asks
        // labAfterCommand to propose 1.
        if (AzmayeshOrKart == kSendMode && hasResult)
            cancel = true;
        else if (AzmayeshOrKart == 0 && !hasResult && !m_lab->Fields()(QStringLiteral("Natijeh")).LockUpdate())
            m_proposeAccepted = true;
    } else if (command == CmdDelete) {
        if (AzmayeshOrKart == kSendMode && hasResult)
            cancel = true;
    } else if (command == CmdSave) {
        // A failed check keeps the row from being saved.
        if (!ValidateLabSample())
            cancel = true;
    }
}

void frmAzmayeshShenasaee::labAfterCommand(int command)
{
    const core::SessionState &s = core::session();
    if (command == CmdNew) {
        if (labMode()) {
            // A new sample takes the notice's date as its send date.
            m_lab->Fields()(QStringLiteral("ErsalDate")).setValue((*m_notices)(QStringLiteral("Date")));
        } else {
            ProposeCardNumber();
            const double received = labNumber((*m_rows)(QStringLiteral("MeghdareVaredeh")));
            const double issued = labNumber((*m_rows)(QStringLiteral("MeghdareSadereh")));
            // A new card gets the next number and the larger of the received and issued
            // quantities; for example, 120 and 80 give 120.
            m_lab->Fields()(QStringLiteral("Meghdar")).setValue(std::max(received, issued));
        }
    } else if (command == CmdEdit && labMode()) {
        // An edit stamps the current user as the updater.
        m_lab->Fields()(QStringLiteral("UUserId")).setValue(s.gUserID);
        // The result is set to 1 only when the edit was flagged and the view reports state 2.
        if (m_proposeAccepted && m_lab->State() == 2)
            m_lab->Fields()(QStringLiteral("Natijeh")).setValue(1);
    } else if ((command == CmdDelete || command == CmdSave) && IsIssueCard) {
        // On an issue-card screen, a delete or save refreshes the card list.
        RefreshCardViewer();
    }
    m_proposeAccepted = false;
    dataview::clsManiFest().ChangeCtlContainer_DataView(this);
}

bool frmAzmayeshShenasaee::ValidateLabSample()
{
    QString text;
    const auto collect = [&text](const QString &message) { text += message + QStringLiteral("\r\n"); };
    // Every failed rule adds its own line, so one message can list several problems; a sent
    // quantity of 0 with purity 120 gives two lines.
    if (labNumber((*m_lab)(QStringLiteral("MeghdareErsal"))) <= 0)
        collect(kBadSentQuantity);
    const double purity = labNumber((*m_lab)(QStringLiteral("Darajeh")));
    // Purity must lie from 0 to 100, both ends included.
    if (purity < 0 || purity > 100)
        collect(kBadPurity);
    // The look-up's value is the goods key; its shown text is the goods' rule.
    const int rule = int(labNumber(m_rows->Fields()(QStringLiteral("AzmayeshKala")).Text()));
    // Rule 1 asks for a positive approximate weight, and rule 2 for a positive purity; other rules
    // ask for neither.
    if (rule == 1 && labNumber((*m_lab)(QStringLiteral("VazneTaghribi"))) <= 0)
        collect(kNoWeight);
    else if (rule == 2 && purity <= 0)
        collect(kNoPurity);
    if (text.isEmpty())
        return true;
    // The collected lines are shown, and the false result makes labCommand cancel the save.
    core::TemplateMsgBox(text, 0);
    return false;
}

// ---- the card mode -------------------------------------------------------------------------

void frmAzmayeshShenasaee::ProposeCardNumber()
{
    // A number is proposed only when the view is in state 1 and this is not an issue-card screen.
    if (m_lab->State() != 1 || IsIssueCard)
        return;
    QVariant highest;
    core::session().gConnection->CallSP(QStringLiteral("sp_ShomarehKartMax"), {datalib::SpArg::out(highest)});
    // The next number is the highest plus one: 457 gives 458, and a null output reads as 0 and
    // gives 1.
    m_lab->Fields()(QStringLiteral("ShomarehKart")).setValue(highest.toLongLong() + 1);
}

void frmAzmayeshShenasaee::RefreshCardViewer()
{
    // With no card viewer there is nothing to refresh.
    if (!m_cards)
        return;
    // The cards are listed for the current row's goods and the notice's date. The recordset is
    // kept in m_cardRows because the viewer is given its address.
    m_cardRows = core::session().gConnection->SPRecordset(
        QStringLiteral("spr_KarteHavaleh"), {datalib::SpArg::in((*m_rows)(QStringLiteral("KalaID")), DbType::Decimal),
                                              datalib::SpArg::in((*m_notices)(QStringLiteral("Date")), DbType::Text)});
    m_cards->setDataSource(&m_cardRows);
}

void frmAzmayeshShenasaee::cmdShenasaee_Click()
{
    if (!m_cards || !IsIssueCard)
        return;
    datalib::FlexGrid &list = *m_cards->FlexGrid();
    // Nothing happens when no data row is selected in the list, or when the list has only its
    // fixed rows.
    if (list.Row() < list.FixedRows() || list.Rows() <= list.FixedRows())
        return;
    const qint64 card = list.TextMatrix(list.Row(), kCardNumberColumn).trimmed().toLongLong();
    const Decimal cardQuantity = labQuantity(list.TextMatrix(list.Row(), kCardQuantityColumn));

    datalib::DataViewEngine &cards = m_lab->DataView().engine();
    const int numberColumn = labColumnOf(*m_lab, QStringLiteral("ShomarehKart"));
    const int quantityColumn = labColumnOf(*m_lab, QStringLiteral("Meghdar"));
    bool given = false;
    Decimal total;
    // The scan notes whether this card number is already on the document row, and sums the
    // quantities of all cards already there.
    for (qint64 r = 0; r < cards.DataRows(); ++r) {
        given = given || cards.cellValue(r, numberColumn).toLongLong() == card;
        total += labQuantity(cards.cellValue(r, quantityColumn));
    }
    Decimal quantity;
    if (!given) {
        // The quantity given is what remains of the issued amount, capped at the card's own
        // quantity. For example, issued 100 with 60 given and a card of 30 gives 30; a card of 50
        // gives 40.
        quantity = labQuantity((*m_rows)(QStringLiteral("MeghdareSadereh"))) - total;
        if (quantity > Decimal() && cardQuantity < quantity)
            quantity = cardQuantity;
    }
    // A card already given, or nothing left to give, stores nothing.
    if (!(quantity > Decimal()))
        return;
    // The new card's key takes the site's fraction.
    const core::SessionState &s = core::session();
    // For example, a gIdentifier of 1234.05 starts the key at 0.05.
    QVariant cardKey = dbvalue::fromDecimal(s.gIdentifier - s.gIdentifier.floor());
    // The arguments are the key (in and out), the document row's key, the card number, the
    // quantity and 1.
    s.gConnection->CallSP(QStringLiteral("aKarteShenasaee_Insert"),
                          {datalib::SpArg::inOut(cardKey), datalib::SpArg::in((*m_rows)(QStringLiteral("RadifeSanadSN")), DbType::Decimal),
                           datalib::SpArg::in(card, DbType::Int32), datalib::SpArg::in(dbvalue::fromDecimal(quantity), DbType::Decimal),
                           datalib::SpArg::in(1, DbType::Int32)});
    // The procedure gives the card's key back: the card names no maker, and is the user's own.
    core::cardStoredHere(kOlderCardTable, cardKey);
    // Both the card rows and the card list are read again, so that the card just given shows as
    // taken.
    m_lab->Refresh(false, false);
    RefreshCardViewer();
}

void frmAzmayeshShenasaee::ShowLabNoticeReport()
{
    // Only in lab mode, and only once the notice view exists.
    if (!m_notices || !labMode())
        return;
    m_notices->IgnoreDefaultAction();
    const QVariant notice = (*m_notices)(QStringLiteral("BarnamehSN"));
    // Without a selected notice there is nothing to print.
    if (dbvalue::isNull(notice))
        return;
    showNoticePrint(notice);
}

void frmAzmayeshShenasaee::unloadMore()
{
    // The card viewer is released first. The view pointers are then cleared, so the store check
    // and noticeShown return early from then on. gCardSanadSN is cleared so that a later opening
    // does not pick up this document.
    if (m_cards) {
        m_cards->Done();
        m_cards.reset();
    }
    m_lab = nullptr;
    m_rows = nullptr;
    m_notices = nullptr;
    core::session().gCardSanadSN = Decimal();
}

}  // namespace vemak::receiving
