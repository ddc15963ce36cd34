/*
 * Previews procurement money values beside the warehouse's receipt rows and writes them into the
 * documents. The constructor builds and wires the widgets, and Form_Load fills the warehouse and
 * type lists for the session user, binds the combos and opens the viewer. A preview (cmdOK_Click,
 * previewArguments, runPreview) recreates two session temp tables, calls
 * spm_ViewRialeDededizer_Divided with ten text arguments and stores them in m_lastArguments. The
 * write, the print and the re-preview after a write all depend on that stored set, and the write
 * goes ahead only when a fresh previewArguments call returns the same ten texts. unloadMore
 * unbinds the combos, closes the viewer and the report, and drops the temp tables.
 */
#include "valuation/frmGetRialeDededizer.h"

#include "core/Preferences.h"
#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/ScreenRegistry.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/CXViewer.h"
#include "dataview/Frm_ExportToExcel.h"
#include "dataview/GoodsRange.h"
#include "dataview/KeyList.h"
#include "dataview/NumberListCells.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/Clock.h"
#include "platform/os/MessageBox.h"
#include "session/Rights.h"
#include "valuation/FactorViewer.h"
#include "valuation/Rpt_ResidVemak_GheymatVahedDededizer.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemak::valuation {

namespace {

// Message-box flag sets: a plain stop, a right-to-left list of collected errors, the yes/no
// confirmation before the write, and the closing note after a successful write.
constexpr qint32 kRdStopFlags = os::MbRightAlign | os::MbCritical;
constexpr qint32 kRdCollectedFlags = os::MbRtlReading | os::MbRightAlign | os::MbCritical;
constexpr qint32 kRdQuestionFlags = os::MbYesNo | os::MbRtlReading | os::MbRightAlign | os::MbExclamation;
constexpr qint32 kRdDoneFlags = os::MbInformation | os::MbRtlReading | os::MbRightAlign;
// Passed to ReportViewerKit beside this screen in the constructor.
const QString kRdColumnsName = QStringLiteral("frmGetRialeDededizer");
const QString kRdOutsidePeriod = QStringLiteral("تاريخ مورد نظر خارج از دوره فعال وماک مي باشد");
// Shown by CmdInsertFactorNo_Click when the function's rows would overflow either number list.
const QString kRdTooMany = QStringLiteral("لطفا بازه پارامترهاي مورد نظر براي درج اتوماتيک فاکتور را محدودتر نماييد ");

// The '#' prefix makes this a SQL Server session temp table, so it exists only on the connection
// that ran the batch. Dropping it first lets each preview start empty. The write later joins it to
// aSanad to name documents already handed to accounting.
const QString kRdCreateRialSanad =
    QStringLiteral("  IF (SELECT object_id('tempdb..#RialSanadFromDededizer')) IS NOT NULL  Drop table #RialSanadFromDededizer "
                   " Create Table #RialSanadFromDededizer (SanadID decimal(18,3), RadifeSanadSN decimal(18,3), "
                   "RialHKharid decimal(18,3), RialHOther decimal(18,3), RialMavad decimal(18,3))");
// The preview's row table, made on the same terms. HiddenSanadSN and HiddenRadifeSanadSN are the
// columns that hideKeyColumns and runPreview hide by name, and cmdFactor_Click reads
// HiddenRadifeSanadSN to open a line's invoices.
const QString kRdCreateView =
    QStringLiteral("IF (SELECT object_id('tempdb..#spm_ViewRialeDededizer')) IS NOT NULL DROP TABLE #spm_ViewRialeDededizer "
                   " Create Table #spm_ViewRialeDededizer (HiddenSanadSN decimal(18,3), HiddenRadifeSanadSN decimal(18,3), "
                   "VemakName varchar(100), Shomareh varchar(13), MoaserDate varchar(10), Tarafesanad varchar(100), "
                   "KalaCode varchar(15), Sharh varchar(1000), VahedSanjesh varchar(20), MeghdareVaredeh varchar(20), "
                   "RialVemak varchar(20), RialDededizer varchar(20), HazinehMavadMasrafi varchar(20), HazineFactor varchar(20), "
                   "HazineHaml varchar(20), Moghayerat varchar(20), VaznStd decimal(18,3), Vazn decimal(18,3), "
                   "NerkhPaymankar decimal(18,3), MaxNerkh varchar(20), MinNerkh varchar(20), AvgNerkh varchar(20))");

// Titles 3 to 22 with the width (in characters) each is padded to; 0 leaves it as it is.
const struct {
    // Title text in UTF-16, turned into a QString by setTitles.
    const char16_t *title;
    // Passed to leftJustified, which pads with spaces up to this many characters and never cuts a
    // longer title.
    int width;
} kRdTitles[] = {
    {u"نام وماک", 63},        {u"شماره سند", 19},     {u"تاريخ", 14},          {u"طرف سند", 42},
    {u"كد كالا", 16},         {u"شرح", 37},           {u"واحد سنجش", 18},      {u"مقدار وارده", 26},
    {u"ريال وماک", 24},       {u"ريال تداركات", 25},  {u"هزينه مواد مصرفي", 24}, {u"هزينه فاكتور", 20},
    {u"هزينه حمل", 15},       {u"مغايرت", 20},        {u"وزن استاندارد", 0},   {u"وزن آزمايشگاه", 0},
    {u"نرخ پيمانكار", 0},     {u"بالاترين نرخ", 22},  {u"پايين تريين نرخ", 23}, {u"نرخ ميانگين", 21},
};

// Returns the long Shamsi form of a stored date, or an empty string when core::ShamsiLongDate
// throws any std::exception. Callers read the empty result as an unreadable date.
QString rdDateText(const QString &stored)
{
    try {
        return core::ShamsiLongDate(stored);
    } catch (const std::exception &) {
        return {};
    }
}

}  // namespace

