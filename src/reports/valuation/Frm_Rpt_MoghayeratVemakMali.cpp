/*
 * Builds a window that compares rial amounts in warehouse records and financial documents over a
 * date range, a goods code range and a set of warehouse types, optionally showing only
 * discrepancies. Cmd_Ok_Click recreates the temp table #TVemakMali_S on the warehouse connection
 * and runs one of two procedures, chosen by the year of the from date. It then points the
 * CXDataView at a select from that table, refreshes it and calls layoutGrid. layoutGrid sets row
 * heights, formats, captions and widths, colours and counts the rows with a nonzero Mandeh, and
 * adds totals. Form_Load creates the data view and runs the report once; every handler returns
 * early until m_dv is set, and unloadMore clears it.
 */
#include "reports/valuation/Frm_Rpt_MoghayeratVemakMali.h"

#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/CXDataView.h"
#include "dataview/ReportFilterText.h"
#include "dataview/KeyList.h"
#include "dataview/ReportCall.h"
#include "platform/base/DbTypes.h"
#include "platform/base/StoredDateRange.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/datalib/ui/SystemObject.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "session/Connections.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace vemak::reports {

namespace {

constexpr int kRialFilterCommand = 10;
constexpr quint32 kRialBlue = 16711680;
constexpr quint32 kRialRed = 255;
constexpr quint32 kRialYellow = 65535;
constexpr quint32 kRialFrozenColour = 16383723;
constexpr quint32 kRialHeaderColour = 15007485;
// A from date whose range end falls in a year before this one uses the older procedure. For
// example, a from date in 1394 gives 1394 < 1395, so the older one is used.
const shamsi::Date kRialNewerFrom{1395, 1, 1};
// %1 is filled in by Cmd_Ok_Click. It is either the ACC_DET_CODE column itself or kalaaccDetails
// renamed to ACC_DET_CODE, so the grid always has a column under that key.
const QString kRialSelect = QStringLiteral(
    "Select ACC_DOC_TEMP_NO , Acc_Doc_no1  , Acc_Doc_no3 ,tarafesanad ,Shomareh ,KalaCode ,%1 ,KalaName ,VemakMali ,VemakName "
    ",SumGheymateVaredeh ,Debit_Amount     ,Mandeh   from #TVemakMali_S  ");
// There are thirteen captions, in the order of the thirteen selected columns. A column added to
// kRialSelect needs a caption at the same position.
const QString kRialCaptions = QStringLiteral(
    "|ش.مالي 1|ش.مالي 2|ش.مالي 3|طرف حساب|شماره سند|كد كالا|مركز ارزش|نام كالا|نام وماک..مالي|نام وماک|ريال وماک|ريال مالي|مغايرت");
// Widths are looked up by column key through rialCol, which ignores case, so "Acc_DET_Code" still
// finds the ACC_DET_CODE alias. A key the grid lacks is skipped.
const std::pair<const char *, int> kRialWidths[] = {
    {"ACC_DOC_TEMP_NO", 800}, {"ACC_DOC_NO1", 1000}, {"Shomareh", 1400}, {"KalaCode", 900}, {"Acc_DET_Code", 1200},
    {"KalaName", 2700},       {"VemakName", 1900},   {"VemakMali", 1900}, {"SumGheymateVaredeh", 1900},
    {"Debit_Amount", 1900},   {"Mandeh", 1900}};

// A linear search over the column keys that returns -1 when none matches. Every caller checks for
// a value of 0 or more before using the index.
int rialCol(datalib::FlexGrid &g, const char *key)
{
    const QString k = QString::fromLatin1(key);
    for (int c = 0; c < g.Cols(); ++c)
        if (g.ColKey(c).compare(k, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

}  // namespace

const QString Frm_Rpt_MoghayeratVemakMali::kCaption = QStringLiteral("16 - گزارش مغايرت ريالي اسناد مالي و وماک");
const QString Frm_Rpt_MoghayeratVemakMali::kMissingDate = QStringLiteral("انتخاب از/تا تاريخ براي اين گزارش اجباري است");
// Drops any existing #TVemakMali_S and creates it again. It runs before each procedure call, so an
// earlier run's rows do not remain in the table.
const QString Frm_Rpt_MoghayeratVemakMali::kMakeTable = QStringLiteral(
    "If (Select object_ID('Tempdb..#TVemakMali_S')) Is Not null Drop Table #TVemakMali_S"
    " Create Table #TVemakMali_S (ACC_DOC_TEMP_NO VARCHAR(1000), Acc_Doc_no1 char(9), Acc_Doc_no3 char(9), "
    "tarafesanad VARCHAR(8000), Shomareh VarChar(50), KalaCode Varchar(10), Acc_DET_Code Varchar(15), kalaaccDetails VARCHAR(20), "
    "KalaName Varchar(1000), VemakMali Varchar(100), VemakName Varchar(100), SumGheymateVaredeh decimal(35,5), "
    "Debit_Amount decimal(35,5), Mandeh decimal(35,5))");

Frm_Rpt_MoghayeratVemakMali::Frm_Rpt_MoghayeratVemakMali() : ScreenBase("Frm_Rpt_MoghayeratVemakMali", kCaption)
{
    setHelpTopic(QStringLiteral("Html\\Re Riali Moghayerat Riali Asnad Mali Vemak.htm"));
    auto *frame = core::named<QGroupBox>(this, "Frame1", QStringLiteral("نمايش گزارش از تاريخ "));
    TxtFdate = core::named<QLineEdit>(frame, "TxtFdate");
    TxtTdate = core::named<QLineEdit>(frame, "TxtTdate");
    dbcFKala = core::named<datalib::DataCombo>(frame, "dbcFKala");
    dbcTKala = core::named<datalib::DataCombo>(frame, "dbcTKala");
    ChkOnlyMoghayerat = core::named<QCheckBox>(frame, "ChkOnlyMoghayerat", QStringLiteral("فقط مغايرتها"));
    Cmd_Ok = core::named<QPushButton>(frame, "Cmd_Ok", QStringLiteral("اجراي گزارش"));
    lstVemakType = core::named<dataview::KeyList>(this, "lstVemakType");
    lstVemakType->setButtonsVisible(true);
    cmdExcel = core::named<QPushButton>(this, "cmdExcel", QStringLiteral("ارسال به اکسل"));
    cmdClose = core::named<QPushButton>(this, "cmdClose", QStringLiteral("خروج"));
    LblCountMoghayerat = core::named<QLabel>(this, "LblCountMoghayerat", QString());
    auto *filters = new QHBoxLayout(frame);
    for (const auto &[label, w] : {std::pair<QString, QWidget *>{QStringLiteral("از تاريخ"), TxtFdate},
                                   {QStringLiteral("تا تاريخ"), TxtTdate},
                                   {QStringLiteral("از كالا"), dbcFKala},
                                   {QStringLiteral("تا كالا"), dbcTKala}}) {
        filters->addWidget(new QLabel(label, frame));
        // The goods combos get stretch 1 so they take the spare width; the date boxes keep their
        // own size.
        filters->addWidget(w, w == dbcFKala || w == dbcTKala ? 1 : 0);
    }
    filters->addWidget(ChkOnlyMoghayerat);
    filters->addWidget(Cmd_Ok);
    // The three boxes are handed to the data view in Form_Load: the grid in PicG, PicN beside it,
    // and PicC in the bottom row.
    PicG = box("PicG");
    PicC = box("PicC");
    PicN = box("PicN");
    auto *top = new QHBoxLayout;
    auto *types = new QVBoxLayout;
    types->addWidget(new QLabel(QStringLiteral("نوع وماک "), this));
    types->addWidget(lstVemakType, 1);
    top->addLayout(types);
    top->addWidget(frame, 1);
    auto *gridRow = new QHBoxLayout;
    gridRow->addWidget(PicG, 1);
    gridRow->addWidget(PicN);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(LblCountMoghayerat);
    bottom->addWidget(PicC, 1);
    bottom->addWidget(cmdExcel);
    bottom->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(gridRow, 1);
    layout->addLayout(bottom);
    resize(980, 600);
    connect(Cmd_Ok, &QPushButton::clicked, this, [this] { Cmd_Ok_Click(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
}

Frm_Rpt_MoghayeratVemakMali::~Frm_Rpt_MoghayeratVemakMali()
{
    Form_Unload();
}

void Frm_Rpt_MoghayeratVemakMali::Form_Load()
{
    // The window stays hidden while the view and lists are built. It is shown just before the
    // first run, so that run happens on a visible window.
    hide();
    core::CenterForm(this);
    dataview::CXDataView &dv = newView();
    // m_dv is set before any run. Cmd_Ok_Click and cmdExcel_Click do nothing while it is null.
    m_dv = &dv;
    // The grid's print-out from the command bar, which the window's own buttons do not offer.
    dv.Init(PicG, nullptr, PicC, PicN, datalib::OptClose | datalib::OptFilter | datalib::OptPrint);
    // When the view reports the command kRialFilterCommand, the grid is laid out again.
    connect(&dv, &dataview::CXDataView::AfterCommandClick, this, [this](int command) {
        if (command == kRialFilterCommand)
            layoutGrid();
    });
    core::SessionState &s = core::session();
    // Creates m_fromDate and m_toDate on the two text boxes. Cmd_Ok_Click reads the dates from
    // these controls.
    dataview::startYearDateControls(m_fromDate, TxtFdate, m_toDate, TxtTdate);
    datalib::Connection &connection = session::warehouseConnection();
    // Both goods combos are bound on Kalacode, so BoundText is the code that Cmd_Ok_Click passes
    // as text.
    const QString goods = QStringLiteral(
        "SELECT     Kalacode, Kalacode + ' - ' + dsc Name  From akala where isactive =1 order by kalacode");
    for (datalib::DataCombo *combo : {dbcFKala, dbcTKala})
        datalib::BindComponent(connection, combo, goods, QStringLiteral("Kalacode"), QStringLiteral("Name"));
    // Lists only the types enabled for the current user in the session's warehouse gVemakSN.
    lstVemakType->fill(connection,
                       QStringLiteral("SELECT NoeVemakSN,Dsc From aNoeVemak WHERE NoeVemakSN IN(SELECT NoeVemakID FROM aUserVemak "
                                      " WHERE UserID = %1 AND VemakID = %2 And Enabled = 1 ) ")
                           .arg(s.gUserID)
                           .arg(s.gVemakSN.toString()),
                       QStringLiteral("NoeVemakSN"), QStringLiteral("Dsc"));
    for (int i = 0; i < lstVemakType->count(); ++i) {
        const QString k = lstVemakType->key(i).normalized().toString();
        // Every other type is deselected, so only these three keys start out selected.
        lstVemakType->setSelected(i, k == u"1.101" || k == u"2.101" || k == u"5.101");
    }
    show();
    // Runs the report once with the start-of-year dates set by startYearDateControls.
    Cmd_Ok_Click();
    setTahomaFonts();
    tuneFrames();
}

void Frm_Rpt_MoghayeratVemakMali::unloadMore()
{
    // m_dv is cleared first, so any event arriving later finds no view. Each date control gets
    // Done before it is reset.
    m_dv = nullptr;
    for (std::unique_ptr<datalib::DateCtrl> *ctrl : {&m_fromDate, &m_toDate}) {
        if (*ctrl)
            (*ctrl)->Done();
        ctrl->reset();
    }
}

bool Frm_Rpt_MoghayeratVemakMali::usesOlderProcedure(const QString &fromDate)
{
    try {
        // A from date that cannot be parsed, or that gives no range end, selects the newer
        // procedure.
        const std::optional<shamsi::Date> d = shamsi::rangeEnd(fromDate.trimmed());
        return d && (d->year < kRialNewerFrom.year);
    } catch (const shamsi::DateError &) {
        return false;
    }
}

QString Frm_Rpt_MoghayeratVemakMali::typeKeysText() const
{
    // The selected type keys joined in spaced form. Only the newer procedure receives them, as one
    // text argument.
    return lstVemakType->joinedKeys(dataview::KeyListForm::Spaced);
}

void Frm_Rpt_MoghayeratVemakMali::Cmd_Ok_Click()
{
    if (!m_dv)
        return;
    const QString from = m_fromDate->Value().trimmed();
    const QString to = m_toDate->Value().trimmed();
    if (from.isEmpty() || to.isEmpty()) {
        os::systemMessageBox(kMissingDate, os::MbOkOnly);
        return;
    }
    // The hourglass is optional so the catch can end it before showing the message. It is declared
    // outside the try block and would otherwise still be active.
    std::optional<core::Hourglass> hourglass(std::in_place);
    using dataview::ReportArg;
    const auto code = [](datalib::DataCombo *c) {
        // An empty combo (null bound text) is passed as an empty text rather than a null.
        return ReportArg::text(dbvalue::isNull(c->BoundText()) ? QString() : dbvalue::toText(c->BoundText()));
    };
    const bool older = usesOlderProcedure(from);
    try {
        datalib::Connection &connection = session::warehouseConnection();
        connection.Execute(kMakeTable);
        // Every value bound: a date keeps its leading zero and a code cannot change the statement.
        dataview::ReportCall call(older ? QStringLiteral("_Sp_GetMoghayerat_VemakMali1") : QStringLiteral("_Sp_GetMoghayerat_NoeVemak_Sulm"),
                                  QStringLiteral("Exec"));
        // Both procedures take the dates and the two goods codes in this order. Only the newer one
        // gets a fifth argument.
        call << ReportArg::text(from, false) << ReportArg::text(to, false) << code(dbcFKala) << code(dbcTKala);
        if (!older)
            call << ReportArg::text(typeKeysText());
        // The literal form of the call is saved before execution, so it is kept even if the call
        // throws.
        m_lastStatement = call.literal();
        call.execute(connection);
        // With the box unticked, "Where 1=1" keeps a where on every select. Ticked, only rows with
        // a nonzero Mandeh are shown.
        m_dv->setSQLSelect(kRialSelect.arg(older ? QStringLiteral("ACC_DET_CODE") : QStringLiteral("kalaaccDetails AS ACC_DET_CODE")) +
                           (ChkOnlyMoghayerat->isChecked() ? QStringLiteral(" Where Mandeh <> 0 ") : QStringLiteral(" Where 1=1 ")));
        m_dv->Refresh(false, false);
        layoutGrid();
    } catch (const DbError &e) {
        hourglass.reset();
        os::systemMessageBox(e.message(), os::MbOkOnly);
    }
}

void Frm_Rpt_MoghayeratVemakMali::layoutGrid()
{
    datalib::FlexGrid &g = *m_dv->FlexGrid();
    // Every row gets height 485, then row 0 is raised to 750 when it exists.
    for (int row = 0; row < g.Rows(); ++row)
        g.setRowHeight(row, 485);
    if (g.Rows() > 0)
        g.setRowHeight(0, 750);
    g.setWordWrap(true);
    // The number of frozen columns is the index of VemakName. If VemakName is the tenth column
    // (index 9), the nine before it stay fixed. If it is missing, no columns are frozen.
    g.setFrozenCols(std::max(0, rialCol(g, "VemakName")));
    g.setBackColorFrozen(kRialFrozenColour);
    if (g.Cols() > 0)
        g.setCell(datalib::FlexGrid::CellBackColor, 0, 0, 0, g.Cols() - 1, kRialHeaderColour);
    // A numeric format is set on all columns first. The code and name columns then have it
    // removed, so they show as they are.
    g.setColFormat(-1, QStringLiteral("(#,#.##)"));
    for (const char *k : {"ACC_DOC_TEMP_NO", "ACC_DOC_NO1", "KalaCode", "KalaName", "VemakName", "VemakMali", "Shomareh", "Acc_Det_Code"}) {
        const int col = rialCol(g, k);
        if (col >= 0)
            g.setColFormat(col, QString());
    }
    QString captions = kRialCaptions;
    // The captions are replaced on a copy, so kRialCaptions itself keeps its '|' separators.
    g.setFormatString(captions.replace(u'|', u'\t'));
    for (const auto &[k, w] : kRialWidths) {
        const int col = rialCol(g, k);
        if (col >= 0)
            g.setColWidth(col, w);
    }
    for (int col = 0; col < g.Cols(); ++col)
        g.setColAlignment(col, 7);

    int count = 0;
    const int mandeh = rialCol(g, "Mandeh");
    // The loop starts after the fixed rows and does nothing if there is no Mandeh column. A
    // negative value colours the row kRialRed and a positive one kRialBlue, and each nonzero row
    // adds one to the count.
    for (int row = g.FixedRows(); mandeh >= 0 && row < g.Rows(); ++row) {
        const double v = g.TextMatrix(row, mandeh).toDouble();
        if (v == 0)
            continue;
        g.setCell(datalib::FlexGrid::CellForeColor, row, 0, row, g.Cols() - 1, v < 0 ? kRialRed : kRialBlue);
        ++count;
    }
    LblCountMoghayerat->setText(QStringLiteral("تعداد مغايرتها : ") + QString::number(count));
    LblCountMoghayerat->setStyleSheet(QStringLiteral("color: red"));

    // Totals are added only when there are data rows: one sum over the whole grid for each amount
    // column. The first subtotal row gets the total caption in its KalaCode cell.
    if (g.Rows() > g.FixedRows()) {
        for (const char *k : {"SumGheymateVaredeh", "Debit_Amount", "Mandeh"}) {
            const int col = rialCol(g, k);
            if (col >= 0)
                g.Subtotal(datalib::FlexGrid::SubtotalSum, -1, col, QStringLiteral("(#.#)"), kRialYellow);
        }
        for (int row = g.FixedRows(); row < g.Rows(); ++row)
            if (g.IsSubtotal(row)) {
                const int kala = rialCol(g, "KalaCode");
                if (kala >= 0)
                    g.setTextMatrix(row, kala, QStringLiteral("جمع كل "));
                break;
            }
        if (g.Cols() > 1)
            g.setCell(datalib::FlexGrid::CellBackColor, g.Rows() - 1, 1, g.Rows() - 1, g.Cols() - 1, kRialYellow);
    }
}

void Frm_Rpt_MoghayeratVemakMali::cmdExcel_Click()
{
    if (!m_dv)
        return;
    core::Hourglass hourglass;
    datalib::FlexGrid *g = m_dv->FlexGrid();
    // The grid's row and column counts are passed as qint16.
    core::ExportGridToExcel(this, g->tableView(), qint16(g->Rows()), qint16(g->Cols()), 1, QString());
}

}  // namespace vemak::reports
