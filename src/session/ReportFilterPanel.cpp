/*
 * A report screen shaped by its Member. The constructor builds the warehouse and warehouse-type
 * filters (as lists, as combos or not at all), the date and goods ranges, the command buttons and
 * the layout. Form_Load then binds the dates, fills the filters from the warehouse connection,
 * limited to the user's enabled warehouses, binds the goods range and creates the viewer. The
 * buttons do nothing until that viewer exists. cmdOK checks the inputs, runs the report call and
 * gives its rows to the viewer. The viewer's GetGridProperties signal then calls back to format
 * the grid according to the member's layout.
 */
#include "session/ReportFilterPanel.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ClsManiFest.h"
#include "dataview/GoodsRange.h"
#include "dataview/KeyList.h"
#include "dataview/frmShowHideCols.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/FilterCondition.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::session {

namespace {

// Critical, right-aligned, read right to left (1572880).
constexpr qint32 kFilterMessageFlags = os::MbCritical | os::MbRightAlign | os::MbRtlReading;

// The bound value is converted to text and trimmed, so a blank choice gives an empty text, which
// cmdOK reports as not chosen.
QString comboValue(const datalib::DataCombo *combo)
{
    return dbvalue::toText(combo->BoundText()).trimmed();
}

}  // namespace

// ScreenBase is built from the member's name and caption before the member is moved into m_member,
// since base classes are initialised first.
ReportFilterPanel::ReportFilterPanel(Member member)
    : ScreenBase(member.objectName, member.caption), m_member(std::move(member))
{
    setHelpTopic(m_member.help);
    auto *frame = core::named<QGroupBox>(this, "Frame1");
    QWidget *warehouse = nullptr;
    QWidget *type = nullptr;
    // For any other setting, warehouse and type stay null, so the top grid gets no filter labels
    // or controls.
    if (m_member.filters == Filters::Lists) {
        lstVemak = new dataview::KeyList(frame);
        lstVemak->setObjectName(QStringLiteral("lstVemak"));
        lstNoeVemak = new dataview::KeyList(frame);
        lstNoeVemak->setObjectName(QStringLiteral("lstNoeVemak"));
        warehouse = lstVemak;
        type = lstNoeVemak;
    } else if (m_member.filters == Filters::Combos) {
        dcbVemakID = core::named<datalib::DataCombo>(frame, "dcbVemakID");
        dcbNoeVemakID = core::named<datalib::DataCombo>(frame, "dcbNoeVemakID");
        warehouse = dcbVemakID;
        type = dcbNoeVemakID;
    }
    txtFDate = core::named<QLineEdit>(frame, "txtFDate");
    txtTDate = core::named<QLineEdit>(frame, "txtTDate");
    dbcFKala = core::named<datalib::DataCombo>(frame, "dbcFKala");
    dbcTKala = core::named<datalib::DataCombo>(frame, "dbcTKala");
    cmdOK = core::named<QPushButton>(frame, "cmdOK", QStringLiteral("تاييد"));
    cmdExit = core::named<QPushButton>(frame, "cmdExit", QStringLiteral("خروج"));
    auto *fraExit = core::named<QGroupBox>(this, "fraExit");
    cmdShowHideCols = core::named<QPushButton>(fraExit, "cmdShowHideCols", QStringLiteral("نمايش ستونها"));
    cmdExcel = core::named<QPushButton>(fraExit, "cmdExcel", QStringLiteral("EXCEL"));
    cmdPrint = core::named<QPushButton>(fraExit, "cmdPrint", QStringLiteral("چاپ گزارش"));
    cmdRefresh = core::named<QPushButton>(fraExit, "cmdRefresh", QStringLiteral("بازخواني"));
    picMrpGrid = box("picMrpGrid");
    picN = box("picN");

    auto *top = new QGridLayout;
    if (warehouse) {
        top->addWidget(new QLabel(QStringLiteral("انتخاب وماک "), frame), 0, 0);
        top->addWidget(warehouse, 1, 0);
        top->addWidget(new QLabel(QStringLiteral("نوع وماک "), frame), 0, 1);
        top->addWidget(type, 1, 1);
    }
    m_own = new QGridLayout;
    // The own-filter grid spans both rows in column 2, between the filters and the run buttons in
    // column 3.
    top->addLayout(m_own, 0, 2, 2, 1);
    auto *run = new QVBoxLayout;
    run->addWidget(cmdOK);
    run->addWidget(cmdExit);
    top->addLayout(run, 0, 3, 2, 1);
    auto *dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("تاريخ :"), frame));
    dates->addWidget(new QLabel(QStringLiteral("از"), frame));
    dates->addWidget(txtFDate);
    dates->addWidget(new QLabel(QStringLiteral("تا"), frame));
    dates->addWidget(txtTDate);
    dates->addStretch(1);
    QWidget *goodsParent = frame;
    // With a goods frame the two goods combos move into the FraKala box, and the shorter labels
    // below are used because the box's title already names the goods.
    if (m_member.goodsFrame) {
        goodsParent = core::named<QGroupBox>(frame, "FraKala", QStringLiteral("كالا"));
        dbcFKala->setParent(goodsParent);
        dbcTKala->setParent(goodsParent);
    }
    auto *goods = new QHBoxLayout;
    goods->addWidget(new QLabel(m_member.goodsFrame ? QStringLiteral("از:") : QStringLiteral("از كالا"), goodsParent));
    goods->addWidget(dbcFKala, 1);
    goods->addWidget(new QLabel(m_member.goodsFrame ? QStringLiteral("تا:") : QStringLiteral("تا كالا"), goodsParent));
    goods->addWidget(dbcTKala, 1);
    // The frame stacks the top grid, the date row and the goods row (or the goods box).
    auto *inputs = new QVBoxLayout(frame);
    inputs->addLayout(top);
    inputs->addLayout(dates);
    if (m_member.goodsFrame) {
        goodsParent->setLayout(goods);
        inputs->addWidget(goodsParent);
    } else {
        inputs->addLayout(goods);
    }
    auto *buttons = new QHBoxLayout(fraExit);
    for (QPushButton *b : {cmdShowHideCols, cmdExcel, cmdPrint, cmdRefresh})
        buttons->addWidget(b);
    // The grid gets the stretch factor, so it takes the extra height when the screen is resized.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(picN);
    layout->addWidget(picMrpGrid, 1);
    layout->addWidget(fraExit);
    resize(800, 600);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(cmdShowHideCols, &QPushButton::clicked, this, [this] { cmdShowHideCols_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { close(); });
}

