// The exit permits' procedures on the demo folder: the numbering series, the two number
// tests, the void, the rows written from the issue document, the delete of a temporary
// permit, the gate check for a record a permit names, the unique numbers at save, and two
// sessions taking numbers at once.

#include "ExitPermitFixture.h"

using namespace vemak;
using namespace vemak::test;

namespace {

// Adds nothing to the permit fixture; the tests call the stored procedures directly through the
// fixture's connections.
class PermitProcedures : public PermitTest {};

TEST_F(PermitProcedures, NumbersRunPerWarehouseAndYear)
{
    // In each row, the second field is the warehouse, the third the factory, the fourth the
    // number, the fifth the date, and the eighth the state. Permit 3.101 is from year 02. Permit
    // 4.101 belongs to warehouse 5.101. Permit 7.101 is a factory permit.
    const PermitRow permits[] = {
        {"1.101", "1.101", nullptr, "030001", "030110", "7.101", nullptr, 2},
        {"2.101", "1.101", nullptr, "030007", "030120", "8.101", nullptr, 4},
        {"3.101", "1.101", nullptr, "020015", "021201", "11.101", nullptr, 2},
        {"4.101", "5.101", nullptr, "030041", "030201", nullptr, nullptr, 2},
        // Neither typed text is of the series.
        {"5.101", "1.101", nullptr, "03A999", "030202", nullptr, nullptr, 2},
        {"6.101", "1.101", nullptr, "0399999", "030202", nullptr, nullptr, 2},
        {"7.101", nullptr, "1.101", "039000", "030202", nullptr, nullptr, 2},
    };
    for (const PermitRow &p : permits)
        addPermit(p);
    // Warehouse 1.101 in year 03 holds 030001 and 030007 of the series, so the next number is
    // 030008. The 030007 belongs to the void permit 2.101, so a void permit's number still counts.
    // In year 02 the 020015 gives 020016. Years 99 and 04 hold nothing, so they get 990001 and
    // 040001. Warehouse 5.101 gets 030042. Warehouse 1.102 gets 030001.
    const struct {
        const char *kind;
        QVariant date;
        const char *warehouse;
        QString expected;
    } cases[] = {
        {"Mojavez", QStringLiteral("030302"), "1.101", QStringLiteral("030008")},
        {"mojavez", QStringLiteral("1403/03/02"), "1.101", QStringLiteral("030008")},
        {"Mojavez", QStringLiteral("14030302"), "1.101", QStringLiteral("030008")},
        {"Mojavez", QStringLiteral("021229"), "1.101", QStringLiteral("020016")},
        {"Mojavez", QStringLiteral("991230"), "1.101", QStringLiteral("990001")},
        {"Mojavez", QStringLiteral("040101"), "1.101", QStringLiteral("040001")},
        {"Mojavez", QStringLiteral("030302"), "5.101", QStringLiteral("030042")},
        {"Mojavez", QStringLiteral("030302"), "1.102", QStringLiteral("030001")},
        {"Sanad", QStringLiteral("030302"), "1.101", QStringLiteral("! شماره گذاري «Sanad» تعريف نشده است")},
        {"Mojavez", QStringLiteral("031340"), "1.101", QStringLiteral("! ") + QStringLiteral("تاريخ مجوز خروج صحيح نيست")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + dbvalue::toText(c.date).toStdString() + " " + c.warehouse);
        const QString got = nextNumber(QString::fromLatin1(c.kind), c.date, key(c.warehouse));
        // An error answer starts with "!". The undefined-series text is compared whole, while the
        // bad date (month 13) is checked only by that prefix.
        if (c.expected.startsWith(u'!') && !c.expected.contains(QStringLiteral("Sanad")))
            EXPECT_TRUE(got.startsWith(u'!')) << got.toStdString();
        else
            EXPECT_EQ(got, c.expected);
    }
}

TEST_F(PermitProcedures, TheNumberTestsCountThePermitsOfTheWarehouseOrFactory)
{
    // Permit 4.101 is a temporary factory permit (state 1) with the number 1002.
    const PermitRow permits[] = {
        {"1.101", "1.101", nullptr, "030001", "030110", "7.101", nullptr, 2},
        {"2.101", "5.101", nullptr, "030002", "030110", nullptr, nullptr, 2},
        {"3.101", nullptr, "1.101", "1001", "030110", nullptr, nullptr, 2},
        {"4.101", nullptr, "2.101", "1002", "030110", nullptr, nullptr, 1},
    };
    for (const PermitRow &p : permits)
        addPermit(p);
    // The warehouse procedure trims the number, so " 030001 " is found. It counts only the given
    // warehouse, so 030001 at 5.101 gives 0. The factory number 1001 is no warehouse permit's
    // number. The factory procedure takes its owner as text. It finds 1002 at factory 2.101 even
    // though that permit is temporary, and gives 0 for an empty or non-numeric owner.
    const struct {
        const char *procedure;
        const char *number;
        QVariant owner;
        int expected;
    } cases[] = {
        {"sp_ShomarehMojavezVemakExists", "030001", key("1.101"), 1},
        {"sp_ShomarehMojavezVemakExists", " 030001 ", key("1.101"), 1},
        {"sp_ShomarehMojavezVemakExists", "030001", key("5.101"), 0},
        {"sp_ShomarehMojavezVemakExists", "030002", key("5.101"), 1},
        {"sp_ShomarehMojavezVemakExists", "1001", key("1.101"), 0},
        {"sp_ShomarehMojavezVemakExists", "", key("1.101"), 0},
        {"sp_ShomarehMojavezExists", "1001", QStringLiteral("1.101"), 1},
        {"sp_ShomarehMojavezExists", "1001", QStringLiteral("2.101"), 0},
        {"sp_ShomarehMojavezExists", "1002", QStringLiteral("2.101"), 1},
        {"sp_ShomarehMojavezExists", "030001", QStringLiteral("1.101"), 0},
        {"sp_ShomarehMojavezExists", "1001", QString(), 0},
        {"sp_ShomarehMojavezExists", "1001", QStringLiteral("كارخانه"), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.procedure) + " " + c.number + " " + dbvalue::toText(c.owner).toStdString());
        // The owner's type chooses the parameter type: a text owner is passed as Text, and a key
        // is passed as Decimal.
        const int rc = warehouse().CallSP(QString::fromLatin1(c.procedure),
                                          {datalib::SpArg::in(QString::fromUtf8(c.number), DbType::Text),
                                           datalib::SpArg::in(c.owner, c.owner.typeId() == QMetaType::QString ? DbType::Text
                                                                                                               : DbType::Decimal)});
        EXPECT_EQ(rc, c.expected);
    }
}