// The create batches, in order: money table, then view table. runPreview runs each as its own
// batch before every procedure call.
QStringList frmGetRialeDededizer::sessionTableStatements()
{
    return {kRdCreateRialSanad, kRdCreateView};
}

const QString frmGetRialeDededizer::kCaption = QStringLiteral("دريافت ريال از سيستم تداركات");

// Each widget is made through core::named with an object name. The lists, date, goods and
// counterparty frames sit on the top row beside the number lists, with the grid and the button row
// below.
frmGetRialeDededizer::frmGetRialeDededizer()
    : ScreenBase("frmGetRialeDededizer", kCaption), ReportViewerKit(this, kRdColumnsName)
{
    setHelpTopic(QStringLiteral("Html\\Daryaft Rial az System Dededizer.htm"));
    auto *fraLists = core::named<QGroupBox>(this, "fraLists");
    lstVemak = core::named<dataview::KeyList>(fraLists, "lstVemak");
    lstNoeVemak = core::named<dataview::KeyList>(fraLists, "lstNoeVemak");
    lstVemak->cmdSelectAll()->setObjectName(QStringLiteral("CmdSel0"));
    lstVemak->cmdClear()->setObjectName(QStringLiteral("CmdSel1"));
    lstNoeVemak->cmdSelectAll()->setObjectName(QStringLiteral("CmdSelect0"));
    lstNoeVemak->cmdClear()->setObjectName(QStringLiteral("CmdSelect1"));
    auto *lists = new QGridLayout(fraLists);
    lists->addWidget(new QLabel(QStringLiteral("انتخاب وماک "), fraLists), 0, 0);
    lists->addWidget(lstVemak, 1, 0);
    lists->addWidget(new QLabel(QStringLiteral("نوع وماک "), fraLists), 0, 1);
    lists->addWidget(lstNoeVemak, 1, 1);

    auto *fraDate = core::named<QGroupBox>(this, "fraDate", QStringLiteral(" تاريخ "));
    txtFDate = core::named<QLineEdit>(fraDate, "txtFDate");
    txtTDate = core::named<QLineEdit>(fraDate, "txtTDate");
    auto *dates = new QHBoxLayout(fraDate);
    dates->addWidget(new QLabel(QStringLiteral("از"), fraDate));
    dates->addWidget(txtFDate);
    dates->addWidget(new QLabel(QStringLiteral("تا"), fraDate));
    dates->addWidget(txtTDate);
    auto *fraKala = core::named<QGroupBox>(this, "fraKala", QStringLiteral("کالا "));
    dbcFKala = core::named<datalib::DataCombo>(fraKala, "dbcFKala");
    dbcTKala = core::named<datalib::DataCombo>(fraKala, "dbcTKala");
    auto *goods = new QHBoxLayout(fraKala);
    goods->addWidget(new QLabel(QStringLiteral("از "), fraKala));
    goods->addWidget(dbcFKala, 1);
    goods->addWidget(new QLabel(QStringLiteral("تا "), fraKala));
    goods->addWidget(dbcTKala, 1);
    dcbTarakonesh = core::named<datalib::DataCombo>(this, "dcbTarakonesh");

    // One row more than the entry limits. CmdInsertFactorNo_Click writes from row 1 with a
    // pre-increment and stops at kDocumentEntries, so the highest document row it writes is 2999,
    // the last of these 3000 rows.
    QGroupBox *fraNumbers = makeNumberLists(this, {.documentRows = kDocumentEntries + 1,
                                                    .invoiceRows = kInvoiceEntries + 1,
                                                    .digitOnlyDocuments = false,
                                                    .askOnEmptyRows = false,
                                                    .command1UnderDocuments = false});

    auto *frmtarafesanad = core::named<QGroupBox>(this, "frmtarafesanad", QStringLiteral("  طرف حساب (فقط براي درج فاکتور در ليست)"));
    DcbTarafesanad = core::named<datalib::DataCombo>(frmtarafesanad, "DcbTarafesanad");
    TxtOrderNO = core::named<QLineEdit>(frmtarafesanad, "TxtOrderNO");
    CmdInsertFactorNo = core::named<QPushButton>(frmtarafesanad, "CmdInsertFactorNo", QStringLiteral("درج فاکتور در ليست"));
    auto *import = new QGridLayout(frmtarafesanad);
    import->addWidget(DcbTarafesanad, 0, 0, 1, 2);
    import->addWidget(new QLabel(QStringLiteral("شماره دستور پرداخت خزانه داري"), frmtarafesanad), 1, 0);
    import->addWidget(TxtOrderNO, 1, 1);
    import->addWidget(CmdInsertFactorNo, 2, 0, 1, 2);

    cmdOK = core::named<QPushButton>(this, "cmdOK", QStringLiteral("تاييد"));
    cmdInsRialDededizer = core::named<QPushButton>(this, "cmdInsRialDededizer", QStringLiteral("ثبت ريال در وماک"));
    cmdFactor = core::named<QPushButton>(this, "cmdFactor", QStringLiteral("فاكتور"));
    cmdPrint = core::named<QPushButton>(this, "cmdPrint", QStringLiteral("چاپ گزارش"));
    cmdExcel = core::named<QPushButton>(this, "cmdExcel", QStringLiteral("EXCEL"));
    cmdShowHideCols = core::named<QPushButton>(this, "cmdShowHideCols", QStringLiteral("نمايش ستونها"));
    cmdExit = core::named<QPushButton>(this, "cmdExit", QStringLiteral("خروج"));
    picMrpGrid = box("picMrpGrid");
    picN = box("picN");

    auto *filters = new QVBoxLayout;
    filters->addWidget(fraDate);
    filters->addWidget(fraKala);
    auto *type = new QHBoxLayout;
    type->addWidget(new QLabel(QStringLiteral("نوع سند"), this));
    type->addWidget(dcbTarakonesh, 1);
    filters->addLayout(type);
    filters->addWidget(frmtarafesanad);
    auto *top = new QHBoxLayout;
    top->addWidget(fraLists, 2);
    top->addLayout(filters, 2);
    top->addWidget(fraNumbers, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(picN, 1);
    for (QPushButton *b : {cmdOK, cmdInsRialDededizer, cmdFactor, cmdPrint, cmdExcel, cmdShowHideCols, cmdExit})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(picMrpGrid, 1);
    layout->addLayout(buttons);
    resize(1000, 680);

    // Each button calls its handler through a lambda. Exit only closes the window.
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdInsRialDededizer, &QPushButton::clicked, this, [this] { cmdInsRialDededizer_Click(); });
    connect(CmdInsertFactorNo, &QPushButton::clicked, this, [this] { CmdInsertFactorNo_Click(); });
    connect(cmdFactor, &QPushButton::clicked, this, [this] { cmdFactor_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    // The Excel and column-chooser buttons are handed to connectCommands together with
    // hideKeyColumns.
    connectCommands(nullptr, nullptr, cmdExcel, cmdShowHideCols, [this] { hideKeyColumns(); });
    // Command1 and Command2 come from the number lists made above. Their handlers clear the
    // invoice list and the document list respectively.
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { close(); });
}

// Form_Unload also runs when the screen object is destroyed.
frmGetRialeDededizer::~frmGetRialeDededizer()
{
    Form_Unload();
}

void frmGetRialeDededizer::Form_Load()
{
    core::CenterForm(this);
    core::installEnterMovesFocus(this);
    core::SessionState &s = core::session();
    datalib::Connection &connection = session::warehouseConnection();
    // With an active period, the from box opens at the period's first six characters and the to
    // box at today's Shamsi date. Without one, both open without defaults.
    const std::optional<QString> period = core::Preferences(connection).dorehVemak();
    if (period)
        openDates(txtFDate, period->left(6), txtTDate, core::ShamsiDateOf(os::clock().now().date(), 0));
    else
        openDates(txtFDate, txtTDate);

    // Only warehouses enabled for the logged-in user in auservemak are listed, with the user id
    // bound as a parameter.
    lstVemak->fill(connection.Execute(QStringLiteral("SELECT vemaksn,Dsc From aVemak WHERE vemaksn IN(SELECT vemakid FROM auservemak "
                                                     "WHERE userid = ? And Enabled = 1 )"),
                                      {s.gUserID}),
                   QStringLiteral("vemaksn"), QStringLiteral("Dsc"));
    // Types are limited to those enabled for this user in the session's current warehouse
    // (gVemakSN), not in the warehouses ticked above.
    lstNoeVemak->fill(connection.Execute(QStringLiteral("SELECT NoeVemakSN,Dsc From aNoeVemak WHERE NoeVemakSN IN(SELECT NoeVemakID "
                                                        "FROM aUserVemak  WHERE UserID = ? AND VemakID = ? And Enabled = 1 ) "),
                                         {s.gUserID, dbvalue::fromDecimal(s.gVemakSN)}),
                      QStringLiteral("NoeVemakSN"), QStringLiteral("Dsc"));
    lstVemak->setButtonsVisible(true);
    lstNoeVemak->setButtonsVisible(true);

    dataview::bindGoodsRange(connection, dbcFKala, dbcTKala);
    datalib::BindComponent(connection, DcbTarafesanad,
                           QStringLiteral("SELECT tarafesanadSn,convert(varchar,tarafesanadCode) + ' - ' + dsc as dsc From atarafesanad"),
                           QStringLiteral("tarafesanadSn"), QStringLiteral("Dsc"));
    // Document types in Tartib order. The setBoundText(1) below preselects the item whose bound
    // value is 1.
    datalib::BindComponent(connection, dcbTarakonesh,
                           QStringLiteral("SELECT TarakoneshID,Dsc From VW_Tarakonesh_RDededizer ") + QStringLiteral(" ORDER BY Tartib"),
                           QStringLiteral("TarakoneshID"), QStringLiteral("Dsc"));
    // The grid is opened into picMrpGrid, with picN passed alongside.
    openViewer(connection, picMrpGrid, picN, {}, true);
    dcbTarakonesh->setBoundText(1);

    // The write button is enabled only when the access right equals exactly 15. Any other value
    // disables it.
    cmdInsRialDededizer->setEnabled(session::GetAccessRight(QStringLiteral("cmdInsRialDededizer")) == 15);
    GrdShomarehFactor->setColWidth(1, 2500);
    // The order number takes digit keys only. The editingFinished handler also strips spaces, for
    // example from pasted text.
    core::installDigitsOnlyKeys(TxtOrderNO);
    connect(TxtOrderNO, &QLineEdit::editingFinished, this, [this] { TxtOrderNO->setText(TxtOrderNO->text().remove(u' ')); });
    setTahomaFonts();
    tuneFrames();
}

// Unbinds the goods combos and the counterparty combo, closes the viewer and any shown report,
// then drops the session tables.
void frmGetRialeDededizer::unloadMore()
{
    for (datalib::DataCombo *combo : {dbcFKala, dbcTKala, DcbTarafesanad})
        datalib::UnboundComponent(combo);
    closeViewer();
    if (m_report) {
        m_report->Close();
        m_report.reset();
    }
    dropSessionTables();
}

// Each drop is guarded by object_id, so a missing table is not an error. A DbError on either drop
// is swallowed, so unloading goes on.
void frmGetRialeDededizer::dropSessionTables()
{
    try {
        datalib::Connection &c = session::warehouseConnection();
        c.executeBatch(QStringLiteral("IF (SELECT object_id('tempdb..#spm_ViewRialeDededizer')) IS NOT NULL DROP TABLE #spm_ViewRialeDededizer"));
        c.executeBatch(QStringLiteral("IF (SELECT object_id('tempdb..#RialSanadFromDededizer')) IS NOT NULL DROP TABLE #RialSanadFromDededizer"));
    } catch (const DbError &) {
        // A lost connection has lost its session tables with it.
    }
}

// Scans column 1 from the first non-fixed row to the last row and skips text that is blank after
// trimming. The kept text is not trimmed. For example, rows 1 "12", 2 "  " and 3 " 15" give
// {(1,"12"), (3," 15")}.
QList<std::pair<int, QString>> frmGetRialeDededizer::entries(const datalib::FlexGrid &grid)
{
    QList<std::pair<int, QString>> list;
    for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
        const QString text = grid.TextMatrix(row, 1);
        if (!text.trimmed().isEmpty())
            list.append({row, text});
    }
    return list;
}

