// The per-warehouse form of the materials screen (frmVemakSefaresh) driven offscreen on the
// demo folder: the warehouses a user keeps parameters for, the goods assigned to the chosen
// one by kind, a row added for the warehouse and goods item shown, the seven rules with the
// fields their messages are keyed to, the date rule kept to the goods row it was taken
// from, the rows of another warehouse left out, and the screen's corpus texts.

#include "PlanningFixture.h"

#include "planning/OrderingParamGrid.h"
#include "planning/frmVemakSefaresh_WithoutVemak.h"
#include "support/corpus/Corpus.h"

using namespace vemak;
using namespace vemak::test;
using datalib::CmdAbort;
using datalib::CmdEdit;
using datalib::CmdNew;
using planning::frmVemakSefaresh_WithoutVemak;

namespace {

// The combo is matched by its shown text, so this must equal an entry exactly in the form kindText
// builds: the kind's code, then " _ ", then its description.
const QString kOlderRawMaterials = QStringLiteral("1 _ مواد اوليه");
// This message is looked for twice: in the message boxes shown, and in the filed entries keyed to
// SefareshDate.
const QString kOlderDateRule = QStringLiteral("تاريخ در مورد کالا هميشه روند صعودي دارد");

// Tests must open the screen through open(), because only that path connects the error recorder
// that fills filed.
class OlderOrderingScreenTest : public PlanningTest {
protected:
    // Opening under the name frmVemakSefaresh gives the per-warehouse layout with DV_aVemak; the
    // last test opens the same class under its own name and gets DV_aKala instead.
    frmVemakSefaresh_WithoutVemak &open()
    {
        auto &s = openScreen<frmVemakSefaresh_WithoutVemak>("frmVemakSefaresh");
        // What the parameter view is handed at each save, after the screen's own rules.
        QObject::connect(s.DV_aSefareshParam, &dataview::CXDataView::GetDataValidation, s.DV_aSefareshParam,
                [this](const datalib::FieldValues &, datalib::ErrorList &errors) {
                    // Cleared at each emission, so filed holds only the latest save's entries, and
                    // a save with no errors leaves it empty, which the rules test compares with an
                    // empty list.
                    filed.clear();
                    // Each entry becomes the field name, '=', then the message with nothing
                    // trimmed, so a space that begins a message stays in the expected text.
                    for (const datalib::ErrorList::Entry &e : errors.entries())
                        filed << e.name + u'=' + e.message;
                },
                Qt::DirectConnection);
        return s;
    }
    // Valid only after open() has stored the screen in the fixture's screen member.
    frmVemakSefaresh_WithoutVemak &w() { return *static_cast<frmVemakSefaresh_WithoutVemak *>(screen.get()); }
    dataview::CXDataView &warehouses() { return *w().DV_aVemak; }
    dataview::CXDataView &goods() { return *w().DV_V_VemakSefaresh; }
    dataview::CXDataView &rows() { return *w().DV_aSefareshParam; }
    // The goods item of a code among the raw materials of a warehouse.
    void showGoods(const char *warehouse, const char *code)
    {
        // The order matters: the goods list depends on the warehouse shown and the kind chosen,
        // and the parameter rows follow the goods row shown.
        showRowWith(warehouses(), QStringLiteral("VemakSn"), QString::fromLatin1(warehouse));
        chooseText(w().DcbNoeKala, kOlderRawMaterials);
        showRowWith(goods(), QStringLiteral("KalaCode"), QString::fromLatin1(code));
    }
    QStringList codesOf(const char *store, const char *kind)
    {
        QStringList out;
        // The expected codes come straight from the view that feeds the goods grid, sorted by
        // KalaCode, so the grid has to list them in the same order.
        for (datalib::Recordset rs = warehouse().Execute(
                 QStringLiteral("SELECT KalaCode FROM V_VemakSefaresh WHERE VemakID = ? AND NoekalaID = ? ORDER BY KalaCode"),
                 {key(store), key(kind)});
             !rs.eof(); rs.moveNext())
            out << dbvalue::toText(rs.value(0));
        return out;
    }
    QString kindText(const char *kind)
    {
        // Builds a kind's combo text from its key: the code converted to varchar, " _ ", then the
        // description.
        return scalar(QStringLiteral("SELECT CONVERT(varchar, NoekalaCode) + ' _ ' + Dsc FROM aNoekala WHERE NoekalaSN = ?"), {key(kind)})
            .toString();
    }
    // The raw material 100002 is kept in the production warehouse too, under two types: it
    // is listed there once.
    void assignToProduction()
    {
        // The two rows differ only in NoeVemakID, so the same item appears twice in aKalaVemak for
        // warehouse 5.101.
        warehouse().Execute(QStringLiteral("INSERT INTO aKalaVemak (KalaVemakSN, KalaID, VemakID, NoeVemakID, Enabled) VALUES "
                                           "(97001.101, 2.101, 5.101, 1.101, 1), (97002.101, 2.101, 5.101, 3.101, 1)"));
    }
    // The field=message entries the parameter view received at the last save.
    QStringList filed;
};

TEST_F(OlderOrderingScreenTest, EachUserSeesTheWarehousesKeptForThemAndTheirGoodsByKind)
{
    // A user kept for no warehouse sees none, no goods and no row, and can add nothing.
    loginAs(3);
    // Precondition: user 3 must have no warehouse rows, or the empty-screen checks below would
    // fail for another reason.
    ASSERT_EQ(count(QStringLiteral("aUserVemakForparameter"), QStringLiteral("UserID = 3")), 0);
    open();
    EXPECT_EQ(w().windowTitle(), QStringLiteral("پارامترهاي سفارش دهي مواد"));
    EXPECT_EQ(w().objectName(), QStringLiteral("frmVemakSefaresh"));
    EXPECT_EQ(warehouses().DataRows(), 0);
    // A kind is chosen, but with no warehouse shown the goods grid must still be empty.
    chooseText(w().DcbNoeKala, kOlderRawMaterials);
    EXPECT_EQ(goods().DataRows(), 0);
    EXPECT_EQ(rows().DataRows(), 0);
    // With no goods row there is nowhere to add a parameter row, so New is not offered.
    EXPECT_FALSE(offered(rows(), CmdNew));

    loginAs(1);
    open();
    // Sorted because only the set of warehouses matters, not the grid's order.
    EXPECT_EQ(sorted(keys(warehouses())), keysOf(QStringLiteral("SELECT VemakID FROM aUserVemakForparameter WHERE UserID = 1")));
    EXPECT_EQ(warehouses().FlexGrid()->TextMatrix(0, column(warehouses(), QStringLiteral("Dsc"))), QStringLiteral("نام وماک"));
    EXPECT_FALSE(offered(warehouses(), CmdNew));
    // Every goods kind, as code and name in code order.
    QStringList kinds;
    for (const datalib::DataCombo::Entry &e : w().DcbNoeKala->list())
        kinds << e.text;
    QStringList expected;
    for (datalib::Recordset rs = warehouse().Execute(
             QStringLiteral("SELECT CONVERT(varchar, NoekalaCode) + ' _ ' + Dsc FROM aNoekala ORDER BY NoekalaCode"));
         !rs.eof(); rs.moveNext())
        expected << rs.value(0).toString();
    EXPECT_EQ(kinds, expected);
    // Guards against a kind query that returns only raw materials, in which case both lists would
    // still match.
    EXPECT_GT(kinds.size(), 3) << "products and assets too";
    // No kind chosen: no goods.
    EXPECT_EQ(goods().DataRows(), 0);
    // The filter keeps a placeholder for the kind, which is empty until a kind is chosen.
    EXPECT_EQ(goods().SQLWhere(), QStringLiteral(" NoekalaID in ( ?)"));

    // atLeast stops a case from passing because both lists are empty; only the 5.101 and 4.101
    // case expects none.
    const struct {
        const char *warehouse;
        const char *kind;
        qsizetype atLeast;
    } cases[] = {{"1.101", "1.101", 2}, {"1.101", "4.101", 1}, {"5.101", "1.101", 1}, {"5.101", "3.101", 2}, {"5.101", "4.101", 0}};
    // Must run before the loop, so that 100002 shows up in warehouse 5.101 for kinds 1.101 and
    // 3.101.
    assignToProduction();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.warehouse) + " " + c.kind);
        showRowWith(warehouses(), QStringLiteral("VemakSn"), QString::fromLatin1(c.warehouse));
        chooseText(w().DcbNoeKala, kindText(c.kind));
        const QStringList shown = columnTexts(goods(), QStringLiteral("KalaCode"));
        EXPECT_EQ(shown, codesOf(c.warehouse, c.kind));
        EXPECT_GE(shown.size(), c.atLeast);
        // For the zero case, also state outright that the list is empty.
        if (c.atLeast == 0)
            EXPECT_TRUE(shown.isEmpty());
    }
    showRowWith(warehouses(), QStringLiteral("VemakSn"), QStringLiteral("1.101"));
    chooseText(w().DcbNoeKala, kOlderRawMaterials);
    // More than one goods row is needed so the header and hidden-column checks run on a filled
    // grid.
    ASSERT_GT(goods().DataRows(), 1);
    datalib::FlexGrid &g = *goods().FlexGrid();
    EXPECT_EQ(g.TextMatrix(0, column(goods(), QStringLiteral("KalaCode"))), QStringLiteral("کد کالا"));
    EXPECT_EQ(g.TextMatrix(0, column(goods(), QStringLiteral("KalaDsc"))), QStringLiteral("شرح"));
    for (const char *hidden : {"VemakID", "KalaSN"})
        EXPECT_TRUE(g.ColHidden(column(goods(), QString::fromLatin1(hidden)))) << hidden;
    // The parameter rows: no lead time, the warehouse and goods kept hidden.
    EXPECT_EQ(rows().DataView().engine().findField(QStringLiteral("LeadTime")), nullptr);
    datalib::FlexGrid &p = *rows().FlexGrid();
    for (const char *hidden : {"VemakID", "KalaID"})
        EXPECT_TRUE(p.ColHidden(column(rows(), QString::fromLatin1(hidden)))) << hidden;
    EXPECT_EQ(p.TextMatrix(0, column(rows(), QStringLiteral("MojoodiMin"))), QStringLiteral("حداقل موجودي"));
}