TEST_F(PermitProcedures, OnlyAFinalStockPermitIsVoided)
{
    const PermitRow permits[] = {
        // One live permit per voucher: the temporary one leaves on last year's voucher.
        {"1.101", "1.101", nullptr, nullptr, "030110", "11.101", nullptr, 1},
        {"2.101", "1.101", nullptr, "030001", "030110", "7.101", nullptr, 2},
        {"3.101", "1.101", nullptr, "030002", "030110", "8.101", nullptr, 4},
        {"4.101", nullptr, "1.101", "1001", "030110", nullptr, nullptr, 2},
    };
    for (const PermitRow &p : permits)
        addPermit(p);
    // The cases run in order against one database. Permit 2.101 is asked for state 1 while it is
    // still final, then voided, then refused a second time. Each refusal leaves the state and
    // number ("state|number", with "-" for no number) as they were. An unknown permit leaves
    // "(none)".
    const QString onlyFinal = QStringLiteral("فقط مجوز خروج نهايي ابطال مي گردد");
    const struct {
        const char *permit;
        int asked;
        QString message;
        QString stateAfter;
    } cases[] = {
        {"1.101", 4, onlyFinal, QStringLiteral("1|-")},
        {"3.101", 4, onlyFinal, QStringLiteral("4|030002")},
        {"4.101", 4, onlyFinal, QStringLiteral("2|1001")},
        {"2.101", 1, onlyFinal, QStringLiteral("2|030001")},
        {"9.101", 4, QStringLiteral("مجوز خروج پيدا نشد"), QStringLiteral("(none)")},
        {"2.101", 4, QString(), QStringLiteral("4|030001")},
        // Voided once, not again.
        {"2.101", 4, onlyFinal, QStringLiteral("4|030001")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.permit) + " asked " + std::to_string(c.asked));
        // The state goes in as an in-out argument carrying the asked state. Only 4, on a final
        // stock permit, changes anything.
        QVariant state = c.asked;
        QVariant message;
        warehouse().CallSP(QStringLiteral("sp_EbtalMojavez"), {datalib::SpArg::in(key(c.permit), DbType::Decimal),
                                                               datalib::SpArg::inOut(state), datalib::SpArg::out(message)});
        EXPECT_EQ(dbvalue::toText(message), c.message);
        EXPECT_EQ(permitState(key(c.permit)), c.stateAfter);
    }
}

