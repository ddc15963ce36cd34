// The preference readers on a real data folder: each key's default without a row, the
// row's value with one, the conditions that make a row count, the warehouse lists read
// through dbo.ator, and the site switch table.

#include "core/Preferences.h"
#include "platform/datalib/Connection.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>
#include <memory>

using namespace vemak;
using vemak::core::Preferences;
using vemak::test::TestDataFolder;

namespace {

QString show(const std::optional<QString> &v)
{
    return v ? *v : QStringLiteral("<none>");
}
QString show(const std::optional<qint32> &v)
{
    return v ? QString::number(*v) : QStringLiteral("<none>");
}
QString show(const std::optional<qint64> &v)
{
    return v ? QString::number(*v) : QStringLiteral("<none>");
}
// The bool, plain QString and qint32 overloads let readers with different return types share the
// one QString column of expected results in KeyCase.
QString show(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}
QString show(const QString &v)
{
    return v;
}
QString show(qint32 v)
{
    return QString::number(v);
}

// One row for the Preferences table. The fields are QVariant so a case can pass the `null`
// constant for a column that should be left without a value, next to ints and strings.
struct Row {
    QString key;
    QVariant int1;
    QVariant varChar;
    QVariant state;
};

class PreferencesTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so each test gets its own folder and a freshly
    // opened admin connection to the folder's server.
    void SetUp() override
    {
        conn = datalib::NewConnection(folder.server(), QStringLiteral("Vemak"), QStringLiteral("admin"), QString());
        conn->OpenConnection();
    }

    // Deletes every row of the key before inserting, so a key can be given zero, one or several
    // rows. Deleting first also matters because a second row for most keys is refused (see
    // AKeyHasOneRowExceptVemakDB). The inserted PreferenceKey comes from each Row, not from `key`.
    void replaceRows(const QString &key, const QList<Row> &rows)
    {
        conn->Execute(QStringLiteral("DELETE FROM Preferences WHERE PreferenceKey = ?"), {key});
        for (const Row &r : rows)
            conn->Execute(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefInt1Value, PrefVarCharValue, PrefState) "
                                         "VALUES (?, ?, ?, ?)"),
                          {r.key, r.int1, r.varChar, r.state});
    }

    // Declared before conn, so conn is destroyed first and the connection goes away before the
    // folder it points at.
    TestDataFolder folder;
    std::unique_ptr<datalib::Connection> conn;
};

// A default QVariant, used wherever a case leaves a column without a value.
const QVariant null;

struct KeyCase {
    const char *name;
    QString key;
    QList<Row> rows;  // empty: the key has no row
    // Takes captureless lambdas, which convert to this plain function pointer. Each one calls one
    // reader and turns its result into text.
    QString (*read)(const Preferences &);
    QString expected;
};

// The key is decoded as UTF-8, and the three values are moved into the Row.
Row row(const char *key, QVariant int1, QVariant varChar, QVariant state)
{
    return Row{QString::fromUtf8(key), std::move(int1), std::move(varChar), std::move(state)};
}