TEST_F(OlderOrderingScreenTest, ANewRowIsTheShownWarehousesAndGoodsAndBlankLevelsAreStoredAsZero)
{
    // The goods item's rows kept without a warehouse are not this warehouse's.
    const qint64 perItem = count(QStringLiteral("aSefareshParam"), QStringLiteral("KalaID = 2.101"));
    ASSERT_GT(perItem, 0);
    assignToProduction();
    open();
    showGoods("1.101", "100002");
    EXPECT_EQ(rows().DataRows(), 0);
    // Two placeholders, bound to the goods row's KalaSN and the shown warehouse.
    EXPECT_EQ(rows().SQLWhere(), QStringLiteral("KalaID = ? AND VemakID = ?"));
    press(rows(), CmdNew);
    datalib::DataViewFields &f = rows().Fields();
    // A new row carries the key 0.101 until it is saved.
    EXPECT_EQ(dbvalue::toText(f(QStringLiteral("SefareshParamSN")).Value()), QStringLiteral("0.101"));
    EXPECT_EQ(dbvalue::toText(f(QStringLiteral("VemakID")).Value()), QStringLiteral("1.101"));
    EXPECT_EQ(dbvalue::toText(f(QStringLiteral("KalaID")).Value()), QStringLiteral("2.101"));
    EXPECT_EQ(f(QStringLiteral("SefareshDate")).Value().toString(), QStringLiteral("030302")) << "the working date";
    // MojoodiMin and Etminan are left blank, so they should be stored as 0; LeadTime and ISFix are
    // absent from the view, so they should stay NULL.
    typeRow(rows(), {{"SefareshPoint", "40"}, {"MojoodiMax", "100"}, {"SefareshOpt", "70"}, {"Matlob", "80"}});
    saveRow(rows());
    // State 0 means the save left edit mode; any box texts are printed to explain a failure.
    ASSERT_EQ(rows().State(), 0) << boxes.texts().join(u'|').toStdString();
    // Takes the newest key to be the table's largest SefareshParamSN.
    const QByteArray k = dbvalue::toText(scalar(QStringLiteral("SELECT MAX(SefareshParamSN) FROM aSefareshParam"))).toLatin1();
    EXPECT_EQ(stored("VemakID", k), QStringLiteral("1.101"));
    EXPECT_EQ(stored("KalaID", k), QStringLiteral("2.101"));
    EXPECT_EQ(stored("SefareshDate", k), QStringLiteral("030302"));
    EXPECT_EQ(stored("MojoodiMin", k), QStringLiteral("0"));
    EXPECT_EQ(stored("Etminan", k), QStringLiteral("0"));
    EXPECT_EQ(stored("LeadTime", k), QStringLiteral("NULL"));
    EXPECT_EQ(stored("ISFix", k), QStringLiteral("NULL"));
    // Only the new row is listed, not the item's rows kept without a warehouse.
    EXPECT_EQ(keys(rows()), QStringList{QString::fromLatin1(k)});
    // The same goods item in the other warehouse has none of it, and its own row there is
    // that warehouse's.
    showGoods("5.101", "100002");
    // Same item, other warehouse: the row saved under 1.101 must not appear.
    EXPECT_TRUE(keys(rows()).isEmpty());
    press(rows(), CmdNew);
    typeRow(rows(), {{"SefareshPoint", "4"}, {"MojoodiMax", "10"}});
    saveRow(rows());
    ASSERT_EQ(rows().State(), 0) << boxes.texts().join(u'|').toStdString();
    const QString there = dbvalue::toText(scalar(QStringLiteral("SELECT MAX(SefareshParamSN) FROM aSefareshParam")));
    EXPECT_EQ(stored("VemakID", there.toLatin1()), QStringLiteral("5.101"));
    EXPECT_EQ(keys(rows()), QStringList{there});
    // The holder of the insert right gets New back on every row shown.
    showGoods("1.101", "100002");
    EXPECT_TRUE(offered(rows(), CmdNew));
}

