/*
 * Lists goods of the kind chosen in DcbNoeKala with their desired level, stock and percentage,
 * from the overall view or, when ChkTafkik is ticked, the per-warehouse one. Every load ends in
 * FormatAlarmGrid, which sizes the grid and has ColorAlarmRows colour each data row by the band of
 * its percentage and count the bands into the four legend labels. Form_Load binds the combo before
 * InitAlarmView, whose first filter reads its bound value; m_kind keeps that value so a layout
 * switch filters alike. A double-click on a stock cell opens a dialog of a stored procedure's rows
 * for that goods.
 */
#include "monitoring/Frm_DisplayAlarm.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/ReportViewerSetup.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vemak::monitoring {

namespace {

// Chosen by SetAlarmLayout: the first when ChkTafkik is ticked, the second otherwise.
const QString kPerWarehouse = QStringLiteral("V_aSefareshParam_ForMatlob");
const QString kOverAll = QStringLiteral("V_aSefareshParam_ForMatlob_Kol");

// Twips of the grid's rows, heading and first column.
constexpr int kRowTwips = 350;
constexpr int kHeadingTwips = 600;
constexpr int kFirstColumnTwips = 100;

// The labels in their order on the screen and the band each counts, with its background.
struct Legend {
    Frm_DisplayAlarm::Band band;
    const char *caption;
    quint32 background;
};
// Index i goes to row i / 2, column i % 2 of the legend grid, so yellow and black share the first
// row and red and blue the second.
const Legend kLegend[] = {{Frm_DisplayAlarm::Yellow, "تعداد زرد : ", 8454143},
                          {Frm_DisplayAlarm::Black, "تعداد مشكي : ", 12632256},
                          {Frm_DisplayAlarm::Red, "تعداد قرمز : ", 255},
                          {Frm_DisplayAlarm::Blue, "تعداد آبي : ", 15783347}};

// Reads the low byte as red, the next as green and the third as blue, dropping the top byte:
// 4446956 is 0x0043DAEC, giving red 236, green 218, blue 67.
QColor fromWindowsColour(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

}  // namespace

Frm_DisplayAlarm::Frm_DisplayAlarm() : session::ScreenBase("Frm_DisplayAlarm", QStringLiteral("گزارش هشدارهاي مواد"))
{
    fraVemak = new QGroupBox(QStringLiteral("تفكيك گزارش"), this);
    fraVemak->setObjectName(QStringLiteral("fraVemak"));
    DcbNoeKala = new datalib::DataCombo(fraVemak);
    DcbNoeKala->setObjectName(QStringLiteral("DcbNoeKala"));
    ChkTafkik = new QCheckBox(QStringLiteral("گزارش به تفكيك وماک"), fraVemak);
    ChkTafkik->setObjectName(QStringLiteral("ChkTafkik"));
    auto *options = new QHBoxLayout(fraVemak);
    options->addWidget(DcbNoeKala, 1);
    options->addWidget(ChkTafkik);

    PicG = box("PicG");
    PicC = box("PicC");
    PicN = box("PicN");
    cmdReportToExcel = core::named<QPushButton>(this, "cmdReportToExcel", QStringLiteral("EXCEL"));

    auto *legend = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("lblYellow(%1)").arg(i));
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, fromWindowsColour(kLegend[i].background));
        label->setPalette(palette);
        // lblYellow holds all four labels, not only the yellow one; ColorAlarmRows writes each
        // count into the label of the same index.
        lblYellow[i] = label;
        legend->addWidget(label, i / 2, i % 2);
    }

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(PicC, 1);
    bottom->addWidget(PicN);
    bottom->addWidget(cmdReportToExcel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraVemak);
    layout->addWidget(PicG, 1);
    layout->addLayout(bottom);
    layout->addLayout(legend);
    resize(900, 600);

    // Ticking the box rebuilds the layout on the other table, while choosing a kind only refilters
    // and reloads the current one.
    connect(ChkTafkik, &QCheckBox::clicked, this, [this] { SetAlarmLayout(); });
    connect(DcbNoeKala, &datalib::DataCombo::keyChosen, this, [this] { FilterItemsByType(); });
    connect(cmdReportToExcel, &QPushButton::clicked, this, [this] { cmdReportToExcel_Click(); });
}

