#pragma once
// The SQL texts the screens send (shared/sql-corpus/*.tsv), read and made concrete: the
// values the screens concatenate stand in braces there and get realistic values here.

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vemak::test {

struct CorpusEntry {
    QString file;
    int line = 0;
    QString owner;
    QString kind;  // select, statement, batch, exec, where, orderby, rows, field, view
    QString text;  // as in the file: \t \n \r\n still escaped, placeholders still in braces
};

// The shared corpus's folder, and whether it holds any texts: a clone taken alone has none
// beside it, and the tests that read the corpus then skip, saying so.
QString corpusFolder();
bool corpusPresent();
#define VEMAK_SKIP_WITHOUT_CORPUS()                                                           \
    if (!::vemak::test::corpusPresent())                                                      \
    GTEST_SKIP() << "no SQL corpus under " << ::vemak::test::corpusFolder().toStdString() \
                 << ": the screens' texts are not checked"

std::vector<CorpusEntry> readCorpus(const QString &folder);
// The entries of the shared corpus whose owner is one of these (letter case kept), in the
// corpus's order.
std::vector<CorpusEntry> corpusEntriesOf(const QStringList &owners);
// Where an entry stands and what it says, for a test's trace: "file:line owner text".
std::string corpusPlace(const CorpusEntry &entry);

// The text as the screen sends it: escapes undone, placeholders replaced by values. Field
// texts keep their braces, which are the data view's own syntax there.
QString concreteText(const CorpusEntry &entry);

// Runs the entry through the translator function its kind calls for; throws what the
// translator throws (TranslateError), or std::runtime_error for a malformed field text.
void translateEntry(const CorpusEntry &entry);

}  // namespace vemak::test