// Builds the ten preview texts in the procedure's order: an empty text, warehouse keys, type keys,
// document type, from date, to date, from goods, to goods, comma-joined document numbers, then
// comma-joined invoice numbers. It always returns ten texts, even when it has added errors.
QStringList frmGetRialeDededizer::previewArguments(QString &errors) const
{
    const QString from = fromDate()->Value().trimmed();
    const QString to = toDate()->Value().trimmed();
    errors += dateErrors();
    const QString type = dbvalue::toText(dcbTarakonesh->BoundText()).trimmed();
    // A type only counts when the combo's text matches a list item.
    if (type.isEmpty() || !dcbTarakonesh->MatchedWithList())
        errors += QStringLiteral("نوع سند مشخص نشده است\r\n");
    // An unmatched or empty combo gives an empty text. Otherwise the bound text goes through
    // toLongLong, so "0012" gives "12" and non-numeric text gives "0".
    const auto code = [](const datalib::DataCombo *combo) {
        const QString text = dbvalue::toText(combo->BoundText()).trimmed();
        return combo->MatchedWithList() && !text.isEmpty() ? QString::number(text.toLongLong()) : QString();
    };
    QStringList documents;
    for (const auto &[row, text] : entries(*GrdShomarehSanad)) {
        // The first entry that is not a whole number adds one error naming its grid row and stops
        // the loop, so later entries are neither checked nor collected. Invoice entries are never
        // checked.
        if (!dataview::NumberListCells::wholeNumber(text.trimmed())) {
            errors += QStringLiteral("شماره سند رديف %1 عدد صحيح نيست\r\n").arg(row);
            break;
        }
        documents << text;
    }
    QStringList invoices;
    for (const auto &entry : entries(*GrdShomarehFactor))
        invoices << entry.second;
    return {QString(),
            lstVemak->joinedKeys(dataview::KeyListForm::Spaced),
            lstNoeVemak->joinedKeys(dataview::KeyListForm::Spaced),
            type,
            from,
            to,
            code(dbcFKala),
            code(dbcTKala),
            documents.join(u','),
            invoices.join(u',')};
}

