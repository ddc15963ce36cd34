// The audit-log viewer driven offscreen: the log rows under the rights of "mnuLogs", the
// typed condition and row limit taken at the refresh command (a condition holding another
// statement refused with its message), "Delete All" with its question, right and condition,
// "CheckCol", the refresh interval and the tick, and the activity grid.

#include "AdminFixture.h"

#include "admin/Screens.h"
#include "admin/frmaLogs.h"
#include "platform/datalib/ui/FlexGrid.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>

using namespace vemak;
using namespace vemak::test;
using admin::frmaLogs;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdRefresh;
using datalib::CmdSave;

namespace {

// Every test starts from the same eight seeded log lines; open() builds frmaLogs by name, and dv()
// reaches its log view through the held screen.
class frmaLogsTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        admin::registerAdminScreens();
        seedLogs();
    }
    // Eight log lines of two users: inserts, updates of one and of two fields, a delete and
    // usage lines.
    void seedLogs()
    {
        warehouse().Execute(QStringLiteral("DELETE FROM aLogs"));
        // Fields, old values and new values join their parts with "<~>", one part per field; 2.101
        // changes a value of a two-field update, while 3.101 repeats its old values.
        const struct {
            const char *sn;
            int user;
            const char *table;
            int status;
            const char *fields;
            const char *oldValues;
            const char *newValues;
        } rows[] = {
            {"1.101", 1, "aKala", 1, "KalaCode<~>Dsc", "", "100301<~>پيچ"},
            {"2.101", 1, "aKala", 2, "KalaCode<~>Dsc", "100001<~>اسيد", "100001<~>اسيد سيتريك"},
            {"3.101", 2, "aKala", 2, "KalaCode<~>Dsc", "100002<~>اسيد", "100002<~>اسيد"},
            {"4.101", 2, "aVemak", 2, "Dsc", "وماک يك", "وماک دو"},
            {"5.101", 1, "aKala", 3, "KalaCode<~>Dsc", "100003<~>پيچ", ""},
            {"6.101", 2, "Form", 4, "كالا", "", ""},
            {"7.101", 1, "Login", 4, "Login to System Vemak", "5.0.230", ""},
            {"8.101", 2, "Form", 4, "كدها", "", ""},
        };
        // The parameters fill the placeholders in order: key, user, table, status, fields, old
        // values and new values; every other column takes the same fixed value.
        for (const auto &r : rows)
            warehouse().Execute(QStringLiteral("INSERT INTO aLogs (LogSN, SysHostName, UserID, TableName, PrimaryKey, Status, "
                                               "FieldsName, FieldsValueOld, FieldsValueNew, SysDateTime, SysUser, SysAppName, "
                                               "CompanyAppID, CompanyID, Identifier) VALUES (?, 'pc1', ?, ?, '0', ?, ?, ?, ?, "
                                               "'2024-05-21 09:00:00.000', 'anbar', 'Vemak', 0, '12', 0.101)"),
                                {key(r.sn), r.user, QString::fromUtf8(r.table), r.status, QString::fromUtf8(r.fields),
                                 QString::fromUtf8(r.oldValues), QString::fromUtf8(r.newValues)});
    }
    frmaLogs &open() { return openScreen<frmaLogs>("frmaLogs"); }
    dataview::CXDataView &dv() { return *static_cast<frmaLogs *>(screen.get())->logView(); }
};

