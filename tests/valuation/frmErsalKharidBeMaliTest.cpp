// The unfinished purchase sending screen driven as a user drives it, on a copy of the demo
// folder (clock 1403/03/02): its dates, the date messages of "تاييد", the OK that only
// applies the column settings to the empty grid and sends nothing, the invoice list rebuilt
// on focus with every filter bound and left empty while one is missing, Enter as Tab, and
// its corpus entries.

#include "basedata/BaseDataFixture.h"

#include "dataview/CXViewer.h"
#include "platform/datalib/ui/ComponentBinding.h"
#include "platform/datalib/ui/DateCtrl.h"
#include "platform/datalib/ui/FlexGrid.h"
#include "support/corpus/Corpus.h"
#include "valuation/Screens.h"
#include "valuation/frmErsalKharidBeMali.h"

#include <QLineEdit>
#include <QPushButton>

using namespace vemak;
using namespace vemak::test;
using valuation::frmErsalKharidBeMali;

namespace {

const QString kSendingCaption = QStringLiteral("ارسال اسناد خريد به حسابداري");

class frmErsalKharidBeMaliTest : public RegisteredScreenTest<&valuation::registerValuationScreens> {
protected:
    // Opens the screen through the registry and waits until its window is active, because the
    // focus-driven behaviour tested below (list rebuilt on focus, Enter as Tab) needs an active
    // window. EXPECT is used rather than ASSERT because a fatal gtest assertion cannot return from
    // a function that returns a reference.
    frmErsalKharidBeMali &open()
    {
        frmErsalKharidBeMali &w = openScreen<frmErsalKharidBeMali>("frmErsalKharidBeMali");
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }
    // Events are processed after the click so that queued slots and message boxes have run before
    // the caller checks anything.
    static void click(QPushButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Sorts the keys as text so that the result can be compared with another sorted list, whatever
    // order the combo loaded its rows in.
    static QStringList listed(datalib::DataCombo *combo)
    {
        QStringList keys;
        for (const datalib::DataCombo::Entry &e : combo->list())
            keys << dbvalue::toText(e.key);
        keys.sort();
        return keys;
    }
    // Gives DataCombo1 the focus as a click does.
    static void focusInvoices(frmErsalKharidBeMali &w)
    {
        // Focus goes to cmdOK first so that DataCombo1 gets a fresh focus-in even when it already
        // had the focus; without this, a second call would not rebuild the list.
        w.cmdOK->setFocus();
        QApplication::processEvents();
        w.DataCombo1->setFocus();
        QApplication::processEvents();
    }
};

// The screen checks no right of its own: a right on its class name opens it.
TEST_F(frmErsalKharidBeMaliTest, OnlyAHolderOfTheScreensRightOpensIt)
{
    // User 2 holds no right on the class name, so opening fails with exactly one message and
    // leaves no loaded screen behind.
    loginAs(2, QString::fromUtf8(kFactory));
    ASSERT_EQ(session::GetAccessRight(QStringLiteral("frmErsalKharidBeMali")), 0);
    EXPECT_EQ(openRegisteredScreen("frmErsalKharidBeMali"), nullptr);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("شما اجازه دسترسي به اين فرم را نداريد"));
    EXPECT_EQ(core::findLoadedScreen(QStringLiteral("frmErsalKharidBeMali")), nullptr);

