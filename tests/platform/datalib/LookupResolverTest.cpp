// Look-up resolution on a real embedded database: the program's registry, then the
// schema's foreign keys, then the naming convention; unresolved keys are errors naming
// the field; answers are cached per resolver until cleared.

#include "platform/datalib/Connection.h"
#include "platform/datalib/LookupResolver.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::datalib;
using vemak::test::TestDataFolder;

namespace vemak::test {

// Small base-data and document tables, with and without declared foreign keys, shared by
// the composer's tests (declared there).
void createLookupFixture(Connection &c)
{
    const char *statements[] = {
        // The schema's own warehouse and goods tables give way to the fixture's narrower ones.
        "DROP TABLE aUserVemak",
        // The documents too: the fixture's own narrower header and rows stand in for them.
        "DROP TABLE aSanadeMali",
        "DROP TABLE aRialeSanad",
        "DROP TABLE aRadifeSanad",
        "DROP TABLE aSanad",
        "DROP TABLE aVemak",
        "DROP TABLE aKala",
        // The master-data view over the goods reads columns the narrower aKala has not.
        "DROP VIEW VW_ShowDscMasterData",
        "DROP TABLE aVahedeSanjesh",
        "DROP TABLE aTarakonesh",
        "CREATE TABLE aVahedeSanjesh (VahedeSanjeshSN decimal(18,3) NOT NULL PRIMARY KEY, Dsc varchar(50))",
        "CREATE TABLE aVahedeAlt (AltSN decimal(18,3) NOT NULL PRIMARY KEY, Dsc varchar(50))",
        "CREATE TABLE aVemak (VemakSN decimal(18,3) NOT NULL PRIMARY KEY, VemakCode int, Dsc varchar(50), IsActive int)",
        "CREATE TABLE aAnbar (AnbarSN decimal(18,3) NOT NULL PRIMARY KEY, AnbarCode varchar(10))",
        "CREATE TABLE aKala (KalaSN decimal(18,3) NOT NULL PRIMARY KEY, KalaCode varchar(20), Dsc varchar(50), "
        "VahedeSanjeshID decimal(18,3) REFERENCES aVahedeSanjesh (VahedeSanjeshSN), IsActive int)",
        "CREATE TABLE aTarakonesh (TarakoneshID int NOT NULL PRIMARY KEY, Dsc varchar(50))",
        "CREATE TABLE aSanad (SanadSN decimal(18,3) NOT NULL PRIMARY KEY, Shomareh int, Date char(6), "
        "VemakID decimal(18,3), EDVemakID decimal(18,3) REFERENCES aVemak (VemakSN), TarakoneshID int, UserID int)",
        "CREATE TABLE aRadifeSanad (RadifeSanadSN decimal(18,3) NOT NULL PRIMARY KEY, "
        "SanadID decimal(18,3) REFERENCES aSanad (SanadSN), KalaID decimal(18,3), Meghdar decimal(18,3))",
        // VemakID is declared to refer to aAnbar although aVemak exists.
        "CREATE TABLE aMojodi (MojodiSN decimal(18,3) NOT NULL PRIMARY KEY, "
        "VemakID decimal(18,3) REFERENCES aAnbar (AnbarSN), KalaID decimal(18,3), MojavezID decimal(18,3))",
        // A view has no key of its own: a look-up reaches it on "<name>SN".
        "CREATE VIEW Vw_Kala AS SELECT KalaSN, KalaCode, Dsc FROM aKala",
        "INSERT INTO aVahedeSanjesh VALUES (1.101, N'عدد'), (2.101, N'كيلو')",
        "INSERT INTO aVahedeAlt VALUES (1.101, N'واحد ديگر')",
        "INSERT INTO aVemak VALUES (1.101, 10, N'انبار مركزي', 1), (2.101, 20, N'انبار فرعي', 1), "
        "(3.101, 30, N'انبار قديمي', 3)",
        "INSERT INTO aAnbar VALUES (1.101, 'A1')",
        "INSERT INTO aKala VALUES (1.101, '100', N'پيچ', 1.101, 1), (2.101, '200', N'مهره', 2.101, 1), "
        "(3.101, '300', N'واشر', NULL, 3)",
        "INSERT INTO aTarakonesh VALUES (1, N'رسيد'), (51, N'حواله')",
        "INSERT INTO aSanad VALUES (1.101, 1001, '040101', 1.101, 2.101, 1, 7), (2.101, 1002, '040102', 2.101, NULL, 51, 8), "
        "(3.101, 1003, '040103', 1.101, 1.101, 51, NULL)",
        "INSERT INTO aRadifeSanad VALUES (1.101, 1.101, 1.101, 5), (2.101, 1.101, 2.101, 7), (3.101, 2.101, 1.101, 2), "
        "(4.101, 3.101, 3.101, 1)",
        // The schema's own user table.
        "INSERT INTO TorveloSecurity..Users (UserId, UserName) VALUES (7, 'ali'), (8, 'reza')",
    };
    for (const char *sql : statements)
        c.Execute(QString::fromUtf8(sql));
}

}  // namespace vemak::test