TEST_F(PermitProcedures, RowsAreTheIssueDocumentsRowsAndAreReplacedNotAppended)
{
    addPermit({"1.101", "1.101", nullptr, nullptr, "030110", "7.101", nullptr, 1});
    // The void permit 2.101 shares voucher 8.101 and has one row of its own under key 50.101,
    // which is the table's highest key so far.
    addPermit({"2.101", "1.101", nullptr, "030002", "030110", "8.101", nullptr, 4});
    warehouse().Execute(QStringLiteral("INSERT INTO aRadifeMojavez (RadifeMojavezSN, MojavezID, KalaID, Meghdar) VALUES (50.101, 2.101, 1.101, 7)"));
    const QStringList fromVoucher{QStringLiteral("14.101:1.101:120:-"), QStringLiteral("15.101:2.101:60:-")};

    // The permit's row keys, in order.
    auto rowKeys = [&] {
        QList<Decimal> keys;
        const datalib::Recordset rs = warehouse().Execute(
            QStringLiteral("SELECT RadifeMojavezSN FROM aRadifeMojavez WHERE MojavezID = 1.101 ORDER BY RadifeMojavezSN"));
        for (const auto &row : rs.rows().rows)
            keys << dbvalue::toDecimal(row.value(0)).value_or(Decimal());
        return keys;
    };
    EXPECT_EQ(callWithKey("_sp_InsertRadifeMojavezForMojavez2", key("1.101")), QString());
    EXPECT_EQ(permitRows(key("1.101")), fromVoucher);
    // Keys of the permit's site, after the highest of the table (the demo's deleted rows too).
    const QList<Decimal> first = rowKeys();
    ASSERT_EQ(first.size(), 2);
    EXPECT_GT(first[0], dec("50.101"));
    EXPECT_EQ((first[0] - first[0].floor()).toString(), QStringLiteral("0.101"));
    EXPECT_EQ((first[1] - first[0]).normalized().toString(), QStringLiteral("1"));
    // A second fill replaces the rows instead of appending to them, so the list is the same and
    // has two entries again.
    EXPECT_EQ(callWithKey("_sp_InsertRadifeMojavezForMojavez2", key("1.101")), QString());
    EXPECT_EQ(permitRows(key("1.101")), fromVoucher) << "a second save does not double them";
    // The replaced rows' keys are not given again: the new ones follow them.
    const QList<Decimal> second = rowKeys();
    ASSERT_EQ(second.size(), 2);
    EXPECT_EQ((second[0] - first[1]).normalized().toString(), QStringLiteral("1"));
    EXPECT_EQ((second[1] - first[1]).normalized().toString(), QStringLiteral("2"));

    // Another document: its rows instead.
    warehouse().Execute(QStringLiteral("UPDATE aMojavezKhorooj SET SanadID = 8.101 WHERE MojavezSN = 1.101"));
    EXPECT_EQ(callWithKey("_sp_InsertRadifeMojavezForMojavez2", key("1.101")), QString());
    EXPECT_EQ(permitRows(key("1.101")), (QStringList{QStringLiteral("16.101:1.101:100:-"), QStringLiteral("17.101:3.101:50:-")}));

    // A void permit keeps its rows; an unknown permit is refused.
    EXPECT_EQ(callWithKey("_sp_InsertRadifeMojavezForMojavez2", key("2.101")), QString());
    EXPECT_EQ(permitRows(key("2.101")), QStringList{QStringLiteral("-:1.101:7:-")});
    EXPECT_EQ(callWithKey("_sp_InsertRadifeMojavezForMojavez2", key("9.101")), QStringLiteral("! مجوز خروج پيدا نشد"));
}