TEST_F(OlderOrderingScreenTest, TheSevenRulesKeyTheirMessagesToTheFieldsAsThisScreenDoes)
{
    const QString max = QStringLiteral("MojoodiMax");
    const QString min = QStringLiteral("MojoodiMin");
    // The filed lists are compared in order. Some messages are keyed to a field other than the one
    // broken: a reorder point of 40 under a minimum of 50 is keyed to MojoodiMax.
    const struct {
        const char *what;
        std::initializer_list<std::pair<const char *, const char *>> cells;
        QStringList filed;
    } cases[] = {
        {"maximum 100, reorder point 120", {{"SefareshPoint", "120"}, {"MojoodiMax", "100"}},
         {max + QStringLiteral("= حداکثرموجودي بايد بزرگتر يا مساوي نقطه سفارش باشند")}},
        {"minimum 50, reorder point 40", {{"MojoodiMin", "50"}, {"SefareshPoint", "40"}, {"MojoodiMax", "100"}},
         {max + QStringLiteral("=نقطه سفارش بايد بزرگتر يا مساوي حداقل موجودي باشد")}},
        {"safety 60, minimum 50", {{"Etminan", "60"}, {"MojoodiMin", "50"}, {"SefareshPoint", "60"}, {"MojoodiMax", "100"}},
         {min + QStringLiteral("=ذخيره اطمينان بايد کوچکتر يا مساوي حداقل موجودي باشد")}},
        {"maximum 0", {{"SefareshPoint", "10"}, {"MojoodiMax", "0"}},
         {max + QStringLiteral("=مقادير حداکثرموجودي و نقطه سفارش بايد بزرگتر از صفر باشند"),
          max + QStringLiteral("= حداکثرموجودي بايد بزرگتر يا مساوي نقطه سفارش باشند")}},
        {"a negative minimum and safety stock", {{"Etminan", "-1"}, {"MojoodiMin", "-1"}, {"SefareshPoint", "10"}, {"MojoodiMax", "20"}},
         {min + QStringLiteral("=مقادير حداقل موجودي و ذخيره اطمينان بايد بزرگتر يا مساوي صفر باشند")}},
        {"a sound row", {{"Etminan", "5"}, {"MojoodiMin", "10"}, {"SefareshPoint", "20"}, {"MojoodiMax", "60"}}, {}},
    };
    open();
    showGoods("1.101", "100002");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Counted per case, so only a case with no filed entries may grow the table by one.
        const qint64 before = count(QStringLiteral("aSefareshParam"));
        boxes.clear();
        press(rows(), CmdNew);
        for (const auto &[field, text] : c.cells)
            typeCell(rows(), QString::fromLatin1(field), QString::fromUtf8(text));
        saveRow(rows());
        EXPECT_EQ(filed, c.filed);
        EXPECT_EQ(count(QStringLiteral("aSefareshParam")), before + (c.filed.isEmpty() ? 1 : 0));
        // A refused save leaves the view in edit mode; aborting lets the next case press New.
        if (rows().State() != 0)
            press(rows(), CmdAbort);
    }
}