TEST_F(frmaLogsTest, TheAdministratorListsAddsEditsAndDeletesLogRows)
{
    frmaLogs &w = open();
    // Opening defaults: 20 rows, 10 seconds, the match-all condition " 1= 1 ", and "WHERE Status =
    // 4" as the Delete All condition.
    EXPECT_EQ(w.txtTop->text(), QStringLiteral("20"));
    EXPECT_EQ(w.txtSecond->text(), QStringLiteral("10"));
    EXPECT_EQ(w.txtWhere->text(), QStringLiteral(" 1= 1 "));
    EXPECT_EQ(w.txtSql->text(), QStringLiteral("WHERE Status = 4"));
    EXPECT_FALSE(w.flxActivity->isVisible());
    EXPECT_FALSE(w.tmrRefresh().isActive());
    EXPECT_EQ(dv().SQLRows(), QStringLiteral("Top 20 "));
    EXPECT_EQ(keys(dv()).mid(0, 3), (QStringList{QStringLiteral("8.101"), QStringLiteral("7.101"), QStringLiteral("6.101")}))
        << "newest first";
    EXPECT_EQ(dv().FlexGrid()->FontSize(), 9);

    // Add: the key from the site identifier, the company and identifier defaults, the status
    // from the frame.
    press(dv(), CmdNew);
    ASSERT_EQ(dv().State(), 1);
    typeCell(dv(), QStringLiteral("TableName"), QStringLiteral("Manual"));
    clickBox(w.optOther);
    press(dv(), CmdSave);
    ASSERT_EQ(dv().State(), 0) << boxes.texts().join(u'|').toStdString();
    const datalib::Recordset added = warehouse().Execute(
        QStringLiteral("SELECT LogSN, Status, CompanyID, Identifier FROM aLogs WHERE TableName = 'Manual'"));
    ASSERT_EQ(added.recordCount(), 1);
    // The added line's key is 9.101, one step above the highest seeded key, 8.101.
    EXPECT_EQ(dbvalue::toText(added.value(0)), QStringLiteral("9.101"));
    EXPECT_EQ(added.value(1).toInt(), 4);
    EXPECT_EQ(added.value(2).toString(), QStringLiteral("12"));
    EXPECT_EQ(dbvalue::toText(added.value(3)), QStringLiteral("0.101"));

    // Edit.
    showRow(dv(), key("6.101"));
    press(dv(), CmdEdit);
    typeCell(dv(), QStringLiteral("FieldsName"), QStringLiteral("كالا - ويرايش"));
    press(dv(), CmdSave);
    EXPECT_EQ(scalar(QStringLiteral("SELECT FieldsName FROM aLogs WHERE LogSN = 6.101")).toString(), QStringLiteral("كالا - ويرايش"));

    // Delete, after the view's question.
    showRow(dv(), key("5.101"));
    boxes.answer(os::MbResultYes);
    press(dv(), CmdDelete);
    EXPECT_EQ(count(QStringLiteral("aLogs"), QStringLiteral("LogSN = 5.101")), 0);
    // Eight seeded plus one added, less one deleted, leaves eight.
    EXPECT_EQ(count(QStringLiteral("aLogs")), 8);
}

TEST_F(frmaLogsTest, WithoutTheMenuRightTheRowsAreOnlyShown)
{
    const struct {
        qint32 user;
        bool write;
    } cases[] = {{1, true}, {2, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user);
        loginAs(c.user);
        open();
        EXPECT_EQ(dv().AccessRight(), c.write ? 15 : 0);
        EXPECT_EQ(dv().DataRows(), 8);
        for (int command : {CmdNew, CmdEdit, CmdDelete})
            EXPECT_EQ(offered(dv(), command), c.write) << command;
        screen.reset();
    }
}

TEST_F(frmaLogsTest, TheRefreshCommandTakesTheTypedConditionAndRowLimit)
{
    frmaLogs &w = open();
    // Cases: the leading number of "5 rows" gives Top 5, while "abc" and "-2" give Top 0 and no
    // rows; a condition may start with WHERE, and LIKE '%<~>%' keeps only the two-field updates
    // 3.101 and 2.101, not the one-field update 4.101.
    const struct {
        const char *where;
        const char *top;
        const char *rows;
        QStringList keys;
    } cases[] = {
        {" aLogs.UserID =  2", "20", "Top 20", {QStringLiteral("8.101"), QStringLiteral("6.101"), QStringLiteral("4.101"),
                                               QStringLiteral("3.101")}},
        {" aLogs.UserID =  2", "1", "Top 1", {QStringLiteral("8.101")}},
        {"WHERE Status = 2 AND FieldsName LIKE '%<~>%'", "5 rows", "Top 5", {QStringLiteral("3.101"), QStringLiteral("2.101")}},
        {"TableName = 'Form'", "abc", "Top 0", {}},
        {" 1= 1 ", "-2", "Top 0", {}},
        {" 1= 1 ", "3", "Top 3", {QStringLiteral("8.101"), QStringLiteral("7.101"), QStringLiteral("6.101")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.where) + " / " + c.top);
        retype(w.txtWhere, QString::fromUtf8(c.where));
        retype(w.txtTop, QString::fromUtf8(c.top));
        press(dv(), CmdRefresh);
        // None of these conditions may raise a box; any box text is printed.
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(dv().SQLRows(), QString::fromUtf8(c.rows));
        EXPECT_EQ(keys(dv()), c.keys);
    }
}

