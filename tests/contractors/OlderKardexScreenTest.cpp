// The older contractor kardex, the live screen's class under its older profile, driven on the
// demo's project "4501": contractors marked as projects, rows straight under the header, twelve
// fields an imported row keeps, Delete of an imported row never offered, the older transaction
// list at New and Edit, the two fillings under their question and the two kardex reports.

#include "ContractorsFixture.h"

#include "contractors/KardexReports.h"
#include "core/ShamsiCalendar.h"
#include "platform/reportman/Exports.h"
#include "platform/reportman/ReportTestSupport.h"
#include "platform/reportman/ReportViewer.h"
#include "support/ProcedureSpy.h"
#include "support/TempDir.h"
#include "support/corpus/Corpus.h"

#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <sqlite3.h>

namespace vemak::test {
namespace {

using contractors::KardexMember;
using datalib::CmdAbort;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;
using reportman::test::textsNamed;

const char *const kProject = "4501";
// This year's kardex of the project (savings figured) and last year's.
const char *const kThisYear = "96001.101";
const char *const kLastYear = "96002.101";
// This year's rows: imported from the document row 96001.101, and typed.
const char *const kImportedRow = "96001.101";
const char *const kTypedRow = "96002.101";

class OlderKardexTest : public KardexTest {
protected:
    void TearDown() override
    {
        for (KardexMember m : {KardexMember::KardexPay, KardexMember::KardexPayWithoutExtension})
            contractors::kardexReport(m).Close();
        contractors::releaseKardexReports();
        KardexTest::TearDown();
    }
    Kardex &openOlder() { return openScreen<Kardex>("Frm_PayKardex"); }
    // The project's kardex of this year (or the one named), its row (when named) current.
    Kardex &openAt(const char *row = nullptr, const char *kardex = kThisYear)
    {
        Kardex &k = openOlder();
        pick(*k.Dv_Tarafesanad(), QStringLiteral("TarafeSanadCode"), QString::fromLatin1(kProject));
        pick(*k.Dv_Paykardex(), QStringLiteral("PaykardexSn"), QString::fromLatin1(kardex));
        if (row)
            pick(*k.Dv_PayRadife(), QStringLiteral("PayRadifekardexSn"), QString::fromLatin1(row));
        return k;
    }
    static QStringList typesOffered(dataview::CXDataView &rows)
    {
        QStringList out;
        for (const datalib::ComboEntry &e : rows.Fields()(QStringLiteral("PayTarakoneshID")).comboList())
            out << e.text;
        return out;
    }
    // Every contractor type's name as the list shows it, sorted.
    QStringList everyType()
    {
        QStringList out;
        const datalib::Recordset rs = warehouse().Execute(QStringLiteral("SELECT ISNULL(DisplayName, Dsc) FROM aPayTarakonesh"));
        for (const auto &row : rs.rows().rows)
            out << dbvalue::toText(row.at(0));
        out.sort();
        return out;
    }
};

TEST_F(OlderKardexTest, TheCascadeRunsFromProjectsStraightToTheRowsAndTheirMaterials)
{
    warehouse().Execute(QStringLiteral("INSERT INTO apayMavadMasrafi (payMavadMasrafiSn, PayRadifekardexID, KalaID, Meghdare) "
                                       "VALUES (96901.101, 96002.101, 2.101, 5)"));
    Kardex &k = openOlder();
    EXPECT_EQ(k.objectName(), QStringLiteral("Frm_PayKardex"));
    EXPECT_TRUE(k.windowTitle().isEmpty());
    EXPECT_EQ(k.DV_kala(), nullptr);
    // The contractors are only looked at; the other three follow the rights on their tables.
    EXPECT_EQ(k.Dv_Tarafesanad()->AccessRight(), 8);
    for (int command : {CmdNew, CmdEdit, CmdDelete})
        EXPECT_FALSE(offered(*k.Dv_Tarafesanad(), command)) << command;
    EXPECT_EQ(k.Dv_Paykardex()->AccessRight(), session::GetAccessRight(QStringLiteral("aPaykardex")));
    QStringList projects;
    const datalib::Recordset rs =
        warehouse().Execute(QStringLiteral("SELECT TarafeSanadCode FROM aTarafeSanad WHERE IsProjeh = 1 ORDER BY TarafeSanadCode"));
    for (const auto &row : rs.rows().rows)
        projects << dbvalue::toText(row.at(0));
    EXPECT_EQ(texts(*k.Dv_Tarafesanad(), QStringLiteral("TarafeSanadCode")), projects);
    // The project only, not the live screen's former contractor.
    EXPECT_TRUE(projects.contains(QString::fromLatin1(kProject)));
    EXPECT_FALSE(projects.contains(QStringLiteral("4003")));
    for (QWidget *off : {static_cast<QWidget *>(k.Cmd_darjAll), static_cast<QWidget *>(k.CmdDispalyWithOutGardash),
                         static_cast<QWidget *>(k.CmdShowDelItems)})
        EXPECT_FALSE(off->isVisibleTo(&k)) << off->objectName().toStdString();

    // A counterparty without kardexes: nothing to import into or to print.
    pick(*k.Dv_Tarafesanad(), QStringLiteral("TarafeSanadCode"), QStringLiteral("1001"));
    EXPECT_EQ(k.Dv_Paykardex()->DataRows(), 0);
    for (QPushButton *off : {k.Cmd_Pay_DarjSanadToPayradifekardex, k.Cmd_RptPayKardex, k.Cmd_PayMavadmasrafi, k.Cmd_RptPayKardex_Kala,
                             k.Cmd_Factor})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();

    pick(*k.Dv_Tarafesanad(), QStringLiteral("TarafeSanadCode"), QString::fromLatin1(kProject));
    QStringList headers = keys(*k.Dv_Paykardex());
    headers.sort();
    EXPECT_EQ(headers, (QStringList{kThisYear, kLastYear}));
    pick(*k.Dv_Paykardex(), QStringLiteral("PaykardexSn"), QString::fromLatin1(kThisYear));
    EXPECT_TRUE(k.Cmd_Pay_DarjSanadToPayradifekardex->isEnabled());
    EXPECT_TRUE(k.Cmd_RptPayKardex->isEnabled());
    EXPECT_EQ(keys(*k.Dv_PayRadife()), (QStringList{kImportedRow, kTypedRow}));
    pick(*k.Dv_PayRadife(), QStringLiteral("PayRadifekardexSn"), QString::fromLatin1(kTypedRow));
    EXPECT_EQ(keys(*k.Dv_PayMavad()), QStringList{"96901.101"});
    EXPECT_EQ(k.Dv_PayMavad()->Fields()(QStringLiteral("KalaCode")).Text(), QStringLiteral("100002"));
    // The row's goods come with its group, code and unit through the joins.
    dataview::CXDataView &rows = *k.Dv_PayRadife();
    EXPECT_EQ(rows.Fields()(QStringLiteral("KalaCode")).Text(), QStringLiteral("100016"));
    EXPECT_EQ(dbvalue::toText(rows.Fields()(QStringLiteral("GorooheKalaSn")).Value()),
              dbvalue::toText(scalar(QStringLiteral("SELECT GorooheKalaID FROM aKala WHERE KalaSN = 16.101"))));
    EXPECT_EQ(rows.Fields()(QStringLiteral("PayTarakoneshID")).Text(), QStringLiteral("مانده پروژه"));
    // The row fields in their order, the state frame of four options counted from 1.
    QStringList fields;
    for (int i = 1; rows.DataView().engine().fieldAt(i); ++i)
        fields << rows.DataView().engine().fieldAt(i)->Name();
    EXPECT_EQ(fields, (QStringList{"PayRadifekardexSn", "PaykardexID", "PayTarakoneshID", "Date", "RadifeSanadID", "ShomarehSanad",
                                   "GorooheKalaSn", "aGorooheKala_GorooheKalaCode", "KalaCode", "KalaID", "aVahedeSanjesh_Dsc", "shomarehMarja", "MeghdareVaredeh",
                                   "RialVaredeh", "MeghdareSadereh", "RialSadereh", "VaznAzmayesh", "vaznStd", "SakhtarID", "Status",
                                   "UserID"}));
    EXPECT_EQ(rows.Fields()(QStringLiteral("Status")).OptionBase(), 1);
    EXPECT_EQ(rows.Fields()(QStringLiteral("Status")).DefaultValue().toInt(), 1);
    // No sums or balance under the rows.
    EXPECT_TRUE(k.Lblmjd->text().isEmpty());

    pick(*k.Dv_Paykardex(), QStringLiteral("PaykardexSn"), QString::fromLatin1(kLastYear));
    EXPECT_EQ(keys(*k.Dv_PayRadife()), QStringList{"96003.101"});
    // A type without a display name shows its description.
    EXPECT_EQ(rows.Fields()(QStringLiteral("PayTarakoneshID")).Text(), QStringLiteral("برگشت مازاد"));
    EXPECT_EQ(k.Dv_PayMavad()->DataRows(), 0);

    // A kardex without rows: no row commands but New, no material commands.
    press(*k.Dv_Paykardex(), CmdNew);
    typeCell(*k.Dv_Paykardex(), QStringLiteral("sal"), QStringLiteral("1410"));
    press(*k.Dv_Paykardex(), CmdSave);
    ASSERT_EQ(count(QStringLiteral("aPaykardex"), QStringLiteral("TarafeSanadID = 96001.101 AND sal = 1410 AND UserID = 1")), 1);
    EXPECT_EQ(rows.DataRows(), 0);
    for (QPushButton *off : {k.Cmd_PayMavadmasrafi, k.Cmd_RptPayKardex_Kala, k.Cmd_Factor})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    EXPECT_FALSE(offered(rows, CmdDelete));
    for (int command : {CmdNew, CmdEdit, CmdDelete})
        EXPECT_FALSE(k.Dv_PayMavad()->CommandEnabled(command)) << command;

    // The unload ends the views from the headers down, the contractors last: each grid lets
    // go of its rows as its view ends.
    ViewEndOrder order(k, {{k.Dv_Tarafesanad(), QStringLiteral("contractors")},
                           {k.Dv_Paykardex(), QStringLiteral("headers")},
                           {k.Dv_PayRadife(), QStringLiteral("rows")},
                           {k.Dv_PayMavad(), QStringLiteral("materials")}});
    k.close();
    EXPECT_TRUE(k.isUnloaded());
    EXPECT_EQ(order.ended(), (QStringList{"headers", "rows", "materials", "contractors"}));
    EXPECT_EQ(k.Dv_Paykardex(), nullptr);
    EXPECT_EQ(k.Dv_Tarafesanad(), nullptr);
}

TEST_F(OlderKardexTest, TheFillingButtonsShowOnlyWithEveryRightOnTheirNames)
{
    struct Case {
        int single, materials;
        bool showSingle, showMaterials;
    };
    // -1: the group holds no row for the name (the last case: the row stays gone).
    const Case cases[] = {
        {8, 8, false, false},  {7, 7, false, false}, {15, 15, true, true},
        {8, 15, false, true},  {15, 7, true, false}, {-1, 15, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.single << " " << c.materials);
        setRight("Cmd_darjAll", 15);
        for (const auto &[name, mask] : {std::pair{"Cmd_Pay_DarjSanadToPayradifekardex", c.single}, std::pair{"Cmd_PayMavadmasrafi", c.materials}}) {
            if (mask < 0)
                core::session().gCommonConnection->Execute(QStringLiteral("DELETE FROM uGroupAccess WHERE UserGroupID = 1.101 AND AccessID IN "
                                                                          "(SELECT AccessSN FROM uAccess WHERE Name = ?)"),
                                                           {QString::fromLatin1(name)});
            else
                setRight(name, mask);
        }
        session::frmAccess::instance().RefreshAccess();
        Kardex &k = openOlder();
        EXPECT_EQ(k.Cmd_Pay_DarjSanadToPayradifekardex->isVisibleTo(&k), c.showSingle);
        EXPECT_EQ(k.Cmd_PayMavadmasrafi->isVisibleTo(&k), c.showMaterials);
        // Whatever the rights, the older screen has no import for all and no items without movement.
        EXPECT_FALSE(k.Cmd_darjAll->isVisibleTo(&k));
        EXPECT_FALSE(k.CmdDispalyWithOutGardash->isVisibleTo(&k));
    }
}

TEST_F(OlderKardexTest, AnImportedRowLocksTwelveFieldsAndNeverGoes)
{
    const char *const twelve[] = {"PayTarakoneshID", "Date",        "ShomarehSanad",   "KalaCode",    "KalaID",       "shomarehMarja",
                                  "MeghdareVaredeh", "RialVaredeh", "MeghdareSadereh", "RialSadereh", "VaznAzmayesh", "vaznStd"};
    // Even with the delete right the live screen asks for.
    ASSERT_NE(session::GetAccessFlags(QStringLiteral("CmdDeletePayRadifKardex")) & 1, 0);
    Kardex &k = openAt();
    dataview::CXDataView &rows = *k.Dv_PayRadife();
    struct Case {
        const char *row;
        bool imported;
    };
    // There and back: each move sets the locks and commands afresh.
    for (const Case &c : {Case{kImportedRow, true}, Case{kTypedRow, false}, Case{kImportedRow, true}}) {
        SCOPED_TRACE(c.row);
        pick(rows, QStringLiteral("PayRadifekardexSn"), QString::fromLatin1(c.row));
        EXPECT_EQ(offered(rows, CmdDelete), !c.imported);
        EXPECT_EQ(k.Cmd_Factor->isEnabled(), c.imported);
        EXPECT_TRUE(k.Cmd_RptPayKardex_Kala->isEnabled());
        EXPECT_TRUE(k.Cmd_PayMavadmasrafi->isEnabled());
        for (int command : {CmdNew, CmdEdit, CmdDelete})
            EXPECT_EQ(k.Dv_PayMavad()->CommandEnabled(command), !c.imported) << command;
        press(rows, CmdEdit);
        for (const char *field : twelve)
            EXPECT_EQ(rows.Fields()(QString::fromLatin1(field)).LockUpdate(), c.imported) << field;
        // The goods code is only ever shown; the rest of the twelve open up on a typed row.
        EXPECT_FALSE(rows.Fields()(QStringLiteral("KalaCode")).editableNow());
        for (const char *field : {"KalaID", "Date", "ShomarehSanad", "MeghdareSadereh", "vaznStd"})
            EXPECT_EQ(rows.Fields()(QString::fromLatin1(field)).editableNow(), !c.imported) << field;
        EXPECT_TRUE(rows.Fields()(QStringLiteral("Status")).editableNow());
        press(rows, CmdAbort);
    }
    // Each click one more invoice window, given the row's document row.
    click(k.Cmd_Factor);
    click(k.Cmd_Factor);
    ASSERT_EQ(invoiceWindowKeys().size(), 2);
    for (const QVariant &key : invoiceWindowKeys())
        EXPECT_EQ(dbvalue::toText(key), QStringLiteral("96001.101"));
}

TEST_F(OlderKardexTest, NewAndEditOfferTypesThreeFiveAndSixOnly)
{
    Kardex &k = openAt(kTypedRow);
    dataview::CXDataView &rows = *k.Dv_PayRadife();
    const QStringList older{QStringLiteral("مانده پروژه"), QStringLiteral("افت مواد در پروژه"), QStringLiteral("برگشت مازاد")};
    core::session().gUserID = 2;
    struct Step {
        int command;
        bool older;
    };
    // Every command sets the list afresh: the three types at New and Edit, every type else.
    for (const Step &s : {Step{CmdNew, true}, Step{CmdAbort, false}, Step{CmdEdit, true}, Step{CmdAbort, false}, Step{CmdEdit, true}}) {
        SCOPED_TRACE(s.command);
        press(rows, s.command);
        QStringList offeredTypes = typesOffered(rows);
        if (!s.older)
            offeredTypes.sort();
        EXPECT_EQ(offeredTypes, s.older ? older : everyType());
    }
    // The state frame's tuned surface follows the detail pane's editing colour.
    const QList<QFrame *> surfaces = k.PicD_PayRadife->findChildren<QFrame *>(QRegularExpression(QStringLiteral("^FrameTuning_pic")));
    ASSERT_FALSE(surfaces.isEmpty());
    for (QFrame *surface : surfaces)
        EXPECT_EQ(surface->palette().color(surface->backgroundRole()),
                  surface->parentWidget()->palette().color(surface->parentWidget()->backgroundRole()));
    typeCell(rows, QStringLiteral("PayTarakoneshID"), QStringLiteral("افت مواد در پروژه"));
    press(rows, CmdSave);
    QStringList afterSave = typesOffered(rows);
    afterSave.sort();
    EXPECT_EQ(afterSave, everyType());
    EXPECT_EQ(count(QStringLiteral("aPayRadifekardex"), QStringLiteral("PayRadifekardexSn = 96002.101 AND PayTarakoneshID = 5")), 1);
    // The row's Edit made the kardex the user's.
    EXPECT_EQ(scalar(QStringLiteral("SELECT UserID FROM aPaykardex WHERE PaykardexSn = 96001.101")).toInt(), 2);
}

TEST_F(OlderKardexTest, ARowAddedAfterMidnightCarriesTheDayTheScreenOpened)
{
    clock.set(QDateTime(QDate(2024, 5, 22), QTime(23, 59, 50)));
    const QString opened = core::TodayShamsi(QString());
    Kardex &k = openAt(kTypedRow);
    clock.set(QDateTime(QDate(2024, 5, 23), QTime(0, 0, 10)));
    ASSERT_NE(core::TodayShamsi(QString()), opened);
    dataview::CXDataView &rows = *k.Dv_PayRadife();
    core::session().gUserID = 2;
    press(rows, CmdNew);
    // A row's New makes the kardex the user's.
    EXPECT_EQ(dbvalue::toText(k.Dv_Paykardex()->Fields()(QStringLiteral("UserID")).Value()), QStringLiteral("2"));
    // The stored six-digit form of the opening day.
    EXPECT_EQ(dbvalue::toText(rows.Fields()(QStringLiteral("Date")).Value()), opened.right(6));
    typeCell(rows, QStringLiteral("PayTarakoneshID"), QStringLiteral("برگشت مازاد"));
    typeCell(rows, QStringLiteral("KalaID"), dbvalue::toText(scalar(QStringLiteral("SELECT Dsc FROM aKala WHERE KalaSN = 2.101"))));
    typeCell(rows, QStringLiteral("MeghdareVaredeh"), QStringLiteral("4"));
    press(rows, CmdSave);
    const datalib::Recordset saved = warehouse().Execute(
        QStringLiteral("SELECT Date, Status, UserID FROM aPayRadifekardex WHERE PaykardexID = 96001.101 AND PayTarakoneshID = 6"));
    ASSERT_EQ(saved.recordCount(), 1);
    // The stored form of the day before midnight, typed as the new row's state says.
    EXPECT_EQ(dbvalue::toText(saved.rows().value(0, QStringLiteral("Date"))), QStringLiteral("030302"));
    EXPECT_EQ(saved.rows().value(0, QStringLiteral("Status")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT UserID FROM aPaykardex WHERE PaykardexSn = 96001.101")).toInt(), 2);
}

// The kardex's user stamp belongs to the row's store: a stamp the database refuses refuses the
// row with it, and an aborted row leaves the kardex as it was.
TEST_F(OlderKardexTest, TheKardexStampIsWrittenWithTheRowOrNotAtAll)
{
    const auto stamp = [this] { return scalar(QStringLiteral("SELECT UserID FROM aPaykardex WHERE PaykardexSn = 96001.101")).toInt(); };
    const auto typedType = [this] {
        return dbvalue::toText(scalar(QStringLiteral("SELECT PayTarakoneshID FROM aPayRadifekardex WHERE PayRadifekardexSn = 96002.101")));
    };
    ASSERT_EQ(stamp(), 1);
    const QString typeBefore = typedType();
    ASSERT_FALSE(typeBefore.isEmpty());
    ASSERT_NE(typeBefore, QStringLiteral("5"));
    // Abort: nothing written.
    {
        Kardex &k = openAt(kTypedRow);
        dataview::CXDataView &rows = *k.Dv_PayRadife();
        core::session().gUserID = 2;
        press(rows, CmdEdit);
        press(rows, CmdAbort);
        EXPECT_EQ(stamp(), 1);
    }
    // The database refuses the stamp: the row's change goes with it.
    // A rule of the database's own, written into the warehouse file beside the program.
    const auto onTheFile = [this](const char *sql) {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QDir(folder.path()).filePath(QStringLiteral("Vemak.sqlite")).toUtf8().constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    };
    onTheFile("CREATE TRIGGER tr_test_kardex_locked BEFORE UPDATE OF UserID ON aPaykardex "
              "BEGIN SELECT RAISE(ABORT, 'kardex locked'); END");
    {
        Kardex &k = openAt(kTypedRow);
        dataview::CXDataView &rows = *k.Dv_PayRadife();
        core::session().gUserID = 2;
        boxes.clear();
        press(rows, CmdEdit);
        typeCell(rows, QStringLiteral("PayTarakoneshID"), QStringLiteral("افت مواد در پروژه"));
        press(rows, CmdSave);
        EXPECT_TRUE(boxes.texts().join(u'|').contains(QStringLiteral("kardex locked"))) << boxes.texts().join(u'|').toStdString();
        EXPECT_NE(rows.State(), 0);
        EXPECT_EQ(typedType(), typeBefore);
        EXPECT_EQ(stamp(), 1);
        press(rows, CmdAbort);
    }
    // Allowed again: row and stamp together.
    onTheFile("DROP TRIGGER tr_test_kardex_locked");
    Kardex &k = openAt(kTypedRow);
    dataview::CXDataView &rows = *k.Dv_PayRadife();
    core::session().gUserID = 2;
    press(rows, CmdEdit);
    typeCell(rows, QStringLiteral("PayTarakoneshID"), QStringLiteral("افت مواد در پروژه"));
    press(rows, CmdSave);
    EXPECT_EQ(rows.State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(typedType(), QStringLiteral("5"));
    EXPECT_EQ(stamp(), 2);
}

struct FillingCase {
    const char *name;
    bool materials;
    const char *row;
    const char *procedure;
};

void PrintTo(const FillingCase &c, std::ostream *out)
{
    *out << c.name;
}

class OlderKardexFillingTest : public OlderKardexTest, public testing::WithParamInterface<FillingCase> {
protected:
    // A product the project returned, made of two materials the kardex issued.
    void SetUp() override
    {
        OlderKardexTest::SetUp();
        warehouse().Execute(QStringLiteral("INSERT INTO Dededizer..tSakhtar (SakhtarSN, KalaID, Sharh) VALUES (96901.101, 215.101, NULL)"));
        warehouse().Execute(QStringLiteral("INSERT INTO Dededizer..tSakhtarRadif (SakhtarRadifSN, SakhtarID, KalaID, Meghdar) VALUES "
                                           "(96901.101, 96901.101, 13.101, 0.5), (96902.101, 96901.101, 16.101, 0.25)"));
        warehouse().Execute(QStringLiteral("INSERT INTO aPayRadifekardex (PayRadifekardexSn, PaykardexID, KalaID, PayTarakoneshID, Date, "
                                           "MeghdareVaredeh, Status, UserID) VALUES (96901.101, 96001.101, 215.101, 6, '030301', 4, 1, 1)"));
    }
    // What the view shows: the imported document rows, or the materials of the row.
    QStringList shown(Kardex &k)
    {
        return keys(GetParam().materials ? *k.Dv_PayMavad() : *k.Dv_PayRadife());
    }
    qint64 stored()
    {
        return GetParam().materials ? count(QStringLiteral("apayMavadMasrafi"), QStringLiteral("PayRadifekardexID = 96901.101"))
                                    : count(QStringLiteral("aPayRadifekardex"), QStringLiteral("PaykardexID = 96001.101"));
    }
    QPushButton *button(Kardex &k) { return GetParam().materials ? k.Cmd_PayMavadmasrafi : k.Cmd_Pay_DarjSanadToPayradifekardex; }
};

TEST_P(OlderKardexFillingTest, AskFirstCallTheProcedureAndShowItsWork)
{
    const FillingCase &c = GetParam();
    Kardex &k = openAt(c.row);
    ProcedureSpy spy(c.procedure);
    const qint64 before = stored();
    const QStringList shownBefore = shown(k);

    // No changes nothing.
    boxes.answer(os::MbResultNo);
    click(button(k));
    ASSERT_EQ(boxes.shown().size(), 1);
    const os::MessageRequest &ask = boxes.shown().first();
    EXPECT_EQ(ask.text, QStringLiteral("آيا براي عمل درج مطمئن هستيد ؟"));
    EXPECT_EQ(ask.title, QStringLiteral("توجه"));
    EXPECT_TRUE(ask.systemBox);
    EXPECT_EQ(ask.flags, os::MbYesNo | os::MbExclamation | os::MbRightAlign | os::MbRtlReading);
    EXPECT_TRUE(spy.calls().isEmpty());
    EXPECT_EQ(stored(), before);

    // A failure is shown and nothing is read again as if it was done: a row written meanwhile
    // by another user stays unseen.
    warehouse().Execute(c.materials ? QStringLiteral("INSERT INTO apayMavadMasrafi (payMavadMasrafiSn, PayRadifekardexID, KalaID, Meghdare) "
                                                     "VALUES (96950.101, 96901.101, 7.101, 1)")
                                    : QStringLiteral("INSERT INTO aPayRadifekardex (PayRadifekardexSn, PaykardexID, KalaID, PayTarakoneshID, "
                                                     "Date, Status, UserID) VALUES (96950.101, 96001.101, 7.101, 3, '030301', 1, 1)"));
    {
        FailingProcedure failing(c.procedure, QStringLiteral("خطاي آزمايشي درج"));
        boxes.clear();
        boxes.answer(os::MbResultYes);
        click(button(k));
        ASSERT_EQ(boxes.shown().size(), 2);
        EXPECT_TRUE(boxes.shown().at(1).text.contains(QStringLiteral("خطاي آزمايشي درج"))) << boxes.shown().at(1).text.toStdString();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(shown(k), shownBefore);
    EXPECT_EQ(stored(), before + 1);

    // Yes: the call with the site, the kardex or row, (the start date,) the user; then the
    // view is read again.
    core::session().gUserID = 2;
    boxes.clear();
    boxes.answer(os::MbResultYes);
    click(button(k));
    EXPECT_EQ(boxes.shown().size(), 1) << boxes.texts().join(u'|').toStdString();
    const QString site = dbvalue::toText(dbvalue::fromDecimal(session::warehouseConnection().identifier()));
    const QString start = dbvalue::toText(scalar(QStringLiteral("SELECT DateStart FROM aPaykardex WHERE PaykardexSn = 96001.101")));
    const QStringList arguments = c.materials ? QStringList{site, QStringLiteral("96901.101"), QStringLiteral("2")}
                                              : QStringList{site, QStringLiteral("96001.101"), start, QStringLiteral("2")};
    EXPECT_EQ(spy.arguments().last(), arguments.join(u'|'));
    QStringList expected;
    if (c.materials) {
        const datalib::Recordset rs = warehouse().Execute(
            QStringLiteral("SELECT payMavadMasrafiSn FROM apayMavadMasrafi WHERE PayRadifekardexID = 96901.101 ORDER BY payMavadMasrafiSn"));
        for (const auto &row : rs.rows().rows)
            expected << dbvalue::toText(row.at(0));
        // The structure's two materials replace what stood there.
        EXPECT_EQ(expected.size(), 2);
    } else {
        EXPECT_EQ(count(QStringLiteral("aPayRadifekardex"), QStringLiteral("PaykardexID = 96001.101 AND RadifeSanadID = 96002.101")), 1);
        EXPECT_EQ(stored(), before + 2);
    }
    if (c.materials)
        EXPECT_EQ(shown(k), expected);
    else
        EXPECT_EQ(shown(k).size(), stored());

    // Pressed again: asked again and called again.
    boxes.clear();
    boxes.answer(os::MbResultYes);
    click(button(k));
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(spy.calls().size(), 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, OlderKardexFillingTest,
                         testing::Values(FillingCase{"ImportOfDocumentRows", false, kTypedRow, "Sp_Pay_DarjSanadToPayradifekardex"},
                                         FillingCase{"ConsumedMaterials", true, "96901.101", "sp_Insert_apayMavadMasrafi"}),
                         [](const testing::TestParamInfo<FillingCase> &info) { return std::string(info.param.name); });

TEST_F(OlderKardexTest, TheReportsFollowTheTickTheRowAndTheSavingsSwitch)
{
    using contractors::kardexReport;
    auto shownReport = [](KardexMember m) { return kardexReport(m).hasViewer() && kardexReport(m).viewer()->isVisible(); };
    const QString goodsGroup = dbvalue::toText(scalar(QStringLiteral("SELECT GorooheKalaID FROM aKala WHERE KalaSN = 16.101")));
    const QString groupCode =
        dbvalue::toText(scalar(QStringLiteral("SELECT g.GorooheKalaCode FROM aKala k INNER JOIN aGorooheKala g "
                                              "ON g.GorooheKalaSN = k.GorooheKalaID WHERE k.KalaSN = 16.101")));
    struct Case {
        bool mazad, item, groups;
        const char *procedure;
        QStringList arguments;
        KardexMember layout;
        QString caption;
        QStringList codes;
    };
    const QString kardexCaption = QStringLiteral("گزارش كاردكس پيمانكار");
    const QString goodsCaption = QStringLiteral("گزارش كاردكس كالا / گروه كالا");
    const Case cases[] = {
        {true, false, false, "Sp_RptPayKardex3", {"96001.101"}, KardexMember::KardexPay, kardexCaption, {"100016"}},
        {false, false, false, "Sp_RptPayKardex3", {"96001.101"}, KardexMember::KardexPayWithoutExtension, kardexCaption, {"100016"}},
        {true, false, true, "Sp_RptPayKardex_Gkala", {"96001.101"}, KardexMember::KardexPay, kardexCaption, {}},
        {true, true, false, "Sp_RptPayKardex3", {"96001.101", "16.101"}, KardexMember::KardexPay, goodsCaption, {"100016"}},
        {false, true, true, "Sp_RptPayKardex_Gkala", {"96001.101", goodsGroup}, KardexMember::KardexPayWithoutExtension, goodsCaption,
         {groupCode}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.mazad << c.item << c.groups);
        warehouse().Execute(QStringLiteral("UPDATE aPaykardex SET With_MohasebehMazad = ? WHERE PaykardexSn = 96001.101"), {c.mazad ? 1 : 0});
        ProcedureSpy spy({QStringLiteral("Sp_RptPayKardex3"), QStringLiteral("Sp_RptPayKardex_Gkala")});
        Kardex &k = openAt(kTypedRow);
        if (c.groups)
            clickBox(k.ChkGKala);
        boxes.clear();
        click(c.item ? k.Cmd_RptPayKardex_Kala : k.Cmd_RptPayKardex);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        ASSERT_EQ(spy.calls().size(), 1);
        // The arguments the screen did not pass read empty: one for the contractor, two for the goods.
        QStringList call = QStringList{QString::fromLatin1(c.procedure)} + c.arguments;
        while (call.size() <= server::findProcedure(QString::fromLatin1(c.procedure))->params.size())
            call << QString();
        EXPECT_EQ(spy.calls().first(), call.join(u'|'));
        const KardexMember other = c.layout == KardexMember::KardexPay ? KardexMember::KardexPayWithoutExtension : KardexMember::KardexPay;
        ASSERT_TRUE(shownReport(c.layout));
        EXPECT_FALSE(shownReport(other));
        EXPECT_EQ(kardexReport(c.layout).viewer()->windowTitle(), c.caption);
        EXPECT_FALSE(kardexReport(c.layout).viewer()->isModal());
        const reportman::Pages &pages = kardexReport(c.layout).pages();
        // The contractor report by groups: one group line per group of the kardex's goods.
        if (!c.codes.isEmpty())
            EXPECT_EQ(textsNamed(pages, QStringLiteral("F_KalaCode")), c.codes);
        EXPECT_EQ(textsNamed(pages, QStringLiteral("lblkalaCode")).value(0), c.groups ? QStringLiteral("كد گروه كالا") : QStringLiteral("كد كالا"));
        EXPECT_EQ(textsNamed(pages, QStringLiteral("lblKalaName")).value(0), c.groups ? QStringLiteral("نام گروه كالا") : QStringLiteral("نام كالا"));
        EXPECT_EQ(textsNamed(pages, QStringLiteral("F_Tarafesanad")).value(0), QStringLiteral("پروژه توسعه خط بسته بندي"));
        // The savings columns only where the kardex figures them.
        EXPECT_EQ(kardexReport(c.layout).field(QStringLiteral("F_MeghdareMazadS")) != nullptr, c.mazad);

        // The PDF of the shown report reads back with its headings.
        TempDir dir;
        reportman::PdfExport pdf;
        pdf.setFileName(dir.file(QStringLiteral("older.pdf")));
        pdf.Export(pages);
        const QString text = reportman::test::readable(
            reportman::test::runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf.FileName(), QStringLiteral("-")}));
        const QString flat = QString(text).remove(QRegularExpression(QStringLiteral("\\s")));
        for (const QString &heading : {c.groups ? QStringLiteral("كد گروه كالا") : QStringLiteral("كد كالا"),
                                       c.groups ? QStringLiteral("نام گروه كالا") : QStringLiteral("نام كالا"),
                                       QStringLiteral("پروژه توسعه خط بسته بندي")})
            EXPECT_TRUE(flat.contains(QString(heading).remove(u' '))) << heading.toStdString() << "\n" << text.toStdString();
        kardexReport(c.layout).Close();
    }

    // A kardex without lines: the message through the system object, and no window.
    Kardex &k = openOlder();
    pick(*k.Dv_Tarafesanad(), QStringLiteral("TarafeSanadCode"), QString::fromLatin1(kProject));
    press(*k.Dv_Paykardex(), CmdNew);
    typeCell(*k.Dv_Paykardex(), QStringLiteral("sal"), QStringLiteral("1410"));
    press(*k.Dv_Paykardex(), CmdSave);
    ASSERT_EQ(k.Dv_PayRadife()->DataRows(), 0);
    boxes.clear();
    click(k.Cmd_RptPayKardex);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, QStringLiteral("گزارشي براي نمايش موجود نميباشد."));
    EXPECT_FALSE(boxes.shown().first().systemBox);
    EXPECT_FALSE(shownReport(KardexMember::KardexPay) || shownReport(KardexMember::KardexPayWithoutExtension));
}

TEST_F(OlderKardexTest, TheOlderKardexTextsRunOnTheDemoFolder)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    int ran = 0;
    for (const CorpusEntry &entry : readCorpus(sharedDir() + QStringLiteral("/sql-corpus"))) {
        if (entry.owner != u"Frm_PayKardex")
            continue;
        SCOPED_TRACE(QString(entry.file + u':' + QString::number(entry.line) + u' ' + entry.text).toStdString());
        const QString text = concreteText(CorpusEntry{entry.file, entry.line, entry.owner, entry.kind, entry.text});
        ++ran;
        datalib::DataViewEngine view(warehouse());
        QStringList errors;
        view.errorReporter = [&errors](const QString &message) { errors << message; };
        qint64 expected = 0;
        if (entry.kind == u"field") {
            // The row list's fields, on the project's imported row.
            view.setTableName(QStringLiteral("aPayRadifekardex"));
            view.addField(QStringLiteral("PayRadifekardexSn"));
            view.addField(text);
            view.setSQLWhere(QStringLiteral("PayRadifekardexSn = 96001.101"));
            expected = 1;
        } else if (text.contains(QStringLiteral("IsProjeh"))) {
            view.setTableName(QStringLiteral("aTarafesanad"));
            view.setSQLWhere(text);
            expected = count(QStringLiteral("aTarafeSanad"), QStringLiteral("IsProjeh = 1"));
        } else {
            // The types a row may take at New and Edit: the three the demo keys so.
            view.setTableName(QStringLiteral("aPayTarakonesh"));
            view.setSQLWhere(text);
            expected = 3;
        }
        ASSERT_TRUE(view.Refresh()) << errors.join(u'|').toStdString();
        EXPECT_EQ(view.DataRows(), expected);
        if (entry.kind == u"field")
            EXPECT_FALSE(dbvalue::toText(view.cellValue(0, view.columnCount() - 1)).isEmpty());
    }
    EXPECT_EQ(ran, 4);
}

}  // namespace
}  // namespace vemak::test
