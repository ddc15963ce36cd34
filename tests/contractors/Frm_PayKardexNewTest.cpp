// The contractor kardex driven as a user does: the cascade from the contractors to the
// consumed materials, the import buttons by rights, the imports under their confirmation,
// the items without movement, and the rules that keep imported rows the documents' own.

#include "ContractorsFixture.h"

#include "contractors/FrmKardexDelItems.h"
#include "core/ui/ScreenRegistry.h"
#include "platform/datalib/ui/DataCombo.h"

#include <QGroupBox>
#include <QLineEdit>

namespace vemak::test {

// The invoice window as the kardex screen sees it: a registered window with the method it
// calls by name.
class InvoiceStandIn : public QWidget, public core::LoadableScreen {
    Q_OBJECT
public:
    void Form_Load() override {}
    // The kardex screen calls this method by name. It appends the key so that tests can read, in
    // order, what each window was given.
    Q_INVOKABLE void ShowFactor_RadifeSanadID(const QVariant &key) { invoiceWindowKeys().append(key); }
};

// The list is a function-local static shared by every test in the binary. KardexTest::SetUp clears
// it so each test sees only its own windows.
QVariantList &invoiceWindowKeys()
{
    static QVariantList keys;
    return keys;
}

void registerInvoiceStandIn()
{
    core::registerScreen<InvoiceStandIn>(QStringLiteral("frmVFactorFormV"));
}

namespace {

using datalib::CmdAbort;
using datalib::CmdDelete;
using datalib::CmdEdit;
using datalib::CmdNew;
using datalib::CmdSave;

TEST_F(KardexTest, TheCascadeRunsFromTheContractorsToTheConsumedMaterials)
{
    // This consumed material sits on row 2.101, which is item 100004's row. When that item is
    // picked, the materials list has exactly one row.
    warehouse().Execute(QStringLiteral("INSERT INTO apayMavadMasrafi (payMavadMasrafiSn, PayRadifekardexID, KalaID, Meghdare) "
                                       "VALUES (900.101, 2.101, 2.101, 5)"));
    Kardex &k = openKardex();
    // Only the counterparties that trade with the factory as contractors, the inactive one too.
    EXPECT_EQ(texts(*k.Dv_Tarafesanad(), QStringLiteral("TarafeSanadCode")), (QStringList{"4001", "4002", "4003"}));
    // Contractor 4001 has the single kardex 1.101, whose items are the four codes checked next.
    pick(*k.Dv_Tarafesanad(), QStringLiteral("TarafeSanadCode"), QStringLiteral("4001"));
    EXPECT_EQ(keys(*k.Dv_Paykardex()), QStringList{"1.101"});
    EXPECT_EQ(texts(*k.DV_kala(), QStringLiteral("KalaCode")), (QStringList{"100001", "100004", "100007", "600001"}));
    EXPECT_EQ(texts(*k.DV_kala(), QStringLiteral("Vahed")).size(), 4);
    pick(*k.DV_kala(), QStringLiteral("KalaCode"), QStringLiteral("100001"));
    EXPECT_EQ(keys(*k.Dv_PayRadife()), QStringList{"1.101"});
    EXPECT_EQ(k.Dv_PayMavad()->DataRows(), 0);
    // The columns keep the warehouse's side, the titles tell the contractor's.
    datalib::FlexGrid &grid = *k.Dv_PayRadife()->FlexGrid();
    // The titles are swapped relative to the columns. The MeghdareSadereh column carries the
    // incoming title and MeghdareVaredeh the outgoing one.
    EXPECT_EQ(grid.TextMatrix(0, shownColumn(*k.Dv_PayRadife(), QStringLiteral("MeghdareSadereh"))), QStringLiteral("مقدار وارده"));
    EXPECT_EQ(grid.TextMatrix(0, shownColumn(*k.Dv_PayRadife(), QStringLiteral("MeghdareVaredeh"))), QStringLiteral("مقدار صادره"));
    EXPECT_EQ(grid.TextMatrix(0, shownColumn(*k.Dv_PayRadife(), QStringLiteral("RialSadereh"))), QStringLiteral("ريال وارده"));
    pick(*k.DV_kala(), QStringLiteral("KalaCode"), QStringLiteral("100004"));
    EXPECT_EQ(keys(*k.Dv_PayRadife()), QStringList{"2.101"});
    ASSERT_EQ(keys(*k.Dv_PayMavad()), QStringList{"900.101"});
    // The material's code comes through the join to akala. Field 5 must equal the unit description
    // that the query reads for item 2.101.
    EXPECT_EQ(k.Dv_PayMavad()->Fields()(QStringLiteral("KalaCode")).Text(), QStringLiteral("100002"));
    EXPECT_EQ(k.Dv_PayMavad()->DataView().engine().fieldAt(5)->Text(), dbvalue::toText(scalar(QStringLiteral("SELECT v.Dsc FROM aKala k "
                                                                     "INNER JOIN aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID WHERE k.KalaSN = 2.101"))));

    // The other contractor's kardex has its own items and rows.
    pick(*k.Dv_Tarafesanad(), QStringLiteral("TarafeSanadCode"), QStringLiteral("4002"));
    EXPECT_EQ(keys(*k.Dv_Paykardex()), QStringList{"2.101"});
    EXPECT_EQ(texts(*k.DV_kala(), QStringLiteral("KalaCode")), (QStringList{"100002", "100003"}));
    pick(*k.DV_kala(), QStringLiteral("KalaCode"), QStringLiteral("100003"));
    EXPECT_EQ(keys(*k.Dv_PayRadife()), QStringList{"4.101"});
    EXPECT_EQ(k.Dv_PayMavad()->DataRows(), 0);
}

TEST_F(KardexTest, ANewHeaderTakesTheContractorAndTheUserAndShowsNoItems)
{
    Kardex &k = openKardex();
    // Contractor 4003 has no kardex yet. With no header, both the single import and the
    // removed-items button are disabled.
    pick(*k.Dv_Tarafesanad(), QStringLiteral("TarafeSanadCode"), QStringLiteral("4003"));
    EXPECT_EQ(k.Dv_Paykardex()->DataRows(), 0);
    EXPECT_FALSE(k.Cmd_Pay_DarjSanadToPayradifekardex->isEnabled());
    EXPECT_FALSE(k.CmdShowDelItems->isEnabled());
    press(*k.Dv_Paykardex(), CmdNew);
    // Only the year is typed. The contractor key comes from the current contractor, and UserID
    // comes from the session's user 1; DateStart is left null.
    typeCell(*k.Dv_Paykardex(), QStringLiteral("sal"), QStringLiteral("1403"));
    press(*k.Dv_Paykardex(), CmdSave);
    ASSERT_EQ(count(QStringLiteral("aPaykardex"), QStringLiteral("TarafeSanadID = 65001.101")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT UserID FROM aPaykardex WHERE TarafeSanadID = 65001.101")).toInt(), 1);
    EXPECT_TRUE(dbvalue::isNull(scalar(QStringLiteral("SELECT DateStart FROM aPaykardex WHERE TarafeSanadID = 65001.101"))));
    EXPECT_EQ(k.DV_kala()->DataRows(), 0);
    EXPECT_EQ(k.Dv_PayRadife()->DataRows(), 0);
    // After the save, the single import is enabled. The report and materials buttons stay off
    // because the new kardex has no items.
    EXPECT_TRUE(k.Cmd_Pay_DarjSanadToPayradifekardex->isEnabled());
    EXPECT_FALSE(k.Cmd_RptPayKardex_Kala->isEnabled());
    EXPECT_FALSE(k.Cmd_PayMavadmasrafi->isEnabled());

    // Another user's edit of the header makes it his.
    core::session().gUserID = 2;
    press(*k.Dv_Paykardex(), CmdEdit);
    press(*k.Dv_Paykardex(), CmdSave);
    EXPECT_EQ(scalar(QStringLiteral("SELECT UserID FROM aPaykardex WHERE TarafeSanadID = 65001.101")).toInt(), 2);
}

// Under setRight's bits, 15 is Ins, Upd, Del and Enable together. 7 lacks Enable, and 8 is Enable
// alone. Only 15 shows a button, so case {8, 15, 7} shows the single import and nothing else.
TEST_F(KardexTest, TheImportButtonsShowOnlyWithEveryRightOnTheirNames)
{
    const char *names[] = {"Cmd_darjAll", "Cmd_Pay_DarjSanadToPayradifekardex", "Cmd_PayMavadmasrafi"};
    struct Case {
        int all, single, materials;
        bool showAll, showSingle, showMaterials;
    };
    const Case cases[] = {
        {8, 8, 8, false, false, false},
        {7, 7, 7, false, false, false},
        {15, 15, 15, true, true, true},
        {8, 15, 7, false, true, false},
        {15, 7, 15, true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.all << " " << c.single << " " << c.materials);
        setRight(names[0], c.all);
        setRight(names[1], c.single);
        setRight(names[2], c.materials);
        // The rights are reread and a new screen is opened for each case, because visibility is
        // decided when the screen is built.
        session::frmAccess::instance().RefreshAccess();
        Kardex &k = openKardex();
        EXPECT_EQ(k.Cmd_darjAll->isVisibleTo(&k), c.showAll);
        EXPECT_EQ(k.Cmd_Pay_DarjSanadToPayradifekardex->isVisibleTo(&k), c.showSingle);
        // The items without movement go with the single import's name.
        EXPECT_EQ(k.CmdDispalyWithOutGardash->isVisibleTo(&k), c.showSingle);
        EXPECT_EQ(k.Cmd_PayMavadmasrafi->isVisibleTo(&k), c.showMaterials);
    }
}

// all chooses Cmd_darjAll over the single import. rememberSecond seeds the pair 65003.101 and
// 1.101 before the screen opens. first and second are the imported keys expected afterwards for
// kardexes 1.101 and 2.101.
struct ImportCase {
    const char *name;
    bool all;
    bool rememberSecond;
    QStringList first, second;
};

// gtest uses this to name each case in its output.
void PrintTo(const ImportCase &c, std::ostream *out)
{
    *out << c.name;
}

class KardexImportTest : public KardexTest, public testing::WithParamInterface<ImportCase> {};

TEST_P(KardexImportTest, ImportsAskFirstAndAddEachDocumentRowOnce)
{
    const ImportCase &c = GetParam();
    // With the pair seeded, the import must skip 65003.101, which is why ARemovedRow's first list
    // lacks it.
    if (c.rememberSecond)
        warehouse().Execute(QStringLiteral("INSERT INTO aTblDelRadifSanadKardex (radifesanadid, paykardexid) VALUES (65003.101, 1.101)"));
    Kardex &k = openKardex();
    walkTo(k, "4001", "100001");
    QPushButton *button = c.all ? k.Cmd_darjAll : k.Cmd_Pay_DarjSanadToPayradifekardex;

    // No leaves everything as it was.
    boxes.answer(os::MbResultNo);
    click(button);
    ASSERT_EQ(boxes.shown().size(), 1);
    const os::MessageRequest &ask = boxes.shown().first();
    EXPECT_EQ(ask.text, Kardex::kConfirm);
    EXPECT_EQ(ask.title, Kardex::kConfirmTitle);
    EXPECT_TRUE(ask.systemBox);
    // The box is a system box with Yes and No buttons, an exclamation icon, and right-aligned,
    // right-to-left text.
    EXPECT_EQ(ask.flags, os::MbYesNo | os::MbExclamation | os::MbRightAlign | os::MbRtlReading);
    // The demo month's product receipts came in before.
    EXPECT_EQ(importedRows("1.101"), (QStringList{"65001.101", "68001.101", "68002.101"}));

    boxes.answer(os::MbResultYes);
    click(button);
    EXPECT_EQ(importedRows("1.101"), c.first);
    EXPECT_EQ(importedRows("2.101"), c.second);
    // The rows of the item shown are read again.
    EXPECT_EQ(k.Dv_PayRadife()->DataRows(), c.rememberSecond ? 1 : 2);
    // Again: nothing more.
    boxes.answer(os::MbResultYes);
    click(button);
    EXPECT_EQ(importedRows("1.101"), c.first);
    EXPECT_EQ(importedRows("2.101"), c.second);
    EXPECT_EQ(boxes.shown().size(), 3) << boxes.texts().join(u'|').toStdString();
    // In the remembered case 65003.101 was not imported, so the two-row query below would find
    // only one row.
    if (c.rememberSecond)
        return;
    // What an imported row carries of its document: the out quantity with its rials and
    // the item's structure; the return on the other side.
    const datalib::Recordset rs = warehouse().Execute(QStringLiteral(
        "SELECT k.ShomarehSanad, s.Shomareh, k.shomarehMarja, k.Date, r.SanadMoaserDate, k.MeghdareSadereh, k.RialSadereh, "
        "k.MeghdareVaredeh, k.RialVaredeh, k.Status, k.PayTarakoneshID, k.SakhtarID, k.KalaID FROM aPayRadifekardex k "
        "INNER JOIN aRadifeSanad r ON r.RadifeSanadSN = k.RadifeSanadID INNER JOIN aSanad s ON s.SanadSN = r.SanadID "
        "WHERE k.RadifeSanadID IN (65002.101, 65003.101) ORDER BY k.RadifeSanadID"));
    ASSERT_EQ(rs.recordCount(), 2);
    const ResultSet &rows = rs.rows();
    for (int r = 0; r < 2; ++r) {
        // Both rows copy the document number and its date. Both have Status 2.
        EXPECT_EQ(dbvalue::toText(rows.value(r, 0)), dbvalue::toText(rows.value(r, 1)));
        EXPECT_EQ(rows.value(r, 2).toString(), QStringLiteral("ق-410"));
        EXPECT_EQ(rows.value(r, 3).toString(), rows.value(r, 4).toString());
        EXPECT_EQ(rows.value(r, 9).toInt(), 2);
    }
    // Row 65002.101 fills only the out side, with 10 and 2100000, type 1.101 and structure 2.111.
    // Row 65003.101 fills only the in side, with 4 and 920000, type 2.101 and structure 1.111.
    EXPECT_EQ(dbvalue::toText(rows.value(0, 5)), QStringLiteral("10"));
    EXPECT_EQ(dbvalue::toText(rows.value(0, 6)), QStringLiteral("2100000"));
    EXPECT_TRUE(dbvalue::isNull(rows.value(0, 7)));
    EXPECT_EQ(dbvalue::toText(rows.value(0, 10)), QStringLiteral("1.101"));
    EXPECT_EQ(dbvalue::toText(rows.value(0, 11)), QStringLiteral("2.111"));
    EXPECT_EQ(dbvalue::toText(rows.value(1, 7)), QStringLiteral("4"));
    EXPECT_EQ(dbvalue::toText(rows.value(1, 8)), QStringLiteral("920000"));
    EXPECT_TRUE(dbvalue::isNull(rows.value(1, 5)));
    EXPECT_EQ(dbvalue::toText(rows.value(1, 10)), QStringLiteral("2.101"));
    EXPECT_EQ(dbvalue::toText(rows.value(1, 11)), QStringLiteral("1.111"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KardexImportTest,
    testing::Values(ImportCase{"OneKardex", false, false, {"65001.101", "65002.101", "65003.101", "68001.101", "68002.101"},
                               {"65004.101", "68003.101"}},
                    ImportCase{"ARemovedRow", false, true, {"65001.101", "65002.101", "68001.101", "68002.101"}, {"65004.101", "68003.101"}},
                    // Every kardex takes the reconciliation demo's contractor issue (83008.101) too.
                    ImportCase{"EveryKardex", true, false, {"65001.101", "65002.101", "65003.101", "68001.101", "68002.101"},
                               {"65004.101", "65005.101", "68003.101", "83008.101"}}),
    [](const testing::TestParamInfo<ImportCase> &info) { return std::string(info.param.name); });

TEST_F(KardexTest, ItemsWithoutMovementAddATypedRowOnTheTypesSide)
{
    // A type that says neither side: the server refuses it.
    warehouse().Execute(QStringLiteral("INSERT INTO aPayTarakonesh (PayTarakoneshSn, Dsc, input, output) VALUES (900.101, N'اصلاح', 0, 0)"));
    Kardex &k = openKardex();
    walkTo(k, "4001", "100001");
    struct Case {
        const char *name;
        const char *item;   // the combo's text; empty: none chosen
        const char *type;
        const char *quantity;
        const char *rial;
        QString message;    // empty: none
        const char *side;   // the column the quantity lands in; null: no row
    };
    const Case cases[] = {
        {"an empty rial box", "100002 - اسيد سيتريك درجه دو", "ضايعات مواد نزد پيمانكار", "12", "", Kardex::kNotNumbers, nullptr},
        {"a word for a quantity", "100002 - اسيد سيتريك درجه دو", "ضايعات مواد نزد پيمانكار", "دوازده", "0", Kardex::kNotNumbers, nullptr},
        {"no type", "100002 - اسيد سيتريك درجه دو", "", "12", "0", QString(), nullptr},
        {"no item", "", "ضايعات مواد نزد پيمانكار", "12", "0", QString(), nullptr},
        {"a type of neither side", "100002 - اسيد سيتريك درجه دو", "اصلاح", "12", "0",
         QStringLiteral("براي اين نوع تراكنش ورودي يا خروجي بودن مشخص نشده است"), nullptr},
        {"back from the contractor", "100002 - اسيد سيتريك درجه دو", "ضايعات مواد نزد پيمانكار", "12", "0", QString(), "MeghdareVaredeh"},
        {"to the contractor", "100003 - اسيد سيتريك وارداتي", "مانده اول دوره نزد پيمانكار", "7.5", "150000", QString(), "MeghdareSadereh"},
    };
    // The frame is reopened for every case, and its boxes and fields must start empty. Clearing
    // the message boxes makes texts() hold only this case's message.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        const qint64 before = count(QStringLiteral("aPayRadifekardex"));
        click(k.CmdDispalyWithOutGardash);
        ASSERT_TRUE(k.Fra_withoutGardesh->isVisible());
        EXPECT_TRUE(k.TxtMegdar->text().isEmpty());
        EXPECT_TRUE(k.TxtRial->text().isEmpty());
        EXPECT_FALSE(k.DcbKala->MatchedWithList());
        EXPECT_FALSE(k.DcbTarakonesh->MatchedWithList());
        EXPECT_TRUE(k.focusWidget() == k.DcbKala || k.focusWidget() == k.DcbKala->lineEdit()) << "the focus is on the item";
        // An empty item or type leaves that combo unmatched, which gives the two cases refused
        // without a message.
        if (*c.item)
            typeText(k.DcbKala, QString::fromUtf8(c.item));
        if (*c.type) {
            // The focus is moved to the type combo before typing, as a user tabbing there would.
            k.DcbTarakonesh->setFocus();
            typeText(k.DcbTarakonesh, QString::fromUtf8(c.type));
        }
        retype(k.TxtMegdar, QString::fromUtf8(c.quantity));
        retype(k.TxtRial, QString::fromUtf8(c.rial));
        click(k.CmdOk);
        // Only the non-numeric cases and the type of neither side show a message. Missing combos
        // are refused silently, and the frame stays open until Cancel.
        EXPECT_EQ(boxes.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        if (!c.side) {
            EXPECT_EQ(count(QStringLiteral("aPayRadifekardex")), before);
            EXPECT_TRUE(k.Fra_withoutGardesh->isVisible());
            click(k.CmdCancel);
            EXPECT_FALSE(k.Fra_withoutGardesh->isVisible());
            continue;
        }
        EXPECT_FALSE(k.Fra_withoutGardesh->isVisible());
        ASSERT_EQ(count(QStringLiteral("aPayRadifekardex")), before + 1);
        // The first six characters of the combo's text are the item code; for example, "100002 -
        // ..." gives "100002".
        const QString item = QString::fromUtf8(c.item).left(6);
        const QVariantList params{item};
        // The quantity lands only in the side's column and reads back as the typed text, so "7.5"
        // must come back as "7.5".
        EXPECT_EQ(dbvalue::toText(scalar(QStringLiteral("SELECT r.%1 FROM aPayRadifekardex r INNER JOIN aKala k ON k.KalaSN = r.KalaID "
                                                        "WHERE k.KalaCode = ? AND r.PaykardexID = 1.101").arg(QString::fromLatin1(c.side)),
                                         params)),
                  QString::fromUtf8(c.quantity));
        // The typed row has Status 1, the fixture clock's date as stored, and no document row.
        EXPECT_EQ(count(QStringLiteral("aPayRadifekardex r INNER JOIN aKala k ON k.KalaSN = r.KalaID"),
                        QStringLiteral("k.KalaCode = ? AND r.Status = 1 AND r.Date = '030302' AND r.RadifeSanadID IS NULL"), params),
                  1);
        // The item list was read again: the new item is there.
        EXPECT_TRUE(texts(*k.DV_kala(), QStringLiteral("KalaCode")).contains(item));
    }
}

TEST_F(KardexTest, AnImportedRowIsTheDocumentsOwn)
{
    Kardex &k = openKardex();
    walkTo(k, "4001", "100001");
    dataview::CXDataView &rows = *k.Dv_PayRadife();
    ASSERT_EQ(keys(rows), QStringList{"1.101"});
    EXPECT_TRUE(k.Cmd_Factor->isEnabled());
    EXPECT_TRUE(offered(rows, CmdDelete));
    EXPECT_TRUE(k.CmdShowDelItems->isVisibleTo(&k));
    // The materials of an imported row cannot be added, edited or deleted.
    for (int command : {CmdNew, CmdEdit, CmdDelete})
        EXPECT_FALSE(k.Dv_PayMavad()->CommandEnabled(command)) << command;

    // While editing, every field the document supplied is locked. Only Status can be changed, and
    // it is saved as 1.
    press(rows, CmdEdit);
    for (const char *locked : {"PayTarakoneshID", "Date", "ShomarehSanad", "shomarehMarja", "MeghdareVaredeh", "RialVaredeh",
                               "MeghdareSadereh", "RialSadereh", "VaznAzmayesh", "vaznStd"})
        EXPECT_FALSE(rows.Fields()(QString::fromLatin1(locked)).editableNow()) << locked;
    ASSERT_TRUE(rows.Fields()(QStringLiteral("Status")).editableNow());
    rows.Fields()(QStringLiteral("Status")).setValue(1);
    press(rows, CmdSave);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Status FROM aPayRadifekardex WHERE PayRadifekardexSn = 1.101")).toInt(), 1);

    // Each click its own invoice window, with the row's document row.
    click(k.Cmd_Factor);
    click(k.Cmd_Factor);
    ASSERT_EQ(invoiceWindowKeys().size(), 2);
    EXPECT_EQ(dbvalue::toText(invoiceWindowKeys().at(0)), QStringLiteral("65001.101"));
    EXPECT_EQ(dbvalue::toText(invoiceWindowKeys().at(1)), QStringLiteral("65001.101"));

    // A typed row: the reverse.
    pick(*k.DV_kala(), QStringLiteral("KalaCode"), QStringLiteral("100004"));
    EXPECT_FALSE(k.Cmd_Factor->isEnabled());
    EXPECT_TRUE(offered(rows, CmdDelete));
    EXPECT_TRUE(k.Dv_PayMavad()->CommandEnabled(CmdNew));
    press(rows, CmdEdit);
    EXPECT_TRUE(rows.Fields()(QStringLiteral("MeghdareSadereh")).editableNow());
    press(rows, CmdAbort);
}

TEST_F(KardexTest, WithoutTheDeleteRightNoImportedRowGoes)
{
    // Deleting the group's access row for CmdDeletePayRadifKardex removes that right entirely; it
    // does not merely zero its bits.
    core::session().gCommonConnection->Execute(
        QStringLiteral("DELETE FROM uGroupAccess WHERE UserGroupID = 1.101 AND AccessID IN "
                       "(SELECT AccessSN FROM uAccess WHERE Name = 'CmdDeletePayRadifKardex')"));
    session::frmAccess::instance().RefreshAccess();
    Kardex &k = openKardex();
    walkTo(k, "4001", "100001");
    EXPECT_FALSE(offered(*k.Dv_PayRadife(), CmdDelete));
    EXPECT_FALSE(k.CmdShowDelItems->isVisibleTo(&k));
    // Typed rows stay the user's to delete.
    pick(*k.DV_kala(), QStringLiteral("KalaCode"), QStringLiteral("100004"));
    EXPECT_TRUE(offered(*k.Dv_PayRadife(), CmdDelete));
}

// memory sets the DeleteKardex preference. item picks the typed row (100004) or the imported row
// (100001). gone says whether the row is deleted, and remembered is the expected number of pairs
// afterwards.
struct RemovalCase {
    const char *name;
    bool memory;
    const char *item;
    bool gone;
    qint64 remembered;
};

void PrintTo(const RemovalCase &c, std::ostream *out)
{
    *out << c.name;
}

class KardexRemovalTest : public KardexTest, public testing::WithParamInterface<RemovalCase> {};

// Remembering a typed row refuses the delete before asking, so no box is shown. Only remembering
// an imported row writes a pair; forgetting deletes either row without one.
TEST_P(KardexRemovalTest, TheRemovalMemoryDecidesWhatDeleteDoes)
{
    const RemovalCase &c = GetParam();
    {
        setRemovalMemory(c.memory);
        Kardex &k = openKardex();
        EXPECT_EQ(k.removalMemory(), c.memory);
        walkTo(k, "4001", c.item);
        // The key is read before the delete because the current row changes once it is gone.
        const QVariant row = k.Dv_PayRadife()->Fields()(QStringLiteral("PayRadifekardexSn")).Value();
        boxes.answer(os::MbResultYes);
        press(*k.Dv_PayRadife(), CmdDelete);
        EXPECT_EQ(count(QStringLiteral("aPayRadifekardex"), QStringLiteral("PayRadifekardexSn = ?"), {row}), c.gone ? 0 : 1);
        // A delete refused before its question asks nothing.
        EXPECT_EQ(boxes.shown().size(), c.gone ? 1 : 0);
        EXPECT_EQ(count(QStringLiteral("aTblDelRadifSanadKardex")), c.remembered);
        // The item's last row: the item leaves the list.
        EXPECT_EQ(texts(*k.DV_kala(), QStringLiteral("KalaCode")).contains(QString::fromLatin1(c.item)), !c.gone);
        // Only RememberingAnImportedRow goes on to check the pair and the viewer.
        if (!c.remembered)
            return;
        EXPECT_EQ(count(QStringLiteral("aTblDelRadifSanadKardex"), QStringLiteral("radifesanadid = 65001.101 AND paykardexid = 1.101")), 1);
        // An import no longer brings the row back.
        boxes.answer(os::MbResultYes);
        // A Yes to the single import must skip 65001.101 now that its pair is remembered.
        click(k.Cmd_Pay_DarjSanadToPayradifekardex);
        EXPECT_FALSE(importedRows("1.101").contains(QStringLiteral("65001.101")));
        click(k.CmdShowDelItems);
        auto *viewer = qobject_cast<contractors::FrmKardexDelItems *>(k.delItemsWindow());
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->windowTitle(), QStringLiteral("اقلام حذف شده از كاردكس پيمانكاران"));
        dataview::CXDataView &dv = *viewer->View();
        ASSERT_EQ(dv.DataRows(), 1);
        // In the viewer, field 3 is the document number, 4 is not empty, 5 is the item code, 6 is
        // its name and 8 is the quantity 20.
        EXPECT_EQ(QStringList{dv.DataView().engine().fieldAt(3)->Text()},
                  QStringList{dbvalue::toText(scalar(QStringLiteral("SELECT Shomareh FROM aSanad WHERE SanadSN = 65001.101")))});
        EXPECT_FALSE(dv.DataView().engine().fieldAt(4)->Text().isEmpty());
        EXPECT_EQ(QStringList{dv.DataView().engine().fieldAt(5)->Text()}, QStringList{"100001"});
        EXPECT_EQ(QStringList{dv.DataView().engine().fieldAt(6)->Text()}, QStringList{"اسيد سيتريك درجه يك"});
        EXPECT_EQ(QStringList{dv.DataView().engine().fieldAt(8)->Text()}, QStringList{"20"});
        // A memory row is named by its pair, which the library cannot address yet: not offered.
        EXPECT_FALSE(offered(dv, CmdDelete));

    }
}

// Each case's name becomes the test name.
INSTANTIATE_TEST_SUITE_P(Cases, KardexRemovalTest,
                         testing::Values(RemovalCase{"RememberingATypedRow", true, "100004", false, 0},
                                         RemovalCase{"RememberingAnImportedRow", true, "100001", true, 1},
                                         RemovalCase{"ForgettingATypedRow", false, "100004", true, 0},
                                         RemovalCase{"ForgettingAnImportedRow", false, "100001", true, 0}),
                         [](const testing::TestParamInfo<RemovalCase> &info) { return std::string(info.param.name); });

// Removing an imported row and remembering it are one write: a removal that cannot be
// remembered (the pair is there already) removes nothing and says why.
TEST_F(KardexTest, ARemovalThatCannotBeRememberedRemovesNothing)
{
    // The pair for row 65001.101 is already remembered, so remembering it again fails. The row
    // stays, there is still one pair, and two boxes are shown: the question and the reason.
    setRemovalMemory(true);
    warehouse().Execute(QStringLiteral("INSERT INTO aTblDelRadifSanadKardex (radifesanadid, paykardexid) VALUES (65001.101, 1.101)"));
    Kardex &k = openKardex();
    walkTo(k, "4001", "100001");
    const QVariant row = k.Dv_PayRadife()->Fields()(QStringLiteral("PayRadifekardexSn")).Value();
    boxes.clear();
    boxes.answer(os::MbResultYes);
    press(*k.Dv_PayRadife(), CmdDelete);
    EXPECT_EQ(count(QStringLiteral("aPayRadifekardex"), QStringLiteral("PayRadifekardexSn = ?"), {row}), 1);
    EXPECT_EQ(count(QStringLiteral("aTblDelRadifSanadKardex")), 1);
    EXPECT_EQ(boxes.shown().size(), 2) << boxes.texts().join(u'|').toStdString();
}

TEST_F(KardexTest, ANewRowOffersOnlyTypableTypesAndTakesTheItem)
{
    Kardex &k = openKardex();
    walkTo(k, "4001", "100004");
    dataview::CXDataView &rows = *k.Dv_PayRadife();
    // User 2 is set before the new row so the header's UserID check below can tell who entered it.
    core::session().gUserID = 2;
    press(rows, CmdNew);
    QStringList offeredTypes;
    for (const datalib::ComboEntry &e : rows.Fields()(QStringLiteral("PayTarakoneshID")).comboList())
        offeredTypes << e.text;
    // Only these five types are offered for a new row.
    EXPECT_EQ(offeredTypes, (QStringList{"مانده پروژه", "مانده اول دوره نزد پيمانكار", "افت مواد در پروژه", "ضايعات", "برگشت مازاد"}));
    typeCell(rows, QStringLiteral("PayTarakoneshID"), QStringLiteral("ضايعات"));
    typeCell(rows, QStringLiteral("MeghdareVaredeh"), QStringLiteral("3"));
    press(rows, CmdSave);
    // The type key 5.101 comes from the chosen text. The item key 4.101 comes from the current
    // item 100004, not from a typed cell.
    ASSERT_EQ(count(QStringLiteral("aPayRadifekardex"), QStringLiteral("PaykardexID = 1.101 AND KalaID = 4.101 AND PayTarakoneshID = 5.101")), 1);
    // The item now holds its earlier row 2.101 and the new one.
    EXPECT_EQ(rows.DataRows(), 2);
    // The kardex is the last one's who entered a row in it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT UserID FROM aPaykardex WHERE PaykardexSn = 1.101")).toInt(), 2);

    // Browsing names every row's type again, tied ones too.
    pick(*k.DV_kala(), QStringLiteral("KalaCode"), QStringLiteral("100001"));
    // When browsing, the tied type is shown by name, and the combo lists more types than a new row
    // may take.
    EXPECT_EQ(rows.Fields()(QStringLiteral("PayTarakoneshID")).Text(), QStringLiteral("ارسال مواد"));
    EXPECT_GT(rows.Fields()(QStringLiteral("PayTarakoneshID")).comboList().size(), 2);
}

}  // namespace

}  // namespace vemak::test

#include "Frm_PayKardexNewTest.moc"