namespace {

class LookupResolverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn = NewConnection(folder.server(), QStringLiteral("Vemak"), QStringLiteral("kuzprogrammer"), QStringLiteral("secret"));
        conn->OpenConnection();
        test::createLookupFixture(*conn);
        conn->DefineDatabaseOfTables(QStringLiteral("TorveloSecurity.."), QStringLiteral("Users"));
    }

    TestDataFolder folder{TestDataFolder::SchemaOnly};
    std::unique_ptr<Connection> conn;
};

struct ResolveCase {
    const char *table;
    const char *column;
    const char *refTable;  // nullptr: unresolved
    const char *refKey;
    LookupTarget::Source source;
};

TEST_F(LookupResolverTest, ForeignKeyBeatsNameAndNameFindsTheConventionalTable)
{
    const ResolveCase cases[] = {
        {"aKala", "VahedeSanjeshID", "aVahedeSanjesh", "VahedeSanjeshSN", LookupTarget::Source::ForeignKey},
        {"akala", "vahedesanjeshid", "aVahedeSanjesh", "VahedeSanjeshSN", LookupTarget::Source::ForeignKey},
        // Declared key wins over the name that points at aVemak.
        {"aMojodi", "VemakID", "aAnbar", "AnbarSN", LookupTarget::Source::ForeignKey},
        {"aSanad", "EDVemakID", "aVemak", "VemakSN", LookupTarget::Source::ForeignKey},
        {"aRadifeSanad", "SanadID", "aSanad", "SanadSN", LookupTarget::Source::ForeignKey},
        {"aMojodi", "KalaID", "aKala", "KalaSN", LookupTarget::Source::Name},
        {"aSanad", "vemakid", "aVemak", "VemakSN", LookupTarget::Source::Name},
        {"aRadifeSanad", "KalaId", "aKala", "KalaSN", LookupTarget::Source::Name},
        // A plain integer key: the table's primary key is the key column's own name.
        {"aSanad", "TarakoneshID", "aTarakonesh", "TarakoneshID", LookupTarget::Source::Name},
        {"aMojodi", "MojavezID", nullptr, nullptr, LookupTarget::Source::Name},
        {"aKala", "Dsc", nullptr, nullptr, LookupTarget::Source::Name},
        {"aSanad", "UserID", nullptr, nullptr, LookupTarget::Source::Name},
        {"NoSuchTable", "KalaID", "aKala", "KalaSN", LookupTarget::Source::Name},
    };
    LookupResolver resolver(*conn);
    for (const ResolveCase &c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const QString table = QString::fromUtf8(c.table);
        const QString column = QString::fromUtf8(c.column);
        if (!c.refTable) {
            EXPECT_FALSE(resolver.tryResolve(table, column).has_value());
            try {
                resolver.resolve(table, column);
                ADD_FAILURE() << "resolved an unresolvable key";
            } catch (const LookupError &e) {
                EXPECT_TRUE(e.message().contains(table + u'.' + column)) << e.message().toStdString();
            }
            continue;
        }
        const LookupTarget expected{QString::fromUtf8(c.refTable), QString::fromUtf8(c.refKey), c.source};
        EXPECT_EQ(resolver.resolve(table, column), expected);
    }
}

