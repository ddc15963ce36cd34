/*
 * Builds a filter screen that lists document rows through spm_Read_SetRialeAsnad and writes a rate
 * into them through spm_Write_SetRialeAsnad, both on the warehouse connection. Each of the two
 * buttons first passes filterErrors, which gathers every problem into one message, and then
 * callArguments, which builds the values for the placeholders of kReadCall or kWriteCall. The
 * write adds stricter filter rules, the user id and, before anything else, an active-period check.
 * Results go to the viewer that the ReportViewerKit base opens in Form_Load, and hideKeyColumns
 * hides the two key columns after each run.
 */
#include "valuation/frmSetRialeAsnad.h"

#include "core/Preferences.h"
#include "core/SessionState.h"
#include "core/ShamsiCalendar.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/FormHelpers.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/CXViewer.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DataCombo.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "platform/os/MessageBox.h"
#include "session/Rights.h"
#include "valuation/RialValues.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace vemak::valuation {

namespace {

// Message flags for the collected filter errors and for database errors: right-to-left reading,
// right alignment, critical icon.
constexpr qint32 kSrCollectedFlags = os::MbRtlReading | os::MbRightAlign | os::MbCritical;
const QString kSrColumnsName = QStringLiteral("frmSetRialeAsnad");
const QString kSrOutsidePeriod = QStringLiteral("تاريخ مورد نظر خارج از دوره فعال وماک مي باشد");
const QString kSrBreak = QStringLiteral("\r\n");

// A document number box: empty, or a whole number with blanks around it.
bool srNumberOk(const QString &text)
{
    // At most 18 digits, so every accepted number fits in the qint64 that srNumber makes.
    static const QRegularExpression whole(QStringLiteral("^[0-9]{1,18}$"));
    const QString t = text.trimmed();
    return t.isEmpty() || whole.match(t).hasMatch();
}

// Used only after srNumberOk has passed; an empty box becomes a null argument.
QVariant srNumber(const QString &text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t.toLongLong());
}

// Null when the bound text is blank, or when mustMatch is set and the text picks no list entry;
// otherwise the bound value is passed on untrimmed.
QVariant srKey(const datalib::DataCombo *combo, bool mustMatch)
{
    const QString key = dbvalue::toText(combo->BoundText()).trimmed();
    if (key.isEmpty() || (mustMatch && !combo->MatchedWithList()))
        return {};
    return combo->BoundText();
}

// Whether a combo holds typed text that picks no entry of its list.
bool srTypedNotPicked(const datalib::DataCombo *combo)
{
    // An empty box is not typed-not-picked, so it means no filter on that field rather than an
    // error.
    return !combo->MatchedWithList() && !combo->Text().trimmed().isEmpty();
}

}  // namespace

const QString frmSetRialeAsnad::kCaption = QStringLiteral("ثبت ريال كالاهاي خاص");
// After the leading null there are 11 placeholders, which match the 8 filter values and 3 trailing
// values that callArguments builds for a read.
const QString frmSetRialeAsnad::kReadCall = QStringLiteral("exec spm_Read_SetRialeAsnad  null,?,?,?,?,?,?,?,?,?,?,?");
// 12 placeholders: the write adds the user id after the rate, ahead of the document numbers.
const QString frmSetRialeAsnad::kWriteCall = QStringLiteral("exec spm_Write_SetRialeAsnad null,?,?,?,?,?,?,?,?,?,?,?,?");