// The log holds "كالا" and "كدها" with the Arabic kaf (U+0643); a condition typed on a
// Persian keyboard (ک U+06A9, ی U+06CC) lists and deletes them, and the other way round.
TEST_F(frmaLogsTest, AConditionTypedWithEitherFormOfYehAndKafFindsTheLines)
{
    // The stored name uses the Persian forms, so the last case, typed with the Arabic kaf and yeh,
    // checks the match in the other direction.
    warehouse().Execute(QStringLiteral("UPDATE aLogs SET SysUser = ? WHERE LogSN = 7.101"),
                        {QStringLiteral("\u06A9\u06CC\u0627\u0646")});  // کیان, Persian forms
    frmaLogs &w = open();
    // "=", LIKE and "<>" all fold both forms; in the third case 6.101 counts as equal and is left
    // out, which leaves 8.101 and 7.101.
    const struct {
        QString where;
        QStringList keys;
    } cases[] = {
        {QStringLiteral("FieldsName = '\u06A9\u0627\u0644\u0627'"), {QStringLiteral("6.101")}},
        {QStringLiteral("FieldsName LIKE '\u06A9%'"), {QStringLiteral("8.101"), QStringLiteral("6.101")}},
        {QStringLiteral("FieldsName <> '\u06A9\u0627\u0644\u0627' AND Status = 4"),
         {QStringLiteral("8.101"), QStringLiteral("7.101")}},
        {QStringLiteral("SysUser = '\u0643\u064A\u0627\u0646'"), {QStringLiteral("7.101")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where.toStdString());
        retype(w.txtWhere, c.where);
        press(dv(), CmdRefresh);
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(keys(dv()), c.keys);
    }
    // The Delete All condition typed with the Persian kaf must remove 8.101, stored with the
    // Arabic one, which leaves 7 lines.
    retype(w.txtSql, QStringLiteral("WHERE FieldsName = '\u06A9\u062F\u0647\u0627'"));
    boxes.answer(os::MbResultYes);
    QTest::mouseClick(w.cmdDelAll, Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("aLogs")), 7);
    EXPECT_EQ(count(QStringLiteral("aLogs"), QStringLiteral("LogSN = 8.101")), 0);
}

TEST_F(frmaLogsTest, ATypedConditionHoldingAnotherStatementIsRefusedAndChangesNothing)
{
    frmaLogs &w = open();
    retype(w.txtWhere, QStringLiteral("Status = 4"));
    press(dv(), CmdRefresh);
    // The condition and rows of a good refresh are kept, so each refused condition can be shown to
    // leave both unchanged.
    const QString where = dv().SQLWhere();
    const QStringList shown = keys(dv());
    ASSERT_EQ(shown.size(), 3);
    // The refused conditions are: a second statement, a drop, a trailing comment and a sub-query.
    for (const char *typed : {"1=1; DELETE FROM aLogs", "Status = 4; DROP TABLE aLogs", "1=1 -- ",
                              "UserID IN (SELECT UserId FROM Users)"}) {
        SCOPED_TRACE(typed);
        boxes.clear();
        retype(w.txtWhere, QString::fromUtf8(typed));
        press(dv(), CmdRefresh);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(boxes.shown()[0].text.startsWith(QStringLiteral("شرط وارد شده پذيرفته نيست")));
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Logs"));
        EXPECT_EQ(dv().SQLWhere(), where);
        EXPECT_EQ(keys(dv()), shown);
        // The table still holds eight lines, so no part of a refused text reached the server.
        EXPECT_EQ(count(QStringLiteral("aLogs")), 8);
    }
    // A double click offers the user condition to complete.
    QTest::mouseDClick(w.txtWhere, Qt::LeftButton);
    EXPECT_EQ(w.txtWhere->text(), QStringLiteral(" aLogs.UserID =  "));
}

