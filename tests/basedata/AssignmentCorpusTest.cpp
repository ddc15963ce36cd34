// The SQL texts of the three assignment screens as the corpus holds them, run on the demo
// folder with a real pair in place of the selector's keys: the filters, orders and field
// texts inside a data view over the screen's table, the list conditions over the list's
// table, the band's statements as they are. Then the texts the open screens really send are
// the corpus's; the selector views list each pair of the users' warehouses once; the
// screens are registered under their menu items' names; the demo's rights.

#include "AssignmentFixture.h"

#include "basedata/FrmaVemakTarakonesh.h"
#include "basedata/VemakNoeVemakSelector.h"
#include "basedata/frmaKalaVemak.h"
#include "basedata/frmaTarafeVemak.h"
#include "mainwindow/MenuTree.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/FieldSpec.h"
#include "support/corpus/Corpus.h"

using namespace vemak;
using namespace vemak::test;

namespace {

// Checks the SQL texts the corpus records for the three assignment screens against the demo
// database and against what the open screens produce. Each Owner row ties a screen's corpus name
// to its table, the table its list draws from, and the fields its data view is built with.
// ownEntries keeps only the corpus entries of those screens, and withPair puts a real pair in
// place of the selector's placeholders so each text can run. The first test runs each text
// according to its kind and compares row counts. The second compares the open screens' order,
// condition and list condition with those texts, and the last two check the selector views, the
// screens' registration and the demo's rights.
struct Owner {
    const char *screen;
    const char *table;
    // The table a list condition is run over, and whose row count a select entry must match.
    const char *listTable;
    const char *listKey;
    const char *refColumn;
    QStringList fields;  // the key, the look-up that joins the list's table, the pair
};

// The screen names must equal the corpus entries' owner exactly, since ownEntries compares them
// with a case-sensitive QString equality.
const Owner kOwners[] = {
    {"frmaKalaVemak", "aKalaVemak", "aKala", "KalaSN", "KalaID",
     {QStringLiteral("KalaVemakSN"), QStringLiteral("KalaID->{akala.KalaCode} as KalaID1"), QStringLiteral("VemakID"),
      QStringLiteral("NoeVemakID")}},
    {"FrmaVemakTarakonesh", "aVemakTarakonesh", "aTarakonesh", "TarakoneshID", "TarakoneshId",
     {QStringLiteral("VemakTarakoneshId"), QStringLiteral("TarakoneshId->TarakoneshCode as TarakoneshId1"), QStringLiteral("VemakID"),
      QStringLiteral("NoeVemakID")}},
    {"frmaTarafeVemak", "aTarafeVemak", "aTarafeSanad", "TarafeSanadSN", "TarafeSanadID",
     {QStringLiteral("TarafeVemakSN"),
      QStringLiteral("TarafeSanadID->{CONVERT(varchar, aTarafeSanad.TarafeSanadCode) + ' - ' + aTarafeSanad.Dsc} AS TarafeSanadID"),
      QStringLiteral("VemakID"), QStringLiteral("NoeVemakID")}},
};

// The text with the factory's raw materials pair (1.101, 1.101) for the selector's keys.
QString withPair(const QString &text)
{
    // The replacement is case-sensitive, so only these exact placeholder spellings are filled;
    // both keys get the same value, e.g. "VemakId = {HiddenVemakSN}" becomes "VemakId = 1.101".
    QString t = text;
    t.replace(QStringLiteral("{HiddenVemakSN}"), QStringLiteral("1.101"));
    t.replace(QStringLiteral("{HiddenNoeVemakSN}"), QStringLiteral("1.101"));
    return t;
}

// Pairs each corpus entry with the Owner whose screen it belongs to; the pointers stay valid
// because kOwners has static storage, and entries of other screens are dropped.
std::vector<std::pair<const Owner *, test::CorpusEntry>> ownEntries()
{
    std::vector<std::pair<const Owner *, test::CorpusEntry>> entries;
    // The whole shared corpus is read again on each call; the screen names are distinct, so an
    // entry matches at most one Owner.
    for (const test::CorpusEntry &e : test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus"))) {
        for (const Owner &o : kOwners) {
            if (e.owner == QString::fromLatin1(o.screen))
                entries.emplace_back(&o, e);
        }
    }
    return entries;
}

TEST_F(AssignmentScreenTest, TheCorpusTextsOfTheAssignmentScreensRunOnTheDemo)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    int ran = 0;
    for (const auto &[owner, entry] : ownEntries()) {
        SCOPED_TRACE(QString(entry.file + u':' + QString::number(entry.line) + u' ' + entry.text).toStdString());
        const QString text = withPair(entry.text);
        // Field texts may keep braces because look-up specs such as "{akala.KalaCode}" use them;
        // any other kind still holding a brace has a placeholder withPair did not fill.
        ASSERT_FALSE(text.contains(u'{') && entry.kind != u"field") << "a placeholder left";
        const QString table = QString::fromLatin1(owner->table);
        // The rows the pair already owns: the expected size of the pair's own condition, and what
        // a list condition must leave out.
        const int pairRows =
            count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE VemakID = 1.101 AND NoeVemakID = 1.101").arg(table));
        // A select entry must return exactly one row per row of the list's table.
        if (entry.kind == u"select") {
            const datalib::Recordset rs = warehouse().Execute(text);
            EXPECT_EQ(rs.recordCount(), count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(owner->listTable))));
        } else if (entry.kind == u"where" && text.contains(QStringLiteral("NOT IN"))) {
            // A list condition: the list's table under its own name, as the view reads a list.
            const QString listTable = QString::fromLatin1(owner->listTable);
            // The table is aliased under its own name, so conditions that qualify columns with the
            // table name still resolve, e.g. "aKala AS aKala".
            const int offered = count(QStringLiteral("SELECT COUNT(*) FROM %1 AS %1 WHERE (%2)").arg(listTable, text));
            // The list must offer every row of its table except those the pair already holds; the
            // subtraction assumes each of the pair's rows points to a different list row.
            EXPECT_EQ(offered, count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(listTable)) - pairRows);
        } else {
            // The remaining kinds run inside a data view built like the screen's, with its table
            // and base fields, and the engine's errors are collected so a failed Refresh reports
            // them.
            datalib::DataViewEngine view(warehouse());
            QStringList errors;
            view.errorReporter = [&errors](const QString &message) { errors << message; };
            view.setTableName(table);
            for (const QString &f : owner->fields)
                view.addField(f);
            // A where or orderby text goes onto the view; a field text is added as an extra field
            // unless it is already one of the base fields.
            if (entry.kind == u"where")
                view.setSQLWhere(text);
            else if (entry.kind == u"orderby")
                view.setSQLOrderBy(text);
            else if (!owner->fields.contains(text))
                view.addField(text);
            ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
            // The expected row count starts as the whole table, which holds for orderby and field
            // entries.
            qint64 rows = count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
            // Conditions are told apart by their text: "1 = 2" gives no rows, one naming VemakId
            // (case-sensitive) is the pair's, and any other where is treated as the
            // counterparties' type.
            if (entry.kind == u"where" && text.trimmed() == u"1 = 2")
                rows = 0;
            else if (entry.kind == u"where" && text.contains(QStringLiteral("VemakId")))
                rows = pairRows;
            else if (entry.kind == u"where")  // the counterparties' type; the warehouse comes with it
                rows = count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE NoeVemakID = 1.101").arg(table));
            EXPECT_EQ(view.DataRows(), rows);
            if (entry.kind == u"field") {
                // The field's alias comes from parseFieldSpec, so a look-up field is read under
                // its "as" name, and the current row's value must not be empty.
                EXPECT_FALSE(dbvalue::toText(view.field(datalib::parseFieldSpec(text).alias).Value()).isEmpty());
            }
        }
        ++ran;
    }
    // The total count of corpus entries over the three screens, so a corpus change that adds or
    // drops a text fails here.
    EXPECT_EQ(ran, 19);
}