    loginAs(1, QString::fromUtf8(kFactory));
    EXPECT_EQ(open().windowTitle(), kSendingCaption);
    // The message boxes are not cleared, so a count still at one shows that the successful open
    // raised no message of its own.
    EXPECT_EQ(boxes.shown().size(), 1);
}

TEST_F(frmErsalKharidBeMaliTest, OpensOnTheYearSoFarWithItsThreeLists)
{
    frmErsalKharidBeMali &w = open();
    EXPECT_EQ(w.windowTitle(), kSendingCaption);
    // With the clock at 1403/03/02, the from date is the first day of that year and the to date is
    // today, both as YYMMDD with a two-digit year.
    EXPECT_EQ(w.FromDateCtrl()->Value(), QStringLiteral("030101"));
    EXPECT_EQ(w.ToDateCtrl()->Value(), QStringLiteral("030302"));
    // Each combo's list size must equal the row count of the view or table it loads from, so no
    // rows are filtered out when the lists are filled.
    EXPECT_EQ(w.dcbtDededizer->list().size(), count(QStringLiteral("SELECT COUNT(*) FROM V_tDededizer")));
    EXPECT_EQ(w.dcbtNoeFactor->list().size(), count(QStringLiteral("SELECT COUNT(*) FROM V_tNoeFactor")));
    EXPECT_EQ(w.dcbTarafeSanad->list().size(), count(QStringLiteral("SELECT COUNT(*) FROM aTarafeSanad")));
    datalib::FlexGrid &g = *w.Viewer()->FlexGrid();
    // Equal row counts mean that only the header rows exist and no data row was added.
    EXPECT_EQ(g.Rows(), g.FixedRows()) << "the grid is empty";
}

TEST_F(frmErsalKharidBeMaliTest, OkChecksTheDatesAndOtherwiseSendsNothing)
{
    // Each missing date adds its own line, led by "\r", in from-then-to order; when both dates are
    // present no box is shown.
    const struct {
        bool from, to;
        QString text;  // empty: no message
    } cases[] = {
        {false, false, QStringLiteral("\rاز تاريخ مشخص نشده است\rتا تاريخ مشخص نشده است")},
        {false, true, QStringLiteral("\rاز تاريخ مشخص نشده است")},
        {true, false, QStringLiteral("\rتا تاريخ مشخص نشده است")},
        {true, true, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        frmErsalKharidBeMali &w = open();
        if (!c.from)
            retype(w.txtFDate, QString());
        if (!c.to)
            retype(w.txtTDate, QString());
        // The boxes are cleared so that only messages raised by OK are counted.
        boxes.clear();
        // Comparing the statement count before and after the click shows that OK ran nothing
        // against the database.
        const qint64 statements = warehouse().statementCount();
        click(w.cmdOK);
        EXPECT_EQ(warehouse().statementCount(), statements) << "no statement, no procedure";
        if (c.text.isEmpty()) {
            EXPECT_TRUE(boxes.shown().isEmpty());
        } else {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown().first().text, c.text);
            // Besides the text, the check fixes the box's icon, right alignment and reading order.
            EXPECT_EQ(boxes.shown().first().flags, os::MbCritical | os::MbRightAlign | os::MbRtlReading);
            EXPECT_EQ(boxes.shown().first().title, kSendingCaption);
        }
        datalib::FlexGrid &g = *w.Viewer()->FlexGrid();
        EXPECT_EQ(g.Rows(), g.FixedRows());
        // The button for the accounting document does nothing either.
        click(w.cmdViewSanadMali);
        EXPECT_EQ(warehouse().statementCount(), statements);
    }
}

TEST_F(frmErsalKharidBeMaliTest, TheInvoiceListTakesEveryFilterAndStaysEmptyWithoutOne)
{
    // Reads the expected invoices straight from the table, using bound keys for the three filters,
    // and sorts them to match listed().
    const auto invoices = [this](const char *counterparty, const char *kind, const char *unit) {
        QStringList keys;
        const datalib::Recordset rs = warehouse().Execute(
            QStringLiteral("SELECT FactorSN FROM Dededizer..tFactor WHERE TarafeSanadID = ? AND NoeFactorID = ? AND DededizerID = ?"),
            {key(counterparty), key(kind), key(unit)});
        for (const auto &row : rs.rows().rows)
            keys << dbvalue::toText(row.first());
        keys.sort();
        return keys;
    };
    const struct {
        const char *counterparty, *kind, *unit;  // nullptr: not chosen
        bool dates;
        const char *label;
    } cases[] = {
        {"شركت پارس شيمي", "فاكتور خريد داخلي", "تداركات مركزي", true, "all"},
        {"شركت پارس شيمي", "فاكتور خريد خارجي", "تداركات مركزي", true, "another kind"},
        {nullptr, "فاكتور خريد داخلي", "تداركات مركزي", true, "no counterparty"},
        {"شركت پارس شيمي", nullptr, "تداركات مركزي", true, "no kind"},
        {"شركت پارس شيمي", "فاكتور خريد داخلي", nullptr, true, "no unit"},
        {"شركت پارس شيمي", "فاكتور خريد داخلي", "تداركات مركزي", false, "no date"},
    };
    // The rest of the test relies on the demo holding exactly two invoices for these keys, so a
    // different count stops the test here.
    const QStringList both = invoices("5.101", "99001.111", "1.111");
    ASSERT_EQ(both.size(), 2);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        frmErsalKharidBeMali &w = open();
        if (c.counterparty)
            choose(w.dcbTarafeSanad, QString::fromUtf8(c.counterparty));
        if (c.kind)
            choose(w.dcbtNoeFactor, QString::fromUtf8(c.kind));
        if (c.unit)
            choose(w.dcbtDededizer, QString::fromUtf8(c.unit));
        // The demo's invoices are of recent days; the range covers 1400-1449.
        retype(w.txtFDate, QStringLiteral("000101"));
        retype(w.txtTDate, c.dates ? QStringLiteral("491229") : QString());
        // The list is only loaded when all three filters and the to date are set; the from date is
        // filled in every case.
        const bool complete = c.counterparty && c.kind && c.unit && c.dates;
        const qint64 statements = warehouse().statementCount();
        focusInvoices(w);
        // When something is missing, the combo stays empty, no statement is run and no binding is
        // recorded for DataCombo1.
        if (!complete) {
            EXPECT_EQ(w.DataCombo1->list().size(), 0);
            EXPECT_EQ(warehouse().statementCount(), statements) << "nothing is run";
            EXPECT_FALSE(datalib::componentBinding(w.DataCombo1).has_value());
            continue;
        }
        const std::optional<datalib::ComponentBindingInfo> binding = datalib::componentBinding(w.DataCombo1);
        ASSERT_TRUE(binding.has_value());
        // The counterparty key must not appear in the bound SQL text, which shows that it is
        // passed as a parameter.
        EXPECT_FALSE(binding->sql.contains(QStringLiteral("5.101"))) << "the values are bound, never written in";
        // Only the full match yields both invoices; the "another kind" case has every filter set
        // but matches none.
        EXPECT_EQ(listed(w.DataCombo1), QString::fromLatin1(c.label) == QLatin1String("all") ? both : QStringList());
    }