TEST_F(PreferencesTest, EachKeyGivesItsDefaultWithoutARowAndTheRowsValueWithOne)
{
    // One adapter per reader. They capture nothing so they fit KeyCase::read, and show picks the
    // overload that matches each reader's return type.
    const auto dorehVemak = [](const Preferences &p) { return show(p.dorehVemak()); };
    const auto sabtSanad = [](const Preferences &p) { return show(p.sabtSanad()); };
    const auto asnadMasraf = [](const Preferences &p) { return show(p.vemakDbAsnadMasraf()); };
    const auto mojodi = [](const Preferences &p) { return show(p.vemakDbMojodi()); };
    const auto deleteKardex = [](const Preferences &p) { return show(p.deleteKardex()); };
    const auto avalDoreh = [](const Preferences &p) { return show(p.sanadAvalDoreh()); };
    const auto sarakKasri = [](const Preferences &p) { return show(p.sanadSarakKasri()); };
    const auto kalaPrice = [](const Preferences &p) { return show(p.mojavezKalaPrice()); };
    const auto requestNo = [](const Preferences &p) { return show(p.createRequestNo()); };
    const auto saleDb = [](const Preferences &p) { return show(p.saleDB()); };
    const auto lenCode = [](const Preferences &p) { return show(p.lenVemakCode()); };
    const auto noeVemak = [](const Preferences &p) { return show(p.havaleNoeVemak()); };
    const auto foroosh = [](const Preferences &p) { return show(p.isCallAutoInsertHavalehForoosh116()); };
    const auto resid18 = [](const Preferences &p) { return show(p.autoInsertResid18()); };
    const auto ezayeat = [](const Preferences &p) { return show(p.preventDaryaftEzayeat()); };
    const auto tempDoc = [](const Preferences &p) { return show(p.makeTempDocument()); };
    const auto lockDate = [](const Preferences &p) { return show(p.disableEditDateAndTimeInBarnameh()); };
    const auto actPrice = [](const Preferences &p) { return show(p.actPrice()); };
    const auto khazaneh = [](const Preferences &p) { return show(p.khazanehDB()); };
    const auto rialikala = [](const Preferences &p) { return show(p.defaultRialikala()); };
    const auto int1 = [](const Preferences &p) { return show(p.int1Value(QStringLiteral("LenVemakCode"))); };

    const KeyCase cases[] = {
        {"DorehVemak none: no period check", "DorehVemak", {}, dorehVemak, "<none>"},
        {"DorehVemak row", "DorehVemak", {row("DorehVemak", null, "030101", 1)}, dorehVemak, "030101"},
        {"DorehVemak row without text", "DorehVemak", {row("DorehVemak", null, null, 1)}, dorehVemak, "<none>"},
        {"SabtSanad none", "SabtSanad", {}, sabtSanad, "<none>"},
        {"SabtSanad row", "SabtSanad", {row("SabtSanad", 1, null, 1)}, sabtSanad, "1"},
        {"AsnadMasraf none: full screen with caption", "VemakDB", {}, asnadMasraf, "<none>"},
        {"AsnadMasraf 1: monthly", "VemakDB", {row("VemakDB", 1, "AsnadMasraf", 1)}, asnadMasraf, "1"},
        {"AsnadMasraf other value", "VemakDB", {row("VemakDB", 3, "AsnadMasraf", 1)}, asnadMasraf, "3"},
        {"AsnadMasraf without value counts as other", "VemakDB", {row("VemakDB", null, "AsnadMasraf", 1)}, asnadMasraf, "0"},
        {"AsnadMasraf with only the Mojodi row", "VemakDB", {row("VemakDB", 1, "Mojodi", 1)}, asnadMasraf, "<none>"},
        {"Mojodi none: follows the option", "VemakDB", {}, mojodi, "true"},
        {"Mojodi 1", "VemakDB", {row("VemakDB", 1, "Mojodi", 1)}, mojodi, "true"},
        {"Mojodi 0 hides", "VemakDB", {row("VemakDB", 0, "Mojodi", 1)}, mojodi, "false"},
        {"Mojodi without value hides", "VemakDB", {row("VemakDB", null, "Mojodi", 1)}, mojodi, "false"},
        {"Mojodi with only the AsnadMasraf row", "VemakDB", {row("VemakDB", 0, "AsnadMasraf", 1)}, mojodi, "true"},
        {"Mojodi beside AsnadMasraf", "VemakDB", {row("VemakDB", 1, "AsnadMasraf", 1), row("VemakDB", 2, "Mojodi", 1)}, mojodi, "false"},
        {"DeleteKardex none", "DeleteKardex", {}, deleteKardex, "false"},
        {"DeleteKardex 1", "DeleteKardex", {row("DeleteKardex", 1, null, 1)}, deleteKardex, "true"},
        {"DeleteKardex 0", "DeleteKardex", {row("DeleteKardex", 0, null, 1)}, deleteKardex, "false"},
        {"DeleteKardex without value", "DeleteKardex", {row("DeleteKardex", null, null, 1)}, deleteKardex, "false"},
        {"SanadAvalDoreh none: no deletion", "SanadAvalDoreh", {}, avalDoreh, "<none>"},
        {"SanadAvalDoreh row", "SanadAvalDoreh", {row("SanadAvalDoreh", 991230, null, 1)}, avalDoreh, "991230"},
        {"SanadAvalDoreh as the window arithmetic reads it", "SanadAvalDoreh", {row("SanadAvalDoreh", 20315, null, 1)}, avalDoreh, "20315"},
        {"SanadAvalDoreh without value: no deletion", "SanadAvalDoreh", {row("SanadAvalDoreh", null, null, 1)}, avalDoreh, "<none>"},
        {"SanadSarakKasri none: no deletion", "SanadSarakKasri", {}, sarakKasri, "<none>"},
        {"SanadSarakKasri row", "SanadSarakKasri", {row("SanadSarakKasri", 40601, null, 1)}, sarakKasri, "40601"},
        {"MojavezKalaPrice none", "MojavezKalaPrice", {}, kalaPrice, ""},
        {"MojavezKalaPrice row", "MojavezKalaPrice", {row("MojavezKalaPrice", null, "واحد توليد,واحد خريد", 1)}, kalaPrice, "واحد توليد,واحد خريد"},
        {"CreateRequestNO none", "CreateRequestNO", {}, requestNo, ""},
        {"CreateRequestNO active", "CreateRequestNO", {row("CreateRequestNO", 1, "101", 1)}, requestNo, "101"},
        {"CreateRequestNO state 0", "CreateRequestNO", {row("CreateRequestNO", 1, "101", 0)}, requestNo, ""},
        {"CreateRequestNO value 0", "CreateRequestNO", {row("CreateRequestNO", 0, "101", 1)}, requestNo, ""},
        {"SaleDB none", "SaleDB", {}, saleDb, ""},
        {"SaleDB row", "SaleDB", {row("SaleDB", null, "SaleDB1403", 1)}, saleDb, "SaleDB1403"},
        {"LenVemakCode none", "LenVemakCode", {}, lenCode, "2"},
        {"LenVemakCode row", "LenVemakCode", {row("LenVemakCode", 3, null, 1)}, lenCode, "3"},
        {"LenVemakCode without value", "LenVemakCode", {row("LenVemakCode", null, null, 1)}, lenCode, "2"},
        {"int1Value none", "LenVemakCode", {}, int1, "<none>"},
        {"int1Value row", "LenVemakCode", {row("LenVemakCode", 4, null, 0)}, int1, "4"},
        {"HavaleNoeVemak none", "HavaleNoeVemak", {}, noeVemak, ""},
        {"HavaleNoeVemak row", "HavaleNoeVemak", {row("HavaleNoeVemak", null, "1.101,2.101", 1)}, noeVemak, "1.101,2.101"},
        {"HavalehForoosh116 none", "IsCallsp_sp_AutoInsert_HavalehForoosh116", {}, foroosh, "false"},
        {"HavalehForoosh116 active", "IsCallsp_sp_AutoInsert_HavalehForoosh116", {row("IsCallsp_sp_AutoInsert_HavalehForoosh116", 1, null, 1)}, foroosh, "true"},
        {"HavalehForoosh116 state 0", "IsCallsp_sp_AutoInsert_HavalehForoosh116", {row("IsCallsp_sp_AutoInsert_HavalehForoosh116", 1, null, 0)}, foroosh, "false"},
        {"AutoInsertResid_18 none", "AutoInsertResid_18", {}, resid18, "false"},
        {"AutoInsertResid_18 active", "AutoInsertResid_18", {row("AutoInsertResid_18", 1, null, 1)}, resid18, "true"},
        {"AutoInsertResid_18 value 0", "AutoInsertResid_18", {row("AutoInsertResid_18", 0, null, 1)}, resid18, "false"},
        {"DARYAFTEZAYEAT none", "Prevent_DARYAFTEZAYEAT", {}, ezayeat, "false"},
        {"DARYAFTEZAYEAT active", "Prevent_DARYAFTEZAYEAT", {row("Prevent_DARYAFTEZAYEAT", 1, null, 1)}, ezayeat, "true"},
        {"DARYAFTEZAYEAT state 0", "Prevent_DARYAFTEZAYEAT", {row("Prevent_DARYAFTEZAYEAT", 1, null, 0)}, ezayeat, "false"},
        {"MakeTempDocument none", "MakeTempDocument", {}, tempDoc, "false"},
        {"MakeTempDocument active", "MakeTempDocument", {row("MakeTempDocument", 1, null, 1)}, tempDoc, "true"},
        {"MakeTempDocument value 0", "MakeTempDocument", {row("MakeTempDocument", 0, null, 1)}, tempDoc, "false"},
        {"EditDateAndTime none", "Disable_EditDateAndTimeInBarnameh", {}, lockDate, "false"},
        {"EditDateAndTime locked", "Disable_EditDateAndTimeInBarnameh", {row("Disable_EditDateAndTimeInBarnameh", 1, null, 1)}, lockDate, "true"},
        {"EditDateAndTime value 0", "Disable_EditDateAndTimeInBarnameh", {row("Disable_EditDateAndTimeInBarnameh", 0, null, 1)}, lockDate, "false"},
        {"EditDateAndTime state 0", "Disable_EditDateAndTimeInBarnameh", {row("Disable_EditDateAndTimeInBarnameh", 1, null, 0)}, lockDate, "false"},
        {"Act_Price none", "Act_Price", {}, actPrice, "<none>"},
        {"Act_Price state", "Act_Price", {row("Act_Price", null, null, 2)}, actPrice, "2"},
        {"Act_Price without state", "Act_Price", {row("Act_Price", 1, null, null)}, actPrice, ""},
        {"khazanehDB none", "khazanehDB", {}, khazaneh, "nodb"},
        {"khazanehDB lower-cased", "khazanehDB", {row("khazanehDB", null, "KhazanehDB", 1)}, khazaneh, "khazanehdb"},
        {"khazanehDB without text", "khazanehDB", {row("khazanehDB", null, null, 1)}, khazaneh, "nodb"},
        {"DefaultRialikala none", "DefaultRialikala", {}, rialikala, "false"},
        {"DefaultRialikala 1", "DefaultRialikala", {row("DefaultRialikala", null, "1", 1)}, rialikala, "true"},
        {"DefaultRialikala 1 as 1.0", "DefaultRialikala", {row("DefaultRialikala", null, " 1.0", 1)}, rialikala, "true"},
        {"DefaultRialikala 0", "DefaultRialikala", {row("DefaultRialikala", null, "0", 1)}, rialikala, "false"},
        {"DefaultRialikala state 0", "DefaultRialikala", {row("DefaultRialikala", null, "1", 0)}, rialikala, "false"},
        {"DefaultRialikala not a number", "DefaultRialikala", {row("DefaultRialikala", null, "بله", 1)}, rialikala, "false"},
    };
    // One reader serves every case. Each read must see the rows written just before it, so the
    // test expects the readers to query the table on each call instead of keeping earlier results.
    const Preferences prefs(*conn);
    for (const KeyCase &c : cases) {
        // Names the failing case in gtest's output, since all cases share one EXPECT_EQ.
        SCOPED_TRACE(c.name);
        // Cases for the same key follow each other, and this reset keeps one case's rows from
        // leaking into the next.
        replaceRows(c.key, c.rows);
        EXPECT_EQ(c.read(prefs), c.expected);
    }
}