// Reads the text as a fixed-point number in ten-thousandths. Leading blanks and one sign are
// skipped, blanks among the digits are ignored, one point is allowed, and the first other
// character ends the number. A text with no digits gives 0.
qint64 Frm_DisplayAlarm::percentOf(const QString &text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    qsizetype i = 0;
    while (i < text.size() && blank(text.at(i)))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    qint64 whole = 0;
    QString fraction;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (blank(c))
            continue;
        if (c >= u'0' && c <= u'9') {
            if (point)
                fraction += c;
            else if (whole < 100000000000000LL)  // beyond any percentage a fixed point holds
                whole = whole * 10 + (c.unicode() - u'0');
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // Keeps four decimals and rounds up on a fifth digit of 5 or more, ignoring the rest:
    // "45.12345" gives 45 * 10000 + 1235 = 451235, and "-2.5" gives -25000.
    qint64 ten = fraction.left(4).leftJustified(4, u'0').toLongLong();
    if (fraction.size() > 4 && fraction.at(4) >= u'5')
        ++ten;
    const qint64 value = whole * 10000 + ten;
    return negative ? -value : value;
}

// Bounds compare in the same ten-thousandths: exactly 30 is Red, "30.00005" rounds to 300001 and
// is Yellow, exactly 50 is Yellow, 149.9999 is Black and 150 is Blue. A blank or unreadable text
// is 0 and so Red.
Frm_DisplayAlarm::Band Frm_DisplayAlarm::bandOf(const QString &text)
{
    const qint64 p = percentOf(text);
    if (p <= 30 * 10000)
        return Red;
    if (p <= 50 * 10000)
        return Yellow;
    if (p < 150 * 10000)
        return Black;
    return Blue;
}

// Gives the text colour for a band in the same byte order fromWindowsColour reads; a value outside
// the four bands gets 0.
quint32 Frm_DisplayAlarm::bandColour(Band band)
{
    switch (band) {
    case Red:
        return 255;
    case Yellow:
        return 4446956;  // RGB(236, 218, 67)
    case Black:
        return 0;
    case Blue:
        return 16711680;
    }
    return 0;
}

void Frm_DisplayAlarm::Form_Load()
{
    core::CenterForm(this);
    BindItemTypeCombo();
    InitAlarmView();
    setTahomaFonts();
    tuneFrames();
}

// NoeKalaSN is the bound key FilterItemsByType reads through BoundText; rows come in the order of
// their first column.
void Frm_DisplayAlarm::BindItemTypeCombo()
{
    datalib::BindComponent(session::warehouseConnection(), DcbNoeKala, QStringLiteral("SELECT * From aNoekala Order by 1"),
                           QStringLiteral("NoeKalaSN"), QStringLiteral("Dsc"));
}

// Creates the screen's one view in PicG, with its command bar and navigator and no editing in the
// grid. It re-formats the grid after each of the view's commands, so colours and counts follow a
// reload from the bar.
void Frm_DisplayAlarm::InitAlarmView()
{
    dataview::CXDataView &dv = newView();
    m_dv = &dv;
    dv.Init(PicG, nullptr, PicC, PicN, 127);
    dv.setEditInGrid(false);
    dv.setAccessRight(8);
    mFlex = dv.FlexGrid();
    connect(&dv, &dataview::CXDataView::AfterCommandClick, this, [this] { FormatAlarmGrid(); });
    connect(mFlex, &datalib::FlexGrid::DblClick, this, [this] { mFlex_DblClick(); });
    // When the view has no table yet this call only stores the kind and its filter; SetAlarmLayout
    // then sets the table and makes the first load.
    FilterItemsByType();
    SetAlarmLayout();
}

void Frm_DisplayAlarm::applyFilter()
{
    // The kind is a bound value; without one the list is empty rather than a refused "in ( )".
    if (dbvalue::isNull(m_kind))
        m_dv->setSQLWhere(QStringLiteral(" 1 = 0 "));
    else
        m_dv->setSQLWhere(QStringLiteral(" NoekalaID in ( ? )"), {m_kind});
}

// Reads the kind again at each choice and reloads only once a table is set.
void Frm_DisplayAlarm::FilterItemsByType()
{
    m_kind = DcbNoeKala->BoundText();
    applyFilter();
    if (m_dv->TableName().isEmpty())
        return;
    m_dv->Refresh(false, false);
    FormatAlarmGrid();
}

// Switches the view between the two tables and lists the fields again. The per-warehouse table
// adds the warehouse key and name in front and the stock date after the goods name.
void Frm_DisplayAlarm::SetAlarmLayout()
{
    dataview::CXDataView &dv = *m_dv;
    const bool perWarehouse = ChkTafkik->isChecked();
    // A new table starts the view's configuration afresh: filter and rights are set again.
    dv.setTableName(perWarehouse ? kPerWarehouse : kOverAll);
    dv.setAccessRight(8);
    applyFilter();
    datalib::DataViewFields &f = dv.Fields();
    if (perWarehouse) {
        f.Add(QStringLiteral("VemakID"), QString(), 1);
        f.Add(QStringLiteral("VemakName")).setCaption(QStringLiteral("نام وماک"));
    }
    f.Add(QStringLiteral("KalaID"), QString(), 1);
    f.Add(QStringLiteral("KalaCode")).setCaption(QStringLiteral("كد كالا"));
    f.Add(QStringLiteral("KalaName")).setCaption(QStringLiteral("نام كالا"));
    if (perWarehouse)
        f.Add(QStringLiteral("SefareshDate"), QString(), 2).setCaption(QStringLiteral("تاريخ تنظيم موجودي"));
    f.Add(QStringLiteral("Matlob")).setCaption(QStringLiteral("سطح مطلوب"));
    f.Add(QStringLiteral("Mojoodi")).setCaption(QStringLiteral("موجودي"));
    f.Add(QStringLiteral("Darsad")).setCaption(QStringLiteral("درصد"));
    dv.Refresh(false, false);
    FormatAlarmGrid();
}

// All rows get the normal height before row 0 is set again to the heading height; reversing the
// two steps would shrink the heading. Every column is aligned right and centred vertically.
void Frm_DisplayAlarm::FormatAlarmGrid()
{
    datalib::FlexGrid &g = *mFlex;
    for (int r = 0; r < g.Rows(); ++r)
        g.setRowHeight(r, kRowTwips);
    if (g.Rows() > 0)
        g.setRowHeight(0, kHeadingTwips);
    if (g.Cols() > 0)
        g.setColWidth(0, kFirstColumnTwips);
    for (int c = 0; c < g.Cols(); ++c)
        g.setColAlignment(c, datalib::FlexGrid::AlignRightCenter);
    ColorAlarmRows();
}

// Counts start from zero on each call. The percentage column is found by its key, Darsad, in any
// case; without it every data row is read from an empty text and counts as Red. The colour covers
// columns 1 to the last, leaving out the narrow column 0.
void Frm_DisplayAlarm::ColorAlarmRows()
{
    m_counts.fill(0);
    datalib::FlexGrid &g = *mFlex;
    int percentColumn = -1;
    for (int c = 0; c < g.Cols(); ++c) {
        if (g.ColKey(c).compare(QStringLiteral("Darsad"), Qt::CaseInsensitive) == 0)
            percentColumn = c;
    }
    for (int r = g.FixedRows(); r < g.Rows(); ++r) {
        const Band band = bandOf(percentColumn >= 0 ? g.TextMatrix(r, percentColumn) : QString());
        ++m_counts[band];
        if (g.Cols() > 1)
            g.setCell(datalib::FlexGrid::CellForeColor, r, 1, r, g.Cols() - 1, bandColour(band));
    }
    for (int i = 0; i < 4; ++i)
        lblYellow[i]->setText(QString::fromUtf8(kLegend[i].caption) + QString::number(m_counts[kLegend[i].band]));
}

// Saves only when the grid has a row beyond row 0.
void Frm_DisplayAlarm::cmdReportToExcel_Click()
{
    core::Hourglass hourglass;
    if (mFlex->Rows() > 1)
        dataview::SaveGridAsExcelText(*mFlex);
}

// Acts only on a data row in the Mojoodi column whose current record has a goods key. It asks the
// stored procedure with today's date and that key, and shows a message without opening anything
// when the call fails.
void Frm_DisplayAlarm::mFlex_DblClick()
{
    const datalib::FlexGrid &g = *mFlex;
    if (g.Row() < g.FixedRows() || g.ColKey(g.Col()).compare(QStringLiteral("Mojoodi"), Qt::CaseInsensitive) != 0)
        return;
    const QVariant kala = (*m_dv)(QStringLiteral("KalaID"));
    if (dbvalue::isNull(kala))
        return;
    datalib::Recordset rows;
    try {
        rows = session::warehouseConnection().SPRecordset(
            QStringLiteral("dbo._sp_ListMojoodi_Vemak"),
            {datalib::SpArg::in(core::TodayShamsi(QString()), DbType::Text), datalib::SpArg::in(kala, DbType::Decimal)});
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), os::MbCritical | os::MbRtlReading, windowTitle());
        return;
    }
    // Only one list is open at a time: the earlier one is closed, and WA_DeleteOnClose makes a
    // closed dialog delete itself.
    if (m_stockList)
        m_stockList->close();
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("dlgMojoodiVemak"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setLayoutDirection(Qt::RightToLeft);
    dialog->setWindowTitle(dbvalue::toText((*m_dv)(QStringLiteral("KalaName"))));
    // The table is sized from the recordset, its headings are the raw field names, and every value
    // is shown as text that cannot be edited.
    auto *table = new QTableWidget(rows.recordCount(), rows.fieldCount(), dialog);
    table->setObjectName(QStringLiteral("grdMojoodi"));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    QStringList headings;
    for (int c = 0; c < rows.fieldCount(); ++c)
        headings << rows.fieldName(c);
    table->setHorizontalHeaderLabels(headings);
    for (int r = 0; r < rows.recordCount(); ++r)
        for (int c = 0; c < rows.fieldCount(); ++c)
            table->setItem(r, c, new QTableWidgetItem(dbvalue::toText(rows.rows().value(r, c))));
    table->horizontalHeader()->setStretchLastSection(true);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(table);
    dialog->resize(420, 240);
    m_stockList = dialog;
    // open() shows the dialog window-modal over this screen and returns at once; the member
    // remembers it for the next double-click.
    dialog->open();
}

}  // namespace vemak::monitoring
