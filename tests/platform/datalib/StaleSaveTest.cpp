// Two clerks on one data folder: a data view saves only the columns its user changed and only
// over the values it read, deletes only what it showed, reads the row again at Edit, and a
// view with states keeps its guard inside the write. Clerk A is a data view on the test's
// connection; clerk B a session of its own (SecondClerk) that commits between A's read and
// A's save.

#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/DetailRowsHold.h"
#include "platform/datalib/ListModel.h"
#include "server/backend/EmbeddedBackend.h"
#include "platform/datalib/RowStore.h"
#include "platform/os/MessageBox.h"
#include "server/engine/Procedures.h"
#include "server/engine/Session.h"
#include "support/ChildProcess.h"
#include "support/Values.h"
#include "support/db/SecondClerk.h"
#include "support/db/StatementLog.h"
#include "support/db/TestDataFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace vemak;
using namespace vemak::datalib;
using vemak::test::SecondClerk;
using vemak::test::TestDataFolder;

namespace {

// Another program on the test's folder that adds and removes a row of master 1.101 before
// every other, over and over, until the test makes the file it names.
const char kTogglerRole[] = "held-master-toggler";
const char *const kTogglerServer = "VEMAK_TOGGLER_SERVER";
const char *const kTogglerStop = "VEMAK_TOGGLER_STOP";

int togglerRole()
{
    server::registerEmbeddedBackend();
    SecondClerk other(qEnvironmentVariable(kTogglerServer));
    const QString stop = qEnvironmentVariable(kTogglerStop);
    vemak::test::tellParent("toggling");
    qint64 toggles = 0;
    for (; !QFile::exists(stop); ++toggles)
        other.execute(toggles % 2 == 0 ? QStringLiteral("INSERT INTO tHoldLine VALUES (1000.101, 1.101, 1)")
                                       : QStringLiteral("DELETE FROM tHoldLine WHERE LineSN = 1000.101"));
    other.execute(QStringLiteral("DELETE FROM tHoldLine WHERE LineSN = 1000.101"));
    vemak::test::tellParent("toggled " + std::to_string(toggles));
    return 0;
}

const vemak::test::ChildRoleRegistration kToggler(kTogglerRole, togglerRole);

class FillCounter : public DataViewEvents {
public:
    int fills = 0;
    QList<StoreCommand> stores;
    void FillDetailsWithData(const FieldValues &, bool) override { ++fills; }
    void AfterSPExecute(int, const StoreCommand &command) override { stores << command; }
};

class StaleSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn = NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
        conn->OpenConnection();
        conn->setIdentifier(dec("0.101"));
        conn->Execute(QStringLiteral(
            "CREATE TABLE tClerkItem (ItemSN decimal(18,3) NOT NULL PRIMARY KEY, Code nvarchar(10) NOT NULL, "
            "Qty decimal(10,2) NULL, Vaziyat int NULL, Note nvarchar(20) NULL, Result nvarchar(20) NULL, "
            "Stamp datetime NULL)"));
        b = std::make_unique<SecondClerk>(folder.server());
        resetRows();
    }
    void resetRows()
    {
        conn->Execute(QStringLiteral("DELETE FROM tClerkItem"));
        conn->Execute(QStringLiteral("INSERT INTO tClerkItem VALUES (1.101, 'K1', 10, 1, 'a', NULL, '2025-03-01 10:20:30'), "
                                     "(2.101, 'K2', 20, 1, NULL, NULL, NULL), (3.101, 'K3', 30, 2, 'c', NULL, NULL), "
                                     "(4.101, 'K4', 40, 3, NULL, NULL, NULL)"));
    }

    std::unique_ptr<DataViewEngine> view(bool withResult = true)
    {
        auto v = std::make_unique<DataViewEngine>(*conn);
        v->setOptions(127);
        v->setTableName(QStringLiteral("tClerkItem"));
        for (const char *f : {"ItemSN", "Code", "Qty", "Vaziyat", "Note", "Stamp"})
            v->addField(QString::fromLatin1(f), parseControlKind(QStringLiteral("TextBox")));
        if (withResult)
            v->addField(QStringLiteral("Result"), parseControlKind(QStringLiteral("TextBox")));
        v->setSQLOrderBy(QStringLiteral("Code"));
        v->setEvents(&events);
        EXPECT_TRUE(v->Refresh());
        return v;
    }
    // Makes the row of `key` current.
    static void go(DataViewEngine &v, const char *key)
    {
        for (qint64 r = 0; r < v.shownRowCount(); ++r) {
            if (dbvalue::toText(v.cellValue(r, v.model().columnIndex(QStringLiteral("ItemSN")))) == QLatin1String(key)) {
                ASSERT_TRUE(v.moveTo(r));
                return;
            }
        }
        FAIL() << "no row " << key;
    }
    // A stored row: Code|Qty|Vaziyat|Note|Result, NULL as "-".
    QString stored(const char *key)
    {
        const Recordset rs =
            conn->Execute(QStringLiteral("SELECT Code, Qty, Vaziyat, Note, Result FROM tClerkItem WHERE ItemSN = ?"),
                          {dbvalue::fromDecimal(dec(key))});
        if (rs.eof())
            return QStringLiteral("(none)");
        QStringList out;
        for (int i = 0; i < rs.fieldCount(); ++i)
            out << (dbvalue::isNull(rs.value(i)) ? QStringLiteral("-") : dbvalue::toText(rs.value(i)));
        return out.join(u'|');
    }
    QString value(DataViewEngine &v, const char *field)
    {
        const QVariant x = v.field(QString::fromLatin1(field)).Value();
        return dbvalue::isNull(x) ? QStringLiteral("-") : dbvalue::toText(x);
    }

    TestDataFolder folder{TestDataFolder::SchemaOnly};
    std::unique_ptr<Connection> conn;
    std::unique_ptr<SecondClerk> b;
    os::ScriptedMessageBoxes boxes;
    FillCounter events;
};