// Relies on the sample data the data folder ships with. Nothing is written first, so these values
// are that data's, not the defaults. For example, khazanehDB gives "khazaneh" here, not "nodb".
TEST_F(PreferencesTest, TheDemoSwitchesReadAsShipped)
{
    const Preferences prefs(*conn);
    EXPECT_EQ(prefs.dorehVemak(), QStringLiteral("030101"));
    EXPECT_EQ(prefs.vemakDbAsnadMasraf(), 0);
    EXPECT_TRUE(prefs.vemakDbMojodi());
    EXPECT_EQ(prefs.lenVemakCode(), 2);
    EXPECT_EQ(prefs.createRequestNo(), QStringLiteral("0.151"));
    EXPECT_EQ(prefs.saleDB(), QString());
    EXPECT_EQ(prefs.khazanehDB(), QStringLiteral("khazaneh"));
    EXPECT_TRUE(prefs.makeTempDocument());
    EXPECT_FALSE(prefs.isCallAutoInsertHavalehForoosh116());
    EXPECT_FALSE(prefs.defaultRialikala());
    EXPECT_TRUE(prefs.mojavezKalaPrice().contains(QStringLiteral("واحد توليد")));
    // Warehouse 6.101 is expected on the shipped PreventManualInsert list, with that row active.
    EXPECT_TRUE(prefs.preventManualInsert(dec("6.101")));
    EXPECT_FALSE(prefs.preventBargashtTolidi(dec("6.101")));  // its row is switched off
}