// Each message starts with a carriage return. The result is empty when both boxes hold a value.
QString frmGetRialeDededizer::dateErrors() const
{
    QString errors;
    if (fromDate()->Value().trimmed().isEmpty())
        errors += QStringLiteral("\rاز تاريخ مشخص نشده است");
    if (toDate()->Value().trimmed().isEmpty())
        errors += QStringLiteral("\rتا تاريخ مشخص نشده است");
    return errors;
}

// Passes when no active period is set. Otherwise both boxes must convert and must not sort before
// the period start, compared as the converted texts with QString's <. If the period text itself
// cannot be read, start is empty and only an empty day fails.
bool frmGetRialeDededizer::insideActivePeriod()
{
    const std::optional<QString> period = core::Preferences(session::warehouseConnection()).dorehVemak();
    if (!period)
        return true;
    const QString start = rdDateText(period->left(6));
    // An empty or unreadable box sorts before any start, as its empty text did.
    for (const datalib::DateCtrl *box : {fromDate(), toDate()}) {
        const QString day = rdDateText(box->Value().trimmed());
        if (day.isEmpty() || day < start) {
            os::messageBox(kRdOutsidePeriod, os::MbInformation, windowTitle());
            return false;
        }
    }
    return true;
}

// The checks run in order: a viewer exists, the dates lie in the active period, there are at most
// 529 non-blank document entries (530 are refused, with any date errors in front of the message),
// and the collected input errors are empty. Only then does the preview run.
void frmGetRialeDededizer::cmdOK_Click()
{
    if (!Viewer())
        return;
    if (!insideActivePeriod())
        return;
    if (entries(*GrdShomarehSanad).size() > kPreviewDocuments) {
        core::TemplateMsgBox(QString(dateErrors() + QStringLiteral("لطفا بازه پارامترهاي مورد نظر براي درج اتوماتيک فاکتور را محدودتر نماييد.تعداد "
                                                           "شماره هاي سند بيش از بازه مورد قبول براي دريافت ريال مي باشد. \r\n")),
                             kRdStopFlags);
        return;
    }
    QString errors;
    const QStringList args = previewArguments(errors);
    if (!errors.isEmpty()) {
        core::TemplateMsgBox(errors, kRdCollectedFlags, windowTitle());
        return;
    }
    runPreview(args);
}