TEST_F(PermitProcedures, OnlyATemporaryPermitIsDeletedItsRowsFirst)
{
    // Permits 1.101 and 3.101 are temporary, each on its own voucher, and both have their rows
    // filled.
    addPermit({"1.101", "1.101", nullptr, nullptr, "030110", "7.101", nullptr, 1});
    // Void once it had its rows: a voucher leaves on one live permit only.
    addPermit({"3.101", "1.101", nullptr, "030002", "030110", "8.101", nullptr, 1});
    for (const char *permit : {"1.101", "3.101"})
        ASSERT_EQ(callWithKey("_sp_InsertRadifeMojavezForMojavez2", key(permit)), QString());
    // Permit 3.101 is voided by a plain UPDATE, since sp_EbtalMojavez refuses to void a permit
    // that is not final.
    warehouse().Execute(QStringLiteral("UPDATE aMojavezKhorooj SET Vaziyat = 4 WHERE MojavezSN = 3.101"));
    addPermit({"2.101", "1.101", nullptr, "030001", "030110", "8.101", nullptr, 2});
    ASSERT_EQ(callWithKey("_sp_InsertRadifeMojavezForMojavez2", key("2.101")), QString());
    const QString onlyTemporary = QStringLiteral("! فقط مجوز خروج موقت حذف مي گردد");
    // The cases run in order. First, both procedures refuse the final and the void permit, and
    // their two rows stay. Then the rows of the temporary permit 1.101 are deleted while its
    // header remains ("1|-"). Then the header is deleted. Finally, a second delete reports the
    // permit as not found.
    const struct {
        const char *procedure;
        const char *permit;
        QString answer;
        QString stateAfter;
        int rowsAfter;
    } cases[] = {
        {"sp_DelaRadifeMojavez", "2.101", onlyTemporary, QStringLiteral("2|030001"), 2},
        {"aMojavezKhorooj_Delete", "2.101", onlyTemporary, QStringLiteral("2|030001"), 2},
        {"aMojavezKhorooj_Delete", "3.101", onlyTemporary, QStringLiteral("4|030002"), 2},
        {"sp_DelaRadifeMojavez", "1.101", QString(), QStringLiteral("1|-"), 0},
        {"aMojavezKhorooj_Delete", "1.101", QString(), QStringLiteral("(none)"), 0},
        {"aMojavezKhorooj_Delete", "1.101", QStringLiteral("! مجوز خروج پيدا نشد"), QStringLiteral("(none)"), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.procedure) + " " + c.permit);
        EXPECT_EQ(callWithKey(c.procedure, key(c.permit)), c.answer);
        EXPECT_EQ(permitState(key(c.permit)), c.stateAfter);
        EXPECT_EQ(permitRows(key(c.permit)).size(), c.rowsAfter);
    }
    // A header deleted by a plain statement takes its rows with it.
    addPermit({"4.101", nullptr, "1.101", "1001", "030110"});
    // The factory permit 4.101 gets one row, which is inserted directly.
    warehouse().Execute(QStringLiteral("INSERT INTO aRadifeMojavez (RadifeMojavezSN, MojavezID, KalaDsc, VahedeSanjeshID, Meghdar) "
                                       "VALUES (90.101, 4.101, N'پالت', 1.101, 3)"));
    // A plain DELETE of the header, without any procedure, must leave no rows behind.
    warehouse().Execute(QStringLiteral("DELETE FROM aMojavezKhorooj WHERE MojavezSN = 4.101"));
    EXPECT_EQ(count(QStringLiteral("aRadifeMojavez"), QStringLiteral("MojavezID = 4.101")), 0);
}

TEST_F(PermitProcedures, AGateRecordAPermitNamesStaysAsItIs)
{
    // The void permit names gate record 2.101.
    addPermit({"1.101", "1.101", nullptr, "030001", "030110", "7.101", "2.101", 4});
    const QString named = QStringLiteral("براي اين ماشين مجوز خروج صادر شده است و قابل تغيير نيست");
    const struct {
        QVariant record;
        QString message;
    } cases[] = {
        {key("2.101"), named},  // even by a void permit
        {key("3.101"), QString()},
        {key("1.101"), QStringLiteral("خروج اين ماشين اعلام شده است و قابل تغيير نيست")},
        {key("0.101"), QString()},  // a new row
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(dbvalue::toText(c.record).toStdString());
        QVariant message;
        warehouse().CallSP(QStringLiteral("sp_Check_VoroodKhorooj"),
                           {datalib::SpArg::in(c.record, DbType::Decimal), datalib::SpArg::out(message)});
        EXPECT_EQ(dbvalue::toText(message), c.message);
    }
}

