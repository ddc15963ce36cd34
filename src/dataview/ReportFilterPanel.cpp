/*
 * Builds and drives a report screen. The constructor makes the named filter widgets that the
 * member's Filters kind asks for and lays them out in Frame1. Form_Load fills the warehouse and
 * type filters with what the session user may see, binds the goods range, opens the viewer and
 * only then calls the member's loadOwnFilters. cmdOK_Click checks the filters, asks the member for
 * its call, runs it and shows the rows. When the viewer asks for grid properties,
 * Viewer_GetGridProperties applies the member's layout. The static helpers are shared by the
 * members.
 */
#include "dataview/ReportFilterPanel.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/CXViewer.h"
#include "dataview/GoodsRange.h"
#include "dataview/KeyList.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/FilterCondition.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::dataview {

namespace {

// Critical, right-aligned, read right to left (1572880).
constexpr qint32 kFilterMessageFlags = os::MbCritical | os::MbRightAlign | os::MbRtlReading;

QString comboValue(const datalib::DataCombo *combo)
{
    // A blank combo yields an empty text, which cmdOK_Click counts as a missing filter.
    return dbvalue::toText(combo->BoundText()).trimmed();
}

}  // namespace

ReportFilterPanel::ReportFilterPanel(Member member)
    : ScreenBase(member.objectName, member.caption),
      ReportWindow(this, QString::fromLatin1(member.objectName)),
      m_member(std::move(member))
{
    setHelpTopic(m_member.help);
    auto *frame = core::named<QGroupBox>(this, "Frame1");
    QWidget *warehouse = nullptr;
    QWidget *type = nullptr;
    // For Filters::Goods neither widget is made, so `warehouse` stays null and the top grid gets
    // no warehouse or type column.
    if (m_member.filters == Filters::Lists) {
        lstVemak = new KeyList(frame);
        lstVemak->setObjectName(QStringLiteral("lstVemak"));
        lstNoeVemak = new KeyList(frame);
        lstNoeVemak->setObjectName(QStringLiteral("lstNoeVemak"));
        warehouse = lstVemak;
        type = lstNoeVemak;
    } else if (m_member.filters == Filters::Combos) {
        dcbVemakID = core::named<datalib::DataCombo>(frame, "dcbVemakID");
        dcbNoeVemakID = core::named<datalib::DataCombo>(frame, "dcbNoeVemakID");
        warehouse = dcbVemakID;
        type = dcbNoeVemakID;
    }
    // The dates, the goods combos and the two buttons are made for every Filters kind.
    txtFDate = core::named<QLineEdit>(frame, "txtFDate");
    txtTDate = core::named<QLineEdit>(frame, "txtTDate");
    dbcFKala = core::named<datalib::DataCombo>(frame, "dbcFKala");
    dbcTKala = core::named<datalib::DataCombo>(frame, "dbcTKala");
    cmdOK = core::named<QPushButton>(frame, "cmdOK", QStringLiteral("تاييد"));
    cmdExit = core::named<QPushButton>(frame, "cmdExit", QStringLiteral("خروج"));
    makeCommandRow(CommandOrder::ColumnsFirst, QStringLiteral("نمايش ستونها"));

    auto *top = new QGridLayout;
    if (warehouse) {
        top->addWidget(new QLabel(QStringLiteral("انتخاب وماک "), frame), 0, 0);
        top->addWidget(warehouse, 1, 0);
        top->addWidget(new QLabel(QStringLiteral("نوع وماک "), frame), 0, 1);
        top->addWidget(type, 1, 1);
    }
    // An empty grid at column 2, spanning both rows. The member puts its own filters here through
    // ownFilters().
    m_own = new QGridLayout;
    top->addLayout(m_own, 0, 2, 2, 1);
    auto *run = new QVBoxLayout;
    run->addWidget(cmdOK);
    run->addWidget(cmdExit);
    // OK and Exit are stacked in column 3 across both rows.
    top->addLayout(run, 0, 3, 2, 1);
    auto *dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("تاريخ :"), frame));
    dates->addWidget(new QLabel(QStringLiteral("از"), frame));
    dates->addWidget(txtFDate);
    dates->addWidget(new QLabel(QStringLiteral("تا"), frame));
    dates->addWidget(txtTDate);
    dates->addStretch(1);
    QWidget *goodsParent = frame;
    // With a goods frame the goods combos are reparented into the FraKala box, so they show inside
    // it. The labels follow through `goodsParent`.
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
    auto *inputs = new QVBoxLayout(frame);
    inputs->addLayout(top);
    inputs->addLayout(dates);
    if (m_member.goodsFrame) {
        // The goods row is the frame's layout only in the frame case; otherwise it is added
        // straight into the frame's column.
        goodsParent->setLayout(goods);
        inputs->addWidget(goodsParent);
    } else {
        inputs->addLayout(goods);
    }
    frameWindow(frame, NavigatorPlace::AboveGrid, QSize(800, 600), [this] { cmdOK_Click(); });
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
    datalib::Connection &connection = session::warehouseConnection();
    openDates(txtFDate, txtTDate);

    // The user id and the session warehouse serial are written into the statement as text. The
    // decimal is normalized first, so it carries no trailing zeros.
    const QString user = QString::number(s.gUserID);
    const QString vemak = s.gVemakSN.normalized().toString();
    const QString types = QStringLiteral(" WHERE NoeVemakSN IN(SELECT NoeVemakID FROM aUserVemak ") +
                          QStringLiteral(" WHERE UserID = ") + user + QStringLiteral(" AND VemakID = ") + vemak +
                          QStringLiteral(" And Enabled = 1 ) ");
    if (m_member.filters == Filters::Lists) {
        // The user id replaces the lowest % marker of the member's own query, so that query must
        // hold one (for example %1) where the id goes.
        const QString warehouses =
            !m_member.warehouseList.isEmpty()
                ? m_member.warehouseList.arg(user)
                : QStringLiteral("SELECT vemaksn,Dsc AS وماک From aVemak WHERE vemaksn IN(SELECT vemakid FROM auservemak "
                                 "WHERE userid = ") +
                      user + QStringLiteral(" And Enabled = 1 )");
        lstVemak->fill(connection, warehouses, QStringLiteral("VemakSn"), QStringLiteral("وماک"));
        lstNoeVemak->fill(connection, QStringLiteral("SELECT NoeVemakSN,Dsc From aNoeVemak") + types,
                          QStringLiteral("NoeVemakSN"), QStringLiteral("Dsc"));
    } else if (m_member.filters == Filters::Combos) {
        datalib::BindComponent(connection, dcbVemakID,
                               QStringLiteral("SELECT vemaksn,Dsc From aVemak WHERE vemaksn IN(SELECT vemakid FROM "
                                              "auservemak WHERE userid = ") +
                                   user + QStringLiteral(" And Enabled = 1 )"),
                               QStringLiteral("VemakSN"), QStringLiteral("Dsc"), QStringLiteral("VemakCode"));
        datalib::BindComponent(connection, dcbNoeVemakID, QStringLiteral("SELECT NoeVemakSN,Dsc From aNoeVemak") + types,
                               QStringLiteral("NoeVemakSN"), QStringLiteral("Dsc"), QStringLiteral("NoeVemakCode"));
    }
    // The member's GoodsFill value picks the matching GoodsRangeFill mode. goodsExtraColumn
    // decides whether the goods combos get their extra column.
    bindGoodsRange(connection, dbcFKala, dbcTKala,
                             m_member.goodsFill == GoodsFill::OnGainFocus ? GoodsRangeFill::OnGainFocus
                                                                          : GoodsRangeFill::OnFromLeave,
                             m_member.goodsExtraColumn);

    // The lambda is how the viewer reaches Viewer_GetGridProperties, and with it the member's
    // layout.
    openViewer(
        connection, picMrpGrid, picN, [this](CXViewer &viewer) { Viewer_GetGridProperties(viewer); },
        m_member.fixAfterCommand);
    loadOwnFilters(connection);
    setTahomaFonts();
    tuneFrames();
}