ReportFilterPanel::~ReportFilterPanel()
{
    Form_Unload();
}

void ReportFilterPanel::Form_Load()
{
    core::installEnterMovesFocus(this);
    core::CenterForm(this);
    core::SessionState &s = core::session();
    datalib::Connection &connection = warehouseConnection();
    // Each date control takes over its text box, and the values set below go through the controls.
    m_fromDate = s.gTemplate->NewDateCtrl();
    m_fromDate->setTextBox(txtFDate);
    m_toDate = s.gTemplate->NewDateCtrl();
    m_toDate->setTextBox(txtTDate);
    const QString today = core::ShamsiDateOf(os::clock().now().date(), 0);
    // The last four characters of today's text are replaced by "0101", so a text such as 14020517
    // gives 14020101 as the from-date and 14020517 as the to-date.
    m_fromDate->setValue(today.left(today.size() - 4) + QStringLiteral("0101"));
    m_toDate->setValue(today);

    // The user ID and the current warehouse serial are put into the SQL as text. The type filter
    // keeps only types enabled for this user in the current warehouse.
    const QString user = QString::number(s.gUserID);
    const QString vemak = s.gVemakSN.normalized().toString();
    const QString types = QStringLiteral(" WHERE NoeVemakSN IN(SELECT NoeVemakID FROM aUserVemak ") +
                          QStringLiteral(" WHERE UserID = ") + user + QStringLiteral(" AND VemakID = ") + vemak +
                          QStringLiteral(" And Enabled = 1 ) ");
    if (m_member.filters == Filters::Lists) {
        // A member's own warehouse query receives the user ID through %1. The default query lists
        // every warehouse enabled for the user, not only the current one.
        const QString warehouses =
            !m_member.warehouseList.isEmpty()
                ? m_member.warehouseList.arg(user)
                : QStringLiteral("SELECT vemaksn,Dsc AS وماک From aVemak WHERE vemaksn IN(SELECT vemakid FROM auservemak "
                                 "WHERE userid = ") +
                      user + QStringLiteral(" And Enabled = 1 )");
        // Each list keeps the first named column as its key and shows the second.
        lstVemak->fill(connection, warehouses, QStringLiteral("VemakSn"), QStringLiteral("وماک"));
        lstNoeVemak->fill(connection, QStringLiteral("SELECT NoeVemakSN,Dsc From aNoeVemak") + types,
                          QStringLiteral("NoeVemakSN"), QStringLiteral("Dsc"));
    } else if (m_member.filters == Filters::Combos) {
        // The combos are bound with a key column, a shown column and a code column.
        datalib::BindComponent(connection, dcbVemakID,
                               QStringLiteral("SELECT vemaksn,Dsc From aVemak WHERE vemaksn IN(SELECT vemakid FROM "
                                              "auservemak WHERE userid = ") +
                                   user + QStringLiteral(" And Enabled = 1 )"),
                               QStringLiteral("VemakSN"), QStringLiteral("Dsc"), QStringLiteral("VemakCode"));
        datalib::BindComponent(connection, dcbNoeVemakID, QStringLiteral("SELECT NoeVemakSN,Dsc From aNoeVemak") + types,
                               QStringLiteral("NoeVemakSN"), QStringLiteral("Dsc"), QStringLiteral("NoeVemakCode"));
    }
    // The goods range is filled either when a combo gains focus or when the from-combo is left, as
    // the member chooses.
    dataview::bindGoodsRange(connection, dbcFKala, dbcTKala,
                             m_member.goodsFill == GoodsFill::OnGainFocus ? dataview::GoodsRangeFill::OnGainFocus
                                                                          : dataview::GoodsRangeFill::OnFromLeave,
                             m_member.goodsExtraColumn);

    // The viewer is made last, after the dates. Every button checks for it, so clicks before
    // Form_Load do nothing, and cmdOK can rely on both date controls existing.
    m_viewer = dataview::NewXViewer(connection);
    m_viewer->Init(picMrpGrid, picN);
    // A direct connection makes the grid formatting run inside the viewer's call, before the
    // viewer goes on.
    connect(m_viewer.get(), &dataview::CXViewer::GetGridProperties, this, [this] { Viewer_GetGridProperties(); },
            Qt::DirectConnection);
    // Only members that ask for it get the container change after every command click of the
    // viewer.
    if (m_member.fixAfterCommand)
        connect(m_viewer.get(), &dataview::CXViewer::AfterCommandClick, this,
                [this](int) { dataview::clsManiFest().ChangeCtlContainer_DataView(this); }, Qt::DirectConnection);
    // The member's own filters are loaded after the common ones. Fonts and frames are handled
    // after that, last of all.
    loadOwnFilters(connection);
    setTahomaFonts();
    tuneFrames();
}

