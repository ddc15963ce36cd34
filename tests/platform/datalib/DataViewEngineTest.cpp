// The data view's engine on a real data folder: the command cycle and the order of its
// events for every command, State inside the events of Save and Delete, commands that are
// cancelled or refused doing nothing, validation and bad input, storing through the view's
// own statements and through named procedures, master and detail, rights, statements of the
// screen's own, recordsets, configuration resets and the view's ID.

#include "platform/datalib/Connection.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/FilterCondition.h"
#include "platform/datalib/LookupResolver.h"
#include "platform/os/MessageBox.h"
#include "platform/os/ProgramLog.h"
#include "server/backend/EmbeddedBackend.h"
#include "server/engine/Procedures.h"
#include "server/engine/Session.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace vemak;
using namespace vemak::datalib;
using vemak::test::TestDataFolder;

namespace {

// Writes every event as one line with the State the view reports inside it.
class Recorder : public DataViewEvents {
public:
    // Keeps a reference to the view so each logged line carries the State read at the moment the
    // event runs. The view must outlive every event this recorder receives.
    explicit Recorder(DataViewEngine &view) : m_view(view) {}

    // Each event appends "Name@State". Tests clear the log after arranging, so only the command
    // under test is compared.
    QStringList log;
    // Optional, and run after CommandClick is logged. Setting the bool to true asks the view to
    // cancel the command, which then raises no AfterCommandClick.
    std::function<void(int, bool &)> onCommand;
    // Optional, and run after Validate is logged. Putting any field message or general message
    // into the ErrorList makes the save refuse.
    std::function<void(const FieldValues &, ErrorList &)> onValidate;
    // Optional, and run after AfterCommandClick is logged. Some tests read State and the key here;
    // others throw to stand for a screen step that fails after the write was stored.
    std::function<void(int)> onAfter;
    std::function<void(const FieldValues &, bool)> onFill;
    // Every StoreCommand handed to AfterSPExecute, in order. Tests read the kind and the procedure
    // name of the last one.
    QList<StoreCommand> stores;

    // Bind shows up only in Refresh's cycle among the commands traced below, after CommandClick
    // and before Grid.
    void BindDBComponent(QObject *) override { log << line(QStringLiteral("Bind")); }
    void FillDetailsWithData(const FieldValues &clip, bool fetched) override
    {
        // Logged as Fill(1) when the view fetched a row and Fill(0) otherwise. New logs Fill(0),
        // and so does a statement that returns no rows. Moves, saves and aborts log Fill(1).
        log << line(QStringLiteral("Fill(%1)").arg(fetched ? 1 : 0));
        if (onFill)
            onFill(clip, fetched);
    }
    void GetDataValidation(const FieldValues &values, ErrorList &errors) override
    {
        log << line(QStringLiteral("Validate"));
        if (onValidate)
            onValidate(values, errors);
    }
    void CommandClick(int command, bool &cancel) override
    {
        // The command's number is logged as the view passes it. The cycle cases show New 0, Edit
        // 1, Delete 2, Refresh 3, Save 4, Abort 5, Print 8, Next 13 and Last 14.
        log << line(QStringLiteral("Command(%1)").arg(command));
        if (onCommand)
            onCommand(command, cancel);
    }
    void AfterCommandClick(int command) override
    {
        log << line(QStringLiteral("After(%1)").arg(command));
        if (onAfter)
            onAfter(command);
    }
    void GetGridProperties() override { log << line(QStringLiteral("Grid")); }
    // The kind is logged as a number. The cycle cases show 1 after an insert, 2 after an update
    // and 3 after a delete.
    void AfterSPExecute(int kind, const StoreCommand &command) override
    {
        log << line(QStringLiteral("Stored(%1)").arg(kind));
        stores << command;
        if (onStored)
            onStored();
    }
    // Runs after the store is recorded, before the view reads its rows again. Tests use this gap
    // to make that read fail while the write itself stands.
    std::function<void()> onStored;

private:
    // For example "Command(4)@1" is Save's CommandClick while the view was adding a row.
    QString line(const QString &what) const { return what + QStringLiteral("@") + QString::number(m_view.State()); }
    DataViewEngine &m_view;
};

// Each test gets its own schema-only data folder, a connection, and three small tables filled by
// SetUp. It also gets scripted message boxes that answer and record every box the view shows.
class DataViewEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The connection is opened here and every helper and test uses it directly, so what the
        // tests read back is what the view stored through it.
        conn = NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
        conn->OpenConnection();
        conn->setIdentifier(*Decimal::parse(QStringLiteral("0.101")));
        // The trigger flag is off while the three tables are created and is set on again before
        // the demo rows go in.
        conn->setCreateSetSNTrigger(false);
        conn->Execute(QStringLiteral("CREATE TABLE tDvGroup (GroupSN decimal(18,3) NOT NULL PRIMARY KEY, "
                                     "Dsc nvarchar(40) NOT NULL, IsActive int NULL)"));
        conn->Execute(QStringLiteral(
            "CREATE TABLE tDvItem (ItemSN decimal(18,3) NOT NULL PRIMARY KEY, ItemCode nvarchar(10) NOT NULL UNIQUE, "
            "Qty decimal(10,2) NULL, GroupID decimal(18,3) NOT NULL, Vaziyat int NULL, Date1 char(6) NULL, "
            "Note nvarchar(20) NULL)"));
        conn->Execute(QStringLiteral("CREATE TABLE tDvLine (LineSN decimal(18,3) NOT NULL PRIMARY KEY, "
                                     "ItemID decimal(18,3) NOT NULL, Note nvarchar(20) NULL)"));
        conn->setCreateSetSNTrigger(true);
        // Groups 1.101 and 2.101 have IsActive 1 and group 3.101 has 0. A combo condition on
        // IsActive = 1 therefore lists two groups.
        for (int g = 1; g <= 3; ++g)
            conn->Execute(QStringLiteral("INSERT INTO tDvGroup VALUES (?, ?, ?)"),
                          {decValue(QStringLiteral("%1.101").arg(g).toLatin1()), QStringLiteral("گروه %1").arg(g), g == 3 ? 0 : 1});
        // Item i gets key i.101, code Ki, Qty i*10 and group (i % 2 + 1).101. So K1, K3 and K5 are
        // in group 2.101 and K2 and K4 in group 1.101, and group 3 has no items.
        for (int i = 1; i <= 5; ++i)
            conn->Execute(QStringLiteral("INSERT INTO tDvItem (ItemSN, ItemCode, Qty, GroupID, Vaziyat, Date1) "
                                         "VALUES (?, ?, ?, ?, 1, '030101')"),
                          {decValue(QStringLiteral("%1.101").arg(i).toLatin1()), QStringLiteral("K%1").arg(i), qint64(i * 10),
                           decValue(QStringLiteral("%1.101").arg(i % 2 + 1).toLatin1())});
        conn->Execute(QStringLiteral("INSERT INTO tDvLine VALUES (1.101, 1.101, 'a'), (2.101, 1.101, 'b'), (3.101, 2.101, 'c')"));
        // DataCombo fields and paths such as GroupID->Dsc follow these links. A path over an
        // unregistered column, such as Note->Dsc, is refused as a configuration error further
        // down.
        registerLookup(QStringLiteral("tDvItem"), QStringLiteral("GroupID"), QStringLiteral("tDvGroup"), QStringLiteral("GroupSN"));
        registerLookup(QStringLiteral("tDvLine"), QStringLiteral("ItemID"), QStringLiteral("tDvItem"), QStringLiteral("ItemSN"));
    }
    void TearDown() override
    {
        // Undoes the two registrations made in SetUp, naming the same table and column pairs.
        unregisterLookup(QStringLiteral("tDvItem"), QStringLiteral("GroupID"));
        unregisterLookup(QStringLiteral("tDvLine"), QStringLiteral("ItemID"));
    }

    // The item view of most tests: code, quantity, group by combo, a frame, a date.
    std::unique_ptr<DataViewEngine> itemView(int options = 127)
    {
        // Options 127 is the default set most tests run with. The cycle test adds OptPrint on top
        // of it, because Print is not offered without it.
        auto view = std::make_unique<DataViewEngine>(*conn);
        view->setOptions(options);
        view->setTableName(QStringLiteral("tDvItem"));
        // ItemSN is added with a third argument of 1 and no control. The filter test expects it to
        // be missing from the filter columns.
        view->addField(QStringLiteral("ItemSN"), ControlDescription(), 1);
        view->addField(QStringLiteral("ItemCode"), parseControlKind(QStringLiteral("TextBox")));
        view->addField(QStringLiteral("Qty"), parseControlKind(QStringLiteral("TextBox")));
        view->addField(QStringLiteral("GroupID"), parseControlKind(QStringLiteral("DataCombo")));
        // The frame's captions are listed in order. The defaults test expects value 2 to show the
        // second caption.
        view->addField(QStringLiteral("Vaziyat"), parseControlKind(QStringLiteral("Frame(فعال,غيرفعال)")));
        // Date1 is added with a third argument of 2. It is then held as six yymmdd digits, shown
        // with slashes, and offered to filters as a Date column.
        view->addField(QStringLiteral("Date1"), parseControlKind(QStringLiteral("TextBox")), 2);
        view->addField(QStringLiteral("Note"), parseControlKind(QStringLiteral("TextBox")));
        // The order puts K1 (1.101) first after a Refresh, then K2 and so on. Every test that
        // edits or deletes "row 1.101" relies on this.
        view->setSQLOrderBy(QStringLiteral("ItemCode"));
        return view;
    }

    // The lines of the master's item, under the view's own condition when one is given.
    std::unique_ptr<DataViewEngine> lineView(DataViewEngine &master, const QString &condition = {})
    {
        auto view = std::make_unique<DataViewEngine>(*conn);
        view->setOptions(127);
        view->setTableName(QStringLiteral("tDvLine"));
        view->addField(QStringLiteral("LineSN"), ControlDescription(), 1);
        // ItemID is added with a third argument of 1 and no control, so the user never types it.
        // The detail test shows a new line taking the master's current key here.
        view->addField(QStringLiteral("ItemID"), ControlDescription(), 1);
        view->addField(QStringLiteral("Note"), parseControlKind(QStringLiteral("TextBox")));
        if (!condition.isEmpty())
            view->setSQLWhere(condition);
        // No columns are named, so the link comes from the keyed master. The detail's rows are
        // then those whose ItemID is the master's current ItemSN.
        view->setParent(&master);
        return view;
    }

    QVariant scalar(const QString &sql, const QVariantList &params = {})
    {
        // Reads the database through the connection and not through the view, so assertions see
        // what was actually stored.
        return conn->scalar(sql, params);
    }
    qint64 itemCount() { return scalar(QStringLiteral("SELECT COUNT(*) FROM tDvItem")).toLongLong(); }

    // Schema-only: the folder brings the schema and SetUp adds the tables and rows these tests
    // use.
    TestDataFolder folder{TestDataFolder::SchemaOnly};
    std::unique_ptr<Connection> conn;
    // Queued answers, given with answer(), go to confirmations such as Delete's question. shown()
    // and texts() list every box since the last clear(), and flags carry the box's icon.
    os::ScriptedMessageBoxes boxes;
};

// ---------------------------------------------------------------------------------------
// The command cycle

struct CycleCase {
    const char *name;
    std::function<void(DataViewEngine &)> before;  // brings the view to the command's start
    int command;
    // Every event line expected while the command runs, in order, as the Recorder writes them.
    QStringList expected;
    // State after runCommand returns. Save and Delete come back to 0 even though their events saw
    // 1, 2 or 3.
    int stateAfter;
};

TEST_F(DataViewEngineTest, EachCommandRaisesItsEventsInTheCycleOrder)
{
    // Two worked rows. "save new" sees State 1 from CommandClick through AfterCommandClick and
    // ends at 0. "delete" sees 0 in CommandClick and 3 from the store on, and it has no Validate.
    const CycleCase cases[] = {
        {"new", {}, CmdNew, {"Command(0)@0", "Fill(0)@1", "After(0)@1"}, 1},
        {"edit", {}, CmdEdit, {"Command(1)@0", "After(1)@2"}, 2},
        {"save new",
         [](DataViewEngine &v) {
             v.AddNew();
             v.field(QStringLiteral("ItemCode")).setValue(QStringLiteral("N1"));
             v.field(QStringLiteral("GroupID")).setValue(decValue("1.101"));
         },
         CmdSave,
         {"Command(4)@1", "Validate@1", "Stored(1)@1", "Fill(1)@1", "After(4)@1"},
         0},
        {"save edit", [](DataViewEngine &v) { v.Edit(); }, CmdSave,
         {"Command(4)@2", "Validate@2", "Stored(2)@2", "Fill(1)@2", "After(4)@2"}, 0},
        {"delete", {}, CmdDelete, {"Command(2)@0", "Stored(3)@3", "Fill(1)@3", "After(2)@3"}, 0},
        {"abort edit", [](DataViewEngine &v) { v.Edit(); }, CmdAbort, {"Command(5)@2", "Fill(1)@0", "After(5)@0"}, 0},
        {"abort new", [](DataViewEngine &v) { v.AddNew(); }, CmdAbort, {"Command(5)@1", "Fill(1)@0", "After(5)@0"}, 0},
        {"refresh", {}, CmdRefresh, {"Command(3)@0", "Bind@0", "Grid@0", "Fill(1)@0", "After(3)@0"}, 0},
        {"next", {}, CmdNext, {"Command(13)@0", "Fill(1)@0", "After(13)@0"}, 0},
        {"last", {}, CmdLast, {"Command(14)@0", "Fill(1)@0", "After(14)@0"}, 0},
        {"print", {}, CmdPrint, {"Command(8)@0", "After(8)@0"}, 0},
    };
    // A fresh view per case, so no state or event hook carries from one command to the next.
    for (const CycleCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto view = itemView(127 | OptPrint);
        Recorder events(*view);
        view->setEvents(&events);
        // The Refresh and the "before" step raise events of their own. Those lines are cleared
        // just below so they do not count.
        ASSERT_TRUE(view->Refresh());
        if (c.before)
            c.before(*view);
        events.log.clear();
        boxes.clear();
        // Delete asks for confirmation and takes the queued Yes. The boxes are cleared first so no
        // answer is left over from an earlier case.
        boxes.answer(os::MbResultYes);
        EXPECT_TRUE(view->runCommand(c.command, true));
        // Comparing whole lists checks the order and also that no extra event ran. Edit, for
        // example, must raise no Fill.
        EXPECT_EQ(events.log, c.expected);
        EXPECT_EQ(view->State(), c.stateAfter);
    }
}