frmSetRialeAsnad::frmSetRialeAsnad() : ScreenBase("frmSetRialeAsnad", kCaption), ReportViewerKit(this, kSrColumnsName)
{
    setHelpTopic(QStringLiteral("Html\\Sabt Rial Kala Khas.htm"));
    dcbVemakID = core::named<datalib::DataCombo>(this, "dcbVemakID");
    dcbNoeVemakID = core::named<datalib::DataCombo>(this, "dcbNoeVemakID");
    dcbTarakonesh = core::named<datalib::DataCombo>(this, "dcbTarakonesh");
    dcbTarafeSanad = core::named<datalib::DataCombo>(this, "dcbTarafeSanad");
    dbcFKala = core::named<datalib::DataCombo>(this, "dbcFKala");
    txtFDate = core::named<QLineEdit>(this, "txtFDate");
    txtTDate = core::named<QLineEdit>(this, "txtTDate");
    txtFSanad = core::named<QLineEdit>(this, "txtFSanad");
    txtTSanad = core::named<QLineEdit>(this, "txtTSanad");
    txtShomareh = core::named<QLineEdit>(this, "txtShomareh");
    chk_show = core::named<QCheckBox>(this, "chk_show", QStringLiteral("صرفا نمايش سندهاي بدون ريال"));

    auto *filters = new QGridLayout;
    // Puts each label in an even column and its input in the next column, so two pairs share a row
    // across four columns.
    const auto row = [&](int r, int c, const char16_t *label, QWidget *w) {
        filters->addWidget(new QLabel(QString::fromUtf16(label), this), r, c * 2);
        filters->addWidget(w, r, c * 2 + 1);
    };
    row(0, 0, u"انتخاب وماک ", dcbVemakID);
    row(0, 1, u"نوع وماک ", dcbNoeVemakID);
    row(1, 0, u"نوع سند", dcbTarakonesh);
    row(1, 1, u"طرف سند", dcbTarafeSanad);
    row(2, 0, u"از تاريخ", txtFDate);
    row(2, 1, u"تا تاريخ ", txtTDate);
    row(3, 0, u"از شماره سند", txtFSanad);
    row(3, 1, u"تا شماره سند ", txtTSanad);
    row(4, 0, u"كالا", dbcFKala);
    row(4, 1, u"نرخ", txtShomareh);
    // The checkbox spans all four columns of row 5.
    filters->addWidget(chk_show, 5, 0, 1, 4);

    picMrpGrid = core::named<QWidget>(this, "picMrpGrid");
    picN = core::named<QWidget>(this, "picN");
    cmdOK = core::named<QPushButton>(this, "cmdOK", QStringLiteral("مشاهده"));
    cmdInsRial = core::named<QPushButton>(this, "cmdInsRial", QStringLiteral("ثبت ريال  "));
    cmdRefresh = core::named<QPushButton>(this, "cmdRefresh", QStringLiteral("بازخواني"));
    cmdPrint = core::named<QPushButton>(this, "cmdPrint", QStringLiteral("چاپ گزارش"));
    cmdExcel = core::named<QPushButton>(this, "cmdExcel", QStringLiteral("EXCEL"));
    cmdShowHideCols = core::named<QPushButton>(this, "cmdShowHideCols", QStringLiteral("نمايش ستونها"));
    cmdExit = core::named<QPushButton>(this, "cmdExit", QStringLiteral("خروج"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdOK, cmdInsRial, cmdRefresh, cmdPrint, cmdExcel, cmdShowHideCols, cmdExit})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(picMrpGrid, 1);
    layout->addWidget(picN);
    layout->addLayout(buttons);
    resize(900, 640);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdInsRial, &QPushButton::clicked, this, [this] { cmdInsRial_Click(); });
    // The kit wires the refresh, print, Excel and column buttons, and is given hideKeyColumns
    // along with them.
    connectCommands(cmdRefresh, cmdPrint, cmdExcel, cmdShowHideCols, [this] { hideKeyColumns(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { close(); });
}

frmSetRialeAsnad::~frmSetRialeAsnad()
{
    Form_Unload();
}

void frmSetRialeAsnad::Form_Load()
{
    core::CenterForm(this);
    core::installEnterMovesFocus(this);
    core::SessionState &s = core::session();
    datalib::Connection &connection = session::warehouseConnection();
    // The kit takes over the two date boxes; fromDate and toDate below read their values.
    openDates(txtFDate, txtTDate);

    datalib::BindComponent(connection, dcbVemakID,
                           QStringLiteral("SELECT vemaksn,Dsc From aVemak WHERE vemaksn IN(SELECT vemakid FROM auservemak WHERE userid = ? "
                                          "And Enabled = 1 )"),
                           {s.gUserID}, QStringLiteral("VemakSN"), QStringLiteral("Dsc"), QStringLiteral("VemakCode"));
    // The types of the current warehouse, whichever warehouse the filter names.
    datalib::BindComponent(connection, dcbNoeVemakID,
                           QStringLiteral("SELECT NoeVemakSN,Dsc From aNoeVemak WHERE NoeVemakSN IN(SELECT NoeVemakID FROM aUserVemak  "
                                          "WHERE UserID = ? AND VemakID = ? And Enabled = 1 ) "),
                           {s.gUserID, dbvalue::fromDecimal(s.gVemakSN)}, QStringLiteral("NoeVemakSN"), QStringLiteral("Dsc"),
                           QStringLiteral("NoeVemakCode"));
    // Codes are ordered as numbers, so code 9 comes before 10.
    datalib::BindComponent(connection, dbcFKala,
                           QStringLiteral("SELECT KalaSN, KalaCode, Convert(varchar, KalaCode) + ' - ' + Dsc AS Dsc From aKala "
                                          "ORDER BY Convert(bigint, aKala.KalaCode)"),
                           QStringLiteral("KalaSN"), QStringLiteral("Dsc"), QStringLiteral("KalaCode"));
    // The grid is drawn in picMrpGrid, with picN passed alongside it; cmdOK and cmdInsRial both
    // check Viewer, which is set here.
    openViewer(connection, picMrpGrid, picN, {}, true);
    datalib::BindComponent(connection, dcbTarakonesh, QStringLiteral("SELECT TarakoneshID,Dsc From VW_TarakoneshSn1 ORDER BY Tartib"),
                           QStringLiteral("TarakoneshID"), QStringLiteral("Dsc"));
    datalib::BindComponent(connection, dcbTarafeSanad, QStringLiteral("SELECT TarafeSanadSN,Dsc From aTarafeSanad  ORDER BY TarafeSanadCode "),
                           QStringLiteral("TarafeSanadSN"), QStringLiteral("Dsc"));
    // Writing is enabled only when the access value for cmdInsRial is exactly 15.
    cmdInsRial->setEnabled(session::GetAccessRight(QStringLiteral("cmdInsRial")) == 15);
    setTahomaFonts();
    tuneFrames();
}

void frmSetRialeAsnad::unloadMore()
{
    datalib::UnboundComponent(dbcFKala);
    closeViewer();
}

// Returns an empty string when there is nothing to report; every problem found is appended, so the
// user sees them all at once.
QString frmSetRialeAsnad::filterErrors(bool registering) const
{
    QString errors;
    if (fromDate()->Value().trimmed().isEmpty())
        errors += kSrBreak + QStringLiteral("از تاريخ مشخص نشده است");
    if (toDate()->Value().trimmed().isEmpty())
        errors += kSrBreak + QStringLiteral("تا تاريخ مشخص نشده است");
    if (dbvalue::toText(dcbNoeVemakID->BoundText()).trimmed().isEmpty())
        errors += QStringLiteral("نوع وماک مشخص نشده است") + kSrBreak;
    // The goods must be picked from the list; typed text that picks nothing counts as missing.
    if (dbvalue::isNull(srKey(dbcFKala, true)))
        errors += QStringLiteral("كالا مشخص نشده است ") + kSrBreak;
    const bool fromGiven = !txtFSanad->text().trimmed().isEmpty();
    const bool toGiven = !txtTSanad->text().trimmed().isEmpty();
    // A start number with no end is refused for both read and write; the reverse case is refused
    // only on write.
    if (fromGiven && !toGiven)
        errors += QStringLiteral("شماره سند نهايي مشخص نشده است ") + kSrBreak;
    // The numbers reach the server as numbers: a text that is none would be a statement.
    if (!srNumberOk(txtFSanad->text()) || !srNumberOk(txtTSanad->text()))
        errors += QStringLiteral("شماره سند بايد عدد صحيح باشد") + kSrBreak;
    const QString rateText = txtShomareh->text().trimmed();
    const std::optional<Decimal> rate = Decimal::parse(rateText);
    // A rate that does not parse is an error even on a read, although it can be left empty there.
    if (!rateText.isEmpty() && !rate)
        errors += QStringLiteral("نرخ بايد عدد باشد") + kSrBreak;
    if (!registering)
        return errors;
    // A write over a wider set of rows than the user named cannot be taken back.
    if (srTypedNotPicked(dcbTarafeSanad))
        errors += QStringLiteral("طرف سند از فهرست انتخاب نشده است") + kSrBreak;
    if (srTypedNotPicked(dcbTarakonesh))
        errors += QStringLiteral("نوع سند از فهرست انتخاب نشده است") + kSrBreak;
    if (toGiven && !fromGiven)
        errors += QStringLiteral("شماره سند ابتدايي مشخص نشده است") + kSrBreak;
    // On write the rate is required and may not be zero, so "0" fails here while "abc" fails only
    // the parse check above.
    if (rateText.isEmpty() || (rate && rate->isZero()))
        errors += QStringLiteral("نرخ را مشخص نماييد ") + kSrBreak;
    return errors;
}

QVariantList frmSetRialeAsnad::callArguments(bool registering) const
{
    // Values go in the placeholder order of kReadCall and kWriteCall, and must stay in step with
    // both procedures.
    const bool fromGiven = !txtFSanad->text().trimmed().isEmpty();
    const QString rateText = txtShomareh->text().trimmed();
    // The value_or fallback is reached only for text that filterErrors already refuses.
    const QVariant rate = rateText.isEmpty() ? QVariant() : dbvalue::fromDecimal(Decimal::parse(rateText).value_or(Decimal()));
    // The warehouse need not match its list; the document type must match only on write; the side
    // and the goods must always match.
    QVariantList args{srKey(dcbVemakID, false),
                      dcbNoeVemakID->BoundText(),
                      srKey(dcbTarakonesh, registering),
                      srKey(dcbTarafeSanad, true),
                      fromDate()->Value().trimmed(),
                      toDate()->Value().trimmed(),
                      srKey(dbcFKala, true),
                      rate};
    if (registering)
        args << core::session().gUserID;
    // The end number is passed only when a start is given, so a start of 10 and an end of 20 send
    // 10 and 20, while an empty start and an end of 20 send two nulls.
    args << srNumber(txtFSanad->text()) << (fromGiven ? srNumber(txtTSanad->text()) : QVariant())
         << (chk_show->isChecked() ? 1 : 0);
    return args;
}

// Checks both dates against the period start from the preferences; the first date flagged stops
// with a message.
bool frmSetRialeAsnad::insideActivePeriod()
{
    const std::optional<QString> start = core::Preferences(session::warehouseConnection()).dorehVemak();
    for (const datalib::DateCtrl *box : {fromDate(), toDate()}) {
        if (beforeActivePeriod(box->Value().trimmed(), start)) {
            os::messageBox(kSrOutsidePeriod, os::MbInformation, windowTitle());
            return false;
        }
    }
    return true;
}

// On a database error the message is shown and the grid keeps its previous rows; otherwise the
// rows replace them and the key columns are hidden again.
void frmSetRialeAsnad::run(const QString &call, const QVariantList &args)
{
    core::Hourglass hourglass;
    datalib::Recordset rows;
    try {
        rows = session::warehouseConnection().Execute(call, args);
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), kSrCollectedFlags, windowTitle());
        return;
    }
    showResult(std::move(rows));
    hideKeyColumns();
}