// A edits a row; B commits a change between A's Edit and A's Save. Where B touched a column A
// also changed, nothing of A's is written, A is told once, and A's panel shows B's row still in
// editing; otherwise A's change is written alone and B's stays.
TEST_F(StaleSaveTest, AnEditIsStoredOnlyOverTheValuesItRead)
{
    const struct {
        const char *name;
        const char *bChange;  // run by B on row 1.101
        const char *aField;   // what A changes
        const char *aValue;
        bool stale;
        const char *storedAfter;  // Code|Qty|Vaziyat|Note|Result
    } cases[] = {
        {"B another column", "UPDATE tClerkItem SET Note = 'b' WHERE ItemSN = 1.101", "Qty", "15", false, "K1|15|1|b|-"},
        {"B the same column", "UPDATE tClerkItem SET Qty = 12 WHERE ItemSN = 1.101", "Qty", "15", true, "K1|12|1|a|-"},
        {"B the same value over a NULL", "UPDATE tClerkItem SET Result = 'ok' WHERE ItemSN = 1.101", "Result", "bad", true,
         "K1|10|1|a|ok"},
        {"B a result A left alone", "UPDATE tClerkItem SET Result = 'ok' WHERE ItemSN = 1.101", "Note", "n", false,
         "K1|10|1|n|ok"},
        {"B a date-time A changes", "UPDATE tClerkItem SET Stamp = '2025-03-02 08:00:00' WHERE ItemSN = 1.101", "Stamp",
         "2025-04-01 09:00:00", true, "K1|10|1|a|-"},
        {"nothing by B", "UPDATE tClerkItem SET Code = Code WHERE ItemSN = 1.101", "Qty", "15", false, "K1|15|1|a|-"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        resetRows();
        auto a = view();
        go(*a, "1.101");
        boxes.clear();
        const bool saved = test::readChangeSave(
            *b, [&] { ASSERT_TRUE(a->Edit()); },
            [&](Connection &bc) { bc.Execute(QString::fromLatin1(c.bChange)); },
            [&] {
                a->userEdited(a->field(QString::fromLatin1(c.aField)), QString::fromLatin1(c.aValue));
                return a->Save();
            });
        EXPECT_EQ(saved, !c.stale);
        EXPECT_EQ(stored("1.101"), QString::fromLatin1(c.storedAfter));
        if (c.stale) {
            ASSERT_EQ(boxes.texts().size(), 1);
            EXPECT_EQ(boxes.texts().front(), kStaleRowMessage);
            EXPECT_EQ(a->State(), 2);  // still editing, from B's row
            EXPECT_NE(value(*a, c.aField), QString::fromLatin1(c.aValue));
            // Typed again over B's row, it is stored.
            a->userEdited(a->field(QString::fromLatin1(c.aField)), QString::fromLatin1(c.aValue));
            EXPECT_TRUE(a->Save());
        } else {
            EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'\n').toStdString();
        }
        a->Done();
    }
}

// A save with no conflict sends only the changed columns, each with the value read.
TEST_F(StaleSaveTest, TheStatementWritesOnlyTheChangedColumnsOverTheirReadValues)
{
    auto a = view();
    go(*a, "1.101");
    ASSERT_TRUE(a->Edit());
    a->userEdited(a->field(QStringLiteral("Qty")), QStringLiteral("11"));
    a->userEdited(a->field(QStringLiteral("Result")), QStringLiteral("ok"));
    a->userEdited(a->field(QStringLiteral("Note")), QStringLiteral("a"));  // as read: not a change
    ASSERT_TRUE(a->Save());
    ASSERT_EQ(events.stores.size(), 1);
    EXPECT_EQ(events.stores[0].statement,
              u"UPDATE [tClerkItem] SET [Qty] = ?, [Result] = ? WHERE [ItemSN] = ? AND [Qty] = ? AND ([Result] IS NULL OR "
              "[Result] = '')");
    EXPECT_EQ(stored("1.101"), u"K1|11|1|a|ok");
}

// A's list shows a row B has changed since: Edit reads it again, so the panel shows B's
// values (the screen hears of it) and A's save goes over them.
TEST_F(StaleSaveTest, EditReadsTheRowAgain)
{
    auto a = view();
    go(*a, "1.101");
    b->execute(QStringLiteral("UPDATE tClerkItem SET Qty = 77, Note = 'b' WHERE ItemSN = 1.101"));
    EXPECT_EQ(value(*a, "Qty"), u"10");  // the list as read
    const int fills = events.fills;
    ASSERT_TRUE(a->Edit());
    EXPECT_EQ(events.fills, fills + 1);
    EXPECT_EQ(value(*a, "Qty"), u"77");
    EXPECT_EQ(value(*a, "Note"), u"b");
    a->userEdited(a->field(QStringLiteral("Qty")), QStringLiteral("78"));
    ASSERT_TRUE(a->Save());
    EXPECT_EQ(stored("1.101"), u"K1|78|1|b|-");
    EXPECT_TRUE(boxes.texts().isEmpty());

    // A row B deleted: Edit says so and the row leaves A's list.
    go(*a, "2.101");
    b->execute(QStringLiteral("DELETE FROM tClerkItem WHERE ItemSN = 2.101"));
    EXPECT_FALSE(a->Edit());
    EXPECT_EQ(a->State(), 0);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts().front(), RowMissingError().message());
    EXPECT_NE(dbvalue::toText(a->currentKey()), u"2.101");
    EXPECT_EQ(a->shownRowCount(), 3);
}