void ReportFilterPanel::unloadMore()
{
    // The goods combos are unbound first.
    for (datalib::DataCombo *combo : {dbcFKala, dbcTKala})
        datalib::UnboundComponent(combo);
    // The null checks let this run before Form_Load or a second time without calling Done twice.
    for (std::unique_ptr<datalib::DateCtrl> *control : {&m_fromDate, &m_toDate}) {
        if (*control) {
            (*control)->Done();
            control->reset();
        }
    }
    if (m_viewer) {
        m_viewer->Done();
        m_viewer.reset();
    }
}

dataview::ReportArg ReportFilterPanel::goodsArgument(const datalib::DataCombo *combo)
{
    // An unchosen goods combo gives a null argument rather than a number.
    const QVariant code = dataview::goodsCode(combo, QVariant());
    return code.isValid() ? dataview::ReportArg::number(code.toDouble()) : dataview::ReportArg::null();
}

// Each window becomes a label and a box of at most four characters with the same tooltip, one row
// per window. The box's address is written through w.box for the caller to keep.
QGroupBox *ReportFilterPanel::dayWindows(const char *frameName, std::initializer_list<DayWindow> windows)
{
    auto *days = core::named<QGroupBox>(this, frameName, QStringLiteral("چند روز ؟"));
    auto *grid = new QGridLayout(days);
    int row = 0;
    for (const DayWindow &w : windows) {
        auto *box = core::named<QLineEdit>(days, w.name, w.value);
        auto *label = new QLabel(w.label, days);
        label->setToolTip(w.tip);
        box->setToolTip(w.tip);
        box->setMaxLength(4);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row++, 1);
        *w.box = box;
    }
    return days;
}