// `list` goes into PrefVarCharValue. `int1` and `state` are the value and state that must both be
// nonzero for the list to count, and `listed` is the expected answer for `warehouse`.
struct ListCase {
    const char *name;
    QVariant list;
    QVariant int1;
    QVariant state;
    const char *warehouse;
    bool listed;
};

// The list is split on the server through dbo.ator. The cases show the items are trimmed and
// compared as numbers, not as text. So "5.1" matches 5.100, but 5.102 does not match 5.101, and
// "15.101" does not hold 5.101 as a prefix would.
TEST_F(PreferencesTest, WarehouseListsAreReadThroughTheServerSplit)
{
    const ListCase cases[] = {
        {"listed", "5.101,6.101", 1, 1, "6.101", true},
        {"first of the list", "5.101,6.101", 1, 1, "5.101", true},
        {"blanks around values", " 5.101 ,  6.101 ", 1, 1, "6.101", true},
        {"compared as numbers", "5.1,6.101", 1, 1, "5.100", true},
        {"unlisted", "5.101,6.101", 1, 1, "7.101", false},
        {"same record of another site", "5.101,6.101", 1, 1, "5.102", false},
        {"a prefix is not a value", "15.101", 1, 1, "5.101", false},
        {"single value", "38.101", 1, 1, "38.101", true},
        {"state 0", "5.101,6.101", 1, 0, "5.101", false},
        {"value 0", "5.101,6.101", 0, 1, "5.101", false},
        {"empty list", "", 1, 1, "5.101", false},
        {"list without text", null, 1, 1, "5.101", false},
    };
    const Preferences prefs(*conn);
    // The same table runs against both keys, so both list readers must follow the same rules.
    for (const char *key : {"PreventManualInsert", "PreventBARGASHTTOLIDI"}) {
        // Picks the key not under test so it can be loaded with a list that covers every warehouse
        // in the cases. That list includes 5.1, which covers 5.100.
        const QString other = QString::fromUtf8(key) == u"PreventManualInsert" ? QStringLiteral("PreventBARGASHTTOLIDI")
                                                                              : QStringLiteral("PreventManualInsert");
        for (const ListCase &c : cases) {
            SCOPED_TRACE(std::string(key) + ": " + c.name);
            // PrefInt1Value, PrefVarCharValue and PrefState come from the case. The key under test
            // then has exactly one row.
            replaceRows(QString::fromUtf8(key), {row(key, c.int1, c.list, c.state)});
            // The other key lists everything, so a reader that read the wrong key shows.
            replaceRows(other, {Row{other, 1, QStringLiteral("5.101,5.102,5.1,6.101,7.101,38.101"), 1}});
            // Both readers run in every case, but only the one that belongs to `key` is checked
            // against `listed`.
            const bool manual = prefs.preventManualInsert(dec(c.warehouse));
            const bool bargasht = prefs.preventBargashtTolidi(dec(c.warehouse));
            EXPECT_EQ(QString::fromUtf8(key) == u"PreventManualInsert" ? manual : bargasht, c.listed);
        }
    }
    // Without a row no warehouse is listed.
    replaceRows(QStringLiteral("PreventManualInsert"), {});
    // After the loop, PreventManualInsert still holds the full list it got as the other key during
    // the PreventBARGASHTTOLIDI pass. Removing it here leaves the key with no row.
    EXPECT_FALSE(prefs.preventManualInsert(dec("5.101")));
}

