// Every SQL text the screens send must translate; those broken as the screens compose
// them are listed with the reason and must stay refused.

#include "support/corpus/Corpus.h"
#include "support/TempDir.h"

#include "platform/sqltext/TopPrefix.h"
#include "server/tsql/Translator.h"

#include <gtest/gtest.h>

#include <random>

namespace vemak::test {
namespace {

struct KnownBroken {
    const char *owner;
    const char *kind;
    const char *text;
    const char *reason;
};

// Faults of the screens that compose these texts, not of the translator.
const KnownBroken kKnownBroken[] = {
    {"frmAsnad_New", "where",
     " MojavezSn in (Select MojavezSn from v_Mojavez_New Where v_Mojavez_New.TarakoneshID = {TarakoneshID} AND "
     "v_Mojavez_New.fVemakID =  {gVemakSN} AND v_Mojavez_New.NoeVemakID = {NoeVemakID}And "
     "v_Mojavez_New.TarafeSanadID = {TarafeSanadID})",
     "the value of {NoeVemakID} is glued to the keyword And"},
    {"frmAsnad_New", "where",
     "MojavezSn in (Select MojavezSn from v_Mojavez_New Where v_Mojavez_New.TarakoneshID = {TarakoneshID} AND "
     "v_Mojavez_New.fVemakID =  {gVemakSN} AND v_Mojavez_New.NoeVemakID = {NoeVemakID}And "
     "v_Mojavez_New.TarafeSanadID = {TarafeSanadID})",
     "the value of {NoeVemakID} is glued to the keyword And"},
    {"SetMojavezLayout", "where",
     "TarafesanadSn in(Select TarafesanadSn from atarafesanad where IsProjeh = 1 And IsForExport = 1) And "
     "TarafesanadSn In (Select TarafesanadID from aTarafeVemak Where VemakID = {FVemakID}And NoeVemakID = "
     "{NoeVemakID} ) ",
     "the value of {FVemakID} is glued to the keyword And"},
    {"SetMojavezLayout", "where",
     "TarafesanadSn in(Select TarafesanadSn from atarafesanad where IsProjeh = 1) And TarafesanadSn In (Select "
     "TarafesanadID from aTarafeVemak Where VemakID = {FVemakID}And NoeVemakID = {NoeVemakID} ) ",
     "the value of {FVemakID} is glued to the keyword And"},
    {"Frm_ORRequests_Tanzim", "where",
     "TarafesanadSn in(Select TarafesanadSn from atarafesanad where IsProjeh = 1 And IsForExport = 1) And "
     "TarafesanadSn In (Select TarafesanadID from aTarafeVemak Where VemakID = {FvemakID}And NoeVemakID = "
     "{NoeVemakID} ) ",
     "the value of {FvemakID} is glued to the keyword And"},
    {"Frm_ORRequests_Tasvib", "where",
     "TarafesanadSn in(Select TarafesanadSn from atarafesanad where IsProjeh = 1 And IsForExport = 1) And "
     "TarafesanadSn In (Select TarafesanadID from aTarafeVemak Where VemakID = {FvemakID}And NoeVemakID = "
     "{NoeVemakID} ) ",
     "the value of {FvemakID} is glued to the keyword And"},
    {"Frm_ORRequests_Tasvib", "where",
     "TarafesanadSn in(Select TarafesanadSn from atarafesanad where IsProjeh = 1) And TarafesanadSn In (Select "
     "TarafesanadID from aTarafeVemak Where VemakID = {FvemakID}And NoeVemakID = {NoeVemakID} ) ",
     "the value of {FvemakID} is glued to the keyword And"},
    {"AlertWhere", "where", " And MojavezSn = {permit key}",
     "a tail the screens append to another filter ({AlertWhere}); alone it opens with And"},
    {"Frm_DisplayAlerts", "where", " And MojavezSn = {PkTable}",
     "a tail appended to another filter; alone it opens with And"},
    {"frmAsnad_New", "where",
     " AND NoeVemakSN Not In (SELECT aVemakGardani.NoeVemakID FROM aVemakGardani   WHERE VemakID =  {gVemakSN}   "
     "AND Vaziyat4 IN (2)) ",
     "a tail appended to another filter; alone it opens with AND"},
};

const KnownBroken *knownBroken(const CorpusEntry &e)
{
    for (const KnownBroken &k : kKnownBroken) {
        if (e.owner == QString::fromUtf8(k.owner) && e.kind == QString::fromUtf8(k.kind)
            && e.text == QString::fromUtf8(k.text))
            return &k;
    }
    return nullptr;
}

QString describe(const CorpusEntry &e)
{
    return QStringLiteral("%1:%2 %3 [%4] %5").arg(e.file).arg(e.line).arg(e.owner, e.kind, e.text);
}

std::vector<CorpusEntry> corpus()
{
    static const std::vector<CorpusEntry> entries = readCorpus(sharedDir() + QStringLiteral("/sql-corpus"));
    return entries;
}

TEST(Corpus, EveryEntryTranslates)
{
    VEMAK_SKIP_WITHOUT_CORPUS();
    const std::vector<CorpusEntry> entries = corpus();
    ASSERT_FALSE(entries.empty()) << "no corpus under " << qPrintable(sharedDir());
    QStringList failures;
    std::vector<bool> brokenSeen(std::size(kKnownBroken), false);
    for (const CorpusEntry &e : entries) {
        const KnownBroken *broken = knownBroken(e);
        if (broken)
            brokenSeen[std::size_t(broken - kKnownBroken)] = true;
        try {
            translateEntry(e);
            if (broken)
                failures.append(QStringLiteral("listed as broken (%1) but translates: %2")
                                    .arg(QString::fromUtf8(broken->reason), describe(e)));
        } catch (const tsql::TranslateError &x) {
            if (!broken)
                failures.append(describe(e) + QStringLiteral("\n    -> ") + x.message());
        } catch (const std::exception &x) {
            failures.append(describe(e) + QStringLiteral("\n    -> ") + QString::fromUtf8(x.what()));
        }
    }
    for (std::size_t i = 0; i < brokenSeen.size(); ++i) {
        if (!brokenSeen[i])
            failures.append(QStringLiteral("listed as broken but not in the corpus: %1 [%2] %3")
                                .arg(kKnownBroken[i].owner, kKnownBroken[i].kind, kKnownBroken[i].text));
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " problem(s):\n" << qPrintable(failures.join(u'\n'));
}

// Cut and damaged texts end in a translation or a TranslateError; never in a crash, a
// hang or another exception.
TEST(Corpus, DamagedEntriesFailCleanly)
{
    std::mt19937 random(20240601);
    const QString noise = QStringLiteral("()',.;[]\"-/*@?#=N0 ");
    QStringList failures;
    auto attempt = [&](const CorpusEntry &e, const QString &text) {
        try {
            if (e.kind == u"where")
                tsql::translateCondition(text);
            else if (e.kind == u"orderby")
                tsql::translateOrderBy(text);
            else if (e.kind == u"field")
                tsql::translateExpression(text);
            else if (e.kind == u"rows")
                tsql::parseTopPrefix(text);
            else
                tsql::translate(text);
        } catch (const tsql::TranslateError &) {
        } catch (const std::exception &x) {
            failures.append(describe(e) + QStringLiteral("\n    damaged: ") + text + QStringLiteral("\n    -> ")
                            + QString::fromUtf8(x.what()));
        }
    };
    for (const CorpusEntry &e : corpus()) {
        const QString text = concreteText(e);
        auto size = std::uniform_int_distribution<qsizetype>(0, text.size());
        for (int i = 0; i < 4; ++i)
            attempt(e, text.left(size(random)));
        if (text.isEmpty())
            continue;
        auto at = std::uniform_int_distribution<qsizetype>(0, text.size() - 1);
        auto pick = std::uniform_int_distribution<qsizetype>(0, noise.size() - 1);
        attempt(e, QString(text).remove(at(random), 1));
        attempt(e, QString(text).insert(at(random), noise.at(pick(random))));
        attempt(e, QString(text).replace(at(random), 1, noise.at(pick(random))));
    }
    EXPECT_TRUE(failures.isEmpty()) << qPrintable(failures.join(u'\n'));
}

}  // namespace
}  // namespace vemak::test