// A delete removes the row only where the values A's list showed are still stored.
TEST_F(StaleSaveTest, ADeleteRemovesOnlyTheRowItShowed)
{
    auto a = view();
    go(*a, "1.101");
    b->execute(QStringLiteral("UPDATE tClerkItem SET Result = 'ok' WHERE ItemSN = 1.101"));
    boxes.answer(os::MbResultYes);
    EXPECT_FALSE(a->Delete());
    EXPECT_EQ(stored("1.101"), u"K1|10|1|a|ok");
    ASSERT_EQ(boxes.texts().size(), 2);  // the question, then the refusal
    EXPECT_EQ(boxes.texts().back(), kStaleRowMessage);
    EXPECT_EQ(value(*a, "Result"), u"ok");  // read again

    // Shown as stored now: deleted, by a statement that names what it showed.
    boxes.clear();
    boxes.answer(os::MbResultYes);
    ASSERT_TRUE(a->Delete());
    EXPECT_EQ(stored("1.101"), u"(none)");
    EXPECT_EQ(events.stores.back().statement,
              u"DELETE FROM [tClerkItem] WHERE [ItemSN] = ? AND [Code] = ? AND [Qty] = ? AND [Vaziyat] = ? AND [Note] = ? AND "
              "[Result] = ?");

    // A view that shows fewer columns holds only those.
    auto narrow = view(false);
    go(*narrow, "2.101");
    b->execute(QStringLiteral("UPDATE tClerkItem SET Result = 'x' WHERE ItemSN = 2.101"));
    boxes.clear();
    boxes.answer(os::MbResultYes);
    EXPECT_TRUE(narrow->Delete());
    EXPECT_EQ(stored("2.101"), u"(none)");
}

// An update procedure and the store hook get the row as it will stand: A's change over what
// B stored, never A's stale copy of a column A left alone.
TEST_F(StaleSaveTest, AProcedureAndTheHookGetTheChangeOverTheStoredRow)
{
    QList<QVariantList> calls;
    server::Procedure update;
    update.name = QStringLiteral("tClerkItem_TestUpdate");
    update.params = {{QStringLiteral("@ItemSN"), DbType::Decimal, ParamDirection::In},
                     {QStringLiteral("@Qty"), DbType::Decimal, ParamDirection::In},
                     {QStringLiteral("@Note"), DbType::Text, ParamDirection::In},
                     {QStringLiteral("@Result"), DbType::Text, ParamDirection::In}};
    update.body = [&calls](server::ProcContext &ctx) {
        calls << QVariantList{ctx.arg(1), ctx.arg(2), ctx.arg(3)};
        ctx.exec(QStringLiteral("UPDATE tClerkItem SET Qty = ?, Note = ?, Result = ? WHERE ItemSN = ?"),
                 {ctx.arg(1), ctx.arg(2), ctx.arg(3), ctx.arg(0)});
        return 0;
    };
    server::registerProcedure(update);
    QStringList hooked;
    auto a = view();
    a->setUpdateSPName(update.name);
    a->storeHook = [&](const StoreHookCall &call) {
        hooked << dbvalue::toText(call.writtenValue(QStringLiteral("Result"))) + u'/' +
                      dbvalue::toText(call.beforeValue(QStringLiteral("Result")));
    };
    go(*a, "1.101");
    ASSERT_TRUE(test::readChangeSave(
        *b, [&] { ASSERT_TRUE(a->Edit()); },
        [](Connection &bc) { bc.Execute(QStringLiteral("UPDATE tClerkItem SET Result = 'ok' WHERE ItemSN = 1.101")); },
        [&] {
            a->userEdited(a->field(QStringLiteral("Qty")), QStringLiteral("15"));
            return a->Save();
        }));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(dbvalue::toText(calls[0][2]), u"ok");
    EXPECT_EQ(hooked, QStringList{QStringLiteral("ok/ok")});
    EXPECT_EQ(stored("1.101"), u"K1|15|1|a|ok");

    // A conflict stops before the procedure runs.
    calls.clear();
    ASSERT_FALSE(test::readChangeSave(
        *b, [&] { ASSERT_TRUE(a->Edit()); },
        [](Connection &bc) { bc.Execute(QStringLiteral("UPDATE tClerkItem SET Qty = 16 WHERE ItemSN = 1.101")); },
        [&] {
            a->userEdited(a->field(QStringLiteral("Qty")), QStringLiteral("17"));
            return a->Save();
        }));
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(stored("1.101"), u"K1|16|1|a|ok");
}

