// Searching text with either form of yeh and kaf: the folded texts the client compares, the
// conditions and patterns bound for the server, and every one of them run on the embedded
// server against words stored in both forms, with a user's %, _, [ and ! kept literal.

#include "platform/datalib/Connection.h"
#include "platform/datalib/TextSearch.h"
#include "support/Values.h"
#include "support/db/TestDataFolder.h"

#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::datalib;
using vemak::test::TestDataFolder;

namespace {

// ي ك (Arabic) and ی ک (Persian), spelled by code so that no editor can swap them.
const QString kAy = QString(QChar(0x064A));
// kAy and kPy are the two yeh forms and kAk and kPk the two kaf forms. In the expectations below,
// folding turns the Persian form into the Arabic one, and a LIKE class lists the Arabic form
// before the Persian one.
const QString kPy = QString(QChar(0x06CC));
const QString kAk = QString(QChar(0x0643));
const QString kPk = QString(QChar(0x06A9));

// These are client-side checks that need no server: the fold touches only kaf and yeh, and the
// comparison built on it also ignores letter case.
TEST(TextSearch, FoldedTextsAreTheSameForBothFormsAndNothingElseChanges)
{
    EXPECT_EQ(foldLetters(kPk + kPy + kPk), kAk + kAy + kAk);
    EXPECT_EQ(foldLetters(kAk + kAy), kAk + kAy);
    // Text that looks close to kaf or yeh but is another letter must come back unchanged, so only
    // the two pairs fold.
    EXPECT_EQ(foldLetters(u8("پيچ M8 - گ ى ه")), u8("پيچ M8 - گ ى ه")) << "gaf, alef maksura and heh stay";
    EXPECT_TRUE(sameLetters(kPk + u8("تاب"), kAk + u8("تاب")));
    // sameLetters ignores letter case as well: "Cement" with the Persian yeh equals "CEMENT" with
    // the Arabic yeh.
    EXPECT_TRUE(sameLetters(u8("Cement ") + kPy, u8("CEMENT ") + kAy));
    EXPECT_FALSE(sameLetters(kAk, u8("گ")));
    EXPECT_FALSE(sameLetters(kAy, u8("ى")));
    EXPECT_TRUE(hasTwoFormLetters(u8("a") + kPy));
    // LIKE's own characters are not two-form letters, so text like this takes the bare path in
    // textCondition.
    EXPECT_FALSE(hasTwoFormLetters(u8("A1 %_[")));
}

// Contains and StartsWith always become LIKE with '!' as the escape. Equal and NotEqual list every
// spelling in IN or NOT IN while the count stays small, and fall back to a LIKE pattern when it
// grows too large. With no kaf or yeh, the bare = or <> keeps the typed text as it is.
TEST(TextSearch, ConditionsBindOnePatternOrEverySpellingAndStayBareWhereNothingFolds)
{
    const QString col = QStringLiteral("t.Dsc");
    const QString like = QStringLiteral("t.Dsc LIKE ? ESCAPE '!'");
    // ky is the class pair one kaf followed by one yeh becomes: each letter is replaced by a
    // bracket holding its Arabic form first, then its Persian form.
    const QString ky = u8("[") + kAk + kPk + u8("][") + kAy + kPy + u8("]");
    // Seven letters of two forms: 128 spellings, more than an equality lists.
    const QString seven = kPk + kPy + kPk + kPy + kPk + kPy + kPk;
    // Even positions of seven hold kaf and odd positions hold yeh, so the expected pattern
    // alternates the kaf class and the yeh class in that order.
    QString sevenPattern;
    for (int i = 0; i < 7; ++i)
        sevenPattern += i % 2 ? u8("[") + kAy + kPy + u8("]") : u8("[") + kAk + kPk + u8("]");
    // In the escaped case, "a%b_c[d]!" becomes "%a!%b!_c![d]!!%": each %, _, [ and the escape
    // character ! itself gets a ! in front, ] is left alone, and Contains wraps the text in %. In
    // the four-spelling case the typed spelling comes first and the first two-form letter flips
    // fastest: (Pk,Ay), (Ak,Ay), (Pk,Py), (Ak,Py).
    const struct {
        const char *what;
        TextMatch match;
        QString typed;
        QString sql;
        QStringList params;
    } cases[] = {
        {"contains, escaped", TextMatch::Contains, u8("a%b_c[d]!"), like, {u8("%a!%b!_c![d]!!%")}},
        {"contains, classes", TextMatch::Contains, kPk + kPy, like, {u8("%") + ky + u8("%")}},
        {"starts", TextMatch::StartsWith, kAy + u8("_"), like, {u8("[") + kAy + kPy + u8("]!_%")}},
        {"equal without yeh or kaf", TextMatch::Equal, u8("A1 "), u8("t.Dsc = ?"), {u8("A1 ")}},
        {"not equal without yeh or kaf", TextMatch::NotEqual, u8("50%"), u8("t.Dsc <> ?"), {u8("50%")}},
        {"equal lists every spelling, as typed first", TextMatch::Equal, kPk + u8("-") + kAy + u8(" "),
         u8("t.Dsc IN (?, ?, ?, ?)"),
         {kPk + u8("-") + kAy + u8(" "), kAk + u8("-") + kAy + u8(" "), kPk + u8("-") + kPy + u8(" "),
          kAk + u8("-") + kPy + u8(" ")}},
        {"not equal", TextMatch::NotEqual, kAk + u8("%"), u8("t.Dsc NOT IN (?, ?)"), {kAk + u8("%"), kPk + u8("%")}},
        {"equal, too many spellings: LIKE, trailing blanks left out", TextMatch::Equal, seven + u8("  "), like,
         {sevenPattern}},
        {"not equal, too many spellings", TextMatch::NotEqual, seven + u8("_"), u8("t.Dsc NOT LIKE ? ESCAPE '!'"),
         {sevenPattern + u8("!_")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // params are compared as QVariants built from strings, so each bound value must be a
        // QString, not some other type of the same text.
        const TextCondition composed = textCondition(col, c.match, c.typed);
        EXPECT_EQ(composed.sql, c.sql);
        EXPECT_EQ(composed.params, QVariantList(c.params.cbegin(), c.params.cend()));
    }
    // Six two-form letters give 2^6 = 64 spellings and still go into one IN list, while seven
    // (128) switch to LIKE, so the limit lies between the two.
    EXPECT_EQ(textCondition(col, TextMatch::Equal, kPk + kPy + kPk + kPy + kPk + kPy).params.size(), 64);
}

// foldLikePattern keeps the user's own wildcards and sets. A lone letter outside a set becomes a
// two-form class, and a set or range that holds one form gains the other. For the range "ا-ي"
// (U+0627 to U+064A): it holds Arabic kaf U+0643 and Arabic yeh U+064A but neither Persian form
// (U+06A9, U+06CC), so both Persian forms are added.
TEST(TextSearch, AUsersPatternTakesBothFormsInsideAndOutsideItsSets)
{
    const struct {
        const char *what;
        QString pattern;
        QString folded;
    } cases[] = {
        {"letters", u8("%") + kPk + kPy + u8("%"),
         u8("%[") + kAk + kPk + u8("][") + kAy + kPy + u8("]%")},
        {"a set", u8("[") + kPy + u8("ا]"), u8("[") + kAy + kPy + u8("ا]")},
        {"a negated set", u8("[^") + kAk + u8("]"), u8("[^") + kPk + kAk + u8("]")},
        {"a set with both forms", u8("[") + kAk + kPk + u8("]"), u8("[") + kAk + kPk + u8("]")},
        {"a range holding them", u8("[ا-") + kAy + u8("]"), u8("[") + kPy + kPk + u8("ا-") + kAy + u8("]")},
        {"a set starting with -", u8("[-") + kAy + u8("]"), u8("[-") + kPy + kAy + u8("]")},
        {"a set of dashes and a range", u8("[--") + kAy + u8("]"), u8("[--") + kAy + kPy + kPk + u8("]")},
        {"dashes at both ends", u8("[--") + kAy + u8("-]"), u8("[--") + kAy + u8("-]")},
        {"an unclosed bracket", u8("a[b") + kAk, u8("a[[]b[") + kAk + kPk + u8("]")},
        {"an empty set", u8("[]x"), u8("[]x")},
        {"nothing to fold", u8("10[%]_"), u8("10[%]_")},
    };
    // Other expectations: a form added to a plain set goes before the form already there; a lone
    // "[" becomes the literal set "[[]"; an empty "[]" and a user's "[%]" pass through untouched.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(foldLikePattern(c.pattern), c.folded);
    }
}

// The same on the embedded server: rows stored in both forms, found alike.
class TextSearchOnServer : public ::testing::Test {
protected:
    // Row numbers equal index + 1, so the numbered comments on the words are the Nr values that
    // the expected row lists use.
    void SetUp() override
    {
        // Each test opens its own connection to the embedded server of a schema-only data folder
        // and creates the table afresh.
        conn = NewConnection(folder.server(), QStringLiteral("Vemak"), QString(), QString());
        conn->OpenConnection();
        conn->Execute(QStringLiteral("CREATE TABLE tTsWord (Nr int NOT NULL PRIMARY KEY, Word nvarchar(40) NULL)"));
        const QList<QString> words = {
            kAk + kAy + kAk,            // 1  Arabic forms
            kPk + kPy + kPk,            // 2  Persian forms
            kPk + kAy + kAk,            // 3  mixed
            kAk + u8("تاب"),             // 4
            kAy + kAk,                  // 5  the letters in the other order
            u8("10%_[x]!"),             // 6  LIKE's own characters
            u8("10 درصد"),               // 7
            u8("KIK"),                  // 8
            kPk + kPy + kPk + u8("  "), // 9  trailing blanks
            QString(),                  // 10 NULL
            kAk + kAy + kAk + kAy + kAk + kAy + kAk,  // 11 seven letters, Arabic forms
        };
        // A null QString is inserted as a null QVariant, so row 10 is SQL NULL. No condition ever
        // returns it, NotEqual included.
        for (int i = 0; i < words.size(); ++i)
            conn->Execute(QStringLiteral("INSERT INTO tTsWord VALUES (?, ?)"),
                          {i + 1, words[i].isNull() ? QVariant() : QVariant(words[i])});
    }

    // ORDER BY Nr makes the returned list come back in a fixed order, so it can be compared whole
    // with the expected QList.
    QList<int> rowsWhere(const QString &condition, const QVariantList &params)
    {
        const Recordset rs =
            conn->Execute(QStringLiteral("SELECT Nr FROM tTsWord WHERE ") + condition + QStringLiteral(" ORDER BY Nr"), params);
        QList<int> rows;
        for (const auto &row : rs.rows().rows)
            rows << row.at(0).toInt();
        return rows;
    }

    // folder is declared before conn, so conn is destroyed first and closes before the folder
    // holding the server goes away.
    TestDataFolder folder{TestDataFolder::SchemaOnly};
    std::unique_ptr<Connection> conn;
};

// Row 5 holds the two letters in the other order and is not found by "contains". Row 9's trailing
// blanks still match Equal, as the server's = ignores them, even on the LIKE path for seven
// letters. Typed %, _, [, ] and ! match only the literal characters in row 6. Equal on "kik" finds
// "KIK", showing the server compares without letter case.
TEST_F(TextSearchOnServer, EitherFormTypedFindsBothStoredAndPatternCharactersStayLiteral)
{
    const struct {
        const char *what;
        TextMatch match;
        QString typed;
        QList<int> rows;
    } cases[] = {
        {"contains, Persian typed", TextMatch::Contains, kPk + kPy, {1, 2, 3, 9, 11}},
        {"contains, Arabic typed", TextMatch::Contains, kAk + kAy, {1, 2, 3, 9, 11}},
        {"starts with yeh", TextMatch::StartsWith, kPy, {5}},
        {"equal, either form, trailing blanks as = has them", TextMatch::Equal, kPk + kPy + kPk, {1, 2, 3, 9}},
        {"equal, typed with a blank", TextMatch::Equal, kAk + kAy + kPk + u8(" "), {1, 2, 3, 9}},
        {"not equal", TextMatch::NotEqual, kPk + kAy + kPk, {4, 5, 6, 7, 8, 11}},
        {"equal, a long text in the other forms", TextMatch::Equal, kPk + kPy + kPk + kPy + kPk + kPy + kPk, {11}},
        {"equal, a long text typed with a blank", TextMatch::Equal, kPk + kPy + kPk + kPy + kPk + kPy + kPk + u8(" "), {11}},
        {"not equal, a long text", TextMatch::NotEqual, kPk + kPy + kPk + kPy + kPk + kPy + kPk, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"equal without yeh or kaf keeps letter case aside", TextMatch::Equal, u8("kik"), {8}},
        {"percent", TextMatch::Contains, u8("0%"), {6}},
        {"underscore", TextMatch::Contains, u8("%_"), {6}},
        {"bracket", TextMatch::Contains, u8("[x]"), {6}},
        {"the escape character", TextMatch::Contains, u8("]!"), {6}},
        {"a typed class is text", TextMatch::Contains, u8("[") + kAk + kPk + u8("]"), {}},
        {"starts, no wildcard", TextMatch::StartsWith, u8("1_"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const TextCondition composed = textCondition(QStringLiteral("tTsWord.Word"), c.match, c.typed);
        EXPECT_EQ(rowsWhere(composed.sql, composed.params), c.rows);
    }
}

// A filter's texts read as a reader reads them: digits of every form one digit, a figure the
// same with its fraction's trailing zeros, a leading zero counting; the server's condition
// keeps the rows the client's reading (readTextKey, the folded digits) keeps.
TEST_F(TextSearchOnServer, DigitsOfEveryFormAndAFiguresTrailingZerosAreOneToAReader)
{
    // The fixture's rows are replaced. Here row 10 is "-", not NULL, so NotEqual returns it.
    conn->Execute(QStringLiteral("DELETE FROM tTsWord"));
    const QList<QString> words = {
        u8("100001"),         // 1
        u8("۱۰۰۰۰۱"),         // 2  Persian digits
        u8("١٠٠٠٠١"),         // 3  Arabic-Indic digits
        u8("0123"),           // 4
        u8("123"),            // 5
        u8("19.00"),          // 6
        u8("۱۹٫۵۰"),          // 7  Persian digits, the Arabic decimal separator
        u8("10000000.0000"),  // 8
        u8("کد ۷"),           // 9  a text holding a digit
        u8("-"),              // 10
        u8("19.5 "),          // 11 a trailing blank
    };
    for (int i = 0; i < words.size(); ++i)
        conn->Execute(QStringLiteral("INSERT INTO tTsWord VALUES (?, ?)"), {i + 1, words[i]});
    // With TextDigits::AsRead, "19" equals "19.00" (row 6) but not "19.5 ". "19.5" matches row 7
    // (Persian digits and the Arabic decimal separator) and row 11 (a trailing blank). "0123" and
    // "123" stay apart. "ک ۷" finds nothing, because row 9 holds "د ۷".
    const struct {
        TextMatch match;
        const char *typed;
        QList<int> rows;
    } cases[] = {
        {TextMatch::Equal, "100001", {1, 2, 3}},
        {TextMatch::Equal, "۱۰۰۰۰۱", {1, 2, 3}},
        {TextMatch::Equal, "123", {5}},
        {TextMatch::Equal, "0123", {4}},
        {TextMatch::Equal, "19", {6}},
        {TextMatch::Equal, "19.0", {6}},
        {TextMatch::Equal, "19.5", {7, 11}},
        {TextMatch::Equal, "۱۹٫۵", {7, 11}},
        {TextMatch::Equal, "10000000", {8}},
        {TextMatch::Equal, "كد 7", {9}},
        {TextMatch::NotEqual, "19", {1, 2, 3, 4, 5, 7, 8, 9, 10, 11}},
        {TextMatch::Contains, "۰۰۰۱", {1, 2, 3}},
        {TextMatch::Contains, "23", {4, 5}},
        {TextMatch::StartsWith, "١٩", {6, 7, 11}},
        {TextMatch::Contains, "ک ۷", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = u8(c.typed);
        const TextCondition composed = textCondition(QStringLiteral("tTsWord.Word"), c.match, typed, TextDigits::AsRead);
        EXPECT_EQ(rowsWhere(composed.sql, composed.params), c.rows);
        // The client's reading is recomputed for every word independently of the server. Equal and
        // NotEqual compare readTextKey results. Contains and StartsWith test substrings of the
        // letter-folded, case-folded, digit-folded text. Both readings must give the same expected
        // rows.
        QList<int> read;
        for (int i = 0; i < words.size(); ++i) {
            const QString word = foldDigits(foldLetters(words[i]).toCaseFolded());
            const QString key = foldDigits(foldLetters(typed).toCaseFolded());
            const bool equal = readTextKey(words[i]) == readTextKey(typed);
            if ((c.match == TextMatch::Equal && equal) || (c.match == TextMatch::NotEqual && !equal) ||
                (c.match == TextMatch::Contains && word.contains(key)) || (c.match == TextMatch::StartsWith && word.startsWith(key)))
                read << i + 1;
        }
        EXPECT_EQ(read, c.rows) << "the client's reading";
    }
    // As typed (the goods search, the log's conditions), digits stay what they are.
    const TextCondition typed = textCondition(QStringLiteral("tTsWord.Word"), TextMatch::Equal, u8("100001"));
    // Without TextDigits::AsRead, only row 1, written in Latin digits, equals "100001".
    EXPECT_EQ(rowsWhere(typed.sql, typed.params), QList<int>{1});
}

// foldLikePattern's output is bound as-is with no ESCAPE clause, since the user's pattern speaks
// through brackets.
TEST_F(TextSearchOnServer, AUsersFoldedPatternFindsBothForms)
{
    const struct {
        const char *what;
        QString pattern;
        QList<int> rows;
    } cases[] = {
        {"letters", u8("%") + kPk + kPy + u8("%"), {1, 2, 3, 9, 11}},
        {"a set", u8("[") + kPy + u8("ا]%"), {5}},
        {"a negated set", u8("[^") + kAk + u8("]%"), {5, 6, 7, 8}},
        {"a range", u8("%[ا-") + kAy + u8("]"), {1, 2, 3, 4, 5, 7, 9, 11}},
        {"the user's own wildcards", u8("_") + kAy + u8("%"), {1, 2, 3, 9, 11}},
        {"a literal percent through a set", u8("10[%]%"), {6}},
        {"an unclosed bracket is the bracket", u8("%[x%"), {6}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A negated set "[^ك]%" leaves out every row starting with either kaf form (1, 2, 3, 4, 9,
        // 11) and the NULL row, leaving 5 to 8. The unclosed "%[x%" finds row 6 through its
        // literal "[x".
        EXPECT_EQ(rowsWhere(QStringLiteral("Word LIKE ?"), {foldLikePattern(c.pattern)}), c.rows);
    }
}

}  // namespace
