// The goods search as a user drives it: an empty grid until Enter, a part of a code or a
// name finding goods active or not, hostile text finding only what it says, the saved
// spreadsheet, and the screen opened before login.

#include "AssignmentFixture.h"

#include "basedata/frmKalaSearch.h"
#include "platform/os/FileDialog.h"
#include "support/corpus/Corpus.h"

#include <QComboBox>
#include <QFile>
#include <QMdiArea>
#include <QPushButton>
#include <QTemporaryDir>

using namespace vemak;
using namespace vemak::test;
using basedata::frmKalaSearch;

namespace {

// Each test gets this fixture, which brings the message-box log `boxes`, the service-call log
// `services` and the warehouse connection; dv() casts the fixture's `screen` member to
// frmKalaSearch, so it is only meaningful after open() has filled that member.
class frmKalaSearchTest : public AssignmentScreenTest {
protected:
    frmKalaSearch &open() { return openScreen<frmKalaSearch>("frmKalaSearch"); }
    dataview::CXDataView &dv() { return *static_cast<frmKalaSearch *>(screen.get())->view(); }
    void searchFor(frmKalaSearch &w, const QString &text)
    {
        // The box is cleared by selecting all and pressing Delete, so each search starts from
        // empty text rather than adding to the last one.
        QLineEdit *box = w.dbcKakaSearch->lineEdit();
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        // Each character goes as text with Key_unknown, because Persian letters have no Qt key
        // code and must still reach the box as typed.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::keyClick(box, Qt::Key_Return);
        // Pending events run here, so whatever Return queued has finished before the test counts
        // the grid's rows.
        QApplication::processEvents();
    }
    // The goods whose code or name holds the text, found without a pattern.
    int holding(const QString &text)
    {
        // The expected count is worked out in C++ with plain contains, apart from any SQL LIKE, so
        // pattern characters count only as themselves: "%" counts just the rows that hold an
        // actual percent sign.
        int n = 0;
        const datalib::Recordset rs = warehouse().Execute(QStringLiteral("SELECT KalaCode, Dsc FROM aKala"));
        for (const auto &row : rs.rows().rows) {
            // Through the ||, a row counts once even when both its code and its name hold the
            // text.
            if (row.at(0).toString().contains(text, Qt::CaseInsensitive) || row.at(1).toString().contains(text, Qt::CaseInsensitive))
                ++n;
        }
        return n;
    }
};

TEST_F(frmKalaSearchTest, OpensEmptyAndFindsByAPartOfTheCodeOrTheName)
{
    frmKalaSearch &w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("جستجوي كالا"));
    EXPECT_EQ(dv().DataRows(), 0);
    // Focus may land on the combo or on its inner line edit, and either counts as focus on the
    // search box.
    EXPECT_EQ(QApplication::focusWidget() == w.dbcKakaSearch || QApplication::focusWidget() == w.dbcKakaSearch->lineEdit(), true);
    // A goods item made finally inactive is still found.
    warehouse().Execute(QStringLiteral("UPDATE aKala SET IsActive = 3 WHERE KalaCode = '100002'"));
    struct Case {
        const char *text;
    } cases[] = {{"1000"}, {"سيتريك"}, {"600001"}, {"درجه دو"}};
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        searchFor(w, text);
        // Greater than zero first, so a grid and a count that are both empty cannot pass as a
        // match.
        EXPECT_GT(dv().DataRows(), 0);
        EXPECT_EQ(dv().DataRows(), holding(text));
    }
    // An empty string clears the box and presses Return with nothing typed.
    searchFor(w, QString());
    EXPECT_EQ(dv().DataRows(), count(QStringLiteral("SELECT COUNT(*) FROM aKala"))) << "an empty text lists every goods item";
    // Any message box shown fails the test, and its texts are printed joined by '|'.
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

