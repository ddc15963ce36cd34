// The gate register's procedures on the demo folder, called through a connection as the
// register and its report call them: the check before a save or delete, the exit
// announcement, and the report's rows, range and text filters. The rows of each case sit in
// the head office's warehouse (1.102), which the demo's register leaves empty.

#include "platform/datalib/Connection.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::datalib;
using vemak::test::TestDataFolder;

namespace {

// Tests compare these messages as exact text, so any change of wording or letter form in the
// procedures must be matched here. kExitAnnounced is what the check returns for any row with an
// exit date, even one a notice also names (105.101), so it takes precedence over kNamedByNotice.
const QString kExitAnnounced = QStringLiteral("خروج اين ماشين اعلام شده است و قابل تغيير نيست");
const QString kAlreadyLeft = QStringLiteral("خروج اين ماشين قبلا اعلام شده است");
const QString kNamedByNotice = QStringLiteral("اين ورود ماشين در اطلاعيه ورود ثبت شده است و قابل تغيير نيست");
// The exit announcement returns this for a key that no row has and for a null key, while the check
// answers both of those with an empty message.
const QString kUnknownGateRecord = QStringLiteral("ركورد ورود اين ماشين پيدا نشد");
const QString kExitBeforeEntry = QStringLiteral("زمان خروج ماشين قبل از زمان ورود آن است");
const QString kBadExitDate = QStringLiteral("تاريخ خروج صحيح نيست");
const QString kBadExitTime = QStringLiteral("ساعت خروج صحيح نيست");

// Turns key text such as "101.101" into the decimal database value that every key parameter and
// key column in these tests is given as.
QVariant gateKey(const char *text)
{
    return dbvalue::fromDecimal(dec(text));
}

// One register row as text. A nullptr field is inserted as NULL, but "" is inserted as an empty
// string, which the check still treats as inside (row 103.101).
struct GateRow {
    const char *key;
    const char *vehicle;
    const char *driver;
    const char *entryDate;
    const char *entryTime;
    const char *exitDate;  // nullptr: still inside
    const char *exitTime;
};

class ReceivingProcedures : public ::testing::Test {
protected:
    // Inserts straight into the table, so no procedure check runs. The default warehouse is the
    // head office's, and the remark is always the same fixed text.
    void addRow(const GateRow &r, const char *warehouse = "1.102")
    {
        // Maps nullptr to a null QVariant so the column gets NULL rather than an empty string.
        const auto text = [](const char *t) { return t ? QVariant(QString::fromUtf8(t)) : QVariant(); };
        vemak->Execute(QStringLiteral("INSERT INTO aVoroodKhorooj (VoroodKhoroojId, VemakId, Shomareh, NameRanandeh, "
                                      "Tozih, DateVorood, TimeVorood, DateKorooj, TimeKorooj) "
                                      "VALUES (?, ?, ?, ?, N'آزمون', ?, ?, ?, ?)"),
                       {gateKey(r.key), gateKey(warehouse), text(r.vehicle), text(r.driver), text(r.entryDate),
                        text(r.entryTime), text(r.exitDate), text(r.exitTime)});
    }
    // An empty result means the register may save or delete the row. A null output and an empty
    // string both give an empty QString here, so the cases cannot tell them apart.
    QString check(const QVariant &key)
    {
        QVariant message;
        vemak->CallSP(QStringLiteral("sp_Check_VoroodKhorooj"), {SpArg::in(key), SpArg::out(message)});
        return message.toString();
    }
    // The procedure takes the time before the date, the reverse of the table's column order. The
    // returned message is empty when the exit is stamped.
    QString announce(const QVariant &key, const QString &time, const QString &date)
    {
        QVariant message;
        vemak->CallSP(QStringLiteral("sp_Set_ElamKhorooj"),
                      {SpArg::in(key), SpArg::in(time), SpArg::in(date), SpArg::out(message)});
        return message.toString();
    }
    // "date time" of a row's exit stamp, "-" for each part not set.
    QString exitStamp(const char *key)
    {
        // ISNULL turns an unset part into "-", so a row whose exit was never written reads "- -".
        const Recordset rs = vemak->Execute(
            QStringLiteral("SELECT ISNULL(DateKorooj, '-'), ISNULL(TimeKorooj, '-') FROM aVoroodKhorooj WHERE VoroodKhoroojId = ?"),
            {gateKey(key)});
        return rs.value(0).toString() + u' ' + rs.value(1).toString();
    }
    // The report's rows as "vehicle|driver|entry date|entry time|exit date|exit time".
    QStringList report(const QVariant &warehouse, const QString &from, const QString &to, const QString &vehicle,
                       const QString &driver)
    {
        // Parameter order is warehouse, from, to, vehicle, driver. The column names of each call
        // are kept in `columns` for the assertion after the report cases.
        Recordset rs = vemak->SPRecordset(QStringLiteral("spr_VoroodKhorooj"),
                                          {SpArg::in(warehouse), SpArg::in(from), SpArg::in(to), SpArg::in(vehicle),
                                           SpArg::in(driver)});
        // Cleared on each call, so `columns` holds only the last report's names. That call may
        // return no rows and still have all its fields.
        columns.clear();
        for (int c = 0; c < rs.fieldCount(); ++c)
            columns << rs.fieldName(c);
        QStringList rows;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            // Columns 1 to 6 only, from vehicle to exit time. The warehouse name (column 0) and
            // the remark (column 7) are left out. Null exit parts become empty cells, which gives
            // the trailing "||" of an open row.
            for (int c = 1; c < 7; ++c)
                cells << dbvalue::toText(rs.value(c));
            rows << cells.join(u'|');
        }
        return rows;
    }