// Every failure goes through one DbError handler, which clears the stored arguments so that the
// write and the print ask for a new preview. The arguments are stored only after the procedure has
// returned rows.
bool frmGetRialeDededizer::runPreview(const QStringList &args)
{
    datalib::Connection &c = session::warehouseConnection();
    core::Hourglass hourglass;
    datalib::Recordset rows;
    try {
        // Recreating both tables first means rows from an earlier preview never mix into this one.
        for (const QString &statement : sessionTableStatements())
            c.executeBatch(statement);
        QList<datalib::SpArg> call;
        // Every argument, dates and keys included, is bound as text.
        for (const QString &a : args)
            call << datalib::SpArg::in(a, DbType::Text);
        rows = c.SPRecordset(QStringLiteral("spm_ViewRialeDededizer_Divided"), call);
    } catch (const DbError &e) {
        m_lastArguments.reset();
        core::TemplateMsgBox(e.message());
        return false;
    }
    m_lastArguments = args;
    showResult(std::move(rows));
    // Once the rows are shown, the key column is hidden, selection mode 1 is set, the titles are
    // written and both key columns are hidden again.
    datalib::FlexGrid &grid = *Viewer()->FlexGrid();
    grid.setColHidden(grid.ColIndex(QStringLiteral("HiddenSanadSN")), true);
    grid.setSelectionMode(1);
    setTitles();
    hideKeyColumns();
    return true;
}