TEST_F(DataViewEngineTest, StateInsideAfterCommandClickNamesWhatWasStoredForTheAuditLog)
{
    // Save and Delete are both run through the view's own statements. The hook reads what an audit
    // writer would read inside AfterCommandClick.
    auto view = itemView();
    Recorder events(*view);
    view->setEvents(&events);
    QList<int> logged;  // what an audit writer would log: 1 insert, 2 update, 3 delete
    QList<QVariant> keys;
    // State and the key are read inside AfterCommandClick of Save and Delete. This is the only
    // point where State still tells insert, update and delete apart.
    events.onAfter = [&](int command) {
        if (command == CmdSave || command == CmdDelete) {
            logged << view->State();
            keys << view->field(QStringLiteral("ItemSN")).Value();
        }
    };
    view->Refresh();
    // With items 1.101 to 5.101 present, the trigger gives the new row 6.101. This is the key
    // expected in both saves and in the delete.
    ASSERT_TRUE(view->AddNew());
    view->field(QStringLiteral("ItemCode")).setValue(QStringLiteral("A1"));
    view->field(QStringLiteral("GroupID")).setValue(decValue("2.101"));
    ASSERT_TRUE(view->Save());
    ASSERT_TRUE(view->Edit());
    view->field(QStringLiteral("Note")).setValue(QStringLiteral("ويرايش"));
    ASSERT_TRUE(view->Save());
    boxes.answer(os::MbResultYes);
    // The key is taken before Delete, because the deleted row is no longer current once Delete
    // returns.
    const QVariant deletedKey = view->currentKey();
    ASSERT_TRUE(view->Delete());
    // The three values come from inside the three AfterCommandClick calls, although the view
    // itself ends at State 0 after each.
    EXPECT_EQ(logged, (QList<int>{1, 2, 3}));
    // The stored row is current in AfterCommandClick of Save, with the key the trigger gave.
    EXPECT_EQ(dbvalue::toText(keys[0]), QStringLiteral("6.101"));
    EXPECT_EQ(dbvalue::toText(keys[1]), QStringLiteral("6.101"));
    EXPECT_EQ(dbvalue::toText(deletedKey), QStringLiteral("6.101"));
    EXPECT_EQ(view->State(), 0);
    // Back to five rows: one was added and the same one deleted.
    EXPECT_EQ(itemCount(), 5);
}

struct RefusalCase {
    const char *name;
    std::function<void(DataViewEngine &, Recorder &, os::ScriptedMessageBoxes &)> arrange;
    int command;
    int stateAfter;
};

TEST_F(DataViewEngineTest, CancelledOrRefusedCommandsChangeNothingAndRaiseNoAfterCommandClick)
{
    // Builds an arrange step that cancels only the given command. The `c = c || ...` form never
    // clears a cancel set before it.
    auto cancel = [](int which) {
        return [which](DataViewEngine &, Recorder &e, os::ScriptedMessageBoxes &) {
            e.onCommand = [which](int command, bool &c) { c = c || command == which; };
        };
    };
    // The save cases leave the view editing (State 2). Every other case leaves it browsing (0).
    const RefusalCase cases[] = {
        {"new cancelled", cancel(CmdNew), CmdNew, 0},
        {"edit cancelled", cancel(CmdEdit), CmdEdit, 0},
        {"delete cancelled", cancel(CmdDelete), CmdDelete, 0},
        {"refresh cancelled", cancel(CmdRefresh), CmdRefresh, 0},
        {"save cancelled",
         [&](DataViewEngine &v, Recorder &e, os::ScriptedMessageBoxes &b) {
             // The Note change gives the save something to write, so a refusal is seen as stopping
             // a real change.
             v.Edit();
             v.field(QStringLiteral("Note")).setValue(QStringLiteral("x"));
             cancel(CmdSave)(v, e, b);
         },
         CmdSave, 2},
        {"delete answered no",
         [](DataViewEngine &, Recorder &, os::ScriptedMessageBoxes &b) { b.answer(os::MbResultNo); }, CmdDelete, 0},
        {"validation message",
         [](DataViewEngine &v, Recorder &e, os::ScriptedMessageBoxes &) {
             v.Edit();
             v.field(QStringLiteral("Note")).setValue(QStringLiteral("x"));
             // A message set for a field is enough to refuse the save, with nothing written.
             e.onValidate = [](const FieldValues &, ErrorList &errors) {
                 errors.set(QStringLiteral("Note"), QStringLiteral("يادداشت مجاز نيست"));
             };
         },
         CmdSave, 2},
        {"handler throws in CommandClick",
         [](DataViewEngine &, Recorder &e, os::ScriptedMessageBoxes &) {
             // An exception from a CommandClick handler counts as a refusal. The view stays
             // browsing and raises no After.
             e.onCommand = [](int, bool &) { throw DbError(QStringLiteral("خطاي فرم")); };
         },
         CmdEdit, 0},
        {"unknown field in validation",
         [](DataViewEngine &v, Recorder &e, os::ScriptedMessageBoxes &) {
             v.Edit();
             v.field(QStringLiteral("Note")).setValue(QStringLiteral("x"));
             // Asking the FieldValues for a name the view lacks, inside validation, is expected to
             // refuse the save.
             e.onValidate = [](const FieldValues &values, ErrorList &) { (void)values.value(QStringLiteral("NoSuch")); };
         },
         CmdSave, 2},
        {"server refuses the save",
         [](DataViewEngine &v, Recorder &, os::ScriptedMessageBoxes &) {
             v.Edit();
             // K2 already belongs to item 2.101 and ItemCode is UNIQUE, so the server refuses this
             // update.
             v.field(QStringLiteral("ItemCode")).setValue(QStringLiteral("K2"));  // UNIQUE
         },
         CmdSave, 2},
    };
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto view = itemView();
        Recorder events(*view);
        view->setEvents(&events);
        view->Refresh();
        boxes.clear();
        // Arranging runs before the log is cleared, so Edit's own events in arrange do not count
        // as the refused command's.
        c.arrange(*view, events, boxes);
        events.log.clear();
        // Baselines for the row count and for K1's note. ISNULL turns a NULL note into text so
        // before and after compare alike.
        const qint64 before = itemCount();
        const QString noteBefore = scalar(QStringLiteral("SELECT ISNULL(Note, '') FROM tDvItem WHERE ItemSN = 1.101")).toString();
        // Every refused or cancelled command makes runCommand return false.
        EXPECT_FALSE(view->runCommand(c.command, true));
        // No line of the command may be AfterCommandClick or AfterSPExecute. Validate and
        // CommandClick may still appear.
        for (const QString &line : events.log) {
            EXPECT_FALSE(line.startsWith(u"After")) << line.toStdString();
            EXPECT_FALSE(line.startsWith(u"Stored")) << line.toStdString();
        }
        EXPECT_EQ(view->State(), c.stateAfter);
        EXPECT_EQ(itemCount(), before);
        EXPECT_EQ(scalar(QStringLiteral("SELECT ISNULL(Note, '') FROM tDvItem WHERE ItemSN = 1.101")).toString(), noteBefore);
    }
}

TEST_F(DataViewEngineTest, RefusalsShowTheirMessageAndKeepTheEditedValues)
{
    auto view = itemView();
    Recorder events(*view);
    view->setEvents(&events);
    view->Refresh();
    ASSERT_TRUE(view->Edit());
    view->field(QStringLiteral("ItemCode")).setValue(QStringLiteral("K2"));
    // Sets a field message for ItemCode and a general message through assignment. The lookup by
    // "itemcode" in lower case still finds ItemCode.
    events.onValidate = [](const FieldValues &values, ErrorList &errors) {
        if (values(QStringLiteral("itemcode")).toString() == u"K2")
            errors.set(QStringLiteral("ItemCode"), QStringLiteral("كد تكراري است"));
        errors = QStringLiteral("ركورد ذخيره نشد");
    };
    // Both messages reach the clerk in one box. The general one comes first and the field's after
    // a line break.
    EXPECT_FALSE(view->Save());
    ASSERT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
    // General messages first, then by field.
    EXPECT_EQ(boxes.shown().first().text, QStringLiteral("ركورد ذخيره نشد\nكد تكراري است"));
    // The refused value stays in the field so the user can mend it.
    EXPECT_EQ(view->field(QStringLiteral("ItemCode")).Value().toString(), QStringLiteral("K2"));

    // The server's refusal: its own message, the row still in editing.
    events.onValidate = {};
    // With validation gone, the save reaches the server, which refuses the duplicate K2.
    boxes.clear();
    EXPECT_FALSE(view->Save());
    ASSERT_EQ(boxes.shown().size(), 1);
    // The server's wording quotes table.column in guillemets and wraps the value in U+2068 and
    // U+2069, the Unicode first-strong isolate marks. This keeps a Latin value readable inside
    // right-to-left text.
    EXPECT_TRUE(boxes.shown().first().text.contains(QStringLiteral("«tDvItem.ItemCode» \u2068K2\u2069 براي ركورد ديگري ثبت شده است")))
        << boxes.shown().first().text.toStdString();
    EXPECT_EQ(view->State(), 2);
    // Once the value is mended to K9, the same edit saves.
    view->field(QStringLiteral("ItemCode")).setValue(QStringLiteral("K9"));
    EXPECT_TRUE(view->Save());
    EXPECT_EQ(scalar(QStringLiteral("SELECT ItemCode FROM tDvItem WHERE ItemSN = 1.101")).toString(), QStringLiteral("K9"));
}