void ReportFilterPanel::unloadMore()
{
    for (datalib::DataCombo *combo : {dbcFKala, dbcTKala})
        datalib::UnboundComponent(combo);
    closeViewer();
}

ReportArg ReportFilterPanel::goodsArgument(const datalib::DataCombo *combo)
{
    // goodsCode falls back to an invalid QVariant for a blank combo, which becomes Null.
    const QVariant code = goodsCode(combo, QVariant());
    return code.isValid() ? ReportArg::number(code.toDouble()) : ReportArg::null();
}

QGroupBox *ReportFilterPanel::dayWindows(const char *frameName, std::initializer_list<DayWindow> windows)
{
    auto *days = core::named<QGroupBox>(this, frameName, QStringLiteral("چند روز ؟"));
    // Labels go in column 0 and their boxes in column 1, one row per window.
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

void ReportFilterPanel::fillReceiptTypes(KeyList &list, datalib::Connection &connection)
{
    list.fill(connection,
              QStringLiteral("SELECT TarakoneshID, Dsc, Tartib From aTarakonesh Where TarakoneshID < 100 AND TarakoneshID NOT IN "
                             "(80,81,181,14) ORDER BY Tartib"),
              QStringLiteral("TarakoneshID"), QStringLiteral("Dsc"));
    // Every entry starts selected, so by default no receipt type is left out.
    for (int i = 0; i < list.count(); ++i)
        list.setSelected(i, true);
}

ReportArg ReportFilterPanel::nonZeroNumber(const QString &text)
{
    const double value = datalib::leadingNumber(text);
    // A true 0 is also sent as Null, just like a blank text.
    return value == 0 ? ReportArg::null() : ReportArg::number(value);
}

void ReportFilterPanel::cmdOK_Click()
{
    // With no viewer open, OK does nothing.
    if (!Viewer())
        return;
    // Only members that check something get trimmed dates; Checks::Nothing passes the raw values
    // through.
    const bool trims = m_member.checks != Checks::Nothing;
    const QString from = trims ? fromDate()->Value().trimmed() : fromDate()->Value();
    const QString to = trims ? toDate()->Value().trimmed() : toDate()->Value();
    QStringList missing;
    if (m_member.checks != Checks::Nothing) {
        if (from.isEmpty())
            missing << QStringLiteral("از تاريخ مشخص نشده است");
        if (to.isEmpty())
            missing << QStringLiteral("تا تاريخ مشخص نشده است");
    }
    // The warehouse check needs the combos. A list member with DatesAndWarehouse has a null
    // dcbVemakID and checks only the dates.
    if (m_member.checks == Checks::DatesAndWarehouse && dcbVemakID) {
        if (comboValue(dcbVemakID).isEmpty())
            missing << QStringLiteral("وماک مشخص نشده است");
        if (comboValue(dcbNoeVemakID).isEmpty())
            missing << QStringLiteral("نوع وماک مشخص نشده است");
    }
    if (!missing.isEmpty()) {
        // All missing items appear together in one box, one per line, and nothing runs.
        core::TemplateMsgBox(missing.join(u'\n'), kFilterMessageFlags, windowTitle());
        return;
    }
    // The call is built before the run but is kept as lastCall only after it succeeds. A failing
    // run leaves the previous call in place.
    auto call = std::make_unique<ReportCall>(reportCall(from, to));
    datalib::Recordset rows;
    try {
        // The hourglass lives only inside the try block, so it is gone before an error box opens.
        core::Hourglass hourglass;
        rows = call->run(session::warehouseConnection());
    } catch (const DbError &e) {
        // On a DbError the grid keeps its old rows, because showResult is never reached.
        core::TemplateMsgBox(e.message(), kFilterMessageFlags, windowTitle());
        return;
    }
    m_lastCall = std::move(call);
    showResult(std::move(rows));
}

void ReportFilterPanel::setMergedGridProperties(CXViewer &viewer, const QStringList &keys)
{
    datalib::FlexGrid &g = *viewer.FlexGrid();
    for (const QString &key : keys) {
        const int col = g.ColIndex(key);
        // ColIndex is negative for a key the result lacks, and that key is skipped.
        if (col >= 0)
            g.setMergeCol(col, true);
    }
    g.setMergeCells(datalib::FlexGrid::MergeRestrictRows);
    g.setMergeCompare(datalib::FlexGrid::MergeCompareTrimNoCase);
    // The plain layout is applied last, on top of the merge settings.
    setReportGridProperties(viewer);
}

void ReportFilterPanel::setOwnHeadings(CXViewer &viewer, const QString &headings)
{
    datalib::FlexGrid &g = *viewer.FlexGrid();
    QString titles = headings;
    // Stored headings may close with a "|": it ends the last heading and adds no column.
    if (titles.endsWith(u'|'))
        titles.chop(1);
    // Bars become tabs for FormatString. "A|B|" gives "A\tB", which is two columns.
    g.setFormatString(titles.replace(u'|', u'\t'));
    g.setAutoSizeMode(0);
    // AutoSize runs only when there are columns, since a zero-column grid would give the range 0
    // to -1.
    if (g.Cols() > 0)
        g.AutoSize(0, g.Cols() - 1);
}

const QStringList &ReportFilterPanel::documentMergeKeys()
{
    // Built once on first use; every caller shares the same list.
    static const QStringList keys = {
        QStringLiteral("وماک"),        QStringLiteral("تاريخ"),          QStringLiteral("شماره"),
        QStringLiteral("فرستنده"),      QStringLiteral("نام راننده"),       QStringLiteral("شماره گواهينامه"),
        QStringLiteral("بنگاه باربري"),  QStringLiteral("شماره ماشين"),     QStringLiteral("ساعت ورود"),
        QStringLiteral("وزن ماشين پر"), QStringLiteral("وزن ماشين خالي"), QStringLiteral("وضعيت"),
        QStringLiteral("توضيحات اطلاعيه ورود")};
    return keys;
}

void ReportFilterPanel::Viewer_GetGridProperties(CXViewer &viewer)
{
    // Layout::None leaves the viewer's grid as it is. Layout::Own with empty headings runs only
    // the member's ownGridProperties.
    switch (m_member.layout) {
    case Layout::Merged:
        setMergedGridProperties(viewer, m_member.mergeKeys);
        break;
    case Layout::Plain:
        setReportGridProperties(viewer);
        break;
    case Layout::Own:
        if (!m_member.headings.isEmpty())
            setOwnHeadings(viewer, m_member.headings);
        ownGridProperties(viewer);
        break;
    case Layout::None:
        break;
    }
}

}  // namespace vemak::dataview