// Three empty titles come first, then the twenty padded titles, joined with tabs into the grid's
// format string. For example, a title with width 15 is padded with spaces to 15 characters, and
// width-0 titles stay as written.
void frmGetRialeDededizer::setTitles()
{
    QStringList titles{QString(), QString(), QString()};
    for (const auto &t : kRdTitles) {
        const QString title = QString::fromUtf16(t.title);
        titles << (t.width > 0 ? title.leftJustified(t.width, u' ') : title);
    }
    Viewer()->FlexGrid()->setFormatString(titles.join(u'\t'));
}

// Finds both key columns by name through ColIndex and hides them.
void frmGetRialeDededizer::hideKeyColumns()
{
    datalib::FlexGrid &grid = *Viewer()->FlexGrid();
    for (const char *key : {"HiddenRadifeSanadSN", "HiddenSanadSN"})
        grid.setColHidden(grid.ColIndex(QString::fromLatin1(key)), true);
}

// The guards run in order: a viewer, a stored preview, a current grid row of at least 1 (otherwise
// it returns silently), the active period, preview texts unchanged and without errors, and a Yes
// answer. Because the compared texts are untrimmed, even an added space in a number entry counts
// as a change.
void frmGetRialeDededizer::cmdInsRialDededizer_Click()
{
    if (!Viewer())
        return;
    if (!m_lastArguments) {
        core::TemplateMsgBox(QStringLiteral("ابتدا پيش نمايش گرفته شود؛ رديفي براي ثبت وجود ندارد"), kRdStopFlags, windowTitle());
        return;
    }
    if (Viewer()->FlexGrid()->Row() < 1)
        return;
    if (!insideActivePeriod())
        return;
    QString errors;
    if (previewArguments(errors) != *m_lastArguments || !errors.isEmpty()) {
        core::TemplateMsgBox(QStringLiteral("شرايط انتخاب پس از آخرين پيش نمايش تغيير كرده است؛ ابتدا دوباره پيش نمايش گرفته شود"),
                             kRdStopFlags, windowTitle());
        return;
    }
    if (os::messageBox(QStringLiteral("آيا براي درج ريال از روي سيستم تداركات  مطمئن هستيد ؟"), kRdQuestionFlags,
                       QStringLiteral("توجه")) != os::MbResultYes)
        return;
    // The documents handed to accounting since the preview keep their money: read in the
    // write's own transaction, so no document handed over after the write is named among them.
    // The write names those whose fixed-price rows it left as they were.
    const auto named = [](const datalib::Recordset &documents) {
        // Turns each row into one message line, with the first column as the document number and
        // the second column trimmed.
        QStringList lines;
        for (const auto &row : documents.rows().rows)
            lines << QStringLiteral("سند شماره %1 %2").arg(dbvalue::toText(row.value(0)), dbvalue::toText(row.value(1)).trimmed());
        return lines;
    };
    QStringList kept;
    QStringList fixed;
    try {
        core::Hourglass hourglass;
        datalib::Connection &c = session::warehouseConnection();
        datalib::TransactionGuard transaction(c);
        // The procedure and the query below run on one connection inside one transaction, and the
        // commit comes only after both have read their rows.
        fixed = named(c.SPRecordset(QStringLiteral("spm_SabtRialeVemakFromDededizer_Divided")));
        kept = named(c.Execute(
            QStringLiteral("SELECT DISTINCT s.Shomareh, v.Dsc FROM #RialSanadFromDededizer t INNER JOIN aSanad s ON s.SanadSN = t.SanadID "
                           "LEFT JOIN aVemak v ON v.VemakSN = s.VemakID WHERE ISNULL(s.VaziyateMali, 0) >= 4 ORDER BY v.Dsc, s.Shomareh")));
        transaction.commit();
    } catch (const DbError &e) {
        // The preview's rows went with a reopening of the session: told once, the next write
        // asks for a preview first.
        if (e.code() == kDbSessionTableGone)
            m_lastArguments.reset();
        core::TemplateMsgBox(e.message(), kRdStopFlags, windowTitle());
        return;
    }
    // Re-runs the stored preview so the grid shows the values just written. If that fails, only
    // its own message appears and the done note is skipped.
    if (!runPreview(*m_lastArguments))
        return;
    // The done note lists the documents that were already with accounting, then the documents
    // whose fixed-price rows were left unchanged.
    QString done = QStringLiteral("ريال تداركات در وماک ثبت شد");
    if (!kept.isEmpty())
        done += QStringLiteral("\r\nاين اسناد پس از پيش نمايش به حسابداري ارسال شده اند و ريال آنها تغيير نكرد:\r\n") +
                kept.join(QStringLiteral("\r\n"));
    if (!fixed.isEmpty())
        done += QStringLiteral("\r\nريال رديفهاي داراي قيمت ثابت اين اسناد تغيير نكرد:\r\n") + fixed.join(QStringLiteral("\r\n"));
    core::TemplateMsgBox(done, kRdDoneFlags, windowTitle());
}