// The server names the duplicate field by its table and column: a window that captions the
// field says the caption, the value quoted as the server quoted it, and the server's words go
// to the program's log; a field without a caption keeps the server's words, logging nothing.
TEST_F(DataViewEngineTest, AFieldTheServerNamesIsToldByTheWindowsCaption)
{
    // The "told" text is the whole box. Only the part in guillemets differs between the captioned
    // and the uncaptioned field.
    const struct {
        const char *name;
        QString caption;
        QString told;
    } cases[] = {
        {"captioned", QStringLiteral("كد قلم"), QStringLiteral("«كد قلم» \u2068K2\u2069 براي ركورد ديگري ثبت شده است و تكراري است")},
        {"no caption", QString(), QStringLiteral("«tDvItem.ItemCode» \u2068K2\u2069 براي ركورد ديگري ثبت شده است و تكراري است")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto view = itemView();
        if (!c.caption.isEmpty())
            view->field(QStringLiteral("ItemCode")).setCaption(c.caption);
        view->Refresh();
        ASSERT_TRUE(view->Edit());
        view->field(QStringLiteral("ItemCode")).setValue(QStringLiteral("K2"));
        // The log is recorded from here on, so the lines checked come from the save below.
        os::RecordedLog log;
        boxes.clear();
        EXPECT_FALSE(view->Save());
        EXPECT_EQ(boxes.texts(), QStringList{c.told});
        EXPECT_EQ(view->State(), 2);
        // The server's own words go to the log only when the box shows a caption in their place,
        // giving 1 line captioned and 0 without.
        EXPECT_EQ(log.lines().filter(QStringLiteral("«tDvItem.ItemCode» \u2068K2\u2069")).size(), c.caption.isEmpty() ? 0 : 1)
            << log.lines().join(u'\n').toStdString();
        // Leaves editing before the view is released at the end of the case.
        view->Abort();
    }
}

struct BadInputCase {
    const char *name;
    const char *field;
    QVariant value;
    const char *message;
};

TEST_F(DataViewEngineTest, BadInputIsRefusedWithAMessageAndNothingIsStored)
{
    // Qty is decimal(10,2), so "1.234" has one decimal too many. ItemCode is nvarchar(10). GroupID
    // is NOT NULL and has no caption in itemView.
    const BadInputCase cases[] = {
        {"text in a number column", "Qty", QStringLiteral("دوازده"), "مقدار «Qty» بايد عدد باشد"},
        {"too many decimals", "Qty", QStringLiteral("1.234"), "مقدار «Qty» بيش از حد مجاز رقم دارد"},
        {"too long text", "ItemCode", QStringLiteral("كالاي بسيار بلند"), "طول «ItemCode» بيش از 10 حرف است"},
        // Its heading is the column's own name and no window names its list.
        {"missing required look-up", "GroupID", QVariant(), "اين پنجره مقدار يكي از ستونهاي لازم را پر نكرده است"},
    };
    for (const BadInputCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto view = itemView();
        view->Refresh();
        boxes.clear();
        // A valid new row is built first and then one field is overwritten with the bad value, so
        // each case has exactly one fault.
        ASSERT_TRUE(view->AddNew());
        view->field(QStringLiteral("ItemCode")).setValue(QStringLiteral("B1"));
        view->field(QStringLiteral("GroupID")).setValue(decValue("1.101"));
        view->field(QString::fromLatin1(c.field)).setValue(c.value);
        EXPECT_FALSE(view->Save());
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(boxes.shown().first().text.contains(QString::fromUtf8(c.message)))
            << boxes.shown().first().text.toStdString();
        // The view stays adding (State 1) with nothing inserted, so the user can mend the field.
        EXPECT_EQ(view->State(), 1);
        EXPECT_EQ(itemCount(), 5);
    }
}

// An empty required column is told by the caption the clerk reads; a column the clerk cannot
// see is the window's fault, its name left to the program's log.
TEST_F(DataViewEngineTest, AnEmptyRequiredColumnIsToldByWhatTheClerkSees)
{
    // Used to check that the box holds no Latin letter, so no table or column name reaches the
    // clerk.
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    const QString windowFault =
        QStringLiteral("اين پنجره مقدار يكي از ستونهاي لازم را پر نكرده است و ذخيره ممكن نيست؛ با مسئول سيستم تماس بگيريد");
    const struct {
        const char *name;
        bool groupShown;
        QString caption;
        QString told;
    } cases[] = {
        {"shown with a caption", true, QStringLiteral("گروه قلم"), QStringLiteral("مقدار «گروه قلم» وارد نشده است")},
        {"shown, headed by its own name", true, QString(), windowFault},
        {"not among the window's fields", false, QStringLiteral("گروه قلم"), windowFault},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Built without options and with no caption set for ItemCode. GroupID, NOT NULL in
        // tDvItem, is either shown or left out depending on the case.
        auto view = std::make_unique<DataViewEngine>(*conn);
        view->setTableName(QStringLiteral("tDvItem"));
        view->addField(QStringLiteral("ItemSN"), ControlDescription(), 1);
        view->addField(QStringLiteral("ItemCode"), parseControlKind(QStringLiteral("TextBox")));
        // Only the first case gives GroupID a caption. The second shows it headed by its own name,
        // which the clerk is not told.
        if (c.groupShown) {
            DvField &group = view->addField(QStringLiteral("GroupID"), parseControlKind(QStringLiteral("DataCombo")));
            if (!c.caption.isEmpty())
                group.setCaption(c.caption);
        }
        view->Refresh();
        boxes.clear();
        os::RecordedLog log;
        ASSERT_TRUE(view->AddNew());
        view->field(QStringLiteral("ItemCode")).setValue(QStringLiteral("R1"));
        // ItemCode is filled and GroupID is never set, so the save fails on GroupID alone.
        EXPECT_FALSE(view->Save());
        EXPECT_EQ(boxes.texts(), QStringList{c.told});
        EXPECT_FALSE(latin.match(boxes.texts().join(u' ')).hasMatch());
        // The log names tDvItem.GroupID exactly when the box gives the window's fault in its
        // place.
        EXPECT_EQ(log.lines().filter(QStringLiteral("tDvItem.GroupID")).size(), c.told == windowFault ? 1 : 0)
            << log.lines().join(u'\n').toStdString();
        EXPECT_EQ(view->State(), 1);
        EXPECT_EQ(itemCount(), 5);
        view->Abort();
    }
}

TEST_F(DataViewEngineTest, MinAndMaxValueBoundTheSavedValue)
{
    auto view = itemView();
    view->Refresh();
    // "qty" in lower case finds the Qty field, and the same reference is used for every case
    // below.
    DvField &qty = view->field(QStringLiteral("qty"));
    qty.setCaption(QStringLiteral("مقدار"));
    // The lower bound is given as text and the upper as an integer. Both forms bound the value.
    qty.setMinValue(QStringLiteral("5"));
    qty.setMaxValue(qint64(100));
    const struct {
        QVariant value;
        bool stored;
        const char *message;
    } cases[] = {
        {qint64(4), false, "مقدار «مقدار» كمتر از حد مجاز است"},
        {QStringLiteral("100.5"), false, "مقدار «مقدار» بيشتر از حد مجاز است"},
        {qint64(5), true, ""},
        {qint64(100), true, ""},
    };
    // A refused save leaves the view editing, so Edit is called again only after a case that
    // stored. For example 4 is refused and stays in State 2, and then 100.5 is refused in the same
    // edit.
    for (const auto &c : cases) {
        SCOPED_TRACE(dbvalue::toText(c.value).toStdString());
        boxes.clear();
        if (view->State() == 0) {
            ASSERT_TRUE(view->Edit());
        }
        qty.setValue(c.value);
        EXPECT_EQ(view->Save(), c.stored);
        if (!c.stored) {
            EXPECT_EQ(boxes.texts().value(0), QString::fromUtf8(c.message));
        }
    }
    // An empty bound removes it.
    qty.setMaxValue(QString());
    // With the maximum set back to empty, 1000 is above the old bound and saves.
    ASSERT_TRUE(view->Edit());
    qty.setValue(qint64(1000));
    EXPECT_TRUE(view->Save());
}

// ---------------------------------------------------------------------------------------
// Values

TEST_F(DataViewEngineTest, DefaultsAndValuesWrittenInCommandClickAreStored)
{
    auto view = itemView();
    Recorder events(*view);
    view->setEvents(&events);
    // These defaults fill a new row when New runs. The GroupID default also satisfies its NOT
    // NULL, so no value is typed for it.
    view->field(QStringLiteral("GroupID")).setDefaultValue(decValue("3.101"));
    view->field(QStringLiteral("Vaziyat")).setDefaultValue(qint64(2));
    view->field(QStringLiteral("Date1")).setDefaultValue(QStringLiteral("14030512"));  // eight digits
    view->Refresh();
    // A default set in New's CommandClick still applies to that new row. A value written in Save's
    // CommandClick is stored with the save, before validation runs.
    events.onCommand = [&](int command, bool &) {
        if (command == CmdNew)
            view->field(QStringLiteral("Note")).setDefaultValue(QStringLiteral("از فرمان"));
        if (command == CmdSave)
            view->field(QStringLiteral("ItemCode")).setValue(QStringLiteral("D1"));
    };
    ASSERT_TRUE(view->AddNew());
    // Eight digits are cut to yymmdd: 14030512 becomes 030512, and Text shows it as 03/05/12.
    EXPECT_EQ(view->field(QStringLiteral("Date1")).Value().toString(), QStringLiteral("030512"));
    EXPECT_EQ(view->field(QStringLiteral("Date1")).Text(), QStringLiteral("03/05/12"));
    EXPECT_EQ(view->field(QStringLiteral("Vaziyat")).Text(), QStringLiteral("غيرفعال"));
    ASSERT_TRUE(view->Save());
    // The row is found by D1, which was written only in Save's CommandClick, so finding it proves
    // that value was stored.
    const Recordset row = conn->Execute(QStringLiteral("SELECT GroupID, Vaziyat, Date1, Note FROM tDvItem WHERE ItemCode = 'D1'"));
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(dbvalue::toText(row.value(0)), QStringLiteral("3.101"));
    EXPECT_EQ(row.value(1).toLongLong(), 2);
    EXPECT_EQ(row.value(2).toString(), QStringLiteral("030512"));
    EXPECT_EQ(row.value(3).toString(), QStringLiteral("از فرمان"));
}

TEST_F(DataViewEngineTest, DateFieldsStoreSixDigitsWhateverFormTheScreenWrites)
{
    // For example "1400/1/2" keeps the last two digits of the year and pads month and day, giving
    // 000102. The number 14010203 becomes 010203.
    const struct {
        QVariant written;
        const char *stored;
    } cases[] = {
        {QStringLiteral("13991230"), "991230"}, {QStringLiteral("14000101"), "000101"}, {QStringLiteral("99/12/30"), "991230"},
        {QStringLiteral("1400/1/2"), "000102"}, {QStringLiteral("000101"), "000101"},   {qint64(14010203), "010203"},
    };
    auto view = itemView();
    view->Refresh();
    for (const auto &c : cases) {
        SCOPED_TRACE(dbvalue::toText(c.written).toStdString());
        // Every case edits and saves the same row 1.101 again, each overwriting the previous date.
        ASSERT_TRUE(view->Edit());
        view->field(QStringLiteral("Date1")).setValue(c.written);
        ASSERT_TRUE(view->Save());
        EXPECT_EQ(scalar(QStringLiteral("SELECT Date1 FROM tDvItem WHERE ItemSN = 1.101")).toString(), QString::fromLatin1(c.stored));
    }
}

// Whatever reaches a date field, typed by the user (a grid cell, a detail box) or written by
// the screen, is stored as yymmdd when it is a date and refused with the date message
// otherwise, through the view's own statement and through a named procedure alike.
TEST_F(DataViewEngineTest, ADateFieldTakesOnlyShamsiDates)
{
    // Records the two arguments each call of the procedure receives, so a refused date can be
    // shown never to reach it.
    QList<QVariantList> calls;
    server::Procedure update;
    update.name = QStringLiteral("tDvItem_TestDateUpdate");
    update.params = {{QStringLiteral("@ItemSN"), DbType::Decimal, ParamDirection::In},
                     {QStringLiteral("@Date1"), DbType::Text, ParamDirection::In}};
    // The procedure writes the date it is handed. What it stores is therefore the form the view
    // passed, not one the procedure makes.
    update.body = [&calls](server::ProcContext &ctx) {
        calls << QVariantList{ctx.arg(0), ctx.arg(1)};
        ctx.exec(QStringLiteral("UPDATE tDvItem SET Date1 = ? WHERE ItemSN = ?"), {ctx.arg(1), ctx.arg(0)});
        return 0;
    };
    server::registerProcedure(update);

    // The one message expected for every refused date, naming the field by its caption.
    const QString refused = QStringLiteral("تاريخ وارد شده در «تاريخ» صحيح نيست");
    const struct {
        const char *what;
        QVariant value;
        const char *stored;  // nullptr: refused
    } cases[] = {
        {"yyyy/mm/dd", QStringLiteral("1404/02/05"), "040205"},
        {"yy/m/d", QStringLiteral("04/2/5"), "040205"},
        {"persian digits, leap Esfand", QStringLiteral("۱۴۰۳/۱۲/۳۰"), "031230"},
        {"blanks around", QStringLiteral("  991230 "), "991230"},
        {"eight digits as a number", qint64(14010203), "010203"},
        {"empty", QString(), "NULL"},
        {"month 13", QStringLiteral("1404/13/01"), nullptr},
        {"its stored form", QStringLiteral("041301"), nullptr},
        {"letters", QStringLiteral("abc"), nullptr},
        {"a quote", QStringLiteral("'"), nullptr},
        {"30 Esfand of a common year", QStringLiteral("1404/12/30"), nullptr},
        {"a year six digits cannot carry", QStringLiteral("1304/01/01"), nullptr},
        {"a year of the next century", QStringLiteral("1450/01/01"), nullptr},
        {"five digits", qint64(30101), nullptr},
    };
    // Four runs over the same cases: the view's own statement and the named procedure, each with
    // the value typed by the user and written by the screen.
    for (const QString &procedure : {QString(), update.name}) {
        for (bool byUser : {true, false}) {
            auto view = itemView();
            view->field(QStringLiteral("Date1")).setCaption(QStringLiteral("تاريخ"));
            view->setUpdateSPName(procedure);
            view->Refresh();
            for (const auto &c : cases) {
                SCOPED_TRACE(std::string(c.what) + (byUser ? " typed" : " written") + (procedure.isEmpty() ? "" : " by procedure"));
                // Resets the row before each case, because a stored case changes Date1 and a
                // refused one must find 030101 unchanged.
                conn->Execute(QStringLiteral("UPDATE tDvItem SET Date1 = '030101' WHERE ItemSN = 1.101"));
                calls.clear();
                boxes.clear();
                ASSERT_TRUE(view->Edit());
                DvField &date = view->field(QStringLiteral("Date1"));
                // userEdited stands for the user typing into a grid cell or a detail box. setValue
                // stands for the screen writing the value.
                if (byUser)
                    view->userEdited(date, c.value);
                else
                    date.setValue(c.value);
                if (!c.stored) {
                    // A refused date makes the save fail, shows the date message, and keeps the
                    // view editing.
                    EXPECT_FALSE(view->Save());
                    EXPECT_EQ(boxes.texts(), QStringList{refused});
                    EXPECT_EQ(view->State(), 2);
                    // Held as written, so the grid shows what the user must mend.
                    EXPECT_EQ(date.Text(), dbvalue::toText(c.value).trimmed());
                    // The named procedure is never called for a refused date.
                    EXPECT_TRUE(calls.isEmpty());
                    EXPECT_EQ(scalar(QStringLiteral("SELECT Date1 FROM tDvItem WHERE ItemSN = 1.101")).toString(),
                              QStringLiteral("030101"));
                    // Abort leaves editing, so the next case's Edit starts from a browsing view.
                    ASSERT_TRUE(view->Abort());
                    continue;
                }
                EXPECT_TRUE(view->Save()) << boxes.texts().join(u'|').toStdString();
                // The view's own statement does not go through the procedure, so calls stays empty
                // in that run.
                EXPECT_EQ(calls.size(), procedure.isEmpty() ? 0 : 1);
                const QVariant stored = scalar(QStringLiteral("SELECT Date1 FROM tDvItem WHERE ItemSN = 1.101"));
                // An empty value is stored as NULL and compared here as the text "NULL".
                EXPECT_EQ(dbvalue::isNull(stored) ? QStringLiteral("NULL") : stored.toString(), QString::fromLatin1(c.stored));
            }
        }
    }

    // A row that already holds something that is no date is not stored again until it is mended.
    conn->Execute(QStringLiteral("UPDATE tDvItem SET Date1 = 'x1' WHERE ItemSN = 1.101"));
    auto view = itemView();
    view->field(QStringLiteral("Date1")).setCaption(QStringLiteral("تاريخ"));
    view->Refresh();
    boxes.clear();
    ASSERT_TRUE(view->Edit());
    // Only Note is changed, yet the date already held still refuses the save and the note is not
    // stored.
    view->field(QStringLiteral("Note")).setValue(QStringLiteral("يادداشت"));
    EXPECT_FALSE(view->Save());
    EXPECT_EQ(boxes.texts(), QStringList{refused});
    EXPECT_TRUE(scalar(QStringLiteral("SELECT Note FROM tDvItem WHERE ItemSN = 1.101")).isNull());
    view->field(QStringLiteral("Date1")).setValue(QStringLiteral("1404/01/01"));
    EXPECT_TRUE(view->Save());
    // A single scalar concatenates both columns, checking the mended date 040101 and the note in
    // one read.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Date1 + Note FROM tDvItem WHERE ItemSN = 1.101")).toString(),
              QStringLiteral("040101يادداشت"));
}