// The open screens send the corpus's texts, with the pair of the selector's current row.
TEST_F(AssignmentScreenTest, TheScreensSendTheCorpusTexts)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    // Every text of a screen, with the pair filled in, keyed by the corpus owner name.
    QHash<QString, QStringList> texts;
    for (const auto &[owner, entry] : ownEntries())
        texts[entry.owner] << withPair(entry.text);
    // For each screen: the field whose combo's list condition is checked, and an accessor that
    // casts the opened widget to its screen class to reach its data view.
    const struct {
        const char *screen;
        const char *listField;
        std::function<dataview::CXDataView &(QWidget &)> view;
    } cases[] = {
        {"frmaKalaVemak", "KalaID", [](QWidget &w) -> dataview::CXDataView & { return *static_cast<basedata::frmaKalaVemak &>(w).DV_aKalaVemak(); }},
        {"FrmaVemakTarakonesh", "TarakoneshID",
         [](QWidget &w) -> dataview::CXDataView & { return *static_cast<basedata::FrmaVemakTarakonesh &>(w).DV_aVemakTarakonesh(); }},
        {"frmaTarafeVemak", "TarafeSanadID",
         [](QWidget &w) -> dataview::CXDataView & { return *static_cast<basedata::frmaTarafeVemak &>(w).DV_aTarafeVemak(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen);
        const QStringList &own = texts[QString::fromLatin1(c.screen)];
        QWidget &w = openScreen<QWidget>(c.screen);
        dataview::CXDataView &dv = c.view(w);
        // The order must equal a corpus text exactly, while the condition only has to start with
        // one, because the counterparties' screen appends the warehouse's part.
        EXPECT_TRUE(own.contains(dv.SQLOrderBy())) << dv.SQLOrderBy().toStdString();
        // The condition of the first pair; the counterparties' also names the warehouse.
        EXPECT_TRUE(std::any_of(own.begin(), own.end(), [&](const QString &t) { return dv.SQLWhere().startsWith(t); }))
            << dv.SQLWhere().toStdString();
        // The combo's list condition is read after CmdNew, and the view is left with CmdAbort
        // before the screen is released for the next case.
        press(dv, datalib::CmdNew);
        const QString list = dv.Fields()(QString::fromLatin1(c.listField)).ComboWhereCondition();
        EXPECT_TRUE(std::any_of(own.begin(), own.end(),
                                [&](const QString &t) { return t.contains(QStringLiteral("NOT IN")) && list.startsWith(t); }))
            << list.toStdString();
        press(dv, datalib::CmdAbort);
        screen.reset();
    }
    // The selector's no-rows condition must be one of frmaKalaVemak's recorded texts.
    EXPECT_TRUE(texts[QStringLiteral("frmaKalaVemak")].contains(basedata::VemakNoeVemakSelector::kNoRows));
}

TEST_F(AssignmentScreenTest, TheSelectorViewsListEachPairOfTheUsersWarehousesOnce)
{
    // The number of distinct warehouse pairs held in aUserVemak, against which both views are
    // measured.
    const QString pairs = QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT VemakID, NoeVemakID FROM aUserVemak) p");
    for (const char *view : {"V_aVemakaNoeVemak", "V_aVemakaNoeVemak_Tran"}) {
        SCOPED_TRACE(view);
        const QString v = QString::fromLatin1(view);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(v)), count(pairs));
        // The hidden keys must also be distinct per row, not only the row count right.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT HiddenVemakSN, HiddenNoeVemakSN FROM %1) d").arg(v)),
                  count(pairs));
        // A second user of a pair adds no row; a pair nobody holds is not listed.
        warehouse().Execute(QStringLiteral("INSERT INTO aUserVemak (UserVemakSN, UserID, VemakID, NoeVemakID, Enabled) "
                                           "VALUES (?, 3, 5.101, 3.101, 0)"),
                            {key(QByteArray(view).endsWith("Tran") ? "91.101" : "90.101")});
        // Both counts are taken again after the insert, so the view must still list each held pair
        // once.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(v)), count(pairs));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE HiddenVemakSN = 9.101").arg(v)), 0);
        const datalib::Recordset rs = warehouse().Execute(QStringLiteral("SELECT * FROM %1").arg(v));
        QStringList names;
        for (int c = 0; c < rs.fieldCount(); ++c)
            names << rs.fieldName(c);
        // The visible columns come first under their display names, followed by the two hidden key
        // columns the selector grids search.
        EXPECT_EQ(names, (QStringList{QStringLiteral("كد وماک"), QStringLiteral("وماک"), QStringLiteral("كد نوع وماک"),
                                      QStringLiteral("نوع وماک"), QStringLiteral("HiddenVemakSN"), QStringLiteral("HiddenNoeVemakSN")}));
    }
}