void ReportFilterPanel::fillReceiptTypes(dataview::KeyList &list, datalib::Connection &connection)
{
    // Only transaction IDs below 100 are listed, without the four excluded ones, in Tartib order.
    list.fill(connection,
              QStringLiteral("SELECT TarakoneshID, Dsc, Tartib From aTarakonesh Where TarakoneshID < 100 AND TarakoneshID NOT IN "
                             "(80,81,181,14) ORDER BY Tartib"),
              QStringLiteral("TarakoneshID"), QStringLiteral("Dsc"));
    // Every row starts selected, so a report run without changes covers all listed types.
    for (int i = 0; i < list.count(); ++i)
        list.setSelected(i, true);
}

dataview::ReportArg ReportFilterPanel::nonZeroNumber(const QString &text)
{
    // A value of 0 becomes a null argument; any other value is passed as a number.
    const double value = datalib::leadingNumber(text);
    return value == 0 ? dataview::ReportArg::null() : dataview::ReportArg::number(value);
}

void ReportFilterPanel::cmdOK_Click()
{
    if (!m_viewer)
        return;
    // With no checks the dates are used exactly as typed, and empty dates are not reported.
    const bool trims = m_member.checks != Checks::Nothing;
    const QString from = trims ? m_fromDate->Value().trimmed() : m_fromDate->Value();
    const QString to = trims ? m_toDate->Value().trimmed() : m_toDate->Value();
    QStringList missing;
    if (m_member.checks != Checks::Nothing) {
        if (from.isEmpty())
            missing << QStringLiteral("از تاريخ مشخص نشده است");
        if (to.isEmpty())
            missing << QStringLiteral("تا تاريخ مشخص نشده است");
    }
    // The warehouse checks apply only when the combos were made; list filters are not checked.
    if (m_member.checks == Checks::DatesAndWarehouse && dcbVemakID) {
        if (comboValue(dcbVemakID).isEmpty())
            missing << QStringLiteral("وماک مشخص نشده است");
        if (comboValue(dcbNoeVemakID).isEmpty())
            missing << QStringLiteral("نوع وماک مشخص نشده است");
    }
    // Every missing input is shown at once, one per line, in a single box, and no report runs.
    if (!missing.isEmpty()) {
        core::TemplateMsgBox(missing.join(u'\n'), kFilterMessageFlags, windowTitle());
        return;
    }
    // The call is kept only after it succeeds, so a failed run leaves the previous call, rows and
    // grid as they were.
    auto call = std::make_unique<dataview::ReportCall>(reportCall(from, to));
    datalib::Recordset rows;
    try {
        // This hourglass covers only the query; a second one covers giving the rows to the viewer.
        core::Hourglass hourglass;
        rows = call->run(warehouseConnection());
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), kFilterMessageFlags, windowTitle());
        return;
    }
    core::Hourglass hourglass;
    m_lastCall = std::move(call);
    m_rows = std::move(rows);
    // The viewer points at the member m_rows, which stays valid until the next successful run
    // replaces it.
    m_viewer->setDataSource(&m_rows);
    // The saved column choices for this screen's name are applied again after each new result.
    dataview::frmShowHideCols::LoadColsSetting(*m_viewer->FlexGrid(), objectName());
}