TEST_F(DataViewEngineTest, AValueWrittenWhileBrowsingIsCarriedIntoTheEditOfThatRowOnly)
{
    auto view = itemView();
    Recorder events(*view);
    view->setEvents(&events);
    view->Refresh();
    // A value written in Edit's CommandClick is carried into that edit and stored by the following
    // Save.
    events.onCommand = [&](int command, bool &) {
        if (command == CmdEdit)
            view->field(QStringLiteral("Note")).setValue(QStringLiteral("كاربر 7"));
    };
    ASSERT_TRUE(view->Edit());
    ASSERT_TRUE(view->Save());
    EXPECT_EQ(scalar(QStringLiteral("SELECT Note FROM tDvItem WHERE ItemSN = 1.101")).toString(), QStringLiteral("كاربر 7"));

    // Written while browsing, then the user moves on: dropped.
    events.onCommand = {};
    // Written while the view is browsing (State 0) and not inside any command.
    view->field(QStringLiteral("Note")).setValue(QStringLiteral("رها شده"));
    // Moving to K2 and back to K1 drops the value written while browsing.
    ASSERT_TRUE(view->runCommand(CmdNext, true));
    ASSERT_TRUE(view->runCommand(CmdPrev, true));
    ASSERT_TRUE(view->Edit());
    // The note is the one stored by the first save. The value written while browsing was not
    // carried into this edit.
    EXPECT_EQ(view->field(QStringLiteral("Note")).Value().toString(), QStringLiteral("كاربر 7"));
    ASSERT_TRUE(view->Save());
}

TEST_F(DataViewEngineTest, TwoFieldsOverOneColumnStayInStep)
{
    auto view = std::make_unique<DataViewEngine>(*conn);
    view->setOptions(127);
    view->setTableName(QStringLiteral("tDvItem"));
    // The view has no ItemSN field. The save below still finds the row it edits.
    view->addField(QStringLiteral("ItemCode"), parseControlKind(QStringLiteral("TextBox")));
    view->addField(QStringLiteral("GroupID"), parseControlKind(QStringLiteral("TextBox")));
    // "Column as Alias" puts a second field on the same GroupID column, here shown as a combo.
    view->addField(QStringLiteral("GroupID as GroupID2"), parseControlKind(QStringLiteral("DataCombo")));
    // A look-up path: the group's Dsc reached through GroupID, shown read-only under the name
    // GroupName.
    view->addField(QStringLiteral("GroupID->Dsc as GroupName"), ControlDescription());
    ASSERT_TRUE(view->Refresh());
    ASSERT_TRUE(view->Edit());
    // Setting the combo field also sets the text box over the same column, as the next line
    // checks.
    view->field(QStringLiteral("GroupID2")).setValue(decValue("1.101"));
    EXPECT_EQ(dbvalue::toText(view->field(QStringLiteral("GroupID")).Value()), QStringLiteral("1.101"));
    // The combo's text column shows the chosen entry at once.
    const int text = view->model().columnIndex(QStringLiteral("tDvGroup_GroupID2"));
    ASSERT_GE(text, 0);
    // The cell shows group 1.101's Dsc at once, before any save or fetch.
    EXPECT_EQ(view->cellText(view->currentRow(), text), QStringLiteral("گروه 1"));
    ASSERT_TRUE(view->Save());
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT GroupID FROM tDvItem WHERE ItemSN = 1.101"))), QStringLiteral("1.101"));
}

TEST_F(DataViewEngineTest, LocksKeepTheUserOutButNotTheScreenAndFormatsShapeTheText)
{
    auto view = itemView();
    view->Refresh();
    DvField &code = view->field(QStringLiteral("ItemCode"));
    DvField &qty = view->field(QStringLiteral("Qty"));
    // LockUpdate keeps the user out during Edit only, and LockInsert during New only, as the two
    // cases check.
    code.setLockUpdate(true);
    qty.setLockInsert(true);
    const struct {
        int command;
        bool codeEditable;
        bool qtyEditable;
    } cases[] = {{CmdEdit, false, true}, {CmdNew, true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        // Each command is run without a second argument, and each case returns to browsing through
        // Abort.
        ASSERT_TRUE(view->runCommand(c.command));
        EXPECT_EQ(code.editableNow(), c.codeEditable);
        EXPECT_EQ(qty.editableNow(), c.qtyEditable);
        view->Abort();
    }
    // A locked field still takes what the screen writes.
    ASSERT_TRUE(view->Edit());
    // editableNow is false for ItemCode in Edit, yet the screen's setValue is still stored.
    code.setValue(QStringLiteral("L1"));
    ASSERT_TRUE(view->Save());
    EXPECT_EQ(scalar(QStringLiteral("SELECT ItemCode FROM tDvItem WHERE ItemSN = 1.101")).toString(), QStringLiteral("L1"));

    // Written behind the view. FetchCurRecord then reads row 1.101 again into the view.
    conn->Execute(QStringLiteral("UPDATE tDvItem SET Qty = 1234567.5 WHERE ItemSN = 1.101"));
    view->FetchCurRecord();
    // The format shapes only the cell's text. For 1234567.5, "#,###" groups the thousands and the
    // .5 is kept, while Value stays 1234567.5.
    qty.setFormat(QStringLiteral("#,###"));
    const int column = view->model().columnIndex(QStringLiteral("Qty"));
    EXPECT_EQ(view->cellText(view->currentRow(), column), QStringLiteral("1,234,567.5"));
    EXPECT_EQ(dbvalue::toText(qty.Value()), QStringLiteral("1234567.5"));  // the value is unchanged
}

// ---------------------------------------------------------------------------------------
// Named procedures

TEST_F(DataViewEngineTest, NamedProceduresReceiveTheColumnsByNameAndGiveTheKeyBack)
{
    QList<QVariantList> calls;
    server::Procedure insert;
    insert.name = QStringLiteral("tDvItem_TestInsert");
    // Parameters are matched to the view's columns by name. "@itemcode" in lower case still
    // receives ItemCode, and @Extra, with no column, gets NULL.
    insert.params = {{QStringLiteral("@ItemSN"), DbType::Decimal, ParamDirection::InOut},
                     {QStringLiteral("@itemcode"), DbType::Text, ParamDirection::In},
                     {QStringLiteral("@GroupID"), DbType::Decimal, ParamDirection::In},
                     {QStringLiteral("@Extra"), DbType::Int32, ParamDirection::In}};
    // The procedure inserts under the fixed key 77.101 and returns it through the InOut @ItemSN.
    // The view then makes that key its current row.
    insert.body = [&calls](server::ProcContext &ctx) {
        calls << QVariantList{ctx.arg(0), ctx.arg(1), ctx.arg(2), ctx.arg(3)};
        ctx.exec(QStringLiteral("INSERT INTO tDvItem (ItemSN, ItemCode, GroupID) VALUES (77.101, ?, ?)"), {ctx.arg(1), ctx.arg(2)});
        ctx.setOut(0, dbvalue::fromDecimal(*Decimal::parse(QStringLiteral("77.101"))));
        return 0;
    };
    server::registerProcedure(insert);
    server::Procedure remove;
    remove.name = QStringLiteral("tDvItem_TestDelete");
    // The delete procedure declares @ItemCode too, yet it receives NULL, since delete passes the
    // key only.
    remove.params = {{QStringLiteral("@ItemSN"), DbType::Decimal, ParamDirection::In},
                     {QStringLiteral("@ItemCode"), DbType::Text, ParamDirection::In}};
    remove.body = [&calls](server::ProcContext &ctx) {
        calls << QVariantList{ctx.arg(0), ctx.arg(1)};
        ctx.exec(QStringLiteral("DELETE FROM tDvItem WHERE ItemSN = ?"), {ctx.arg(0)});
        return 0;
    };
    server::registerProcedure(remove);

    auto view = itemView();
    Recorder events(*view);
    view->setEvents(&events);
    // Only insert and delete are named, so an edit of this view would still go through its own
    // statement.
    view->setInsertSPName(QStringLiteral("tDvItem_TestInsert"));
    view->setDeleteSPName(QStringLiteral("tDvItem_TestDelete"));
    view->Refresh();
    ASSERT_TRUE(view->AddNew());
    view->field(QStringLiteral("ItemCode")).setValue(QStringLiteral("P1"));
    view->field(QStringLiteral("GroupID")).setValue(decValue("2.101"));
    ASSERT_TRUE(view->Save());
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0][1].toString(), QStringLiteral("P1"));
    EXPECT_EQ(dbvalue::toText(calls[0][2]), QStringLiteral("2.101"));
    EXPECT_TRUE(dbvalue::isNull(calls[0][3]));  // a parameter without a column
    // The procedure's key is the current row after the save.
    EXPECT_EQ(dbvalue::toText(view->currentKey()), QStringLiteral("77.101"));
    // The StoreCommand handed to AfterSPExecute tells both the kind and the procedure used.
    EXPECT_EQ(events.stores.last().kind, StoreKind::Insert);
    EXPECT_EQ(events.stores.last().procedure, QStringLiteral("tDvItem_TestInsert"));

    boxes.answer(os::MbResultYes);
    ASSERT_TRUE(view->Delete());
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(dbvalue::toText(calls[1][0]), QStringLiteral("77.101"));
    EXPECT_TRUE(dbvalue::isNull(calls[1][1]));  // delete passes the key only
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tDvItem WHERE ItemSN = 77.101")).toLongLong(), 0);

    // Emptied, the name gives the view's own statement back.
    view->setInsertSPName(QString());
    // With the insert name empty, the procedure is not called again (calls stays at 2) and the
    // StoreCommand's procedure is empty.
    ASSERT_TRUE(view->AddNew());
    view->field(QStringLiteral("ItemCode")).setValue(QStringLiteral("P2"));
    view->field(QStringLiteral("GroupID")).setValue(decValue("2.101"));
    ASSERT_TRUE(view->Save());
    EXPECT_EQ(calls.size(), 2);
    EXPECT_TRUE(events.stores.last().procedure.isEmpty());
}

TEST_F(DataViewEngineTest, AProcedureThatFailsLeavesNothingStoredAndTheRowInEditing)
{
    server::Procedure failing;
    failing.name = QStringLiteral("tDvItem_TestFailing");
    failing.params = {{QStringLiteral("@ItemSN"), DbType::Decimal, ParamDirection::In},
                      {QStringLiteral("@ItemCode"), DbType::Text, ParamDirection::In}};
    // The procedure writes and then throws. The Note check below shows its own UPDATE is undone
    // together with the save.
    failing.body = [](server::ProcContext &ctx) -> int {
        ctx.exec(QStringLiteral("UPDATE tDvItem SET Note = 'half' WHERE ItemSN = ?"), {ctx.arg(0)});
        throw DbError(QStringLiteral("كالا در سند استفاده شده است"));
    };
    server::registerProcedure(failing);
    auto view = itemView();
    view->setUpdateSPName(QStringLiteral("tDvItem_TestFailing"));
    view->Refresh();
    ASSERT_TRUE(view->Edit());
    // The procedure's message reaches the clerk within the box, and the view stays editing so the
    // change can be mended or abandoned.
    EXPECT_FALSE(view->Save());
    EXPECT_TRUE(boxes.texts().value(0).contains(QStringLiteral("كالا در سند استفاده شده است")))
        << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(view->State(), 2);
    EXPECT_TRUE(dbvalue::isNull(scalar(QStringLiteral("SELECT Note FROM tDvItem WHERE ItemSN = 1.101"))));
}