// A view with states: rows in state 1 may change, in state 2 only their note, in state 3
// nothing; only state 1 may be deleted. The stored state decides, inside the write.
TEST_F(StaleSaveTest, TheStateGuardHoldsInsideTheWrite)
{
    RowStateGuard guard;
    guard.column = QStringLiteral("Vaziyat");
    guard.edit = StateSet::only({1});
    guard.remove = StateSet::only({1});
    guard.laterEdits = {{StateSet::only({2}), {QStringLiteral("Note")}}};
    const QString own = QStringLiteral("اين رديف نهايي شده است");

    const struct {
        const char *name;
        const char *row;
        const char *bChange;  // between A's Edit and Save; nullptr: none
        const char *aField;
        const char *aValue;
        const char *message;  // nullptr: stored; "" the default message; "own" the screen's
        const char *storedAfter;
    } cases[] = {
        {"state 1", "1.101", nullptr, "Qty", "15", nullptr, "K1|15|1|a|-"},
        {"made 2 meanwhile, a value", "1.101", "UPDATE tClerkItem SET Vaziyat = 2 WHERE ItemSN = 1.101", "Qty", "15", "",
         "K1|10|2|a|-"},
        {"made 2 meanwhile, the note", "1.101", "UPDATE tClerkItem SET Vaziyat = 2 WHERE ItemSN = 1.101", "Note", "n",
         nullptr, "K1|10|2|n|-"},
        {"made 3 meanwhile, the note", "1.101", "UPDATE tClerkItem SET Vaziyat = 3 WHERE ItemSN = 1.101", "Note", "n", "",
         "K1|10|3|a|-"},
        {"state 2, the note", "3.101", nullptr, "Note", "n", nullptr, "K3|30|2|n|-"},
        {"state 2, a value", "3.101", nullptr, "Qty", "31", "", "K3|30|2|c|-"},
        {"own message", "1.101", "UPDATE tClerkItem SET Vaziyat = 3 WHERE ItemSN = 1.101", "Qty", "15", "own",
         "K1|10|3|a|-"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        resetRows();
        auto a = view();
        RowStateGuard g = guard;
        if (QByteArray(c.message ? c.message : "") == "own")
            g.message = own;
        a->setStateGuard(g);
        go(*a, c.row);
        boxes.clear();
        ASSERT_TRUE(a->Edit());
        if (c.bChange)
            b->execute(QString::fromLatin1(c.bChange));
        a->userEdited(a->field(QString::fromLatin1(c.aField)), QString::fromLatin1(c.aValue));
        EXPECT_EQ(a->Save(), c.message == nullptr);
        EXPECT_EQ(stored(c.row), QString::fromLatin1(c.storedAfter));
        if (c.message) {
            ASSERT_EQ(boxes.texts().size(), 1);
            EXPECT_EQ(boxes.texts().front(), QByteArray(c.message) == "own" ? own : kStateChangedMessage);
        }
        a->Done();
    }

    // Edit and Delete refuse at once what the row shown does not allow, before any question.
    auto a = view();
    a->setStateGuard(guard);
    go(*a, "4.101");
    boxes.clear();
    EXPECT_FALSE(a->Edit());
    EXPECT_EQ(boxes.texts(), QStringList{kStateChangedMessage});
    go(*a, "3.101");
    boxes.clear();
    EXPECT_FALSE(a->Delete());
    EXPECT_EQ(boxes.texts(), QStringList{kStateChangedMessage});
    EXPECT_EQ(stored("3.101"), u"K3|30|2|c|-");

    // B finished the row after A's list read it: the delete is refused inside the write.
    go(*a, "2.101");
    b->execute(QStringLiteral("UPDATE tClerkItem SET Vaziyat = 2 WHERE ItemSN = 2.101"));
    boxes.clear();
    boxes.answer(os::MbResultYes);
    EXPECT_FALSE(a->Delete());
    EXPECT_EQ(stored("2.101"), u"K2|20|2|-|-");
}

// A refused write of a row that has also left the list (B finished it) is told once: the
// refusal says why, and the row's going from the list is not reported again.
TEST_F(StaleSaveTest, ARefusalOfARowThatLeftTheListIsToldOnce)
{
    RowStateGuard guard;
    guard.column = QStringLiteral("Vaziyat");
    guard.edit = StateSet::only({1});
    guard.remove = StateSet::only({1});
    const struct {
        const char *name;
        bool guarded;
        bool remove;
        const char *bChange;  // on row 1.101, between A's read and A's write
        const QString &message;
        const char *storedAfter;
    } cases[] = {
        {"guarded save", true, false, "UPDATE tClerkItem SET Vaziyat = 3 WHERE ItemSN = 1.101", kStateChangedMessage,
         "K1|10|3|a|-"},
        {"unguarded save", false, false, "UPDATE tClerkItem SET Qty = 12, Vaziyat = 3 WHERE ItemSN = 1.101", kStaleRowMessage,
         "K1|12|3|a|-"},
        {"guarded delete", true, true, "UPDATE tClerkItem SET Vaziyat = 3 WHERE ItemSN = 1.101", kStateChangedMessage,
         "K1|10|3|a|-"},
        {"unguarded delete", false, true, "UPDATE tClerkItem SET Note = 'b', Vaziyat = 3 WHERE ItemSN = 1.101",
         kStaleRowMessage, "K1|10|3|b|-"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        resetRows();
        auto a = std::make_unique<DataViewEngine>(*conn);
        a->setOptions(127);
        a->setTableName(QStringLiteral("tClerkItem"));
        for (const char *f : {"ItemSN", "Code", "Qty", "Vaziyat", "Note"})
            a->addField(QString::fromLatin1(f), parseControlKind(QStringLiteral("TextBox")));
        a->setSQLWhere(QStringLiteral("Vaziyat < ?"), {3});
        a->setSQLOrderBy(QStringLiteral("Code"));
        if (c.guarded)
            a->setStateGuard(guard);
        ASSERT_TRUE(a->Refresh());
        go(*a, "1.101");
        boxes.clear();
        bool written = false;
        if (c.remove) {
            b->execute(QString::fromLatin1(c.bChange));
            boxes.answer(os::MbResultYes);
            written = a->Delete();
        } else {
            ASSERT_TRUE(a->Edit());
            b->execute(QString::fromLatin1(c.bChange));
            a->userEdited(a->field(QStringLiteral("Qty")), QStringLiteral("15"));
            written = a->Save();
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(stored("1.101"), QString::fromLatin1(c.storedAfter));
        // The delete's question, then the one refusal.
        const QStringList told = boxes.texts();
        ASSERT_EQ(told.size(), c.remove ? 2 : 1) << told.join(u'\n').toStdString();
        EXPECT_EQ(told.last(), c.message);
        a->Done();
    }
}

// The store alone, as a procedure or tool calls it: the state is read in the write's own
// transaction, and a blind update (no row read) still writes every column.
TEST_F(StaleSaveTest, TheStoreChecksTheStateAndTheReadRowInItsTransaction)
{
    LookupResolver resolver(*conn);
    RowStore store(resolver);
    RowStateGuard guard;
    guard.column = QStringLiteral("Vaziyat");
    guard.edit = StateSet::allBut({3});
    guard.remove = StateSet::allBut({2, 3});
    store.setStateGuard(guard);
    const RowValues read{{QStringLiteral("Qty"), dbvalue::fromDecimal(dec("40"))}};
    const RowValues change{{QStringLiteral("Qty"), QStringLiteral("41")}};
    EXPECT_THROW(store.update(QStringLiteral("tClerkItem"), QStringLiteral("ItemSN"), dbvalue::fromDecimal(dec("4.101")),
                              change, read),
                 DbError);
    EXPECT_THROW(store.remove(QStringLiteral("tClerkItem"), QStringLiteral("ItemSN"), dbvalue::fromDecimal(dec("3.101"))),
                 DbError);
    EXPECT_THROW(store.update(QStringLiteral("tClerkItem"), QStringLiteral("ItemSN"), dbvalue::fromDecimal(dec("2.101")),
                              change, read),
                 StaleRowError);  // 20 is stored, not the 40 read
    EXPECT_THROW(store.update(QStringLiteral("tClerkItem"), QStringLiteral("ItemSN"), dbvalue::fromDecimal(dec("9.101")),
                              change, read),
                 RowMissingError);
    EXPECT_EQ(stored("4.101"), u"K4|40|3|-|-");
    EXPECT_EQ(stored("3.101"), u"K3|30|2|c|-");

    store.setStateGuard({});
    store.update(QStringLiteral("tClerkItem"), QStringLiteral("ItemSN"), dbvalue::fromDecimal(dec("2.101")),
                 {{QStringLiteral("Qty"), QStringLiteral("21")}, {QStringLiteral("Note"), QString()}});
    EXPECT_EQ(store.lastCommand().statement, u"UPDATE [tClerkItem] SET [Qty] = ?, [Note] = ? WHERE [ItemSN] = ?");
    EXPECT_EQ(stored("2.101"), u"K2|21|1|-|-");
}

// The steps of a detail's hold in a SQL Server session's log, in order: "snapshot" and "read
// committed" (the isolation set and set back), "begin", "commit", "rollback", "rows" (every row
// of the master, read plainly), "page" (the grid's page).
QStringList heldReadOrder(const test::StatementLog &log)
{
    QStringList order;
    for (const QString &line : log.lines()) {
        if (line == u"SET TRANSACTION ISOLATION LEVEL SNAPSHOT")
            order << QStringLiteral("snapshot");
        else if (line == u"SET TRANSACTION ISOLATION LEVEL READ COMMITTED")
            order << QStringLiteral("read committed");
        else if (line == u"begin" || line == u"commit" || line == u"rollback")
            order << line;
        else if (line.startsWith(QLatin1String("SELECT [LineSN], [HeadID], [Qty] FROM [tHoldLine] WHERE [HeadID] = ?")))
            order << QStringLiteral("rows");
        else if (line.contains(QLatin1String("tHoldLine")) && line.contains(QLatin1String("OFFSET")))
            order << QStringLiteral("page");
    }
    return order;
}

// A master whose write takes its detail's 450 rows with it (more than two pages of 200), read
// by clerk A on the statements a SQL Server session is sent. The hold is taken with the detail's
// first page: the page and every row in one transaction under snapshot isolation (locking
// nothing, waiting for no writer); where the database refuses snapshot isolation, every row
// first and the page after, as plain reads; a detail of one page is its page alone. Held to it
// inside a write's transaction: B's change on the first page or on a page never read, a row B
// added or removed refuses, also once A's grid has read that page since; A's own save of a row
// is A's, also after B's change it is not B's.
TEST_F(StaleSaveTest, ADetailIsHeldToEveryRowItsWindowRead)
{
    conn->Execute(QStringLiteral("CREATE TABLE tHoldHead (HeadSN decimal(18,3) NOT NULL PRIMARY KEY, Name nvarchar(20) NULL)"));
    conn->Execute(QStringLiteral("CREATE TABLE tHoldLine (LineSN decimal(18,3) NOT NULL PRIMARY KEY, HeadID decimal(18,3) NOT NULL, "
                                 "Qty decimal(10,2) NULL)"));
    conn->Execute(QStringLiteral("INSERT INTO tHoldHead VALUES (1.101, 'long'), (2.101, 'short')"));
    QStringList lines;
    for (int i = 1; i <= 450; ++i)
        lines << QStringLiteral("(%1.101, 1.101, 4)").arg(1000 + i);
    const QString insertLines = QStringLiteral("INSERT INTO tHoldLine VALUES ") + lines.join(QStringLiteral(", "));
    conn->Execute(QStringLiteral("INSERT INTO tHoldLine VALUES (1.102, 2.101, 1), (2.102, 2.101, 2)"));

    test::StatementLog log;
    const std::shared_ptr<Connection> a = log.open(folder.server(), "Vemak");
    auto master = std::make_unique<DataViewEngine>(*a);
    master->setOptions(127);
    master->setTableName(QStringLiteral("tHoldHead"));
    master->addField(QStringLiteral("HeadSN"), ControlDescription(), 1);
    master->addField(QStringLiteral("Name"), parseControlKind(QStringLiteral("TextBox")));
    auto detail = std::make_unique<DataViewEngine>(*a);
    detail->setOptions(127);
    detail->setTableName(QStringLiteral("tHoldLine"));
    for (const char *f : {"LineSN", "HeadID", "Qty"})
        detail->addField(QString::fromLatin1(f), parseControlKind(QStringLiteral("TextBox")));
    detail->setParent(master.get());
    const auto held = [&] {
        TransactionGuard transaction(*a);
        detail->holdShownRows();
    };
    // A detail that keeps no hold has none to be held to.
    ASSERT_TRUE(master->Refresh());
    EXPECT_THROW(held(), ConfigurationError);
    detail->setHoldsReadRows(true);

    const char *const firstPage = "UPDATE tHoldLine SET Qty = 7 WHERE LineSN = 1005.101";
    const char *const neverRead = "UPDATE tHoldLine SET Qty = 7 WHERE LineSN = 1420.101";
    enum Step { Nothing, Scroll, OwnSave, OwnNew, OwnDelete };
    const struct {
        const char *what;
        const char *change;  // B's; nullptr: no second clerk
        Step after;          // what A does after B's change
        bool refused;
    } cases[] = {
        {"no second clerk", nullptr, Nothing, false},
        {"row 5 on the first page", firstPage, Nothing, true},
        {"row 420 never read", neverRead, Nothing, true},
        {"row 420, then A's grid reads its page", neverRead, Scroll, true},
        {"a row added", "INSERT INTO tHoldLine VALUES (1451.101, 1.101, 3)", Nothing, true},
        {"row 430 removed", "DELETE FROM tHoldLine WHERE LineSN = 1430.101", Nothing, true},
        {"A's own save", nullptr, OwnSave, false},
        {"row 420, then A's own save", neverRead, OwnSave, true},
        {"A's own new row", nullptr, OwnNew, false},
        {"A's own delete of a row", nullptr, OwnDelete, false},
        {"row 420, then A's own delete of a row", neverRead, OwnDelete, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        conn->Execute(QStringLiteral("DELETE FROM tHoldLine WHERE HeadID = 1.101"));
        conn->Execute(insertLines);
        log.clear();
        ASSERT_TRUE(master->Refresh());
        ASSERT_EQ(dbvalue::toText(master->field(QStringLiteral("HeadSN")).Value()), QStringLiteral("1.101"));
        ASSERT_EQ(detail->model().pagedRows()->cachedPageCount(), 1);
        // The first page, longer than a page: read again with every row, in one transaction
        // under snapshot isolation, which waits for no writer and locks nothing.
        const QStringList taken{QStringLiteral("page"),   QStringLiteral("snapshot"), QStringLiteral("begin"),
                                QStringLiteral("page"),   QStringLiteral("rows"),     QStringLiteral("commit"),
                                QStringLiteral("read committed")};
        EXPECT_EQ(heldReadOrder(log), taken)
            << log.lines().join(u'\n').toStdString();
        if (c.change)
            b->execute(QString::fromLatin1(c.change));
        if (c.after == Scroll) {
            ASSERT_EQ(detail->DataRows(), 450);
            EXPECT_EQ(dbvalue::toText(detail->cellValue(419, detail->model().columnIndex(QStringLiteral("Qty")))), u"7");
        } else if (c.after == OwnSave) {
            ASSERT_TRUE(detail->moveTo(2));
            ASSERT_TRUE(detail->Edit());
            detail->field(QStringLiteral("Qty")).setValue(QStringLiteral("5"));
            ASSERT_TRUE(detail->Save()) << boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(dbvalue::toText(conn->scalar(QStringLiteral("SELECT Qty FROM tHoldLine WHERE LineSN = 1003.101"))), u"5");
        } else if (c.after == OwnNew) {
            ASSERT_TRUE(detail->AddNew());
            detail->field(QStringLiteral("LineSN")).setValue(QStringLiteral("1452.101"));
            detail->field(QStringLiteral("Qty")).setValue(QStringLiteral("6"));
            ASSERT_TRUE(detail->Save()) << boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM tHoldLine WHERE HeadID = 1.101")).toInt(), 451);
        } else if (c.after == OwnDelete) {
            ASSERT_TRUE(detail->moveTo(3));
            boxes.answer(os::MbResultYes);
            ASSERT_TRUE(detail->Delete()) << boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM tHoldLine WHERE HeadID = 1.101")).toInt(), 449);
        }
        if (c.refused)
            EXPECT_THROW(held(), StaleRowError);
        else
            EXPECT_NO_THROW(held());
    }

    // A detail of one page: that page is every row, read alone.
    log.clear();
    ASSERT_TRUE(master->runCommand(CmdNext, true));
    EXPECT_EQ(detail->DataRows(), 2);
    EXPECT_EQ(log.find(QStringLiteral("begin")), -1) << log.lines().join(u'\n').toStdString();
    EXPECT_NO_THROW(held());
    b->execute(QStringLiteral("UPDATE tHoldLine SET Qty = 9 WHERE LineSN = 2.102"));
    EXPECT_THROW(held(), StaleRowError);

    // A database that does not allow snapshot isolation refuses it at the first read: the
    // session remembers it, and reads what it holds first and the page after, as plain reads,
    // so that B's change between the two refuses.
    ASSERT_TRUE(master->runCommand(CmdPrev, true));
    bool refused = false;
    bool begun = false;
    bool rowsRead = false;
    bool changeBetween = false;
    log.beforeEach([&](const QString &line) {
        begun = begun || line == u"begin";
        if (!refused && begun && line.contains(QLatin1String("OFFSET"))) {
            refused = true;
            throw DbError(QStringLiteral("[HY000] Snapshot isolation transaction failed accessing database 'Vemak' because "
                                         "snapshot isolation is not allowed in this database."),
                          3952);
        }
        rowsRead = rowsRead || line.startsWith(QLatin1String("SELECT [LineSN]"));
        if (changeBetween && rowsRead && line.contains(QLatin1String("OFFSET"))) {
            changeBetween = false;
            b->execute(QStringLiteral("UPDATE tHoldLine SET Qty = 8 WHERE LineSN = 1420.101"));
        }
    });
    for (const bool change : {false, true}) {
        SCOPED_TRACE(change ? "B's change between the rows and the page" : "nobody else");
        conn->Execute(QStringLiteral("DELETE FROM tHoldLine WHERE HeadID = 1.101"));
        conn->Execute(insertLines);
        log.clear();
        rowsRead = false;
        changeBetween = change;
        ASSERT_TRUE(detail->Refresh()) << boxes.texts().join(u'|').toStdString();
        EXPECT_TRUE(refused);
        const QStringList plain{QStringLiteral("rows"), QStringLiteral("page")};
        const QStringList order = heldReadOrder(log);
        if (!change)
            EXPECT_EQ(order, (QStringList{QStringLiteral("page"), QStringLiteral("snapshot"), QStringLiteral("begin"),
                                          QStringLiteral("page"), QStringLiteral("rollback"), QStringLiteral("read committed")} +
                              plain))
                << log.lines().join(u'\n').toStdString();
        else
            EXPECT_EQ(order, QStringList{QStringLiteral("page")} + plain) << log.lines().join(u'\n').toStdString();
        EXPECT_EQ(detail->DataRows(), 450);
        if (change)
            EXPECT_THROW(held(), StaleRowError);
        else
            EXPECT_NO_THROW(held());
    }
    log.beforeEach({});
}

// A master of 450 rows shown with its hold: the grid's row count, its first page and the hold
// are one moment of the data, while another program adds and removes a row before the first.
// The count is taken in the hold's read: B's row added just when the count would have been
// read after it is not counted; shown thirty times while another program adds and removes the
// row all the time, the three agree each time. A list without a hold counts when asked.
TEST_F(StaleSaveTest, AHeldMastersCountPageAndHoldAreOneMomentWhileAnotherProgramWrites)
{
    conn->Execute(QStringLiteral("CREATE TABLE tHoldLine (LineSN decimal(18,3) NOT NULL PRIMARY KEY, HeadID decimal(18,3) NOT NULL, "
                                 "Qty decimal(10,2) NULL)"));
    QStringList lines;
    for (int i = 1; i <= 450; ++i)
        lines << QStringLiteral("(%1.101, 1.101, 4)").arg(1000 + i);
    conn->Execute(QStringLiteral("INSERT INTO tHoldLine VALUES ") + lines.join(QStringLiteral(", ")));
    ListModel grid(*conn);
    grid.setQuery(QStringLiteral("SELECT LineSN, HeadID, Qty FROM tHoldLine WHERE HeadID = ?"), {decValue("1.101")},
                  QStringLiteral("LineSN"));
    const DetailRowsHold::Source source{QStringLiteral("tHoldLine"), QStringLiteral("LineSN"), QStringLiteral("HeadID"),
                                        {QStringLiteral("LineSN"), QStringLiteral("HeadID"), QStringLiteral("Qty")}, {}, {}};
    DetailRowsHold hold;
    // What the count, the hold and the first page (the row before every other there or not) say.
    const auto shown = [&] {
        hold.takeWithFirstPage(*conn, source, decValue("1.101"), grid, [](qint64) { return RowValues(); });
        const qint64 count = grid.exactRowCount();
        const bool first = dbvalue::toText(grid.rawValue(0, 0)) == u"1000.101";
        return QStringLiteral("%1 %2 %3").arg(count).arg(hold.rows().size()).arg(first ? 451 : 450);
    };
    // B adds the row as the grid's count begins.
    struct Counting {
        SecondClerk *b;
        int added = 0;
        int counts = 0;
    } counting{b.get()};
    sqlite3 *a = static_cast<EmbeddedBackend *>(conn->backend())->session()->handle();
    sqlite3_trace_v2(
        a, SQLITE_TRACE_STMT,
        [](unsigned, void *context, void *, void *sql) {
            auto *c = static_cast<Counting *>(context);
            if (QByteArray(static_cast<const char *>(sql)).toUpper().contains("COUNT(*)") && c->counts++ == 0) {
                c->b->execute(QStringLiteral("INSERT INTO tHoldLine VALUES (1000.101, 1.101, 1)"));
                ++c->added;
            }
            return 0;
        },
        &counting);
    EXPECT_EQ(shown(), QStringLiteral("450 450 450"));
    sqlite3_trace_v2(a, 0, nullptr, nullptr);
    EXPECT_EQ(counting.added, 1);
    EXPECT_EQ(shown(), QStringLiteral("451 451 451"));
    b->execute(QStringLiteral("DELETE FROM tHoldLine WHERE LineSN = 1000.101"));

    const QString stop = QDir(folder.path()).filePath(QStringLiteral("stop-toggling"));
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(kTogglerServer), folder.server());
    env.insert(QString::fromLatin1(kTogglerStop), stop);
    test::LineChild other(QString::fromLatin1(kTogglerRole), env);
    ASSERT_EQ(other.waitFor(QStringLiteral("toggling")), QStringLiteral("toggling")) << other.output();
    for (int show = 0; show < 30; ++show) {
        const QString s = shown();
        const QStringList n = s.split(u' ');
        EXPECT_TRUE(n[0] == n[1] && n[1] == n[2]) << "show " << show << ": " << s.toStdString();
    }
    EXPECT_TRUE(QFile(stop).open(QIODevice::WriteOnly));
    EXPECT_NE(other.waitFor(QStringLiteral("toggled ")), QStringLiteral("toggled 0")) << other.output();
    EXPECT_TRUE(other.finish()) << other.output();

    // Without a hold the count waits until it is asked for.
    counting.counts = 0;
    sqlite3_trace_v2(
        a, SQLITE_TRACE_STMT,
        [](unsigned, void *context, void *, void *sql) {
            if (QByteArray(static_cast<const char *>(sql)).toUpper().contains("COUNT(*)"))
                ++static_cast<Counting *>(context)->counts;
            return 0;
        },
        &counting);
    grid.refresh();
    EXPECT_EQ(counting.counts, 0);
    EXPECT_EQ(grid.exactRowCount(), 450);
    EXPECT_EQ(counting.counts, 1);
    sqlite3_trace_v2(a, 0, nullptr, nullptr);
}

// A hold whose read failed holds nothing: the write held to it refuses with its own words
// (the rows could not be read), never with the changed-row message, and is never held to a
// read made at the write itself.
TEST_F(StaleSaveTest, AHoldThatCouldNotBeReadRefusesInWordsOfItsOwn)
{
    conn->Execute(QStringLiteral("CREATE TABLE tHoldHead (HeadSN decimal(18,3) NOT NULL PRIMARY KEY, Name nvarchar(20) NULL)"));
    conn->Execute(QStringLiteral("CREATE TABLE tHoldLine (LineSN decimal(18,3) NOT NULL PRIMARY KEY, HeadID decimal(18,3) NOT NULL, "
                                 "Qty decimal(10,2) NULL)"));
    conn->Execute(QStringLiteral("INSERT INTO tHoldHead VALUES (1.101, 'long')"));
    QStringList lines;
    for (int i = 1; i <= 450; ++i)
        lines << QStringLiteral("(%1.101, 1.101, 4)").arg(1000 + i);
    conn->Execute(QStringLiteral("INSERT INTO tHoldLine VALUES ") + lines.join(QStringLiteral(", ")));
    test::StatementLog log;
    const std::shared_ptr<Connection> a = log.open(folder.server(), "Vemak");
    auto master = std::make_unique<DataViewEngine>(*a);
    master->setOptions(127);
    master->setTableName(QStringLiteral("tHoldHead"));
    master->addField(QStringLiteral("HeadSN"), ControlDescription(), 1);
    auto detail = std::make_unique<DataViewEngine>(*a);
    detail->setOptions(127);
    detail->setTableName(QStringLiteral("tHoldLine"));
    for (const char *f : {"LineSN", "HeadID", "Qty"})
        detail->addField(QString::fromLatin1(f), parseControlKind(QStringLiteral("TextBox")));
    detail->setParent(master.get());
    detail->setHoldsReadRows(true);
    log.beforeEach([](const QString &line) {
        if (line.startsWith(QLatin1String("SELECT [LineSN], [HeadID], [Qty] FROM [tHoldLine]")))
            throw DbError(QStringLiteral("the disk went away"));
    });
    boxes.clear();
    master->Refresh();
    log.beforeEach({});
    // Told at the showing; the grid shows its page all the same.
    EXPECT_TRUE(boxes.texts().join(u'|').contains(QStringLiteral("the disk went away"))) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(detail->DataRows(), 450);
    try {
        TransactionGuard transaction(*a);
        detail->holdShownRows();
        ADD_FAILURE() << "held to rows it could not read";
    } catch (const RowsNotReadError &e) {
        EXPECT_EQ(e.message(), kRowsNotReadMessage);
        EXPECT_NE(e.message(), kStaleRowMessage);
    }
    ASSERT_TRUE(detail->Refresh());
    TransactionGuard transaction(*a);
    EXPECT_NO_THROW(detail->holdShownRows());
}

}  // namespace