TEST_F(OlderOrderingScreenTest, TheDateRuleJudgesOnlyTheGoodsRowWhoseRowWasEdited)
{
    // Rows of the warehouse's goods item in 1399 and 1403, and one of another goods item.
    warehouse().Execute(QStringLiteral(
        "INSERT INTO aSefareshParam (SefareshParamSN, VemakID, KalaID, SefareshDate, Etminan, MojoodiMin, SefareshPoint, MojoodiMax) "
        "VALUES (97001.101, 1.101, 2.101, '991201', 1, 2, 3, 4), (97002.101, 1.101, 2.101, '030201', 1, 2, 3, 4), "
        "(97003.101, 1.101, 4.101, '030101', 1, 2, 3, 4)"));
    assignToProduction();
    open();
    // Cases run in order and build on each other. Case 1 types 030101 against row 97002's 030201
    // and is refused. Case 2 stores 030301 there. Case 3 moves 97001 from 991201 to 030115 and is
    // accepted, so the rule compares with the edited row's own date at Edit, not with the other
    // row's later date.
    const struct {
        const char *what;
        const char *code;
        const char *row;
        const char *typed;
        bool refused;
    } cases[] = {
        {"a month before the edited row's date", "100002", "97002.101", "1403/01/01", true},
        {"a month after it", "100002", "97002.101", "1403/03/01", false},
        {"from 1399 into 1403", "100002", "97001.101", "1403/01/15", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        showGoods("1.101", c.code);
        showRow(rows(), key(c.row));
        press(rows(), CmdEdit);
        typeCell(rows(), QStringLiteral("SefareshDate_Text"), QString::fromLatin1(c.typed));
        saveRow(rows());
        // A refusal has to show three ways: a box, a filed entry on SefareshDate, and the view
        // left in edit mode.
        EXPECT_EQ(boxes.texts().join(u'|').contains(kOlderDateRule), c.refused) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(filed.contains(QStringLiteral("SefareshDate=") + kOlderDateRule), c.refused);
        EXPECT_EQ(rows().State() != 0, c.refused);
        if (rows().State() != 0)
            press(rows(), CmdAbort);
    }
    // Typed 1403/01/15 is stored as 030115.
    EXPECT_EQ(stored("SefareshDate", "97001.101"), QStringLiteral("030115"));
    EXPECT_EQ(stored("SefareshDate", "97002.101"), QStringLiteral("030301"));

    // The date remembered at an Edit of the one goods row does not judge the other's rows.
    showGoods("1.101", "100002");
    showRow(rows(), key("97002.101"));
    press(rows(), CmdEdit);
    press(rows(), CmdAbort);
    // Aborting the edit keeps the date remembered at Edit.
    EXPECT_EQ(w().parameterRows()->rememberedDate(), QStringLiteral("030301"));
    showGoods("1.101", "100004");
    // Showing another goods row clears the remembered date.
    EXPECT_EQ(w().parameterRows()->rememberedDate(), QString());
    boxes.clear();
    // With the date cleared, 030115 is accepted for 97003, even though it is earlier than 030301.
    showRow(rows(), key("97003.101"));
    press(rows(), CmdEdit);
    typeCell(rows(), QStringLiteral("SefareshDate_Text"), QStringLiteral("1403/01/15"));
    saveRow(rows());
    EXPECT_EQ(rows().State(), 0) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(stored("SefareshDate", "97003.101"), QStringLiteral("030115"));
    // Another warehouse clears it as well.
    showGoods("1.101", "100002");
    showRow(rows(), key("97002.101"));
    press(rows(), CmdEdit);
    press(rows(), CmdAbort);
    // The date is set again before the warehouse change, so the next check is not trivially empty.
    EXPECT_FALSE(w().parameterRows()->rememberedDate().isEmpty());
    showGoods("5.101", "100002");
    EXPECT_EQ(w().parameterRows()->rememberedDate(), QString());
}

// Both forms end their goods before the parameter rows; the older one its warehouses last.
TEST_F(OlderOrderingScreenTest, TheGoodsEndBeforeTheirRowsAtTheClose)
{
    // The same class under its own name: goods come from DV_aKala, and there is no warehouse view.
    auto &live = openScreen<frmVemakSefaresh_WithoutVemak>("frmVemakSefaresh_WithoutVemak");
    // ViewEndOrder records the order in which the labelled views end while the screen closes.
    ViewEndOrder liveOrder(live, {{live.DV_aKala, QStringLiteral("goods")}, {live.DV_aSefareshParam, QStringLiteral("rows")}});
    live.close();
    ASSERT_TRUE(live.isUnloaded());
    EXPECT_EQ(liveOrder.ended(), (QStringList{"goods", "rows"}));

    open();
    ViewEndOrder olderOrder(w(), {{w().DV_aVemak, QStringLiteral("warehouses")},
                                  {w().DV_V_VemakSefaresh, QStringLiteral("goods")},
                                  {w().DV_aSefareshParam, QStringLiteral("rows")}});
    w().close();
    ASSERT_TRUE(w().isUnloaded());
    // In the per-warehouse form the warehouses end after both the goods and the rows.
    EXPECT_EQ(olderOrder.ended(), (QStringList{"goods", "rows", "warehouses"}));
}

TEST_F(OlderOrderingScreenTest, TheScreensTextsRunOnTheEmbeddedSchema)
{
    // Skips the test when the corpus is not present.
    VEMAK_SKIP_WITHOUT_CORPUS();
    int ran = 0;
    for (const CorpusEntry &entry : corpusEntriesOf({QStringLiteral("frmVemakSefaresh")})) {
        SCOPED_TRACE(corpusPlace(entry));
        QString text = entry.text;
        // The placeholders get the same keys the other tests use: user 1, raw-materials kind
        // 1.101, goods item 2.101 and warehouse 1.101.
        text.replace(QStringLiteral("{gUserID}"), QStringLiteral("1"))
            .replace(QStringLiteral("{DcbNoeKala value}"), QStringLiteral("1.101"))
            .replace(QStringLiteral("{KalaSN}"), QStringLiteral("2.101"))
            .replace(QStringLiteral("{VemakID}"), QStringLiteral("1.101"));
        ++ran;
        // The only select entry here is the kind query, so it returns one row per aNoekala row.
        if (entry.kind == u"select") {
            EXPECT_EQ(warehouse().Execute(text).recordCount(), count(QStringLiteral("aNoekala")));
            continue;
        }
        // The table a fragment belongs to is picked from its text. VemakSn points to aVemak;
        // NoekalaID, or any order-by entry, points to the goods view; any other fragment goes to
        // aSefareshParam and is only required to run.
        const QString source = text.contains(QStringLiteral("VemakSn")) ? QStringLiteral("aVemak")
                               : text.contains(QStringLiteral("NoekalaID")) || entry.kind == u"orderby"
                                   ? QStringLiteral("V_VemakSefaresh")
                                   : QStringLiteral("aSefareshParam");
        // The fragment follows WHERE or ORDER BY, depending on the entry's kind.
        const datalib::Recordset rs = warehouse().Execute(QStringLiteral("SELECT * FROM ") + source +
                                                          (entry.kind == u"where" ? QStringLiteral(" WHERE ") : QStringLiteral(" ORDER BY ")) +
                                                          text);
        if (source == u"aVemak")
            EXPECT_EQ(rs.recordCount(), count(QStringLiteral("aUserVemakForparameter"), QStringLiteral("UserID = 1")));
        else if (source == u"V_VemakSefaresh" && entry.kind == u"where")
            EXPECT_EQ(rs.recordCount(), count(QStringLiteral("V_VemakSefaresh"), QStringLiteral("NoekalaID = 1.101")));
        else if (entry.kind == u"orderby")
            EXPECT_EQ(rs.recordCount(), count(QStringLiteral("V_VemakSefaresh")));
    }
    // The screen is expected to contribute exactly five texts; a different count means a text was
    // added or lost.
    EXPECT_EQ(ran, 5);
}

}  // namespace