// A step of the command after its write was stored fails: the screen's own step (a disk
// full for its log line, as the server refuses a write) or the rows read again. The clerk
// is told the write stands and what did not follow, never that it was not stored; the view
// has left editing and the write is in the table.
TEST_F(DataViewEngineTest, AStepAfterAStoredWriteFailsAsItselfNotAsTheWritesRefusal)
{
    // The full-disk wording, thrown below as the error of the screen's step with code 13. The test
    // checks it is relayed as what did not follow.
    const QString full = QStringLiteral("ديسك پوشه داده ها /data پر است و اين تغيير ذخيره نشد؛ اطلاعات قبلي سالم است. "
                                        "فضاي ديسك را آزاد كنيد يا با مسئول سيستم تماس بگيريد و سپس دوباره سعي كنيد.");
    const struct {
        const char *name;
        int command;
        // false: AfterCommandClick of the command throws. true: the table is renamed away between
        // the store and the read that follows.
        bool rows;  // else the screen's step after the command
    } cases[] = {
        {"Save, the screen's step", CmdSave, false},
        {"Save, the rows read again", CmdSave, true},
        {"Delete, the screen's step", CmdDelete, false},
        {"Delete, the rows read again", CmdDelete, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto view = itemView();
        Recorder events(*view);
        view->setEvents(&events);
        view->Refresh();
        const QVariant key = view->field(QStringLiteral("ItemSN")).Value();
        // Another program takes the table away for the read after the write.
        const std::unique_ptr<server::Session> other = folder.open();
        // A second session on the same data folder renames the table, so the view's own read after
        // the write fails.
        const auto rename = [&](const char *sql) { ASSERT_EQ(sqlite3_exec(other->handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK); };
        bool moved = false;
        // The rename runs in AfterSPExecute, after the write is stored. The other path throws only
        // for this case's command and lets other commands pass.
        if (c.rows)
            events.onStored = [&] {
                rename("ALTER TABLE tDvItem RENAME TO tDvItemAway");
                moved = true;
            };
        else
            events.onAfter = [&](int command) {
                if (command == c.command)
                    throw DbError(full, 13);
            };
        boxes.clear();
        if (c.command == CmdSave) {
            ASSERT_TRUE(view->Edit());
            view->field(QStringLiteral("Note")).setValue(QStringLiteral("ثبت شد"));
            // The save still returns true: the write stands even though a later step failed.
            EXPECT_TRUE(view->Save());
        } else {
            boxes.answer(os::MbResultYes);
            EXPECT_TRUE(view->Delete());
        }
        // Renamed back before the checks, so the scalar reads below and the next case find tDvItem
        // again.
        if (moved)
            rename("ALTER TABLE tDvItemAway RENAME TO tDvItem");
        // Exactly one box must use the "this change was stored" wording, and it must never say the
        // change was not stored.
        const QStringList told = boxes.texts().filter(QStringLiteral("اين تغيير ذخيره شد"));
        ASSERT_EQ(told.size(), 1) << boxes.texts().join(u'|').toStdString();
        EXPECT_FALSE(told[0].contains(QStringLiteral("ذخيره نشد"))) << told[0].toStdString();
        // A warning, not a refusal's stop.
        for (const os::MessageRequest &shown : boxes.shown())
            if (shown.text == told[0])
                EXPECT_EQ(shown.flags & 0x70, int(os::MbExclamation));
        // The stored-wording box goes on to name what failed: the rows not read again, or the
        // screen's step with the disk message cut to its first sentence.
        EXPECT_TRUE(told[0].contains(c.rows ? QStringLiteral("دوباره خوانده نشد: ") : QStringLiteral("پس از ذخيره انجام نشد: ديسك پوشه داده ها /data پر است.")))
            << told[0].toStdString();
        // The view has left editing in every case, because the write itself succeeded.
        EXPECT_EQ(view->State(), 0);
        const QVariant note = scalar(QStringLiteral("SELECT Note FROM tDvItem WHERE ItemSN = ?"), {key});
        if (c.command == CmdSave)
            EXPECT_EQ(note.toString(), QStringLiteral("ثبت شد"));
        else
            EXPECT_FALSE(note.isValid() && !dbvalue::isNull(note)) << "deleted";
    }
    // Five rows less the two Delete cases: each removes the current first row, K1 and then K2,
    // leaving 3.
    EXPECT_EQ(itemCount(), 3);
}

// ---------------------------------------------------------------------------------------
// Master and detail

TEST_F(DataViewEngineTest, ADetailFollowsItsMastersCurrentRowAndTakesItsKey)
{
    // The detail needs no Refresh of its own. The master's Refresh and moves make it read its
    // rows.
    auto master = itemView();
    auto detail = lineView(*master);
    ASSERT_TRUE(master->Refresh());
    // Worked from SetUp's lines: K1 has two, K2 one and K3 none.
    EXPECT_EQ(detail->DataRows(), 2);  // K1 has two lines
    ASSERT_TRUE(master->runCommand(CmdNext, true));
    EXPECT_EQ(detail->DataRows(), 1);
    ASSERT_TRUE(master->runCommand(CmdNext, true));
    EXPECT_EQ(detail->DataRows(), 0);
    // A line is added under K3, which had none.
    ASSERT_TRUE(detail->AddNew());
    detail->field(QStringLiteral("Note")).setValue(QStringLiteral("سطر نو"));
    // The master cannot move while its detail is editing.
    EXPECT_FALSE(master->CanLostFocus());
    // While the detail is adding, CanLostFocus is false and the master refuses both Next and a
    // direct move.
    EXPECT_FALSE(master->runCommand(CmdNext, true));
    EXPECT_FALSE(master->moveTo(0));
    ASSERT_TRUE(detail->Save());
    // The new line took ItemID 3.101, the master's current key, without the test setting it.
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT ItemID FROM tDvLine WHERE Note = ?"), {QStringLiteral("سطر نو")})),
              QStringLiteral("3.101"));
    // A master entering a new row has no stored row: the detail shows none and offers no New.
    ASSERT_TRUE(master->AddNew());
    // With the master adding, the detail shows no rows and does not offer New.
    EXPECT_EQ(detail->DataRows(), 0);
    EXPECT_FALSE(detail->commandOffered(CmdNew));
    // After Abort the master is back on K3, which now has the line saved above, so the detail
    // shows 1.
    master->Abort();
    EXPECT_EQ(detail->DataRows(), 1);
}

// A master without a key (a view): the link is named, the detail follows the master's column
// on its current row and a new row takes that value.
TEST_F(DataViewEngineTest, ADetailOfAKeylessMasterFollowsTheNamedColumn)
{
    // Drops the view first in case it already exists, so CREATE VIEW below does not fail.
    if (!conn->scalar(QStringLiteral("SELECT OBJECT_ID('vDvGroupOfItems')")).isNull())
        conn->Execute(QStringLiteral("DROP VIEW vDvGroupOfItems"));
    // The distinct groups with items are 1.101 and 2.101, since group 3.101 has none, so the
    // master has two rows.
    conn->Execute(QStringLiteral("CREATE VIEW vDvGroupOfItems AS SELECT DISTINCT GroupID AS GroupOfItems FROM tDvItem"));
    auto master = std::make_unique<DataViewEngine>(*conn);
    master->setOptions(127);
    master->setViewName(QStringLiteral("vDvGroupOfItems"));
    master->setSQLOrderBy(QStringLiteral("GroupOfItems"));
    master->addField(QStringLiteral("GroupOfItems"));
    auto detail = itemView();
    // Naming a detail column the detail lacks throws ConfigurationError at setParent, before any
    // read.
    EXPECT_THROW(detail->setParent(master.get(), QStringLiteral("GroupOfItems"), QStringLiteral("NoSuchColumn")), ConfigurationError);
    // The master's column comes first and the detail's second. The detail follows GroupOfItems on
    // the master's current row.
    detail->setParent(master.get(), QStringLiteral("GroupOfItems"), QStringLiteral("GroupID"));
    ASSERT_TRUE(master->Refresh());
    ASSERT_EQ(master->DataRows(), 2);
    // Ordered by GroupOfItems, the first master row is 1.101, whose items are K2 and K4.
    EXPECT_EQ(detail->DataRows(), 2);  // group 1: K2, K4
    ASSERT_TRUE(master->moveTo(1));
    EXPECT_EQ(detail->DataRows(), 3);  // group 2: K1, K3, K5
    ASSERT_TRUE(detail->AddNew());
    detail->field(QStringLiteral("ItemCode")).setValue(QStringLiteral("K9"));
    // GroupID is never set here, yet the new row stores 2.101, the master's current value, which
    // also meets its NOT NULL.
    ASSERT_TRUE(detail->Save());
    EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT GroupID FROM tDvItem WHERE ItemCode = 'K9'"))), QStringLiteral("2.101"));
    EXPECT_EQ(detail->DataRows(), 4);
}

// The detail's read meets a full disk (injected where the read runs: a function of its
// condition answers SQLite's "full", which the server tells as its room refusal): after the
// master's stored Save or Delete the clerk reads that the change is stored and the rows were
// not read again, in the warning's box, never «ذخيره نشد»; a master that only moves stored
// nothing, and its detail's refusal stays one.
TEST_F(DataViewEngineTest, ADetailReadAgainAfterItsMastersStoredWriteIsToldAfterTheStore)
{
    // The embedded backend gives the SQLite handle the function is registered on.
    auto *embedded = dynamic_cast<EmbeddedBackend *>(conn->backend());
    ASSERT_NE(embedded, nullptr);
    // Static so the captureless lambda, passed to SQLite as a plain function pointer, can read it.
    static bool full = false;
    // Answers 1 while there is room, so the detail's condition keeps every row. Once full is set
    // it fails with SQLITE_FULL, and the detail's read fails with it.
    const auto room = [](sqlite3_context *context, int, sqlite3_value **) {
        if (full)
            sqlite3_result_error_code(context, SQLITE_FULL);
        else
            sqlite3_result_int(context, 1);
    };
    // Registered with one argument, matching vemak_room(LineSN) in the detail's condition.
    ASSERT_EQ(sqlite3_create_function_v2(embedded->session()->handle(), "vemak_room", 1, SQLITE_UTF8, nullptr, room, nullptr,
                                         nullptr, nullptr),
              SQLITE_OK);
    const struct {
        const char *name;
        int command;
        bool stored;
    } cases[] = {
        {"Next, nothing stored", CmdNext, false},
        {"Save", CmdSave, true},
        {"Delete", CmdDelete, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto master = itemView();
        Recorder events(*master);
        master->setEvents(&events);
        auto detail = lineView(*master, QStringLiteral("vemak_room(LineSN) = 1"));
        ASSERT_TRUE(master->Refresh());
        ASSERT_EQ(detail->DataRows(), 2);  // K1's lines
        const QVariant key = master->currentKey();
        // The disk turns full only once the master's write is stored, so only the detail's read
        // after it fails.
        events.onStored = [] { full = true; };
        boxes.clear();
        if (c.command == CmdSave) {
            ASSERT_TRUE(master->Edit());
            master->field(QStringLiteral("Note")).setValue(QStringLiteral("ثبت شد"));
            EXPECT_TRUE(master->Save());
        } else if (c.command == CmdDelete) {
            // K1's lines are removed directly before the view deletes K1.
            conn->Execute(QStringLiteral("DELETE FROM tDvLine WHERE ItemID = ?"), {key});
            boxes.answer(os::MbResultYes);
            EXPECT_TRUE(master->Delete());
        } else {
            // For Next the disk is full before the move, so the detail's read fails with nothing
            // stored.
            full = true;
            EXPECT_TRUE(master->runCommand(CmdNext, true));
        }
        // Room is given back before the checks, so the reads below and the next case's Refresh
        // succeed.
        full = false;
        // Exactly one box must carry the full-disk wording, whichever command ran.
        const QStringList told = boxes.texts().filter(QStringLiteral("پر است"));
        ASSERT_EQ(told.size(), 1) << boxes.texts().join(u'|').toStdString();
        if (c.stored) {
            // After a stored write, the box must open by saying the change was stored and must not
            // be typed again, then say the rows were not read again.
            EXPECT_TRUE(told[0].startsWith(QStringLiteral("اين تغيير ذخيره شد؛ آن را دوباره وارد نكنيد. اما اطلاعات پس از آن دوباره خوانده نشد: "
                                                          "ديسك پوشه داده ها ")))
                << told[0].toStdString();
            EXPECT_FALSE(told[0].contains(QStringLiteral("ذخيره نشد"))) << told[0].toStdString();
            for (const os::MessageRequest &shown : boxes.shown())
                if (shown.text == told[0])
                    EXPECT_EQ(shown.flags & 0x70, int(os::MbExclamation));
        } else {
            // For the move, the detail's refusal stays the not-stored wording, with no claim that
            // anything was stored.
            EXPECT_TRUE(told[0].contains(QStringLiteral("و اين تغيير ذخيره نشد"))) << told[0].toStdString();
            EXPECT_FALSE(told[0].contains(QStringLiteral("اين تغيير ذخيره شد؛"))) << told[0].toStdString();
        }
        EXPECT_EQ(master->State(), 0);
        if (c.command == CmdSave)
            EXPECT_EQ(scalar(QStringLiteral("SELECT Note FROM tDvItem WHERE ItemSN = ?"), {key}).toString(), QStringLiteral("ثبت شد"));
        else if (c.command == CmdDelete)
            EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tDvItem WHERE ItemSN = ?"), {key}).toLongLong(), 0);
        // With room again the detail reads its rows.
        ASSERT_TRUE(master->Refresh());
        // The detail's model reports no error left from the failed read.
        EXPECT_TRUE(detail->model().lastError().isEmpty()) << detail->model().lastError().toStdString();
    }
}

// ---------------------------------------------------------------------------------------
// Rights

TEST_F(DataViewEngineTest, RightsMasksOptionBitsAndSourcesDecideWhatIsOffered)
{
    const struct {
        const char *name;
        int options;
        int mask;
        bool viewOnlyConnection;
        int source;  // 0 table, 1 ViewName, 2 SQLSelect
        // The commands each case offers, and whether runCommand of New succeeds.
        bool newOffered, editOffered, deleteOffered;
    } cases[] = {
        {"all", 127, 15, false, 0, true, true, true},
        {"no mask set keeps the default", 127, -1, false, 0, true, true, true},
        {"view mask", 127, 8, false, 0, false, false, false},
        {"insert only", 127, 1, false, 0, true, false, false},
        {"update and delete", 127, 6, false, 0, false, true, true},
        {"options 200 offer none", 200, 15, false, 0, false, false, false},
        {"options 138 edit only", 138, 15, false, 0, false, true, false},
        {"options 220 delete only", 220, 15, false, 0, false, false, true},
        {"view-only connection", 127, 15, true, 0, false, false, false},
        {"a database view", 127, 15, false, 1, false, false, false},
        {"a statement", 127, 15, false, 2, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // 8 makes the connection view-only and 15 gives it full rights. The fixture's connection
        // is restored to 15 after the loop.
        conn->setAccessRight(c.viewOnlyConnection ? 8 : 15);
        auto view = std::make_unique<DataViewEngine>(*conn);
        view->setOptions(c.options);
        if (c.source == 0) {
            view->setTableName(QStringLiteral("tDvItem"));
            view->addField(QStringLiteral("ItemCode"), parseControlKind(QStringLiteral("TextBox")));
        } else if (c.source == 1) {
            // Drops a leftover view so CREATE VIEW succeeds, and this case runs more than once
            // over one connection.
            if (!conn->scalar(QStringLiteral("SELECT OBJECT_ID('vDvItem')")).isNull())
                conn->Execute(QStringLiteral("DROP VIEW vDvItem"));
            conn->Execute(QStringLiteral("CREATE VIEW vDvItem AS SELECT ItemSN, ItemCode FROM tDvItem"));
            view->setViewName(QStringLiteral("vDvItem"));
        } else {
            // A statement of the screen's own is read-only, like a database view, so neither
            // offers New, Edit or Delete.
            view->setSQLSelect(QStringLiteral("SELECT ItemSN, ItemCode FROM tDvItem"));
        }
        // -1 leaves the view's mask unset. The second case shows the default then offers all three
        // commands.
        if (c.mask >= 0)
            view->setAccessRight(c.mask);
        ASSERT_TRUE(view->Refresh());
        EXPECT_EQ(view->commandOffered(CmdNew), c.newOffered);
        EXPECT_EQ(view->commandOffered(CmdEdit), c.editOffered);
        EXPECT_EQ(view->commandOffered(CmdDelete), c.deleteOffered);
        // runCommand of New succeeds exactly when New is offered.
        EXPECT_EQ(view->runCommand(CmdNew, true), c.newOffered);
    }
    conn->setAccessRight(15);
}

TEST_F(DataViewEngineTest, CommandEnabledHoldsUntilTheScreenChangesIt)
{
    auto view = itemView();
    view->Refresh();
    // Disabling Edit refuses it at once. The setting then survives a Refresh and a move until the
    // screen enables it again.
    view->setCommandEnabled(CmdEdit, false);
    EXPECT_FALSE(view->CommandEnabled(CmdEdit));
    EXPECT_FALSE(view->runCommand(CmdEdit, true));
    view->Refresh();
    ASSERT_TRUE(view->runCommand(CmdNext, true));
    EXPECT_FALSE(view->commandOffered(CmdEdit));
    view->setCommandEnabled(CmdEdit, true);
    EXPECT_TRUE(view->runCommand(CmdEdit, true));
}

TEST_F(DataViewEngineTest, ACommandStartedInsideItsOwnCycleIsRefused)
{
    // Inside Edit's CommandClick the handler tries to start Delete on the same view.
    auto view = itemView();
    Recorder events(*view);
    view->setEvents(&events);
    view->Refresh();
    bool inner = true;
    events.onCommand = [&](int command, bool &) {
        if (command == CmdEdit)
            inner = view->runCommand(CmdDelete);
    };
    ASSERT_TRUE(view->Edit());
    // The inner Delete is refused while Edit's own cycle is running. Edit still succeeds and all
    // five rows remain.
    EXPECT_FALSE(inner);
    EXPECT_EQ(itemCount(), 5);
}

// ---------------------------------------------------------------------------------------
// Statements of the screen's own and recordsets

TEST_F(DataViewEngineTest, SQLSelectShowsATemporaryTableAProcedureFilledAndFilledAgain)
{
    server::Procedure fill;
    fill.name = QStringLiteral("tDvFillTemp");
    fill.params = {{QStringLiteral("@n"), DbType::Int32, ParamDirection::In}};
    // Fills a session temporary table with n rows, coded C0, C1 and so on, each with a title.
    fill.body = [](server::ProcContext &ctx) {
        // Drops the table if it exists, so calling the procedure again rebuilds it with a new
        // count.
        ctx.exec(QStringLiteral("IF OBJECT_ID('tempdb..#tDvTemp') IS NOT NULL DROP TABLE #tDvTemp"));
        // The second column's name is in brackets because it holds a space.
        ctx.exec(QStringLiteral("CREATE TABLE #tDvTemp (Code nvarchar(10), [عنوان كالا] nvarchar(20))"));
        for (qint64 i = 0; i < ctx.integer(0); ++i)
            ctx.exec(QStringLiteral("INSERT INTO #tDvTemp VALUES (?, ?)"), {QStringLiteral("C%1").arg(i), QStringLiteral("كالا %1").arg(i)});
        return 0;
    };
    server::registerProcedure(fill);
    // Three rows now. The view below reads the table the procedure filled on the same connection.
    conn->CallSP(QStringLiteral("tDvFillTemp"), {SpArg::in(3)});
    auto view = std::make_unique<DataViewEngine>(*conn);
    view->setOptions(127);
    // A statement of the screen's own: the fields come from its columns and New is not offered.
    view->setSQLSelect(QStringLiteral("select * from #tDvTemp"));
    ASSERT_TRUE(view->Refresh());
    EXPECT_EQ(view->DataRows(), 3);
    EXPECT_EQ(view->fieldCount(), 2);
    // fieldAt counts from 1, so fieldAt(2) is the second of the two columns.
    EXPECT_EQ(view->fieldAt(2)->Name(), QStringLiteral("عنوان كالا"));
    EXPECT_EQ(view->field(QStringLiteral("عنوان كالا")).Value().toString(), QStringLiteral("كالا 0"));
    EXPECT_FALSE(view->commandOffered(CmdNew));
    // The table is refilled with five rows, and a Refresh reads the statement again.
    conn->CallSP(QStringLiteral("tDvFillTemp"), {SpArg::in(5)});
    ASSERT_TRUE(view->Refresh());
    EXPECT_EQ(view->DataRows(), 5);

    // Leading and trailing blanks and a blank alias are accepted. The statement returns no rows
    // and logs Fill(0).
    view->setSQLSelect(QStringLiteral(" SELECT ' ' AS ' ' where 1 <> 1 "));
    Recorder events(*view);
    view->setEvents(&events);
    ASSERT_TRUE(view->Refresh());
    EXPECT_EQ(view->DataRows(), 0);
    EXPECT_TRUE(events.log.contains(QStringLiteral("Fill(0)@0")));
}

TEST_F(DataViewEngineTest, ARecordsetsRowsStayAfterItIsReleased)
{
    auto view = std::make_unique<DataViewEngine>(*conn);
    Recorder events(*view);
    view->setEvents(&events);
    {
        // The recordset lives only inside this block. The view keeps its rows after the recordset
        // is gone.
        const Recordset rows = conn->Execute(QStringLiteral("SELECT ItemCode, Qty FROM tDvItem ORDER BY ItemCode"));
        view->setDataSource(&rows);
    }
    // Taking a recordset raises the grid event.
    EXPECT_TRUE(events.log.contains(QStringLiteral("Grid@0")));
    EXPECT_EQ(view->DataRows(), 5);
    EXPECT_EQ(view->fieldCount(), 2);
    // fieldAt(1) is the first column, ItemCode, and the first row in that order is K1.
    EXPECT_EQ(view->fieldAt(1)->Value().toString(), QStringLiteral("K1"));
    // A null data source leaves the rows already taken.
    view->setDataSource(nullptr);  // no object: the rows stay
    EXPECT_EQ(view->DataRows(), 5);
    // The rows still stand after a Refresh, with no table or statement behind them.
    ASSERT_TRUE(view->Refresh());
    EXPECT_EQ(view->DataRows(), 5);
    const Recordset empty = conn->Execute(QStringLiteral("SELECT ItemCode FROM tDvItem WHERE 1 = 2"));
    // An empty recordset replaces the old rows: 0 rows and its single column.
    view->setDataSource(&empty);
    EXPECT_EQ(view->DataRows(), 0);
    EXPECT_EQ(view->fieldCount(), 1);
}

// ---------------------------------------------------------------------------------------
// Configuration

TEST_F(DataViewEngineTest, OpeningAListCostsOneStatement)
{
    auto view = std::make_unique<DataViewEngine>(*conn);
    view->setTableName(QStringLiteral("tDvItem"));
    view->addField(QStringLiteral("ItemCode"));
    // The look-up path is read in the same statement as the rows.
    view->addField(QStringLiteral("GroupID->Dsc"));
    view->addField(QStringLiteral("Qty"));
    // The second argument leaves out the combo lists. Only the second Refresh is counted.
    view->Refresh(true, false);  // without combo lists
    const qint64 before = conn->statementCount();
    view->Refresh(true, false);
    // One statement for the rows, the group path included.
    EXPECT_EQ(conn->statementCount() - before, 1);
    // The combo lists cost one statement each.
    auto withCombo = itemView();
    withCombo->Refresh();
    const qint64 again = conn->statementCount();
    withCombo->Refresh();
    // 2 here: one statement for the rows and one for GroupID's combo list, the only DataCombo in
    // itemView.
    EXPECT_EQ(conn->statementCount() - again, 2);
}

TEST_F(DataViewEngineTest, ConditionsOrderRowLimitAndAJoinUsedTwice)
{
    auto view = std::make_unique<DataViewEngine>(*conn);
    view->setTableName(QStringLiteral("tDvLine"));
    // The third and fourth arguments are the column on each side of the join. This first join
    // follows tDvLine.ItemID to tDvItem.ItemSN.
    const QString first = view->AddJoin(QStringLiteral("tDvLine"), 1, QStringLiteral("tDvItem"), QStringLiteral("ItemID"),
                                        QStringLiteral("ItemSN"));
    const QString second = view->AddJoin(QStringLiteral("tDvLine"), 3, QStringLiteral("tDvItem"), QStringLiteral("LineSN"),
                                         QStringLiteral("ItemSN"));
    EXPECT_EQ(first, QStringLiteral("tDvItem"));
    // A second join to the same table gets the name tDvItem2, and the fields and the condition
    // below address it by that name.
    EXPECT_EQ(second, QStringLiteral("tDvItem2"));
    view->addField(QStringLiteral("Note"));
    view->addField(first + QStringLiteral(".ItemCode as ByItem"));
    view->addField(second + QStringLiteral(".ItemCode as ByLine"));
    view->setSQLWhere(second + QStringLiteral(".ItemCode <> 'K3'"));
    view->setSQLOrderBy(QStringLiteral("Note desc"));
    ASSERT_TRUE(view->Refresh()) << boxes.texts().join(u'|').toStdString();
    // SQLWhere returns the condition as the screen set it, not the statement the view builds.
    EXPECT_EQ(view->SQLWhere(), QStringLiteral("tDvItem2.ItemCode <> 'K3'"));
    ASSERT_EQ(view->DataRows(), 2);
    EXPECT_EQ(view->field(QStringLiteral("Note")).Value().toString(), QStringLiteral("b"));
    EXPECT_EQ(view->field(QStringLiteral("ByItem")).Value().toString(), QStringLiteral("K1"));
    EXPECT_EQ(view->field(QStringLiteral("ByLine")).Value().toString(), QStringLiteral("K2"));
    // The row limit "Top 1 " leaves one row.
    view->setSQLRows(QStringLiteral("Top 1 "));
    ASSERT_TRUE(view->Refresh());
    EXPECT_EQ(view->DataRows(), 1);
}

TEST_F(DataViewEngineTest, AComboListFollowsItsConditionAndOrder)
{
    auto view = itemView();
    DvField &group = view->field(QStringLiteral("GroupID"));
    // A parameterised condition on IsActive = 1 leaves groups 1 and 2. Dsc desc then puts group 2
    // first.
    group.setComboWhereCondition(QStringLiteral("tDvGroup.IsActive = ?"), {1});
    group.setComboOrderBy(QStringLiteral("Dsc desc"));
    ASSERT_TRUE(view->Refresh());
    ASSERT_EQ(group.comboList().size(), 2) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(group.comboList()[0].text, QStringLiteral("گروه 2"));
    EXPECT_EQ(group.ComboWhereCondition(), QStringLiteral("tDvGroup.IsActive = ?"));
    // Cleared, the condition no longer limits the list, and the next RefreshCombo lists all three
    // groups.
    group.setComboWhereCondition(QString());
    group.RefreshCombo(3, 3);
    EXPECT_EQ(group.comboList().size(), 3);
    // BindDBComponent with IgnoreDefaultAction leaves the list as the handler made it.
    group.setComboWhereCondition(QStringLiteral("1 = 2"));
    // The handler's IgnoreDefaultAction in BindDBComponent keeps the Refresh from reading the list
    // again. The "1 = 2" condition therefore never empties it.
    class Taker : public DataViewEvents {
    public:
        explicit Taker(DataViewEngine &v) : view(v) {}
        void BindDBComponent(QObject *) override { view.IgnoreDefaultAction(); }
        DataViewEngine &view;
    } taker(*view);
    view->setEvents(&taker);
    view->Refresh();
    EXPECT_EQ(group.comboList().size(), 3);
}

TEST_F(DataViewEngineTest, SettingTableNameAgainStartsAFreshConfiguration)
{
    auto view = itemView();
    // A condition and an insert procedure are set first, so the reset of both can be seen.
    view->setSQLWhere(QStringLiteral("Qty > 10"));
    view->setInsertSPName(QStringLiteral("Whatever"));
    ASSERT_TRUE(view->Refresh());
    // A new table name clears the fields, the condition and the procedure names together.
    view->setTableName(QStringLiteral("tDvGroup"));
    EXPECT_EQ(view->fieldCount(), 0);
    EXPECT_TRUE(view->SQLWhere().isEmpty());
    EXPECT_TRUE(view->InsertSPName().isEmpty());
    // Only Dsc is declared, and no field from tDvItem is left behind.
    view->addField(QStringLiteral("Dsc"));
    ASSERT_TRUE(view->Refresh());
    EXPECT_EQ(view->DataRows(), 3);
    EXPECT_EQ(view->findField(QStringLiteral("ItemCode")), nullptr);
}

// A view whose screen gives its statement only on a show button has nothing to read before it:
// its commands over the rows raise the screen's events (a window may run its report on any
// command of its view) and do nothing of their own, saying nothing; the statement given, they
// work. A view the screen configured wrongly tells the clerk in Persian, its technical words
// in the program's log only.
TEST_F(DataViewEngineTest, ARowCommandBeforeTheStatementDoesNothingAndAFaultyViewIsToldInPersian)
{
    DataViewEngine view(*conn);
    // Only commands that act on rows are offered, with no way to add or change a row.
    view.setOptions(OptRefresh | OptPrint | OptFilter | OptFind | OptClose);
    Recorder events(view);
    view.setEvents(&events);
    int printed = 0;
    int filtered = 0;
    // Counts each run of the print hook and of the filter and find hooks, which must not run while
    // there is no source.
    view.printHook = [&printed](DataViewEngine &) { ++printed; };
    view.filterHook = [&filtered](DataViewEngine &) { ++filtered; };
    view.findHook = [&filtered](DataViewEngine &) { ++filtered; };
    EXPECT_FALSE(view.hasSource());
    // Each command returns true with no source to read.
    for (const int command : {CmdRefresh, CmdPrint, CmdFilter, CmdFind})
        EXPECT_TRUE(view.runCommand(command, true)) << command;
    // Only CommandClick and AfterCommandClick run, in this order, with no Bind, Grid or Fill.
    // Filter is 10 and Find is 6.
    EXPECT_EQ(events.log, (QStringList{"Command(3)@0", "After(3)@0", "Command(8)@0", "After(8)@0", "Command(10)@0",
                                       "After(10)@0", "Command(6)@0", "After(6)@0"}));
    // A Refresh with no source succeeds, shows no box and reads nothing.
    EXPECT_TRUE(view.Refresh());
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(view.DataRows(), 0);
    EXPECT_EQ(printed, 0);
    EXPECT_EQ(filtered, 0);

    // With a statement given, Refresh reads the five items and Print runs its hook once.
    view.setSQLSelect(QStringLiteral("SELECT ItemCode FROM tDvItem"));
    EXPECT_TRUE(view.hasSource());
    ASSERT_TRUE(view.runCommand(CmdRefresh, true));
    EXPECT_EQ(view.DataRows(), 5);
    EXPECT_TRUE(view.runCommand(CmdPrint, true));
    EXPECT_EQ(printed, 1);

    os::RecordedLog log;
    auto faulty = itemView();
    // Note has no registered look-up, so this path makes the view faulty and its Refresh fails.
    faulty->addField(QStringLiteral("Note->Dsc"));
    EXPECT_FALSE(faulty->Refresh());
    ASSERT_EQ(boxes.texts().size(), 1);
    // The clerk sees only the notice. The log gets one line naming the column and the view's ID.
    EXPECT_EQ(boxes.texts().first(), configurationErrorNotice());
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().contains(QStringLiteral("Note"))) << log.lines().first().toStdString();
    EXPECT_TRUE(log.lines().first().contains(faulty->ID())) << log.lines().first().toStdString();
}

TEST_F(DataViewEngineTest, AViewWithoutFieldsShowsEveryColumnUntilTheScreenDeclaresSome)
{
    auto view = std::make_unique<DataViewEngine>(*conn);
    // No fields are declared, so the view shows every column of tDvGroup.
    view->setTableName(QStringLiteral("tDvGroup"));
    ASSERT_TRUE(view->Refresh());
    ASSERT_EQ(view->fieldCount(), 3);
    // fieldAt counts from 1, so fieldAt(2) is the second of GroupSN, Dsc and IsActive.
    EXPECT_EQ(view->fieldAt(2)->Name(), QStringLiteral("Dsc"));
    // The name is matched regardless of case, and the first row is group 1.101.
    EXPECT_EQ(view->field(QStringLiteral("dsc")).Value().toString(), QStringLiteral("گروه 1"));
    // Declaring one field replaces the automatic columns with just that one.
    view->addField(QStringLiteral("IsActive"));
    ASSERT_TRUE(view->Refresh());
    ASSERT_EQ(view->fieldCount(), 1);
    EXPECT_EQ(view->columnKey(0), QStringLiteral("IsActive"));
    EXPECT_EQ(view->findField(QStringLiteral("Dsc")), nullptr);
}

TEST_F(DataViewEngineTest, FilterColumnsNameWhatAConditionComparesAndFilterKeepsSQLWhere)
{
    auto view = itemView();
    // Qty > 15 keeps K2 to K5 (20 to 50), so four rows.
    view->setSQLWhere(QStringLiteral("Qty > ?"), {15});
    ASSERT_TRUE(view->Refresh());
    QHash<QString, FilterColumn> byKey;
    // Filter columns are keyed for lookup by their key, and hidden fields are absent.
    for (const FilterColumn &c : view->filterColumns())
        byKey.insert(c.key, c);
    EXPECT_FALSE(byKey.contains(QStringLiteral("ItemSN")));  // hidden
    const struct {
        const char *key;
        FilterColumn::Kind kind;
    } cases[] = {
        {"ItemCode", FilterColumn::Kind::Text},  {"Qty", FilterColumn::Kind::Decimal},
        {"tDvGroup_GroupID", FilterColumn::Kind::Text}, {"Date1_Text", FilterColumn::Kind::Date},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        // The combo's text column is offered as Text under the look-up's key. Date1 is offered as
        // a Date column keyed Date1_Text.
        ASSERT_TRUE(byKey.contains(QString::fromLatin1(c.key)));
        EXPECT_EQ(byKey[QString::fromLatin1(c.key)].kind, c.kind);
    }
    // A condition over the look-up's text, ANDed with the screen's own.
    view->setFilterCondition(byKey[QStringLiteral("tDvGroup_GroupID")].expression + QStringLiteral(" = ?"),
                             {QStringLiteral("گروه 1")});
    // The condition on the group text is ANDed with the screen's own. Of K2 to K5, only K2 and K4
    // are in group 1.
    ASSERT_TRUE(view->Refresh());
    EXPECT_EQ(view->DataRows(), 2);  // K2 (20) and K4 (40) are in group 1
    // The filter condition is kept apart from SQLWhere, which still returns only the screen's
    // condition.
    EXPECT_EQ(view->SQLWhere(), QStringLiteral("Qty > ?"));
    view->setFilterCondition(QString());
    ASSERT_TRUE(view->Refresh());
    // Without the filter, the screen's Qty > 15 alone leaves four rows.
    EXPECT_EQ(view->DataRows(), 4);
}

// One statement over a session table made anew with other columns (a report's kinds): a filter
// kept over a run that lacks a condition's column, or returns other columns among which it
// shows under another caption, is told by the caption it was applied by (a caption that is a
// column's name is not said), before any row is tested, whatever the column's kind and on a
// run without rows too; no row shows, under the run's own columns. A run of the columns it was
// applied over filters as it did.
TEST_F(DataViewEngineTest, AFilterKeptOverARunThatLacksItsColumnIsToldByItsCaption)
{
    DataViewEngine view(*conn);
    QStringList told;
    // Messages are caught here instead of in boxes, so each step's wording can be compared.
    view.errorReporter = [&told](const QString &message) { told << message; };
    const QHash<QString, QString> titles{{QStringLiteral("Nr"), QStringLiteral("شماره")},
                                         {QStringLiteral("Qty"), QStringLiteral("مقدار")},
                                         {QStringLiteral("Name"), QStringLiteral("نام")},
                                         {QStringLiteral("Day"), QStringLiteral("تاريخ")}};
    // Captions come from the column's key. Code has no entry, so its caption is its name, and such
    // a caption is not said.
    view.shownTitle = [&](int column) { return titles.value(view.columnKey(column)); };
    // Rebuilds #tDvKind with the given columns. An empty row text leaves it without rows.
    const auto fill = [this](const char *columns, const char *rows) {
        conn->Execute(QStringLiteral("IF OBJECT_ID('tempdb..#tDvKind') IS NOT NULL DROP TABLE #tDvKind"));
        conn->Execute(QStringLiteral("CREATE TABLE #tDvKind (%1)").arg(QString::fromLatin1(columns)));
        if (*rows)
            conn->Execute(QStringLiteral("INSERT INTO #tDvKind VALUES %1").arg(QString::fromUtf8(rows)));
    };
    // The columns the filter is applied over. The run under test is later rebuilt with others
    // under the same statement.
    const char *applied = "Nr int, Qty decimal(10,2), Name nvarchar(20), Day varchar(10), Code varchar(10)";
    // Worked for the first case: Qty 2.5, 7 and 12 against > 5 keep Nr 2 and 3.
    const char *rows = "(1, 2.5, 'الف', '1405/07/01', 'K1'), (2, 7, 'ب', '1405/08/01', 'K2'), (3, 12, 'الف', '1405/9/1', 'K3')";
    // Reads column 0 of each row, which is Nr in every run where the filter keeps rows.
    const auto numbers = [&view] {
        QList<int> out;
        for (qint64 r = 0; r < view.DataRows(); ++r)
            out << view.cellValue(r, 0).toInt();
        return out;
    };
    const QString byName = QStringLiteral("ستون «%1» فيلتر در اين فهرست نيست؛ «لغو فيلتر» را بزنيد.");
    const QString unnamed = QStringLiteral("ستون يكي از شرطهاي فيلتر در اين فهرست نيست؛ «لغو فيلتر» را بزنيد.");
    const struct {
        const char *clip;
        QList<int> kept;
        QString told;              // over a run without the column (a column lacking named first)
        const char *otherColumns;  // a run with the column among other columns, not yet titled
        QString toldAmongOthers;
    } cases[] = {
        {"vf1 [Qty] > \"5\"", {2, 3}, byName.arg(QStringLiteral("مقدار")), "Nr int, Qty decimal(10,2), Extra int",
         byName.arg(QStringLiteral("مقدار"))},
        {"vf1 [Name] = \"الف\"", {1, 3}, byName.arg(QStringLiteral("نام")), "Name nvarchar(20), Nr int", byName.arg(QStringLiteral("نام"))},
        {"vf1 [Day] > \"1405/7/15\"", {2, 3}, byName.arg(QStringLiteral("تاريخ")), "Nr int, Day varchar(10)",
         byName.arg(QStringLiteral("تاريخ"))},
        {"vf1 [Nr] > \"1\" and [Code] starts \"K\"", {2, 3}, unnamed, "Nr int, Code varchar(10)", byName.arg(QStringLiteral("شماره"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.clip);
        fill(applied, rows);
        view.setSQLSelect(QStringLiteral("SELECT * FROM #tDvKind"));
        view.setFilterCondition(QString());
        ASSERT_TRUE(view.Refresh());
        // The clip is parsed and composed against the columns the view offers now. This is the
        // moment the filter is applied.
        view.setFilter(Filter::parse(QString::fromUtf8(c.clip)).compose(view.filterColumns()));
        ASSERT_TRUE(view.Refresh());
        EXPECT_EQ(numbers(), c.kept);
        // Every column the filter needs is present, so none is away.
        EXPECT_TRUE(view.filterColumnsAway().isEmpty());

        told.clear();
        // A run with Nr and Note and no rows: the filter is refused before any row is tested.
        fill("Nr int, Note nvarchar(20)", "");
        EXPECT_FALSE(view.Refresh());
        EXPECT_EQ(told, QStringList{c.told});
        EXPECT_EQ(view.DataRows(), 0);
        ASSERT_EQ(view.columnCount(), 2);
        // The run's own two columns are shown even though the filter refused it.
        EXPECT_EQ(view.columnKey(1), QStringLiteral("Note"));
        EXPECT_FALSE(view.filterColumnsAway().isEmpty());

        told.clear();
        fill(applied, rows);
        // Back to the columns it was applied over, the filter works again without a message.
        EXPECT_TRUE(view.Refresh());
        EXPECT_TRUE(told.isEmpty()) << told.join(u'|').toStdString();
        EXPECT_EQ(numbers(), c.kept);

        fill(c.otherColumns, "");
        // Only Nr is filled. The message must still come before any row is tested.
        conn->Execute(QStringLiteral("INSERT INTO #tDvKind (Nr) VALUES (1), (2), (3)"));
        told.clear();
        EXPECT_FALSE(view.Refresh());
        EXPECT_EQ(told, QStringList{c.toldAmongOthers});
        EXPECT_EQ(view.DataRows(), 0);
    }
    // Taken off, the run shows its rows.
    view.setFilterCondition(QString());
    // Taken off, the filter lets the run show its three rows.
    ASSERT_TRUE(view.Refresh());
    EXPECT_EQ(view.DataRows(), 3);
}

TEST_F(DataViewEngineTest, IdIsStableAndTellsViewsApart)
{
    // Builds a view that differs from the others only by screen name, table and setting.
    auto make = [&](const QString &screen, const QString &table, const QString &setting) {
        auto v = std::make_unique<DataViewEngine>(*conn);
        v->setScreenName(screen);
        v->setTableName(table);
        v->setSettingID(setting);
        return v;
    };
    auto a = make(QStringLiteral("frmAsnad_New"), QStringLiteral("aSanad"), QStringLiteral("1"));
    auto b = make(QStringLiteral("frmAsnad_New"), QStringLiteral("aSanad"), QStringLiteral("2"));
    auto c = make(QStringLiteral("frmAsnad_New"), QStringLiteral("aSanad"), QStringLiteral("1"));
    auto d = make(QStringLiteral("frmAsnad_New"), QStringLiteral("aRadifeSanad"), QStringLiteral("1"));
    // The ID joins screen, table and setting and adds a count. Two live views with the same three
    // parts, a and c, get #1 and #2.
    EXPECT_EQ(a->ID(), QStringLiteral("frmAsnad_New.aSanad.1#1"));
    EXPECT_EQ(c->ID(), QStringLiteral("frmAsnad_New.aSanad.1#2"));
    EXPECT_NE(a->ID(), b->ID());
    EXPECT_NE(a->ID(), d->ID());
    // The same screen opened again (in this run or the next) gives the same IDs.
    a.reset();
    // With a and c released, the next view of the same three parts is counted #1 again.
    c.reset();
    auto again = make(QStringLiteral("frmAsnad_New"), QStringLiteral("aSanad"), QStringLiteral("1"));
    EXPECT_EQ(again->ID(), QStringLiteral("frmAsnad_New.aSanad.1#1"));
    auto quoted = make(QStringLiteral("frm'x"), QStringLiteral("t'1"), QStringLiteral("a'b"));
    // Quotes in any of the three parts do not reach the ID.
    EXPECT_FALSE(quoted->ID().contains(u'\''));
}

TEST_F(DataViewEngineTest, FetchCurRecordRereadsTheRowOrDropsItWhenGone)
{
    auto view = itemView();
    Recorder events(*view);
    view->setEvents(&events);
    view->Refresh();
    conn->Execute(QStringLiteral("UPDATE tDvItem SET Note = 'تغيير' WHERE ItemSN = 1.101"));
    events.log.clear();
    // Reads row 1.101 again after the change behind the view. Fill(1) is its only event.
    view->FetchCurRecord();
    EXPECT_EQ(view->field(QStringLiteral("Note")).Value().toString(), QStringLiteral("تغيير"));
    EXPECT_EQ(events.log, QStringList{QStringLiteral("Fill(1)@0")});
    conn->Execute(QStringLiteral("DELETE FROM tDvItem WHERE ItemSN = 1.101"));
    // The current row is gone, so it is dropped from the rows and K2 becomes current, leaving four
    // rows.
    view->FetchCurRecord();
    EXPECT_EQ(view->field(QStringLiteral("ItemCode")).Value().toString(), QStringLiteral("K2"));
    EXPECT_EQ(view->DataRows(), 4);
}

TEST_F(DataViewEngineTest, DoneTwiceAndMembersAfterDoneDoNothingHarmful)
{
    auto view = itemView();
    view->Refresh();
    view->Edit();
    // Calling Done twice is harmless, and afterwards the members fail or return empty.
    view->Done();
    view->Done();
    EXPECT_FALSE(view->Save());
    EXPECT_FALSE(view->Refresh());
    EXPECT_EQ(view->DataRows(), 0);
    EXPECT_FALSE(view->field(QStringLiteral("ItemCode")).Value().isValid());
    // The edit was left unfinished and nothing wrote a note, so no row has one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tDvItem WHERE Note IS NOT NULL")).toLongLong(), 0);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The store hook

namespace {

struct HookCase {
    const char *name;
    std::function<void(DataViewEngine &)> start;  // brings the view into the store's command
    int command;
    StoreKind kind;
    const char *key;        // the key the hook is handed
    const char *qtyBefore;  // Qty of the row before the save; nullptr: no row before
    const char *qtyWritten; // Qty among the values written; nullptr: not written
};

// The insert case expects key 6.101, which both the view's statement and the insert procedure
// below give.
const HookCase kHookCases[] = {
    {"insert",
     [](DataViewEngine &v) {
         v.AddNew();
         v.field(QStringLiteral("ItemCode")).setValue(QStringLiteral("N1"));
         v.field(QStringLiteral("Qty")).setValue(QStringLiteral("7"));
         v.field(QStringLiteral("GroupID")).setValue(decValue("1.101"));
     },
     CmdSave, StoreKind::Insert, "6.101", nullptr, "7"},
    {"update",
     [](DataViewEngine &v) {
         v.Edit();
         v.field(QStringLiteral("Qty")).setValue(QStringLiteral("99"));
     },
     CmdSave, StoreKind::Update, "1.101", "10", "99"},
    {"delete", {}, CmdDelete, StoreKind::Delete, "1.101", "10", nullptr},
};

}  // namespace

TEST_F(DataViewEngineTest, TheStoreHookRunsInsideTheSaveWithTheKeyTheValuesAndTheRowBefore)
{
    server::Procedure insert;
    insert.name = QStringLiteral("tDvItem_HookInsert");
    insert.params = {{QStringLiteral("@ItemSN"), DbType::Decimal, ParamDirection::InOut},
                     {QStringLiteral("@ItemCode"), DbType::Text, ParamDirection::In},
                     {QStringLiteral("@Qty"), DbType::Decimal, ParamDirection::In},
                     {QStringLiteral("@GroupID"), DbType::Decimal, ParamDirection::In}};
    // The insert procedure fixes the key at 6.101 and returns it, so both passes hand the hook the
    // same key.
    insert.body = [](server::ProcContext &ctx) {
        ctx.exec(QStringLiteral("INSERT INTO tDvItem (ItemSN, ItemCode, Qty, GroupID) VALUES (6.101, ?, ?, ?)"),
                 {ctx.arg(1), ctx.arg(2), ctx.arg(3)});
        ctx.setOut(0, decValue("6.101"));
        return 0;
    };
    server::Procedure update;
    update.name = QStringLiteral("tDvItem_HookUpdate");
    update.params = {{QStringLiteral("@ItemSN"), DbType::Decimal, ParamDirection::In},
                     {QStringLiteral("@Qty"), DbType::Decimal, ParamDirection::In}};
    update.body = [](server::ProcContext &ctx) {
        ctx.exec(QStringLiteral("UPDATE tDvItem SET Qty = ? WHERE ItemSN = ?"), {ctx.arg(1), ctx.arg(0)});
        return 0;
    };
    server::Procedure remove;
    remove.name = QStringLiteral("tDvItem_HookDelete");
    remove.params = {{QStringLiteral("@ItemSN"), DbType::Decimal, ParamDirection::In}};
    remove.body = [](server::ProcContext &ctx) {
        ctx.exec(QStringLiteral("DELETE FROM tDvItem WHERE ItemSN = ?"), {ctx.arg(0)});
        return 0;
    };
    for (const server::Procedure &p : {insert, update, remove})
        server::registerProcedure(p);
    // The session's transactionCount shows whether the hook runs inside the save's transaction.
    auto *session = dynamic_cast<EmbeddedBackend *>(conn->backend())->session();

    for (const bool byProcedure : {false, true}) {
        for (const HookCase &c : kHookCases) {
            SCOPED_TRACE(std::string(c.name) + (byProcedure ? " by procedure" : ""));
            // Removes any hook line left over, so the fixed LineSN below does not collide.
            conn->Execute(QStringLiteral("DELETE FROM tDvLine WHERE Note = 'hook'"));
            auto view = itemView();
            if (byProcedure) {
                view->setInsertSPName(QStringLiteral("tDvItem_HookInsert"));
                view->setUpdateSPName(QStringLiteral("tDvItem_HookUpdate"));
                view->setDeleteSPName(QStringLiteral("tDvItem_HookDelete"));
            }
            Recorder events(*view);
            view->setEvents(&events);
            QList<StoreHookCall> calls;
            int transactionsOpen = -1;
            // The hook records its call, writes a line on the same connection, and notes how many
            // transactions are open while it runs.
            view->storeHook = [&](const StoreHookCall &call) {
                calls << call;
                // What the hook writes is part of the save; the save is still open here.
                conn->Execute(QStringLiteral("INSERT INTO tDvLine (LineSN, ItemID, Note) VALUES (900.101, ?, 'hook')"), {call.key});
                // More than zero means the save's transaction is still open here, so the hook's
                // line is committed or undone with the save.
                transactionsOpen = session->transactionCount();
            };
            ASSERT_TRUE(view->Refresh());
            if (c.start)
                c.start(*view);
            events.log.clear();
            boxes.answer(os::MbResultYes);
            // Delete's confirmation takes the queued Yes.
            ASSERT_TRUE(view->runCommand(c.command)) << boxes.texts().join(u'|').toStdString();
            ASSERT_EQ(calls.size(), 1);
            const StoreHookCall &call = calls.first();
            EXPECT_EQ(call.kind, c.kind);
            EXPECT_EQ(dbvalue::toText(call.key), QString::fromLatin1(c.key));
            EXPECT_GT(transactionsOpen, 0);
            if (c.qtyBefore) {
                // The row before is read by any case of the name. For update and delete it is K1
                // with Qty 10.
                EXPECT_EQ(dbvalue::toText(call.beforeValue(QStringLiteral("qty"))), QString::fromLatin1(c.qtyBefore));
                EXPECT_EQ(dbvalue::toText(call.beforeValue(QStringLiteral("ItemCode"))), QStringLiteral("K1"));
            } else {
                // An insert has no row before, so before is empty.
                EXPECT_TRUE(call.before.isEmpty());
            }
            if (c.qtyWritten) {
                EXPECT_EQ(dbvalue::toText(call.writtenValue(QStringLiteral("Qty"))), QString::fromLatin1(c.qtyWritten));
            } else {
                // A delete writes no values, so Qty among the written values is NULL.
                EXPECT_TRUE(dbvalue::isNull(call.writtenValue(QStringLiteral("Qty"))));
            }
            // Stored together, and the events follow as without a hook.
            EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tDvLine WHERE Note = 'hook'")).toInt(), 1);
            EXPECT_EQ(events.log.filter(QStringLiteral("Stored")).size(), 1);
            EXPECT_EQ(events.log.filter(QStringLiteral("After")).size(), 1);
            // Back to the demo rows for the next case.
            conn->Execute(QStringLiteral("DELETE FROM tDvLine WHERE Note = 'hook'"));
            // Removes the inserted N1 and puts K1 back when the delete case took it, leaving four
            // rows. It then sets Qty to 10 after the update case.
            conn->Execute(QStringLiteral("DELETE FROM tDvItem WHERE ItemCode = 'N1'"));
            if (itemCount() == 4)
                conn->Execute(QStringLiteral("INSERT INTO tDvItem (ItemSN, ItemCode, Qty, GroupID, Vaziyat, Date1) "
                                             "VALUES (1.101, 'K1', 10, 2.101, 1, '030101')"));
            conn->Execute(QStringLiteral("UPDATE tDvItem SET Qty = 10 WHERE ItemSN = 1.101"));
        }
    }
}

TEST_F(DataViewEngineTest, AStoreHooksRefusalRollsTheWholeSaveBackAndRaisesNoMoreEvents)
{
    for (const HookCase &c : kHookCases) {
        SCOPED_TRACE(c.name);
        auto view = itemView();
        Recorder events(*view);
        view->setEvents(&events);
        // The hook writes a line and then throws. Its write must be undone with the row's
        // statement.
        view->storeHook = [&](const StoreHookCall &call) {
            conn->Execute(QStringLiteral("INSERT INTO tDvLine (LineSN, ItemID, Note) VALUES (900.101, ?, 'hook')"), {call.key});
            throw DbError(QStringLiteral("سند نهايي شده است"));
        };
        ASSERT_TRUE(view->Refresh());
        if (c.start)
            c.start(*view);
        // 1 for the insert, 2 for the update and 0 for the delete, which has no start step.
        const int stateBefore = view->State();
        events.log.clear();
        boxes.clear();
        boxes.answer(os::MbResultYes);
        EXPECT_FALSE(view->runCommand(c.command));
        EXPECT_TRUE(boxes.texts().join(u'|').contains(QStringLiteral("سند نهايي شده است"))) << boxes.texts().join(u'|').toStdString();
        // Nothing of the save remains: neither the row's statement nor the hook's.
        EXPECT_EQ(itemCount(), 5);
        // Row 1.101 keeps Qty 10 and no transaction is left open after the rollback.
        EXPECT_EQ(scalar(QStringLiteral("SELECT Qty FROM tDvItem WHERE ItemSN = 1.101")).toDouble(), 10.0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tDvLine WHERE Note = 'hook'")).toInt(), 0);
        EXPECT_EQ(dynamic_cast<EmbeddedBackend *>(conn->backend())->session()->transactionCount(), 0);
        EXPECT_TRUE(events.log.filter(QStringLiteral("Stored")).isEmpty()) << events.log.join(u' ').toStdString();
        EXPECT_TRUE(events.log.filter(QStringLiteral("After")).isEmpty()) << events.log.join(u' ').toStdString();
        // The row stays in editing with what the user typed; a row to delete stays shown.
        EXPECT_EQ(view->State(), stateBefore);
        // The save cases keep the typed Qty in the field. The delete case still shows K1.
        if (c.qtyWritten) {
            EXPECT_EQ(dbvalue::toText(view->field(QStringLiteral("Qty")).Value()), QString::fromLatin1(c.qtyWritten));
        } else {
            EXPECT_EQ(view->field(QStringLiteral("ItemCode")).Value().toString(), QStringLiteral("K1"));
        }
    }
}

TEST_F(DataViewEngineTest, FetchCurRecordAskedInsideACommandIsDoneWhenTheCommandEnds)
{
    auto view = itemView();
    Recorder events(*view);
    view->setEvents(&events);
    ASSERT_TRUE(view->Refresh());
    // A screen that deletes the row itself and cancels the view's own delete.
    events.onCommand = [&](int command, bool &cancel) {
        if (command != CmdDelete)
            return;
        // The screen cancels the view's delete and deletes the row itself.
        cancel = true;
        conn->Execute(QStringLiteral("DELETE FROM tDvItem WHERE ItemSN = 1.101"));
        // Asked inside the command's cycle, the fetch waits until the command ends.
        view->FetchCurRecord();
        // Not inside the cycle: the row is still the one shown.
        EXPECT_EQ(view->field(QStringLiteral("ItemCode")).Value().toString(), QStringLiteral("K1"));
    };
    // Delete returns false because it was cancelled, yet the deferred fetch then runs.
    EXPECT_FALSE(view->Delete());
    // The fetch found K1 gone, dropped it and made K2 current, leaving four rows.
    EXPECT_EQ(view->field(QStringLiteral("ItemCode")).Value().toString(), QStringLiteral("K2"));
    EXPECT_EQ(view->DataRows(), 4);
    // Once done, a later command does not fetch again.
    conn->Execute(QStringLiteral("UPDATE tDvItem SET Note = 'بعدي' WHERE ItemSN = 2.101"));
    // K2's note is changed behind the view. The Print below must not re-read it, since the waiting
    // fetch was done once already.
    events.onCommand = {};
    view->runCommand(CmdPrint);
    EXPECT_TRUE(view->field(QStringLiteral("Note")).Value().toString().isEmpty());
}