// One row for the SP_ResidMavad_Payekar switch in tblsetting. `reserve1` and `reserve2` fill the
// Reserve1 and Reserve2 columns, and `identifier` is the site passed to the reader.
struct SiteCase {
    const char *name;
    QVariant int1;
    QVariant state;
    QVariant reserve1;
    QVariant reserve2;
    const char *identifier;
    bool active;
};

// Per the cases, the switch holds only when value and state are nonzero, Reserve1 equals 1.101,
// and Reserve2 equals the identifier as a number. That is why 101.000 matches 101. A null Reserve2
// reads as 0, while a null Reserve1 never matches.
TEST_F(PreferencesTest, TheSiteSwitchHoldsForTheSiteItNames)
{
    const SiteCase cases[] = {
        {"this site", 1, 1, "1.101", "101", "101", true},
        {"identifier with trailing zeros", 1, 1, "1.101", "101", "101.000", true},
        {"another site", 1, 1, "1.101", "105", "101", false},
        {"state 0", 1, 0, "1.101", "101", "101", false},
        {"value 0", 0, 1, "1.101", "101", "101", false},
        {"other first reserve", 1, 1, "2.101", "101", "101", false},
        {"null site counts as 0", 1, 1, "1.101", null, "0", true},
        {"null site is not site 101", 1, 1, "1.101", null, "101", false},
        {"null first reserve counts as 0", 1, 1, null, "101", "101", false},
    };
    const Preferences prefs(*conn);
    for (const SiteCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the whole table, not just this key, so the single row inserted next is the only
        // one the reader can find.
        conn->Execute(QStringLiteral("DELETE FROM tblsetting"));
        conn->Execute(QStringLiteral("INSERT INTO tblsetting (PreferenceKey, PrefInt1Value, PrefState, Reserve1, Reserve2) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {QStringLiteral("SP_ResidMavad_Payekar"), c.int1, c.state, c.reserve1, c.reserve2});
        EXPECT_EQ(prefs.residMavadPayekar(dec(c.identifier)), c.active);
    }
    // With tblsetting empty, no site is active.
    conn->Execute(QStringLiteral("DELETE FROM tblsetting"));
    EXPECT_FALSE(prefs.residMavadPayekar(dec("101")));
}

// Checks the schema rather than a reader. LenVemakCode is expected to be refused, while another
// VemakDB row is allowed. The VemakDB cases above depend on that, because they store two rows
// under one key.
TEST_F(PreferencesTest, AKeyHasOneRowExceptVemakDB)
{
    EXPECT_THROW(conn->Execute(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefInt1Value) VALUES ('LenVemakCode', 5)")),
                 DbError);
    EXPECT_NO_THROW(conn->Execute(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefInt1Value, PrefVarCharValue) "
                                                 "VALUES ('VemakDB', 1, 'Other')")));
}

// Both tables are gone, so every kind of reader must throw DbError rather than fall back to its
// default. Without that, lenVemakCode would quietly give 2 and khazanehDB "nodb".
TEST_F(PreferencesTest, AMissingTableReachesTheCaller)
{
    conn->Execute(QStringLiteral("DROP TABLE Preferences"));
    conn->Execute(QStringLiteral("DROP TABLE tblsetting"));
    // Construction happens outside EXPECT_THROW, so building a Preferences must not touch the
    // tables. Only the reads are expected to fail.
    const Preferences prefs(*conn);
    EXPECT_THROW(prefs.dorehVemak(), DbError);
    EXPECT_THROW(prefs.lenVemakCode(), DbError);
    EXPECT_THROW(prefs.khazanehDB(), DbError);
    EXPECT_THROW(prefs.preventManualInsert(dec("5.101")), DbError);
    EXPECT_THROW(prefs.residMavadPayekar(dec("101")), DbError);
}

}  // namespace