TEST_F(AssignmentScreenTest, TheScreensAnswerToTheirMenuItemsAndTheDemoGivesTheirRights)
{
    const struct {
        const char *item;
        const char *screen;
    } cases[] = {{"mnuKalaVemak", "frmaKalaVemak"}, {"Mnu_aVemakTarakonesh", "FrmaVemakTarakonesh"}, {"mnuTarafeVemak", "frmaTarafeVemak"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        // Each screen must be registered under the name its menu item uses, and must open as an
        // MDI child.
        const core::ScreenClass *cls = core::screenClass(QString::fromLatin1(c.screen));
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->placement, core::ScreenPlacement::MdiChild);
        std::unique_ptr<QWidget> made(core::createScreen(QString::fromLatin1(c.screen)));
        EXPECT_EQ(core::screenClassName(made.get()), QString::fromLatin1(c.screen));
        // A screen just created has not been loaded yet.
        EXPECT_FALSE(core::isScreenLoaded(made.get()));
        const mainwindow::MenuEntry *entry = mainwindow::menuEntry(QString::fromLatin1(c.item));
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(mainwindow::isCommandAvailable(*entry));
    }
    const struct {
        qint32 user;
        const char *name;
        int mask;
    } rights[] = {
        {1, "aVemakTarakonesh", 15}, {1, "aTarafeVemak", 15}, {1, "cmdDarjKala_frmaKalaVemak", 15},
        {1, "cmdDarjKalaHa_frmaKalaVemak", 15}, {1, "cmdDarjTaraf_frmaTarafeVemak", 15}, {1, "cmdDarjTarafHa_frmaTarafeVemak", 15},
        {2, "aVemakTarakonesh", 8}, {2, "aTarafeVemak", 8}, {2, "aKalaVemak", 8}, {2, "mnuKalaVemak", 8},
        {2, "cmdDarjKala_frmaKalaVemak", 0}, {2, "cmdDarjTarafHa_frmaTarafeVemak", 0},
    };
    // Each right is read after logging in again as that row's user in the factory, so an earlier
    // user's rights never carry over.
    for (const auto &r : rights) {
        SCOPED_TRACE(std::to_string(r.user) + " " + r.name);
        loginAs(r.user, QString::fromUtf8(kFactory));
        EXPECT_EQ(session::GetAccessRight(QString::fromLatin1(r.name)), r.mask);
    }
}

}  // namespace