void frmGetRialeDededizer::CmdInsertFactorNo_Click()
{
    // The counterparty counts only when it matches a list item. Either it or the order number must
    // be given.
    const QVariant counterparty = DcbTarafesanad->MatchedWithList() ? DcbTarafesanad->BoundText() : QVariant();
    const QString order = TxtOrderNO->text().trimmed();
    if (dbvalue::toText(counterparty).trimmed().isEmpty() && order.isEmpty()) {
        core::TemplateMsgBox(QStringLiteral("لطفا طرف حساب و يا شماره درخواست چک انتخاب شود\r\n"), kRdStopFlags);
        return;
    }
    const QString from = fromDate()->Value().trimmed();
    const QString to = toDate()->Value().trimmed();
    // Both dates must convert through rdDateText. An empty box converts to empty and is refused
    // here too.
    if (rdDateText(from).isEmpty() || rdDateText(to).isEmpty()) {
        core::TemplateMsgBox(QStringLiteral("تاريخ درست نيست"), kRdStopFlags, windowTitle());
        return;
    }
    datalib::Recordset rows;
    try {
        core::Hourglass hourglass;
        // A missing counterparty is sent as 0, and an empty order number is sent as a null value.
        rows = session::warehouseConnection().Execute(
            QStringLiteral("SELECT * FROM F_GetResidFactorPeriod( ? , ? , ? ,?)"),
            {from, to, dbvalue::isNull(counterparty) ? QVariant(0) : counterparty, order.isEmpty() ? QVariant() : QVariant(order)});
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), kRdStopFlags, windowTitle());
        return;
    }
    // Clears column 1 of every non-fixed row in both number lists. It runs before filling and
    // again on overflow, so a refused fill leaves both lists empty.
    const auto clear = [this] {
        for (datalib::FlexGrid *g : {GrdShomarehFactor, GrdShomarehSanad})
            for (int row = g->FixedRows(); row < g->Rows(); ++row)
                g->setTextMatrix(row, 1, QString());
    };
    clear();
    int invoices = 0;
    int documents = 0;
    for (const auto &record : rows.rows().rows) {
        // The limit is checked before each record. With 999 invoices already written, a further
        // record clears both lists, but exactly 999 records fit.
        if (invoices >= kInvoiceEntries || documents >= kDocumentEntries) {
            core::TemplateMsgBox(QString(kRdTooMany + QStringLiteral("\r\n")), kRdStopFlags);
            clear();
            return;
        }
        // Column 1 of each record goes to the invoice list and column 2 to the document list.
        // Empty values are skipped without using up a row.
        const QString invoice = dbvalue::toText(record.value(1));
        if (!invoice.isEmpty())
            GrdShomarehFactor->setTextMatrix(++invoices, 1, invoice);
        const QString document = dbvalue::toText(record.value(2));
        if (!document.isEmpty())
            GrdShomarehSanad->setTextMatrix(++documents, 1, document);
    }
}