    // Dates that leave the invoices out: the list is rebuilt on the next focus.
    frmErsalKharidBeMali &w = open();
    choose(w.dcbTarafeSanad, QStringLiteral("شركت پارس شيمي"));
    choose(w.dcbtNoeFactor, QStringLiteral("فاكتور خريد داخلي"));
    choose(w.dcbtDededizer, QStringLiteral("تداركات مركزي"));
    retype(w.txtFDate, QStringLiteral("000101"));
    retype(w.txtTDate, QStringLiteral("491229"));
    focusInvoices(w);
    EXPECT_EQ(listed(w.DataCombo1), both);
    // A range in 1490 excludes the demo invoices, so an empty list here shows the query ran again
    // on focus and was not cached.
    retype(w.txtFDate, QStringLiteral("900101"));
    retype(w.txtTDate, QStringLiteral("901229"));
    focusInvoices(w);
    EXPECT_TRUE(listed(w.DataCombo1).isEmpty());
}

TEST_F(frmErsalKharidBeMaliTest, EnterMovesToTheNextControl)
{
    frmErsalKharidBeMali &w = open();
    w.txtFDate->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(w.txtFDate->hasFocus());
    // Return is taken as Tab, so focus leaves the field and the date keeps its opening value.
    QTest::keyClick(w.txtFDate, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(w.txtFDate->hasFocus());
    EXPECT_EQ(w.FromDateCtrl()->Value(), QStringLiteral("030101")) << "the key typed nothing";
}

// The four look-up statements as the corpus holds them, on the demo folder.
TEST_F(frmErsalKharidBeMaliTest, TheCorpusEntriesRunOnTheEmbeddedSchema)
{
    // The test is skipped when no corpus is available.
    VEMAK_SKIP_WITHOUT_CORPUS();
    const std::vector<CorpusEntry> entries = corpusEntriesOf({QStringLiteral("frmErsalKharidBeMali")});
    // The screen is expected to own exactly four look-up statements in the corpus.
    ASSERT_EQ(entries.size(), 4u);
    for (const CorpusEntry &entry : entries) {
        SCOPED_TRACE(corpusPlace(entry));
        QString text = entry.text;
        // Placeholders are replaced with the same keys used above; the dates are quoted because
        // they are text, while the keys are written bare.
        text.replace(QStringLiteral("{dcbTarafeSanad value}"), QStringLiteral("5.101"));
        text.replace(QStringLiteral("{dcbtNoeFactor value}"), QStringLiteral("99001.111"));
        text.replace(QStringLiteral("{dcbtDededizer value}"), QStringLiteral("1.111"));
        text.replace(QStringLiteral("{from date}"), QStringLiteral("'000101'"));
        text.replace(QStringLiteral("{to date}"), QStringLiteral("'491229'"));
        // Rebuilds the entry with the substituted text and keeps its file, line, owner and kind.
        const datalib::Recordset rs = warehouse().Execute(concreteText(CorpusEntry{entry.file, entry.line, entry.owner, entry.kind, text}));
        // The invoice query must return the two demo invoices and the invoice-kind query two rows;
        // the other lists need more than one row.
        if (text.contains(QStringLiteral("V_tFactorNoDate")))
            EXPECT_EQ(rs.recordCount(), 2);
        else if (text.contains(QStringLiteral("V_tNoeFactor")))
            EXPECT_EQ(rs.recordCount(), 2);
        else
            EXPECT_GT(rs.recordCount(), 1);
    }
}

}  // namespace