TEST_F(LookupResolverTest, RegistryBeatsForeignKeyAndName)
{
    LookupResolver resolver(*conn);
    EXPECT_EQ(resolver.resolve(QStringLiteral("aKala"), QStringLiteral("VahedeSanjeshID")).source,
              LookupTarget::Source::ForeignKey);

    struct Registered {
        const char *table;
        const char *column;
        const char *refTable;
        const char *refKey;
    };
    const Registered registrations[] = {
        {"aKala", "VahedeSanjeshID", "aVahedeAlt", "AltSN"},  // over a foreign key
        {"aMojodi", "KalaID", "Vw_Kala", "KalaSN"},            // over the name
        {"aMojodi", "MojavezID", "aAnbar", "AnbarSN"},         // where nothing else answers
    };
    for (const Registered &r : registrations)
        registerLookup(QString::fromUtf8(r.table), QString::fromUtf8(r.column), QString::fromUtf8(r.refTable),
                       QString::fromUtf8(r.refKey));
    for (const Registered &r : registrations) {
        SCOPED_TRACE(r.column);
        // Letter case of the asked name does not matter.
        EXPECT_EQ(resolver.resolve(QString::fromUtf8(r.table).toUpper(), QString::fromUtf8(r.column).toLower()),
                  (LookupTarget{QString::fromUtf8(r.refTable), QString::fromUtf8(r.refKey), LookupTarget::Source::Registry}));
    }
    for (const Registered &r : registrations)
        unregisterLookup(QString::fromUtf8(r.table), QString::fromUtf8(r.column));
    EXPECT_EQ(resolver.resolve(QStringLiteral("aKala"), QStringLiteral("VahedeSanjeshID")).table, u"aVahedeSanjesh");
    EXPECT_EQ(resolver.resolve(QStringLiteral("aMojodi"), QStringLiteral("KalaID")).table, u"aKala");
    EXPECT_FALSE(resolver.tryResolve(QStringLiteral("aMojodi"), QStringLiteral("MojavezID")).has_value());
}

TEST_F(LookupResolverTest, KeysOfTablesViewsAndOtherDatabases)
{
    struct KeyCase {
        const char *table;
        const char *keyColumn;
        const char *key;  // "" none
    };
    const KeyCase cases[] = {
        {"aKala", "", "KalaSN"},
        {"aTarakonesh", "TarakoneshID", "TarakoneshID"},
        {"Vw_Kala", "KalaID", "KalaSN"},   // a view: "<base>SN"
        {"Vw_Kala", "kalasn", "KalaSN"},   // a column named like the key
        {"Vw_Kala", "VemakID", ""},        // nothing to join on
        {"Users", "UserID", "UserId"},     // in TorveloSecurity through the prefix
        {"NoSuchTable", "KalaID", ""},
    };
    LookupResolver resolver(*conn);
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(resolver.keyOf(QString::fromUtf8(c.table), QString::fromUtf8(c.keyColumn)), QString::fromUtf8(c.key));
    }
    EXPECT_TRUE(resolver.tableExists(QStringLiteral("users")));
    EXPECT_TRUE(resolver.tableExists(QStringLiteral("VW_KALA")));
    EXPECT_FALSE(resolver.tableExists(QStringLiteral("aMojavez")));
    EXPECT_EQ(resolver.columnsOf(QStringLiteral("Vw_Kala")), (QStringList{u"KalaSN"_qs, u"KalaCode"_qs, u"Dsc"_qs}));
    EXPECT_TRUE(resolver.primaryKey(QStringLiteral("Vw_Kala")).isEmpty());
}

TEST_F(LookupResolverTest, AnswersAreCachedUntilCleared)
{
    LookupResolver resolver(*conn);
    EXPECT_FALSE(resolver.tryResolve(QStringLiteral("aMojodi"), QStringLiteral("MojavezID")).has_value());
    conn->Execute(QStringLiteral("CREATE TABLE aMojavez (MojavezSN decimal(18,3) NOT NULL PRIMARY KEY)"));
    // The missing table is remembered: no statement per look-up and refresh.
    EXPECT_FALSE(resolver.tryResolve(QStringLiteral("aMojodi"), QStringLiteral("MojavezID")).has_value());
    resolver.clear();
    EXPECT_EQ(resolver.resolve(QStringLiteral("aMojodi"), QStringLiteral("MojavezID")),
              (LookupTarget{u"aMojavez"_qs, u"MojavezSN"_qs, LookupTarget::Source::Name}));
    // A second resolver on another connection to the same folder sees it at once.
    auto other = NewConnection(folder.server(), QStringLiteral("Vemak"), QStringLiteral("kuzprogrammer"), QStringLiteral("secret"));
    other->OpenConnection();
    LookupResolver fresh(*other);
    EXPECT_EQ(fresh.resolve(QStringLiteral("aMojodi"), QStringLiteral("MojavezID")).table, u"aMojavez");
}

TEST(LookupBaseName, KeyNamesAndOthers)
{
    const std::pair<const char *, const char *> cases[] = {
        {"KalaID", "Kala"}, {"NoeVemakId", "NoeVemak"}, {"vemakid", "vemak"}, {"ID", ""},
        {"Dsc", ""},        {"VemakID_Interface", ""},  {" KalaID ", "Kala"},
    };
    for (const auto &[name, base] : cases)
        EXPECT_EQ(lookupBaseName(QString::fromUtf8(name)), QString::fromUtf8(base)) << name;
}

}  // namespace