void frmGetRialeDededizer::cmdFactor_Click()
{
    if (!Viewer())
        return;
    datalib::FlexGrid &grid = *Viewer()->FlexGrid();
    // Needs at least two grid rows and a current row past the fixed rows.
    if (grid.Rows() <= 1 || grid.Row() < grid.FixedRows())
        return;
    const auto cell = [&](const char *name) { return grid.TextMatrix(grid.Row(), grid.ColIndex(QString::fromLatin1(name))); };
    // An unparsable HiddenRadifeSanadSN falls back to a default Decimal. The opened window's title
    // gets the line's receipt number, goods code, description and incoming quantity appended.
    QWidget *w = showFactorViewer(dbvalue::fromDecimal(Decimal::parse(cell("HiddenRadifeSanadSN")).value_or(Decimal())));
    core::setScreenTitle(w, w->windowTitle() + QStringLiteral(" رسيد : ") + cell("Shomareh") + QStringLiteral(" براي كالاي : ")
                                + cell("KalaCode") + QStringLiteral(" به شرح : ") + cell("Sharh") + QStringLiteral(" مقدار وارده : ")
                                + cell("MeghdareVaredeh"));
}

void frmGetRialeDededizer::cmdPrint_Click()
{
    // Needs a stored preview. Any report already shown is closed before a new one is made and
    // prepared.
    if (!m_lastArguments) {
        core::TemplateMsgBox(QStringLiteral("ابتدا پيش نمايش گرفته شود؛ گزارشي براي چاپ وجود ندارد"), kRdStopFlags, windowTitle());
        return;
    }
    if (m_report)
        m_report->Close();
    m_report = std::make_unique<Rpt_ResidVemak_GheymatVahedDededizer>();
    m_report->prepare(session::warehouseConnection(), windowTitle());
    try {
        // A DbError from Show is reported, and the new report stays in m_report.
        m_report->Show();
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), kRdStopFlags, windowTitle());
    }
}

// Empties the invoice list and opens the current cell for editing.
void frmGetRialeDededizer::Command1_Click()
{
    invoiceCells().clear();
    invoiceCells().editCurrent();
}

// Empties the document list only.
void frmGetRialeDededizer::Command2_Click()
{
    documentCells().clear();
}

}  // namespace vemak::valuation