void ReportFilterPanel::setMergedGridProperties(dataview::CXViewer &viewer, const QStringList &keys)
{
    datalib::FlexGrid &g = *viewer.FlexGrid();
    // Keys with no matching column (ColIndex below 0) are skipped.
    for (const QString &key : keys) {
        const int col = g.ColIndex(key);
        if (col >= 0)
            g.setMergeCol(col, true);
    }
    // Only the marked columns merge, comparing cells trimmed and without letter case. The common
    // report properties are applied after that.
    g.setMergeCells(datalib::FlexGrid::MergeRestrictRows);
    g.setMergeCompare(datalib::FlexGrid::MergeCompareTrimNoCase);
    dataview::setReportGridProperties(viewer);
}

void ReportFilterPanel::setOwnHeadings(dataview::CXViewer &viewer, const QString &headings)
{
    datalib::FlexGrid &g = *viewer.FlexGrid();
    // A trailing "|" is dropped, so "A|B|" becomes "A\tB": two columns, not three.
    QString titles = headings;
    // Stored headings may close with a "|": it ends the last heading and adds no column.
    if (titles.endsWith(u'|'))
        titles.chop(1);
    g.setFormatString(titles.replace(u'|', u'\t'));
    g.setAutoSizeMode(0);
    // Auto-sizing runs only when the format produced at least one column.
    if (g.Cols() > 0)
        g.AutoSize(0, g.Cols() - 1);
}

const QStringList &ReportFilterPanel::documentMergeKeys()
{
    // Built once and shared by every panel that uses these merge keys.
    static const QStringList keys = {
        QStringLiteral("وماک"),        QStringLiteral("تاريخ"),          QStringLiteral("شماره"),
        QStringLiteral("فرستنده"),      QStringLiteral("نام راننده"),       QStringLiteral("شماره گواهينامه"),
        QStringLiteral("بنگاه باربري"),  QStringLiteral("شماره ماشين"),     QStringLiteral("ساعت ورود"),
        QStringLiteral("وزن ماشين پر"), QStringLiteral("وزن ماشين خالي"), QStringLiteral("وضعيت"),
        QStringLiteral("توضيحات اطلاعيه ورود")};
    return keys;
}

void ReportFilterPanel::Viewer_GetGridProperties()
{
    switch (m_member.layout) {
    case Layout::Merged:
        setMergedGridProperties(*m_viewer, m_member.mergeKeys);
        break;
    case Layout::Plain:
        dataview::setReportGridProperties(*m_viewer);
        break;
    case Layout::Own:
        if (!m_member.headings.isEmpty())
            setOwnHeadings(*m_viewer, m_member.headings);
        ownGridProperties(*m_viewer);
        break;
    // None leaves the grid exactly as the viewer set it up.
    case Layout::None:
        break;
    }
}

void ReportFilterPanel::cmdRefresh_Click()
{
    if (!m_viewer)
        return;
    core::Hourglass hourglass;
    // Refresh reruns the viewer's current source under an hourglass.
    m_viewer->Refresh();
}

void ReportFilterPanel::cmdPrint_Click()
{
    // Printing, export and column choice each do nothing before Form_Load has made the viewer.
    if (m_viewer)
        dataview::printViewerRows(*m_viewer);
}

void ReportFilterPanel::cmdExcel_Click()
{
    if (m_viewer)
        dataview::exportViewerGrid(this, *m_viewer);
}

void ReportFilterPanel::cmdShowHideCols_Click()
{
    if (m_viewer)
        dataview::frmShowHideCols::chooseColumns(*m_viewer->FlexGrid(), objectName(), this);
}

}  // namespace vemak::session
