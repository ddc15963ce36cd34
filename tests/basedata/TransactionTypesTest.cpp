// The transaction-type lists on the demo's rows of aTarakonesh: each list gives the codes it
// is meant to; the pseudo-codes 9001 and 9002 and the absent 100 never appear; withdrawing a
// type takes it out of the lists that filter on Disabled and leaves it in the report
// subsets. The conditions are the screens' texts, letter for letter.

#include "core/TransactionTypes.h"
#include "server/engine/Session.h"
#include "support/corpus/Corpus.h"
#include "support/db/TestDataFolder.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace vemak;
using namespace vemak::core::tarakonesh;

namespace {

// Runs a list's condition as the WHERE of a query on aTarakonesh and returns the codes in the
// given order, ascending by code by default. Only the first result set is read, and the condition
// is joined in as text.
QList<qint32> codes(server::Session &s, const QString &condition, const QString &order = QStringLiteral("TarakoneshID"))
{
    QList<qint32> out;
    const BatchResult r = s.execute(QStringLiteral("SELECT TarakoneshID FROM aTarakonesh WHERE ") + condition +
                                    QStringLiteral(" ORDER BY ") + order);
    for (const auto &row : r.resultSets.first().rows)
        out << row.at(0).toInt();
    return out;
}

// Pairs a type list with the codes it must give on the demo rows, in ascending code order.
struct Expected {
    TypeList list;
    QList<qint32> codes;
};

// One entry per list. The first code of each entry is the one that the withdrawal test disables.
const Expected kExpected[] = {
    {TypeList::Resid, {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 16, 18, 20}},
    {TypeList::Havaleh, {101, 102, 103, 104, 105, 106, 107, 109, 116, 117}},
    {TypeList::MojoodieAvaleDoreh, {80}},
    {TypeList::EslahiehHavaleh, {81}},
    {TypeList::EslahiehResid, {181}},
    {TypeList::Kasri, {14}},
    {TypeList::Sarak, {114}},
    {TypeList::Transfers, {105, 116, 117}},
    {TypeList::ReceivingSubset, {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 16, 18, 20, 90}},
    {TypeList::IssuingSubset, {101, 102, 103, 104, 105, 106, 107, 109, 116, 117, 190}},
    {TypeList::RateTypes, {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 14, 16, 18, 20, 80}},
    {TypeList::RegistrationDelay, {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 14, 16, 18, 20, 80, 81, 90}},
    {TypeList::ContractorKardex, {1, 2, 3, 4, 5, 6, 7, 9, 11, 14, 16, 18, 20, 80, 81, 90}},
    {TypeList::ReceivingSide, {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 14, 16, 18, 20, 80, 81, 90}},
    {TypeList::IssuingSide, {101, 102, 103, 104, 105, 106, 107, 109, 114, 116, 117, 181, 190}},
    {TypeList::InUse, {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 14, 16, 18, 20, 80, 81, 90, 101, 102, 103, 104, 105, 106, 107, 109,
                       114, 116, 117, 181, 190}},
    {TypeList::NotWithdrawn, {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 14, 16, 18, 20, 80, 81, 90, 101, 102, 103, 104, 105, 106, 107,
                              109, 114, 116, 117, 181, 190}},
};

TEST(TransactionTypes, EachListGivesItsCodesOnTheDemoRows)
{
    test::TestDataFolder folder;
    auto s = folder.open();
    // typeLists() must have as many entries as this table, so a list added to the module fails
    // here until it is given its codes.
    ASSERT_EQ(typeLists().size(), qsizetype(std::size(kExpected)));
    for (const Expected &e : kExpected) {
        const TypeListInfo info = typeList(e.list);
        SCOPED_TRACE(info.name);
        const QList<qint32> found = codes(*s, info.condition);
        EXPECT_EQ(found, e.codes);
        // 9001, 9002 and 100 are checked on their own in every list, so a failure names them even
        // when the full comparison already fails.
        for (qint32 never : {9001, 9002, 100})
            EXPECT_FALSE(found.contains(never)) << never;
    }
    // The transfer report takes its three types in display order.
    const BatchResult r = s->execute(QStringLiteral("SELECT TarakoneshID FROM aTarakonesh ") + transfersClause());
    QList<qint32> ordered;
    for (const auto &row : r.resultSets.first().rows)
        ordered << row.at(0).toInt();
    EXPECT_EQ(ordered, (QList<qint32>{105, 116, 117}));
}

TEST(TransactionTypes, TheRowsHaveNoHundredAndKeepThePseudoCodesWithdrawn)
{
    test::TestDataFolder folder;
    auto s = folder.open();
    // Code 100 has no row in the demo data.
    EXPECT_EQ(s->execute(QStringLiteral("SELECT COUNT(*) FROM aTarakonesh WHERE TarakoneshID = 100")).resultSets.first().rows.at(0).at(0).toInt(), 0);
    const BatchResult r = s->execute(QStringLiteral("SELECT TarakoneshID, Disabled FROM aTarakonesh WHERE TarakoneshID > 199 "
                                                    "ORDER BY TarakoneshID"));
    // Exactly two rows lie above 199, and each is a pseudo-code with Disabled set to 1.
    ASSERT_EQ(r.resultSets.first().rows.size(), 2);
    for (const auto &row : r.resultSets.first().rows) {
        EXPECT_TRUE(isPseudoCode(row.at(0).toInt()));
        EXPECT_EQ(row.at(1).toInt(), 1) << "a pseudo-code is a withdrawn row";
    }
}

TEST(TransactionTypes, AWithdrawnTypeLeavesTheListsThatFilterOnDisabled)
{
    test::TestDataFolder folder;
    auto s = folder.open();
    for (const Expected &e : kExpected) {
        const TypeListInfo info = typeList(e.list);
        SCOPED_TRACE(info.name);
        const qint32 code = e.codes.first();
        // Each list's first code is withdrawn inside a transaction that is rolled back before the
        // next list, so each list sees only its own withdrawal.
        s->begin();
        s->execute(QStringLiteral("UPDATE aTarakonesh SET Disabled = 1 WHERE TarakoneshID = ?"), {code});
        const QList<qint32> found = codes(*s, info.condition);
        s->rollback();
        // Whether a list keeps the withdrawn code must match whether its condition mentions
        // Disabled. Lists without that filter, such as the report subsets, keep it.
        EXPECT_EQ(found.contains(code), !info.dropsWithdrawn) << code;
        EXPECT_EQ(info.dropsWithdrawn, info.condition.contains(QStringLiteral("Disabled")));
    }
}

TEST(TransactionTypes, FamiliesAndRangesAsTheDocumentScreenReadsThem)
{
    EXPECT_EQ(families(), (QList<qint32>{1, 101, 80, 81, 181}));
    // A family's condition ends with a blank. Code 5, which is not in families(), gives an empty
    // string.
    EXPECT_EQ(familyCondition(80), QStringLiteral("TarakoneshID = 80 AND Disabled <> 1 "));
    EXPECT_EQ(familyCondition(5), QString());
    const struct {
        qint32 code;
        bool receiving;
        bool issuing;
    } ranges[] = {{1, true, false}, {99, true, false}, {100, true, false}, {101, false, true}, {199, false, true},
                  {9001, false, false}, {9002, false, false}};
    for (const auto &r : ranges) {
        SCOPED_TRACE(r.code);
        // The receiving expectation excludes pseudo-codes, while isIssuing is tested alone. The
        // line between them falls at 100, which is receiving, and 101, which is issuing.
        EXPECT_EQ(isReceiving(r.code) && !isPseudoCode(r.code), r.receiving);
        EXPECT_EQ(isIssuing(r.code), r.issuing);
    }
    const struct {
        qint32 family;
        qint32 window;
        qint32 code;
        bool listed;
    } lists[] = {{1, 1, 1, true},     {1, 1, 79, true},     {1, 1, 14, false},   {1, 1, 80, false},
                 {101, 101, 100, true}, {101, 101, 179, true}, {101, 101, 114, false}, {101, 101, 181, false},
                 {81, 81, 81, true},   {81, 81, 181, false}};
    for (const auto &l : lists) {
        SCOPED_TRACE(QString(QString::number(l.family) + u'/' + QString::number(l.code)).toStdString());
        EXPECT_EQ(inDocumentList(l.family, l.window, l.code), l.listed);
    }
    // Codes 18 and 20 both pair with 106, and pairedReferenceType gives a false value for 5.
    const std::pair<qint32, qint32> pairs[] = {{4, 104}, {6, 106}, {9, 109}, {16, 116}, {18, 106},
                                                {20, 106}, {101, 1}, {102, 2}, {103, 3}};
    for (const auto &[from, to] : pairs)
        EXPECT_EQ(pairedReferenceType(from), to) << from;
    EXPECT_FALSE(pairedReferenceType(5));
    // With 81 first, 104 is accepted but 114 and 181 are not. With 181 first, 1 is accepted but 14
    // and 81 are not. With 14 first, 1 is refused.
    EXPECT_TRUE(correctableBy(81, 104));
    EXPECT_FALSE(correctableBy(81, 114));
    EXPECT_FALSE(correctableBy(81, 181));
    EXPECT_TRUE(correctableBy(181, 1));
    EXPECT_FALSE(correctableBy(181, 14));
    EXPECT_FALSE(correctableBy(181, 81));
    EXPECT_FALSE(correctableBy(14, 1));
}

// The texts the screens send, as the corpus holds them, are the module's letter for letter.
TEST(TransactionTypes, ConditionsAreTheScreensTexts)
{
    // Skips when there is no corpus. Otherwise it reads every text in the shared sql-corpus folder
    // into a set for exact lookups.
    VEMAK_SKIP_WITHOUT_CORPUS();
    QSet<QString> corpus;
    for (const test::CorpusEntry &e : test::readCorpus(test::sharedDir() + QStringLiteral("/sql-corpus")))
        corpus.insert(e.text);
    // The corpus holds the family text with a {NoeTarakoneshID} placeholder, and putting in 80, 81
    // or 181 must give familyCondition's text exactly.
    const QString family = QStringLiteral("TarakoneshID = {NoeTarakoneshID} AND Disabled <> 1 ");
    ASSERT_TRUE(corpus.contains(family));
    for (qint32 f : {80, 81, 181})
        EXPECT_EQ(familyCondition(f), QString(family).replace(QStringLiteral("{NoeTarakoneshID}"), QString::number(f)));
    // These lists are required to appear letter for letter in the corpus.
    for (TypeList l : {TypeList::Resid, TypeList::Havaleh, TypeList::Kasri, TypeList::Sarak, TypeList::ReceivingSubset,
                       TypeList::RateTypes, TypeList::InUse, TypeList::NotWithdrawn}) {
        SCOPED_TRACE(typeList(l).name);
        EXPECT_TRUE(corpus.contains(typeList(l).condition)) << typeList(l).condition.toStdString();
    }
    EXPECT_TRUE(corpus.contains(transfersClause()));
    // The issuing subset is the screens' text with the bound below the pseudo-codes.
    const QString issuing = QStringLiteral("TarakoneshID > 100 AND TarakoneshID NOT IN (80,81,181,14,114)");
    EXPECT_TRUE(corpus.contains(issuing));
    EXPECT_EQ(typeList(TypeList::IssuingSubset).condition, issuing + QStringLiteral(" AND TarakoneshID < 200"));
}

}  // namespace