// The demo's goods are written with ي U+064A and ك U+0643; a search typed on a standard
// Persian keyboard (ی U+06CC, ک U+06A9) finds them, and a search with the Arabic forms finds
// goods written with the Persian ones. The stored names stay as written.
TEST_F(frmKalaSearchTest, BothFormsOfYehAndKafFindTheSameGoods)
{
    // This name is stored with the Persian keyboard forms, so a search typed with the Arabic forms
    // has something to find.
    const QString persianBag = QStringLiteral("\u06A9\u06CC\u0633\u0647 \u067E\u0644\u0627\u0633\u062A\u06CC\u06A9");
    warehouse().Execute(QStringLiteral("INSERT INTO aKala (KalaSN, KalaCode, Dsc, VahedeSanjeshID) VALUES (904.101, '990004', ?, 3.101)"), {persianBag});
    // Both sides pass through datalib::foldLetters before the case-insensitive contains, so the
    // expected count treats the two letter forms alike; the break counts a row once even when both
    // columns match.
    const auto holdingEitherForm = [this](const QString &text) {
        int n = 0;
        const datalib::Recordset rs = warehouse().Execute(QStringLiteral("SELECT KalaCode, Dsc FROM aKala"));
        for (const auto &row : rs.rows().rows) {
            for (int c = 0; c < 2; ++c) {
                if (datalib::foldLetters(row.at(c).toString()).contains(datalib::foldLetters(text), Qt::CaseInsensitive)) {
                    ++n;
                    break;
                }
            }
        }
        return n;
    };
    frmKalaSearch &w = open();
    const struct {
        QString typed;
        int found;
    } cases[] = {
        {QStringLiteral("\u0633\u06CC\u062A\u0631\u06CC\u06A9"), 3},                  // سیتریک, Persian keyboard
        {QStringLiteral("\u0633\u064A\u062A\u0631\u064A\u0643"), 3},                  // سيتريك, as stored
        {QStringLiteral("\u06A9\u0631\u0628\u0646\u0627\u062A \u06A9\u0644"), 3}, // کربنات کل
        {QStringLiteral("\u0643\u064A\u0633\u0647"), 1},                               // كيسه, Arabic for a Persian name
        {persianBag, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        searchFor(w, c.typed);
        EXPECT_EQ(dv().DataRows(), c.found);
        EXPECT_EQ(dv().DataRows(), holdingEitherForm(c.typed));
    }
    // Typed with the Persian forms, a name written with the Arabic ones is not held as typed.
    EXPECT_EQ(holding(cases[0].typed), 0);
    searchFor(w, QStringLiteral("\u062F\u0631\u062C\u0647 \u06CC\u06A9"));  // درجه یک
    EXPECT_GT(dv().DataRows(), 5);
    // The expected count is taken with the Arabic forms of the typed text, and the grid must agree
    // with it.
    EXPECT_EQ(dv().DataRows(), holdingEitherForm(QStringLiteral("\u062F\u0631\u062C\u0647 \u064A\u0643")));
    // The names in the table are unchanged, so folding is used only to compare.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Dsc FROM aKala WHERE KalaSN = 904.101")).toString(), persianBag);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Dsc FROM aKala WHERE KalaSN = 1.101")).toString(),
              QStringLiteral("\u0627\u0633\u064A\u062F \u0633\u064A\u062A\u0631\u064A\u0643 \u062F\u0631\u062C\u0647 \u064A\u0643"));
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(frmKalaSearchTest, HostileTextFindsWhatItSaysAndHarmsNothing)
{
    // Goods whose names hold the pattern characters and an apostrophe.
    warehouse().Execute(QStringLiteral("INSERT INTO aKala (KalaSN, KalaCode, VahedeSanjeshID, Dsc) VALUES (901.101, '990001', 3.101, ?)"), {QStringLiteral("روغن 10%_ويژه")});
    warehouse().Execute(QStringLiteral("INSERT INTO aKala (KalaSN, KalaCode, VahedeSanjeshID, Dsc) VALUES (902.101, '990002', 3.101, ?)"), {QStringLiteral("پيچ [M8] O'Ring")});
    warehouse().Execute(QStringLiteral("INSERT INTO aKala (KalaSN, KalaCode, VahedeSanjeshID, Dsc) VALUES (903.101, '990003', 3.101, ?)"), {QStringLiteral("مسير a\\b")});
    // The goods are counted before searching, so the last check can show that the text shaped like
    // a DELETE removed no row.
    const int goods = count(QStringLiteral("SELECT COUNT(*) FROM aKala"));
    frmKalaSearch &w = open();
    struct Case {
        const char *text;
        int found;
    } cases[] = {
        {"%", 1}, {"_", 1}, {"10%_", 1}, {"[M8]", 1}, {"[", 1}, {"O'Ring", 1}, {"'", 1}, {"a\\b", 1}, {"\\", 1},
        {"' OR 1=1 --", 0}, {"'; DELETE FROM aKala; --", 0}, {"[0-9]", 0},
    };
    // Each pattern character finds only the one row that holds it as written; the text shaped like
    // an injection and "[0-9]" find nothing, because no row holds them as written.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        searchFor(w, QString::fromUtf8(c.text));
        EXPECT_EQ(dv().DataRows(), c.found);
        EXPECT_EQ(dv().DataRows(), holding(QString::fromUtf8(c.text)));
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM aKala")), goods);
}

TEST_F(frmKalaSearchTest, ShowsTheStateAndTheTieToTheMasterData)
{
    frmKalaSearch &w = open();
    searchFor(w, QStringLiteral("60000"));
    datalib::FlexGrid &g = *dv().FlexGrid();
    // column() finds a grid column by field name; the asserts below stop the test before a missing
    // column, given as -1, is used as an index.
    const int code = column(dv(), QStringLiteral("KalaCode"));
    const int tie = column(dv(), QStringLiteral("kalamasterStatus"));
    ASSERT_GE(code, 0);
    ASSERT_GE(tie, 0);
    // Row 0 is the heading row, so this is the column's caption.
    EXPECT_EQ(g.TextMatrix(0, tie).trimmed(), QStringLiteral("ارتباط مواد/ملزومات با مسترديتا"));
    QMap<QString, QString> ties;
    // Data rows start at FixedRows(), which skips the heading; the map ties each code to its text
    // in the tie column.
    for (int r = g.FixedRows(); r < g.Rows(); ++r)
        ties.insert(g.TextMatrix(r, code), g.TextMatrix(r, tie));
    EXPECT_EQ(ties.value(QStringLiteral("600001")), QStringLiteral("ارتباط دارد")) << "a material";
    EXPECT_EQ(ties.value(QStringLiteral("600002")), QStringLiteral("ارتباط ندارد")) << "material 0";
    EXPECT_EQ(ties.value(QStringLiteral("600004")), QStringLiteral("ارتباط ندارد")) << "no material row";
    EXPECT_EQ(dv().Fields()(QStringLiteral("IsActive")).Caption(), QStringLiteral("وضعيت كالا"));
}

TEST_F(frmKalaSearchTest, SavesTheGridForASpreadsheetAndCancellingSavesNothing)
{
    frmKalaSearch &w = open();
    searchFor(w, QStringLiteral("100001"));
    // The scripted dialogs record each request and return the answer given; an empty answer stands
    // for the user cancelling.
    os::ScriptedFileDialogs dialogs;
    dialogs.answer(QString());
    QTest::mouseClick(w.cmdExcel, Qt::LeftButton);
    // Cancelling still asks exactly once and shows no message.
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked().at(0).mode, os::FileDialogRequest::Save);
    EXPECT_EQ(dialogs.asked().at(0).filter, QStringLiteral("Excel Format (*.xls)|*.xls"));
    EXPECT_TRUE(boxes.shown().isEmpty());

    // The temporary folder and the file in it are removed when `dir` goes out of scope.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kala.xls"));
    dialogs.answer(file);
    QTest::mouseClick(w.cmdExcel, Qt::LeftButton);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().at(0).text, QStringLiteral("فايل ذخيره شد"));
    EXPECT_EQ(boxes.shown().at(0).title, QStringLiteral("EXCEL"));
    EXPECT_EQ(boxes.shown().at(0).flags, os::MbInformation | os::MbRtlReading);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // With SkipEmptyParts a trailing newline adds no line, so the two lines are the heading and
    // the one item that "100001" found, its fields separated by tabs.
    const QStringList lines = QString::fromUtf8(saved.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << "the title row and the goods item";
    EXPECT_TRUE(lines.at(1).contains(QStringLiteral("اسيد سيتريك درجه يك")));
    EXPECT_TRUE(lines.at(1).contains(u'\t'));
}