// A pasted text nested deeper or chained longer than the server reads gets a Persian
// message; the program does not end, the rows shown stay, and the next condition works.
TEST_F(frmaLogsTest, APastedDeepOrLongConditionGetsAMessageAndTheScreenStaysUsable)
{
    frmaLogs &w = open();
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QString savedClipboard = clipboard->text();
    const auto paste = [&](const QString &text) {
        clipboard->setText(text);
        w.txtWhere->setFocus();
        w.txtWhere->selectAll();
        QTest::keyClick(w.txtWhere, Qt::Key_V, Qt::ControlModifier);
    };
    retype(w.txtWhere, QStringLiteral("Status = 2"));
    press(dv(), CmdRefresh);
    const QString where = dv().SQLWhere();
    const QStringList shown = keys(dv());
    ASSERT_EQ(shown.size(), 3);

    // Each refused text has its own message start: too deep a nesting, a chain of sums, and a
    // chain of 2,000 comparisons that is too long.
    const struct {
        const char *name;
        QString pasted;
        QString message;
    } refused[] = {
        {"12,000 parentheses", QString(12000, u'(') + QStringLiteral("Status = 2") + QString(12000, u')'),
         QStringLiteral("شرط وارد شده بيش از حد تو در تو است")},
        {"a chain of sums", QStringLiteral("Status = 1") + QStringLiteral("+1").repeated(2000),
         QStringLiteral("شرط وارد شده پذيرفته نيست")},
        {"a chain of 2,000 comparisons", QStringLiteral("Status = 2") + QStringLiteral(" OR Status = 9").repeated(1999),
         QStringLiteral("شرط وارد شده بيش از حد طولاني است")},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        paste(c.pasted);
        ASSERT_EQ(w.txtWhere->text(), c.pasted);
        press(dv(), CmdRefresh);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(boxes.shown()[0].text.startsWith(c.message)) << boxes.shown()[0].text.toStdString();
        EXPECT_EQ(dv().SQLWhere(), where);
        EXPECT_EQ(keys(dv()), shown);
    }

    // What the box takes, the server reads: the deepest nesting, the longest chain and a
    // long run of NOTs find their rows.
    const auto nested = [](int n, const QString &open, const QString &inner) -> QString {
        return open.repeated(n) + inner + QString(n, u')');
    };
    // These are the largest inputs the box accepts: 16 NOTs cancel out, leaving UserID = 2, and
    // 1,001 NOTs leave an odd one, so every line whose status is not 4 shows (5.101 down to
    // 1.101).
    const struct {
        const char *name;
        QString pasted;
        QStringList keys;
    } accepted[] = {
        {"16 parentheses", nested(16, QStringLiteral("("), QStringLiteral("UserID = 2")),
         {QStringLiteral("8.101"), QStringLiteral("6.101"), QStringLiteral("4.101"), QStringLiteral("3.101")}},
        {"16 NOT and parentheses", nested(16, QStringLiteral("NOT ("), QStringLiteral("UserID = 2")),
         {QStringLiteral("8.101"), QStringLiteral("6.101"), QStringLiteral("4.101"), QStringLiteral("3.101")}},
        {"16 conditions nested in AND", nested(16, QStringLiteral("TableName LIKE 'a%' AND ("), QStringLiteral("Status = 2")),
         {QStringLiteral("4.101"), QStringLiteral("3.101"), QStringLiteral("2.101")}},
        {"200 comparisons", QStringLiteral("Status = 3") + QStringLiteral(" OR Status = 9").repeated(199),
         {QStringLiteral("5.101")}},
        {"1,001 NOTs", QStringLiteral("NOT ").repeated(1001) + QStringLiteral("Status = 4"),
         {QStringLiteral("5.101"), QStringLiteral("4.101"), QStringLiteral("3.101"), QStringLiteral("2.101"),
          QStringLiteral("1.101")}},
    };
    for (const auto &c : accepted) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        paste(c.pasted);
        press(dv(), CmdRefresh);
        EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(keys(dv()), c.keys);
    }
    clipboard->setText(savedClipboard);
}