TEST_F(PermitProcedures, ANumberTwiceIsRefusedAtSavePerWarehouseAndPerFactory)
{
    // Warehouse 1.101 already holds 030001, and factory 1.101 already holds 1001.
    addPermit({"1.101", "1.101", nullptr, "030001", "030110", "7.101", nullptr, 2});
    addPermit({"2.101", nullptr, "1.101", "1001", "030110"});
    const struct {
        PermitRow permit;
        bool refused;
    } cases[] = {
        {{"3.101", "1.101", nullptr, "030001", "030110"}, true},
        {{"4.101", "5.101", nullptr, "030001", "030110"}, false},
        {{"5.101", nullptr, "1.101", "1001", "030110"}, true},
        {{"6.101", nullptr, "2.101", "1001", "030110"}, false},
        // Temporary stock permits carry no number, as many as there are.
        {{"7.101", "1.101", nullptr, nullptr, "030110"}, false},
        {{"8.101", "1.101", nullptr, nullptr, "030110"}, false},
        {{"9.101", "1.101", nullptr, "", "030110"}, false},
        {{"10.101", "1.101", nullptr, "", "030110"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.permit.key);
        // A refusal arrives as a DbError thrown by addPermit's insert. A case that does not throw
        // must be one marked as not refused.
        try {
            addPermit(c.permit);
            EXPECT_FALSE(c.refused);
        } catch (const DbError &e) {
            EXPECT_TRUE(c.refused) << e.message().toStdString();
            EXPECT_EQ(e.message(), QStringLiteral("شماره سند تكراري است"));
        }
    }
}

// Both users fetch the same next number; the second save is refused, and saving again
// takes the next: no two stored permits share a number.
TEST_F(PermitProcedures, TwoSessionsSavingAtOnceNeverShareANumber)
{
    // This is a second connection to the same database, standing for the other user's session.
    std::shared_ptr<datalib::Connection> other = open("Vemak");
    // Two temporary permits on different vouchers, neither of them numbered yet.
    addPermit({"1.101", "1.101", nullptr, nullptr, "030110", "7.101"});
    addPermit({"2.101", "1.101", nullptr, nullptr, "030110", "8.101"});
    const QString first = nextNumber(QStringLiteral("Mojavez"), QStringLiteral("030302"), key("1.101"));
    QVariant second;
    // The other session calls the numbering procedure itself with the kind, date, warehouse, two
    // NULLs and an output argument. It gets 030001 too, because asking for a number reserves
    // nothing.
    other->CallSP(QStringLiteral("sp_GetAllShomarehSanad"),
                  {datalib::SpArg::in(QStringLiteral("Mojavez")), datalib::SpArg::in(QStringLiteral("030302")),
                   datalib::SpArg::in(key("1.101"), DbType::Decimal), datalib::SpArg::in(QVariant()),
                   datalib::SpArg::in(QVariant()), datalib::SpArg::out(second)});
    EXPECT_EQ(first, QStringLiteral("030001"));
    EXPECT_EQ(dbvalue::toText(second), first);
    const QString save = QStringLiteral("UPDATE aMojavezKhorooj SET Vaziyat = 2, Shomareh = ? WHERE MojavezSN = ?");
    warehouse().Execute(save, {first, key("1.101")});
    // The second save with the same number throws a DbError, and permit 2.101 stays temporary with
    // no number.
    EXPECT_THROW(other->Execute(save, {second, key("2.101")}), DbError);
    EXPECT_EQ(permitState(key("2.101")), QStringLiteral("1|-"));
    // Asked again after the first save, the series now sees 030001 and gives 030002.
    const QString again = nextNumber(QStringLiteral("Mojavez"), QStringLiteral("030302"), key("1.101"));
    other->Execute(save, {again, key("2.101")});
    EXPECT_EQ(permitState(key("1.101")), QStringLiteral("2|030001"));
    EXPECT_EQ(permitState(key("2.101")), QStringLiteral("2|030002"));
}

}  // namespace