TEST_F(frmKalaSearchTest, KeysHelpEscapeAndExit)
{
    frmKalaSearch &w = open();
    // F1 is logged in services.calls; the filter keeps only the help calls, so exactly one with
    // this page is expected.
    QTest::keyClick(&w, Qt::Key_F1);
    EXPECT_EQ(services.calls.filter(QStringLiteral("ShowHtmlHelp")), QStringList{QStringLiteral("ShowHtmlHelp:Html\\MS Search Kala.htm")});
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    // After Escape the screen has released its view.
    EXPECT_EQ(w.view(), nullptr);
}

// In the main window's area, as the menu opens it: "خروج" and Escape close the screen and its
// frame, so no empty frame is left behind in the area.
TEST_F(frmKalaSearchTest, ExitAndEscapeLeaveNoFrameInTheArea)
{
    // A real MDI area stands in for the main window's area; setScreenMdiArea makes shown screens
    // go into it, and the assert below checks for one subwindow.
    QMdiArea area;
    area.resize(1200, 800);
    area.show();
    core::setScreenMdiArea(&area);
    // Exit runs first and then Escape, each on a screen newly made.
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "exit");
        auto *w = static_cast<frmKalaSearch *>(core::createScreen(QStringLiteral("frmKalaSearch")));
        core::showScreen(w);
        ASSERT_EQ(area.subWindowList().size(), 1);
        searchFor(*w, QStringLiteral("1000"));
        if (byEscape)
            QTest::keyClick(w, Qt::Key_Escape);
        else
            QTest::mouseClick(w->cmdExit, Qt::LeftButton);
        EXPECT_EQ(core::findLoadedScreen(QStringLiteral("frmKalaSearch")), nullptr);
        // Deferred deletes run here, so a frame closed with deleteLater is gone before the
        // subwindow list is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(area.subWindowList().isEmpty());
    }
    // The area is unset so that later tests do not place screens in this area, which is destroyed
    // at the end of the test.
    core::setScreenMdiArea(nullptr);
}

TEST_F(frmKalaSearchTest, OpensBeforeLoginWithoutAWarehouseConnection)
{
    // Dropping the session connection makes it look as if no one has logged in: the screen opens
    // without a view, and searching, exporting and leaving show no message.
    core::session().gConnection.reset();
    frmKalaSearch &w = open();
    EXPECT_EQ(w.view(), nullptr);
    searchFor(w, QStringLiteral("1000"));
    QTest::mouseClick(w.cmdExcel, Qt::LeftButton);
    EXPECT_TRUE(boxes.shown().isEmpty());
    QTest::mouseClick(w.cmdExit, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