TEST_F(frmaLogsTest, DeleteAllAsksNeedsTheDeleteRightAndTakesOnlyAReadableCondition)
{
    // The clerks get the menu item without its delete flag.
    core::session().gCommonConnection->Execute(QStringLiteral(
        "INSERT INTO uGroupAccess (GroupAccessSN, UserGroupID, AccessID, Enable, Ins, Upd, Del, Value) "
        "VALUES (9020.101, 2.101, 20.101, 1, 1, 1, 0, 0)"));
    // A zero answer means no question is expected and the single box must be a message; an empty
    // message means the single box is the question.
    const struct {
        const char *what;
        qint32 user;
        const char *condition;
        int answer;  // 0: no question expected
        qint64 remaining;
        const char *message;  // the start of the message; empty: only the question
    } cases[] = {
        {"the usage lines", 1, "WHERE Status = 4", os::MbResultYes, 5, ""},
        {"answered No", 1, "WHERE Status = 4", os::MbResultNo, 8, ""},
        {"without WHERE", 1, "status = 2 and UserID = 2", os::MbResultYes, 6, ""},
        {"no condition: every line", 1, "", os::MbResultYes, 0, ""},
        {"a second statement", 1, "WHERE 1=1; DROP TABLE aLogs", 0, 8, "شرط وارد شده پذيرفته نيست"},
        {"a sub-query", 1, "WHERE UserID IN (SELECT 1)", 0, 8, "شرط وارد شده پذيرفته نيست"},
        {"no delete right", 2, "WHERE Status = 4", 0, 8, "شما اجازه حذف سطرهاي گزارش كار را نداريد"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case deletes lines, so the table is seeded again, and the login is set before
        // open() reads the rights.
        seedLogs();
        loginAs(c.user);
        frmaLogs &w = open();
        boxes.clear();
        retype(w.txtSql, QString::fromUtf8(c.condition));
        // An answer is queued only when a question is expected, so the refused cases cannot delete
        // by accident.
        if (c.answer)
            boxes.answer(c.answer);
        QTest::mouseClick(w.cmdDelAll, Qt::LeftButton);
        EXPECT_EQ(count(QStringLiteral("aLogs")), c.remaining);
        ASSERT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
        if (c.answer) {
            // The question offers Yes and No, with No as the default button.
            EXPECT_TRUE(boxes.shown()[0].flags & os::MbYesNo);
            EXPECT_TRUE(boxes.shown()[0].flags & os::MbDefaultButton2) << "No is the default";
        } else {
            EXPECT_TRUE(boxes.shown()[0].text.startsWith(QString::fromUtf8(c.message))) << boxes.shown()[0].text.toStdString();
        }
        // After each click the grid is read again: at most 20 rows under the default limit, so 5
        // remaining lines show 5 and 8 show 8.
        EXPECT_EQ(dv().DataRows(), std::min<qint64>(c.remaining, 20)) << "the grid shows what is left";
        screen.reset();
    }
}

TEST_F(frmaLogsTest, CheckColPaintsTheOldValuesOfChangedUpdatesOfSeveralFields)
{
    frmaLogs &w = open();
    // Command1 runs the CheckCol pass over the grid.
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    datalib::FlexGrid &g = *dv().FlexGrid();
    const int oldCol = column(dv(), QStringLiteral("FieldsValueOld"));
    const struct {
        const char *sn;
        bool painted;
    } cases[] = {
        {"2.101", true},   // update of two fields, changed
        {"3.101", false},  // update of two fields, unchanged
        {"4.101", false},  // update of one field
        {"1.101", false},  // insert
        {"5.101", false},  // delete
        {"7.101", false},  // other
    };
    const QStringList shown = keys(dv());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sn);
        // Data rows sit below the fixed heading rows, so the grid row is the key's place in keys()
        // plus FixedRows().
        const int row = int(shown.indexOf(QString::fromLatin1(c.sn))) + g.FixedRows();
        ASSERT_GE(row, g.FixedRows());
        // Only an update of several fields whose old values differ from the new ones gets
        // kChangedColor; every other row keeps background 0.
        EXPECT_EQ(g.Cell(datalib::FlexGrid::CellBackColor, row, oldCol).toUInt(), c.painted ? frmaLogs::kChangedColor : 0u);
    }
    EXPECT_EQ(g.Row(), g.FixedRows() + int(dv().DataRows()) - 1) << "it walks every row";
}