    // Declared before `vemak` because members are built in declaration order and the connection's
    // lambda needs folder.server(). gtest builds a new fixture for each test, so each test's
    // inserts land in a fresh demo folder.
    TestDataFolder folder{TestDataFolder::WithDemo};
    std::unique_ptr<Connection> vemak = [this] {
        auto c = NewConnection(folder.server(), QStringLiteral("Vemak"), QStringLiteral("kuzprogrammer"), QString());
        c->OpenConnection();
        return c;
    }();
    // Filled by report(); read only after it has been called.
    QStringList columns;
};

// Rows 104 and 105 are tied to notices by VoroodKhoroojId. Only a row with an exit date or a
// naming notice is refused. A new row's site key, an unknown key and a null key all pass with an
// empty message.
TEST_F(ReceivingProcedures, TheCheckRefusesOnlyARowThatHasLeft)
{
    addRow({"101.101", "11 الف 111", "راننده يك", "030912", "08:00", nullptr, nullptr});
    addRow({"102.101", "22 ب 222", "راننده دو", "030912", "09:00", "030912", "11:00"});
    addRow({"103.101", "33 ج 333", "راننده سه", "030912", "09:30", "", nullptr});
    addRow({"104.101", "44 د 444", "راننده چهار", "030912", "10:00", nullptr, nullptr});
    addRow({"105.101", "55 س 555", "راننده پنج", "030912", "10:30", "030912", "12:00"});
    // Each notice reuses its gate row's key as its own BarnamehSN.
    for (const char *gate : {"104.101", "105.101"})
        vemak->Execute(QStringLiteral("INSERT INTO aBarnameh (BarnamehSN, Date, VemakID, VoroodKhoroojId) VALUES (?, '030912', 1.102, ?)"),
                       {gateKey(gate) , gateKey(gate)});
    const struct {
        const char *name;
        QVariant key;
        QString message;
    } cases[] = {
        {"an open row", gateKey("101.101"), QString()},
        {"a row that has left", gateKey("102.101"), kExitAnnounced},
        {"an empty exit date is still inside", gateKey("103.101"), QString()},
        {"a row an arrival notice names", gateKey("104.101"), kNamedByNotice},
        {"a row that has left and is named", gateKey("105.101"), kExitAnnounced},
        {"a new row's key, the site identifier", gateKey("0.101"), QString()},
        {"a key no row has", gateKey("999.101"), QString()},
        {"no key", QVariant(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(check(c.key), c.message);
    }
}

// The date may come as six digits, eight digits or slashed, and is always stored as six digits.
// For example "1403/09/12" becomes "030912". The comparison with the entry uses the full year:
// exit 14000101 00:10 after entry 991230 23:50 is accepted although its stored text "000101" sorts
// lower, and 991230 before a 000101 entry is refused.
TEST_F(ReceivingProcedures, TheExitIsStampedOnceInTheStoredForm)
{
    const struct {
        const char *name;
        GateRow row;
        QString time;
        QString date;
        QString message;
        QString stamp;  // the row's exit stamp afterwards
    } cases[] = {
        {"six digits", {"201.101", "v", "d", "030912", "08:00", nullptr, nullptr}, "10:30", "030912", {}, "030912 10:30"},
        {"eight digits", {"202.101", "v", "d", "030912", "08:00", nullptr, nullptr}, "10:30", "14030912", {}, "030912 10:30"},
        {"slashed", {"203.101", "v", "d", "030912", "08:00", nullptr, nullptr}, "10:30", "1403/09/12", {}, "030912 10:30"},
        {"a 1399 day", {"204.101", "v", "d", "991207", "09:05", nullptr, nullptr}, "17:00", "991207", {}, "991207 17:00"},
        {"across the new century", {"205.101", "v", "d", "991230", "23:50", nullptr, nullptr}, "00:10", "14000101", {},
         "000101 00:10"},
        {"the same minute as the entry", {"206.101", "v", "d", "030912", "08:00", nullptr, nullptr}, "08:00", "030912", {},
         "030912 08:00"},
        {"already left", {"207.101", "v", "d", "030912", "08:00", "030912", "09:00"}, "10:30", "030912", kAlreadyLeft,
         "030912 09:00"},
        {"a day before the entry", {"208.101", "v", "d", "030912", "08:00", nullptr, nullptr}, "10:30", "030911",
         kExitBeforeEntry, "- -"},
        {"earlier the same day", {"209.101", "v", "d", "030912", "08:00", nullptr, nullptr}, "07:59", "030912",
         kExitBeforeEntry, "- -"},
        {"1399 before a 1400 entry", {"210.101", "v", "d", "000101", "08:00", nullptr, nullptr}, "10:00", "991230",
         kExitBeforeEntry, "- -"},
        {"a time that is none", {"211.101", "v", "d", "030912", "08:00", nullptr, nullptr}, "25:10", "030912", kBadExitTime,
         "- -"},
        {"a day not in the calendar", {"212.101", "v", "d", "030912", "08:00", nullptr, nullptr}, "10:30", "031330",
         kBadExitDate, "- -"},
        {"no date", {"213.101", "v", "d", "030912", "08:00", nullptr, nullptr}, "10:30", "", kBadExitDate, "- -"},
    };
    // Each case inserts its own row before announcing, so the cases share nothing. A refused
    // announcement must leave both exit parts unset ("- -"), not half written.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        addRow(c.row);
        EXPECT_EQ(announce(gateKey(c.row.key), c.time, c.date), c.message);
        EXPECT_EQ(exitStamp(c.row.key), c.stamp);
    }
    // A second announcement of a stamped row changes nothing.
    EXPECT_EQ(announce(gateKey("201.101"), QStringLiteral("18:00"), QStringLiteral("030913")), kAlreadyLeft);
    // The refused second announcement keeps the first stamp, not the 030913 18:00 it was given.
    EXPECT_EQ(exitStamp("201.101"), QStringLiteral("030912 10:30"));
    EXPECT_EQ(announce(gateKey("999.101"), QStringLiteral("10:00"), QStringLiteral("030912")), kUnknownGateRecord);
    EXPECT_EQ(announce(QVariant(), QStringLiteral("10:00"), QStringLiteral("030912")), kUnknownGateRecord);
}

// Rows 301 to 304 are in the head office. Row 305 is in warehouse 1.101 with a vehicle that
// contains "12", so it would show up in the vehicle-filter case if the warehouse were ignored.
TEST_F(ReceivingProcedures, TheReportListsTheWarehousesRangeNewestFirst)
{
    // 1399/12/07 and 1403/09/12 in the stored form: the later day sorts first although its
    // text is the smaller.
    addRow({"301.101", "12 ب 345", "علي رضايي", "991207", "09:05", "991207", "12:00"});
    addRow({"302.101", "45 د 678", "حسن كريمي", "030912", "08:00", nullptr, nullptr});
    addRow({"303.101", "12 س 999", "كاظم نوري", "030912", "14:30", nullptr, nullptr});
    addRow({"304.101", "77 ل 100", "رضا موسوي", "020101", "10:00", "020102", "07:00"});
    addRow({"305.101", "12 م 000", "خارج از انبار", "030912", "15:00", nullptr, nullptr}, "1.101");
    const QVariant head = gateKey("1.102");
    // Report dates come out as a four-digit year with slashes, rebuilt from the six-digit stored
    // form. An open row ends with two empty exit cells.
    const QString r301 = QStringLiteral("12 ب 345|علي رضايي|1399/12/07|09:05|1399/12/07|12:00");
    const QString r302 = QStringLiteral("45 د 678|حسن كريمي|1403/09/12|08:00||");
    const QString r303 = QStringLiteral("12 س 999|كاظم نوري|1403/09/12|14:30||");
    const QString r304 = QStringLiteral("77 ل 100|رضا موسوي|1402/01/01|10:00|1402/01/02|07:00");
    // Ranges accept either date form at each end, even mixed. A from later than to gives nothing
    // rather than being swapped. Both text filters match part of the value and must both hold. The
    // driver filter treats the Persian and Arabic yeh as one letter.
    const struct {
        const char *name;
        QString from;
        QString to;
        QString vehicle;
        QString driver;
        QStringList rows;
    } cases[] = {
        {"every day, no text filter", "990101", "031229", {}, {}, {r303, r302, r304, r301}},
        {"eight-digit ends", "13990101", "14031229", {}, {}, {r303, r302, r304, r301}},
        {"ends of both forms", "991201", "14021229", {}, {}, {r304, r301}},
        {"one day", "030912", "030912", {}, {}, {r303, r302}},
        {"from after to", "031229", "990101", {}, {}, {}},
        {"part of a vehicle number", "990101", "031229", QStringLiteral("12"), {}, {r303, r301}},
        {"vehicle and driver", "990101", "031229", QStringLiteral("12"), QStringLiteral("نوري"), {r303}},
        {"the driver typed with the Persian yeh", "990101", "031229", {}, QStringLiteral("علی"), {r301}},
        {"no match", "990101", "031229", QStringLiteral("999999"), {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(report(head, c.from, c.to, c.vehicle, c.driver), c.rows);
    }
    // Eight columns: the warehouse name first and the remark last, the two that report() leaves
    // out of its cells.
    EXPECT_EQ(columns, (QStringList{QStringLiteral("وماک"), QStringLiteral("شماره ماشين"), QStringLiteral("نام راننده"),
                                    QStringLiteral("تاريخ ورود"), QStringLiteral("ساعت ورود"), QStringLiteral("تاريخ خروج"),
                                    QStringLiteral("ساعت خروج"), QStringLiteral("توضيحات")}));
    // A null warehouse matches no row, even over the full range.
    EXPECT_TRUE(report(QVariant(), QStringLiteral("990101"), QStringLiteral("031229"), {}, {}).isEmpty());
}

// The three rows are on one day in the head office, so the text filters alone choose among them.
// %, _, [ ] and an apostrophe must match as plain characters: "B%" finds only AB%1, not AB11, and
// "_" finds only A_B1. The last case, if pasted into SQL, would match every row.
TEST_F(ReceivingProcedures, TheReportsTextFiltersAreLiteral)
{
    addRow({"401.101", "AB%1", "O'Neil", "030101", "08:00", nullptr, nullptr});
    addRow({"402.101", "AB11", "ONeil", "030101", "09:00", nullptr, nullptr});
    addRow({"403.101", "A_B1", "O[N]eil", "030101", "10:00", nullptr, nullptr});
    const struct {
        const char *name;
        QString vehicle;
        QString driver;
        QStringList vehicles;
    } cases[] = {
        {"percent", QStringLiteral("B%"), {}, {QStringLiteral("AB%1")}},
        {"underscore", QStringLiteral("_"), {}, {QStringLiteral("A_B1")}},
        {"apostrophe", {}, QStringLiteral("'"), {QStringLiteral("AB%1")}},
        {"bracket", {}, QStringLiteral("[N]"), {QStringLiteral("A_B1")}},
        {"an apostrophe that would end a pasted text", {}, QStringLiteral("' OR '1'='1"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList vehicles;
        // The first '|' field of a report row is the vehicle number.
        for (const QString &row : report(gateKey("1.102"), QStringLiteral("030101"), QStringLiteral("030101"), c.vehicle,
                                         c.driver))
            vehicles << row.section(u'|', 0, 0);
        EXPECT_EQ(vehicles, c.vehicles);
    }
}

// The demo's register: rows of two warehouses dated from the folder's making, some inside.
TEST_F(ReceivingProcedures, TheDemoRegisterHasVehiclesInsideAndGone)
{
    // Checks the demo data itself: rows in two warehouses, some with an exit and some without.
    const Recordset rs = vemak->Execute(QStringLiteral(
        "SELECT COUNT(DISTINCT VemakId), SUM(CASE WHEN DateKorooj IS NULL THEN 1 ELSE 0 END), "
        "SUM(CASE WHEN DateKorooj IS NOT NULL THEN 1 ELSE 0 END), COUNT(*) FROM aVoroodKhorooj"));
    EXPECT_EQ(rs.value(0).toInt(), 2);
    EXPECT_GT(rs.value(1).toInt(), 0);
    EXPECT_GT(rs.value(2).toInt(), 0);
    // Every entry date must have six characters. The exit-before-entry text test covers only
    // entries below '5', because a 99 entry with a 00 exit would wrongly compare as earlier in
    // text.
    EXPECT_EQ(vemak->scalar(QStringLiteral("SELECT COUNT(*) FROM aVoroodKhorooj WHERE LEN(DateVorood) <> 6 "
                                           "OR (DateKorooj IS NOT NULL AND DateKorooj < DateVorood AND DateVorood < '5')"))
                  .toInt(),
              0);
}

}  // namespace

// ---- the arrival notices: the open quantity of a permit row, the notice number ----------

namespace {

// `state` goes into Vaziyat; the tests count a state-0 notice as cancelled. addNotice fixes
// supplier 5.101 and permit 1.101.
struct NoticeRow {
    const char *key;
    const char *date;
    int state;
    const char *warehouse;
};

// The quantity is decimal text and is inserted through dec, so "25.5" keeps its fraction.
struct NoticeGoodsRow {
    const char *key;
    const char *notice;
    const char *goods;
    const char *quantity;
    const char *permitRow;  // nullptr: a typed row
};

class ReceivingNotices : public ReceivingProcedures {
protected:
    void addNotice(const NoticeRow &n)
    {
        vemak->Execute(QStringLiteral("INSERT INTO aBarnameh (BarnamehSN, Date, VemakID, TarafeSanadID, MojavezID, Vaziyat) "
                                      "VALUES (?, ?, ?, 5.101, 1.101, ?)"),
                       {gateKey(n.key), QString::fromLatin1(n.date), gateKey(n.warehouse), n.state});
    }
    void addGoods(const NoticeGoodsRow &r)
    {
        vemak->Execute(QStringLiteral("INSERT INTO aRadifeBarnameh (RadifeBarnamehSN, BarnamehID, KalaID, MeghdareVaredeh, "
                                      "MojavezHaID) VALUES (?, ?, ?, ?, ?)"),
                       {gateKey(r.key), gateKey(r.notice), gateKey(r.goods), dbvalue::fromDecimal(dec(r.quantity)),
                        r.permitRow ? gateKey(r.permitRow) : QVariant()});
    }
    // Any nullptr argument is passed as NULL, and the open quantity comes back as text.
    QString open(const char *permit, const char *permitRow, const char *goodsRow, const char *goods)
    {
        const auto key = [](const char *t) { return t ? gateKey(t) : QVariant(); };
        QVariant remaining;
        vemak->CallSP(QStringLiteral("dbo._sp_GetMandehRadifeBarnamehMojavez"),
                      {SpArg::in(key(permit)), SpArg::in(key(permitRow)), SpArg::in(key(goodsRow)), SpArg::in(key(goods)),
                       SpArg::out(remaining)});
        return dbvalue::toText(remaining);
    }
    // addNotice sets no Shomareh, so the number read here is the one the database gave the notice
    // on insert.
    QString number(const char *key)
    {
        return dbvalue::toText(
            vemak->Execute(QStringLiteral("SELECT Shomareh FROM aBarnameh WHERE BarnamehSN = ?"), {gateKey(key)}).value(0));
    }
};

}  // namespace

// Worked example: 100 approved minus 30 and 25.5 gives 44.5. Leaving out row 900.101 gives 100 −
// 25.5 = 74.5, and leaving out 901.101 gives 100 − 30 = 70. The 40 on the state-0 notice and the 7
// with no permit row are never subtracted. Goods, permit or a permit row that do not match give 0,
// not the full approval.
TEST_F(ReceivingNotices, ThePermitRowsOpenQuantityLeavesOutTheRowItselfAndCancelledNotices)
{
    // The demo's permit row 1.101 (permit 1.101, goods 2.101) approves 100 of the 120 asked.
    addNotice({"900.101", "050910", 1, "1.101"});
    addNotice({"901.101", "050911", 4, "1.101"});
    addNotice({"902.101", "050912", 0, "1.101"});
    addGoods({"900.101", "900.101", "2.101", "30", "1.101"});
    addGoods({"901.101", "901.101", "2.101", "25.5", "1.101"});
    addGoods({"902.101", "902.101", "2.101", "40", "1.101"});  // cancelled: not counted
    addGoods({"903.101", "900.101", "2.101", "7", nullptr});   // typed: takes nothing from the permit
    const struct {
        const char *name;
        const char *permit, *permitRow, *goodsRow, *goods;
        const char *open;
    } cases[] = {
        {"a new row: both notices counted", "1.101", "1.101", "0.101", "2.101", "44.5"},
        {"the first row left out", "1.101", "1.101", "900.101", "2.101", "74.5"},
        {"the final notice's row left out", "1.101", "1.101", "901.101", "2.101", "70"},
        {"the cancelled notice's row: both others counted", "1.101", "1.101", "902.101", "2.101", "44.5"},
        {"no goods row yet", "1.101", "1.101", nullptr, "2.101", "44.5"},
        {"goods other than the permit row's", "1.101", "1.101", "900.101", "3.101", "0"},
        {"a permit row of another permit", "2.101", "1.101", "900.101", "2.101", "0"},
        {"a permit row that does not exist", "1.101", "999.101", "900.101", "2.101", "0"},
        {"no permit row", "1.101", nullptr, "900.101", "2.101", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(open(c.permit, c.permitRow, c.goodsRow, c.goods), QString::fromLatin1(c.open));
    }
}

// Numbers count by warehouse and by year, in insert order rather than date order. 901.101 is dated
// a day earlier than 900.101 yet gets 2. 902.101 starts 1400 at 1, and 903.101 in the head office
// starts at 1. The state-0 notice 904.101 is still numbered, 2 in 1400.
TEST_F(ReceivingNotices, ANewNoticeTakesTheNextNumberOfItsWarehouseWithinItsYear)
{
    // The demo's notices of 1.101 are numbered 101-103 in the current year; these years and the
    // head office (1.102) have none.
    addNotice({"900.101", "991230", 1, "1.101"});
    addNotice({"901.101", "991229", 1, "1.101"});
    addNotice({"902.101", "000101", 1, "1.101"});
    addNotice({"903.101", "991230", 1, "1.102"});
    addNotice({"904.101", "000315", 0, "1.101"});
    const struct {
        const char *key;
        const char *number;
    } cases[] = {{"900.101", "1"}, {"901.101", "2"}, {"902.101", "1"}, {"903.101", "1"}, {"904.101", "2"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(number(c.key), QString::fromLatin1(c.number));
    }
    // A number given stays; an edit keeps the number and stamps the update.
    vemak->Execute(QStringLiteral("INSERT INTO aBarnameh (BarnamehSN, Shomareh, Date, VemakID, Vaziyat) VALUES (905.101, 77, '000102', 1.101, 1)"));
    // A number given on insert is kept, not replaced by the next one.
    EXPECT_EQ(number("905.101"), QStringLiteral("77"));
    vemak->Execute(QStringLiteral("UPDATE aBarnameh SET Tozih = N'اصلاح' WHERE BarnamehSN = 900.101"));
    // The update must leave Shomareh at 1 and fill both IDate and UDate.
    const Recordset rs = vemak->Execute(QStringLiteral("SELECT Shomareh, IDate, UDate FROM aBarnameh WHERE BarnamehSN = 900.101"));
    EXPECT_EQ(dbvalue::toText(rs.value(0)), QStringLiteral("1"));
    EXPECT_FALSE(dbvalue::isNull(rs.value(1)));
    EXPECT_FALSE(dbvalue::isNull(rs.value(2)));
}

// SendTime is the earliest sending, 050911. ResultTime 050918 comes from the last-sent sample
// (sent 050914), not the largest result date, 050920. The remark is sample 901's, because the
// later sample 902 has none.
TEST_F(ReceivingNotices, TheLaboratorySummaryTakesTheFirstSendingAndTheLatestResultAndRemark)
{
    addNotice({"900.101", "050910", 1, "1.101"});
    addGoods({"900.101", "900.101", "2.101", "30", nullptr});
    addGoods({"901.101", "900.101", "3.101", "10", nullptr});
    // Each row holds key, goods row, sending date, result date and remark; a nullptr result or
    // remark is inserted as NULL.
    const char *samples[][5] = {
        // key, sent, result date, remark
        {"900.101", "900.101", "050911", nullptr, nullptr},
        {"901.101", "900.101", "050912", "050920", "نمونه دوم"},
        {"902.101", "900.101", "050914", "050918", nullptr},
    };
    for (const auto &s : samples)
        vemak->Execute(QStringLiteral("INSERT INTO aAzmayesh (AzmayeshSN, RadifeBarnamehID, ErsalDate, MeghdareErsal, NatijehDate, Tozih) "
                                      "VALUES (?, ?, ?, 1, ?, ?)"),
                       {gateKey(s[0]), gateKey(s[1]), QString::fromLatin1(s[2]), s[3] ? QVariant(QString::fromLatin1(s[3])) : QVariant(),
                        s[4] ? QVariant(QString::fromUtf8(s[4])) : QVariant()});
    const Recordset rs = vemak->Execute(
        QStringLiteral("SELECT SendTime, ResultTime, description FROM VW_SendToLab_DSC WHERE Radifebarnamehsn = 900.101"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(dbvalue::toText(rs.value(0)), QStringLiteral("050911"));
    EXPECT_EQ(dbvalue::toText(rs.value(1)), QStringLiteral("050918"));
    EXPECT_EQ(dbvalue::toText(rs.value(2)), QStringLiteral("نمونه دوم"));
    // A goods row without samples has its line, all empty.
    const Recordset none = vemak->Execute(
        QStringLiteral("SELECT SendTime, ResultTime, description FROM VW_SendToLab_DSC WHERE Radifebarnamehsn = 901.101"));
    // Goods row 901.101 has no samples but still gets a line in the view, with all three values
    // null.
    ASSERT_FALSE(none.eof());
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(dbvalue::isNull(none.value(c))) << c;
}