void frmSetRialeAsnad::hideKeyColumns()
{
    datalib::FlexGrid &grid = *Viewer()->FlexGrid();
    // Columns missing from the result, where ColIndex is negative, are skipped.
    for (const char *key : {"HiddenRadifeSanadSN", "HiddenSanadSN"}) {
        const int col = grid.ColIndex(QString::fromLatin1(key));
        if (col >= 0)
            grid.setColHidden(col, true);
    }
}

// The read runs without the period check and with the looser filter rules.
void frmSetRialeAsnad::cmdOK_Click()
{
    if (!Viewer())
        return;
    const QString errors = filterErrors(false);
    if (!errors.isEmpty()) {
        core::TemplateMsgBox(errors, kSrCollectedFlags, windowTitle());
        return;
    }
    run(kReadCall, callArguments(false));
}

void frmSetRialeAsnad::cmdInsRial_Click()
{
    // The period is checked before the filters, so a date outside the period is reported even when
    // other filters are also wrong.
    if (!Viewer() || !insideActivePeriod())
        return;
    const QString errors = filterErrors(true);
    if (!errors.isEmpty()) {
        core::TemplateMsgBox(errors, kSrCollectedFlags, windowTitle());
        return;
    }
    run(kWriteCall, callArguments(true));
}

}  // namespace vemak::valuation