TEST_F(frmaLogsTest, TheRefreshIntervalIsSetAtTheClickAndAtEveryTick)
{
    frmaLogs &w = open();
    const struct {
        const char *seconds;
        int ms;
    } cases[] = {{"10", 10000}, {"0", 5000}, {"", 5000}, {"abc", 5000}, {"2.5", 2500}, {"-1", 5000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        retype(w.txtSecond, QString::fromUtf8(c.seconds));
        clickBox(w.chkRefresh);  // on
        EXPECT_TRUE(w.tmrRefresh().isActive());
        EXPECT_EQ(w.tmrRefresh().interval(), c.ms);
        clickBox(w.chkRefresh);  // off
        EXPECT_FALSE(w.tmrRefresh().isActive());
        // The tick takes the box again: a changed number counts from the next tick.
        w.txtSecond->setText(QStringLiteral("7"));
        // The tick reads the box even while the timer is stopped, so 7 gives 7000.
        w.tmrRefresh_Timer();
        EXPECT_EQ(w.tmrRefresh().interval(), 7000);
    }
}

TEST_F(frmaLogsTest, TheTickTakesTheRowLimitButKeepsTheFilterOfTheLastRefreshCommand)
{
    frmaLogs &w = open();
    retype(w.txtWhere, QStringLiteral("Status = 4"));
    press(dv(), CmdRefresh);
    ASSERT_EQ(dv().DataRows(), 3);
    retype(w.txtWhere, QStringLiteral("Status = 1"));
    retype(w.txtTop, QStringLiteral("2"));
    // The line is written after the condition and limit are retyped but before the tick, so it is
    // new only to the tick.
    warehouse().Execute(QStringLiteral("INSERT INTO aLogs (LogSN, UserID, TableName, Status, FieldsName) VALUES (9.101, 1, 'Form', 4, 'x')"));
    // The tick reads the new limit of 2 but keeps Status = 4 from the last refresh command, so the
    // two newest usage lines are 9.101 and 8.101.
    w.tmrRefresh_Timer();
    EXPECT_EQ(dv().SQLRows(), QStringLiteral("Top 2"));
    EXPECT_EQ(keys(dv()), (QStringList{QStringLiteral("9.101"), QStringLiteral("8.101")})) << "the usage lines, newest two";
    EXPECT_FALSE(w.flxActivity->isVisible()) << "no activity while its box is clear";
}

// The administrator scrolls down the log with the bar, away from the current row (the
// newest line), and reads; lines are written and cleared meanwhile. The tick keeps the line
// the reader had at the top there, or the place where it was gone; the administrator's own
// refresh brings the current row back into view. A reader left at the top reads the new lines.
TEST_F(frmaLogsTest, TheTickKeepsTheLineTheReaderScrolledToAndTheRefreshShowsTheCurrentRow)
{
    // insertLines writes usage lines keyed n.101, with "line n" as the field name, for each n from
    // "from" to "to".
    const auto insertLines = [this](int from, int to) {
        for (int n = from; n <= to; ++n)
            warehouse().Execute(QStringLiteral("INSERT INTO aLogs (LogSN, UserID, TableName, Status, FieldsName) VALUES (?, 1, 'Form', 4, ?)"),
                                {key(QStringLiteral("%1.101").arg(n).toLatin1().constData()), QStringLiteral("line %1").arg(n)});
    };
    const struct {
        const char *what;
        int scrolled;       // the bar's value the reader leaves it at
        int added;          // lines written after the newest, above the reader
        const char *gone;   // a condition of lines cleared
        bool topLineGone;
    } cases[] = {
        {"lines written above", 40, 4, nullptr, false},
        {"lines written above and others cleared above", 40, 3, "LogSN > 60 AND LogSN < 66", false},
        {"the top line itself cleared", 40, 2, "LogSN > 40 AND LogSN < 41", true},
        {"a reader at the top reads the new lines", 0, 3, nullptr, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        seedLogs();
        insertLines(9, 80);
        frmaLogs &w = open();
        w.resize(900, 500);
        retype(w.txtTop, QStringLiteral("100"));
        press(dv(), CmdRefresh);
        datalib::FlexGrid &grid = *dv().FlexGrid();
        QTableView *view = grid.tableView();
        ASSERT_EQ(grid.Row(), grid.FixedRows()) << "the newest line is the current row";
        grid.rowScrollBar()->setValue(c.scrolled);
        QApplication::processEvents();
        const int topRow = view->rowAt(0);
        const QString topKey = keys(dv()).at(topRow);
        // Scrolling by 40 rows from the top puts 80 - 40 = 40.101 at the top of the view.
        ASSERT_EQ(topKey, QStringLiteral("%1.101").arg(80 - c.scrolled));
        const int barValue = grid.rowScrollBar()->value();

        insertLines(81, 80 + c.added);
        if (c.gone)
            warehouse().Execute(QStringLiteral("DELETE FROM aLogs WHERE ") + QLatin1String(c.gone));
        w.tmrRefresh_Timer();
        QApplication::processEvents();
        const QStringList now = keys(dv());
        // The current row stays on 80.101 even though new lines now sit above it.
        EXPECT_EQ(now.value(grid.Row() - grid.FixedRows()), QStringLiteral("80.101")) << "the current row is kept";
        if (c.scrolled == 0) {
            EXPECT_EQ(view->rowAt(0), 0);
            // With 3 lines added, the top row shows 83.101.
            EXPECT_EQ(now.value(0), QStringLiteral("%1.101").arg(80 + c.added)) << "the newest line at the top";
            continue;
        }
        if (c.topLineGone) {
            EXPECT_FALSE(now.contains(topKey));
            // When the top line is gone, the view keeps the same row index and the same bar value.
            EXPECT_EQ(view->rowAt(0), topRow) << "the place where the line was";
            EXPECT_EQ(grid.rowScrollBar()->value(), barValue);
        } else {
            EXPECT_EQ(now.value(view->rowAt(0)), topKey) << "the line the reader had at the top";
        }
        // The current row stays above the viewport, at a negative position.
        EXPECT_LT(view->rowViewportPosition(grid.Row() - grid.FixedRows()), 0) << "and stays out of view";

        // The administrator's own refresh shows the current row.
        press(dv(), CmdRefresh);
        QApplication::processEvents();
        const int y = view->rowViewportPosition(grid.Row() - grid.FixedRows());
        EXPECT_GE(y, 0);
        // After the refresh command the current row lies wholly inside the viewport.
        EXPECT_LE(y + view->rowHeight(grid.Row() - grid.FixedRows()), view->viewport()->height());
    }
}

TEST_F(frmaLogsTest, TheActivityGridShowsTheSessionsAndGivesItsPlaceBack)
{
    frmaLogs &w = open();
    const int fullHeight = w.picGrid->height();
    clickBox(w.chkCurrentActivity);
    ASSERT_TRUE(w.flxActivity->isVisible());
    QApplication::processEvents();
    EXPECT_LT(w.picGrid->height(), fullHeight);
    datalib::FlexGrid &a = *w.flxActivity;
    const QStringList headings{QString(), QStringLiteral("spID"), QStringLiteral("ecID"), QStringLiteral("Status"),
                               QStringLiteral("Loginame"), QStringLiteral("HostNme"), QStringLiteral("Blk"),
                               QStringLiteral("dbName"), QStringLiteral("Cmd")};
    for (int c = 0; c < headings.size(); ++c)
        EXPECT_EQ(a.TextMatrix(0, c), headings[c]);
    // The warehouse connection of the session is the one running.
    ASSERT_EQ(a.Rows(), 2);
    EXPECT_EQ(a.TextMatrix(1, 3), QStringLiteral("runnable"));
    EXPECT_EQ(a.TextMatrix(1, 7), QStringLiteral("Vemak"));
    // The colour is stored as 0x00BBGGRR, so 0xC0, 0xE0 and 0xFF are the blue, green and red
    // bytes.
    EXPECT_EQ(a.BackColorFixed(), 0x00C0E0FFu) << "RGB(255, 224, 192)";
    EXPECT_EQ(a.ColAlignment(2), int(datalib::FlexGrid::AlignRightCenter));
    // Another session of the folder shows at the next tick.
    {
        // A second connection opens inside the block, so it closes when the block ends; the tick
        // reads the sessions again and shows it sleeping.
        auto other = AdminTest::open("Vemak");
        w.tmrRefresh_Timer();
        EXPECT_EQ(a.Rows(), 3);
        EXPECT_EQ(a.TextMatrix(2, 3), QStringLiteral("sleeping"));
    }
    clickBox(w.chkCurrentActivity);
    EXPECT_FALSE(w.flxActivity->isVisible());
    QApplication::processEvents();
    EXPECT_EQ(w.picGrid->height(), fullHeight);
}

TEST_F(frmaLogsTest, TheUnloadStopsTheRefresh)
{
    frmaLogs &w = open();
    clickBox(w.chkRefresh);
    ASSERT_TRUE(w.tmrRefresh().isActive());
    w.close();
    EXPECT_FALSE(w.tmrRefresh().isActive());
    // Closing the form stops the timer and releases the log view, so logView() reads as null.
    EXPECT_EQ(w.logView(), nullptr);
    w.tmrRefresh_Timer();  // a late tick does nothing
}

}  // namespace
