// The floors of the source tree: src/platform is the lowest, and neither its sources nor
// its libraries name anything of src/server (the embedded server registers itself with
// the connection layer instead). Read from the source tree, so a stray include fails here
// and not in a later build of someone else's change.

#include "support/TempDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

struct SourceInclude {
    QString file;  // relative to the source root
    int line = 0;
    QString target;  // as src/ names it: "server/engine/Session.h"
};

QString sourcePath(const QString &relative)
{
    return QDir(vemak::test::sourceDir()).filePath(relative);
}

QStringList filesUnder(const QString &folder, const QStringList &patterns)
{
    QStringList files;
    QDirIterator it(sourcePath(folder), patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

QString readSource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// The #include lines of one C++ file, a relative one ("../x.h") taken to the name it has
// from `srcRoot`, the include root of every library.
QList<SourceInclude> includesOfFile(const QString &path, const QDir &srcRoot)
{
    static const QRegularExpression include(QStringLiteral(R"(^[ \t]*#[ \t]*include[ \t]*[<"]([^>"]+)[>"])"),
                                            QRegularExpression::MultilineOption);
    const QString text = readSource(path);
    QList<SourceInclude> found;
    QRegularExpressionMatchIterator it = include.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString target = m.captured(1);
        if (target.startsWith(u'.'))
            target = srcRoot.relativeFilePath(QDir::cleanPath(QFileInfo(path).dir().filePath(target)));
        const int line = int(text.left(m.capturedStart()).count(u'\n')) + 1;
        found.append(SourceInclude{path, line, target});
    }
    return found;
}

// Every #include of the C++ files under `folder` of the source tree.
QList<SourceInclude> includesUnder(const QString &folder)
{
    const QDir root(vemak::test::sourceDir());
    const QDir srcRoot(sourcePath(QStringLiteral("src")));
    QList<SourceInclude> found;
    for (const QString &path : filesUnder(folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")})) {
        for (SourceInclude i : includesOfFile(path, srcRoot)) {
            i.file = root.relativeFilePath(path);
            found.append(i);
        }
    }
    return found;
}

// A CMake file without its comments.
QString cmakeCode(const QString &path)
{
    static const QRegularExpression comment(QStringLiteral("#[^\n]*"));
    return readSource(path).remove(comment);
}

// The libraries the CMake files under `folder` define.
QSet<QString> librariesUnder(const QString &folder)
{
    static const QRegularExpression library(QStringLiteral(R"(\b(?:vemak_library|add_library)\s*\(\s*([A-Za-z0-9_]+))"));
    QSet<QString> names;
    for (const QString &path : filesUnder(folder, {QStringLiteral("CMakeLists.txt")})) {
        QRegularExpressionMatchIterator it = library.globalMatch(cmakeCode(path));
        while (it.hasNext())
            names.insert(it.next().captured(1));
    }
    return names;
}

// Which floor may name which: the lower folder never names the higher one.
struct FloorRule {
    const char *lower;   // a folder of the source tree
    const char *higher;  // the folder under src/ it may not reach
};

const FloorRule kFloorRules[] = {
    {"src/platform", "server"},
};

TEST(Layering, ThePlatformIncludesNothingOfTheServer)
{
    for (const FloorRule &rule : kFloorRules) {
        const QString higher = QString::fromUtf8(rule.higher) + u'/';
        const QList<SourceInclude> includes = includesUnder(QString::fromUtf8(rule.lower));
        // The reader must see the folder's own includes, or an empty answer proves nothing.
        ASSERT_GT(includes.size(), 50) << rule.lower;
        QStringList offending;
        for (const SourceInclude &i : includes) {
            if (i.target.startsWith(higher))
                offending.append(QStringLiteral("%1:%2 includes %3").arg(i.file).arg(i.line).arg(i.target));
        }
        EXPECT_TRUE(offending.isEmpty()) << rule.lower << " reaches " << rule.higher << ":\n"
                                         << offending.join(u'\n').toStdString();
    }
}

// The reader sees each way a file can name a header, so the check above cannot pass by
// missing one.
TEST(Layering, TheIncludeReaderSeesEveryForm)
{
    vemak::test::TempDir dir;
    const QDir srcRoot(dir.file(QStringLiteral("src")));
    ASSERT_TRUE(QDir().mkpath(srcRoot.filePath(QStringLiteral("platform/datalib"))));
    const QString path = srcRoot.filePath(QStringLiteral("platform/datalib/Sample.cpp"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#include \"platform/datalib/Sample.h\"\n"
               "\n"
               "#include <server/engine/Session.h>\n"
               "  #  include \"server/tsql/Translator.h\"\n"
               "#include \"../../server/engine/Procedures.h\"\n"
               "// #include \"server/commented/Out.h\"\n"
               "int sample = 0;  // #include \"server/not/AnInclude.h\"\n");
    file.close();
    QStringList seen;
    for (const SourceInclude &i : includesOfFile(path, srcRoot))
        seen.append(QStringLiteral("%1 %2").arg(i.line).arg(i.target));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1 platform/datalib/Sample.h"), QStringLiteral("3 server/engine/Session.h"),
                                 QStringLiteral("4 server/tsql/Translator.h"),
                                 QStringLiteral("5 server/engine/Procedures.h")}));
}

TEST(Layering, ThePlatformsLibrariesLinkNoServerLibrary)
{
    for (const FloorRule &rule : kFloorRules) {
        const QSet<QString> higher = librariesUnder(QStringLiteral("src/") + QString::fromUtf8(rule.higher));
        ASSERT_TRUE(higher.contains(QStringLiteral("vemak_engine"))) << "the server's libraries are read from its CMake files";
        const QStringList files = filesUnder(QString::fromUtf8(rule.lower), {QStringLiteral("CMakeLists.txt")});
        ASSERT_FALSE(files.isEmpty()) << rule.lower;
        QStringList offending;
        for (const QString &path : files) {
            const QString code = cmakeCode(path);
            for (const QString &library : higher) {
                if (code.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(library))))
                    offending.append(QDir(vemak::test::sourceDir()).relativeFilePath(path) + QStringLiteral(" names ") +
                                     library);
            }
        }
        offending.sort();
        EXPECT_TRUE(offending.isEmpty()) << offending.join(u'\n').toStdString();
    }
}

// The contractor screens open the invoice viewer and the other subsystems' windows through the
// screen registry by name: no header or library of another screen subsystem is named.
TEST(Layering, TheContractorScreensNameNoOtherScreenSubsystem)
{
    const QStringList others{QStringLiteral("basedata"),    QStringLiteral("admin"),      QStringLiteral("documents"),
                             QStringLiteral("receiving"),   QStringLiteral("permits"),    QStringLiteral("stocktaking"),
                             QStringLiteral("valuation"),   QStringLiteral("accounting"), QStringLiteral("planning"),
                             QStringLiteral("reports")};
    const QList<SourceInclude> includes = includesUnder(QStringLiteral("src/contractors"));
    ASSERT_GT(includes.size(), 10);
    QStringList offending;
    for (const SourceInclude &i : includes) {
        for (const QString &other : others) {
            if (i.target.startsWith(other + u'/'))
                offending.append(QStringLiteral("%1:%2 includes %3").arg(i.file).arg(i.line).arg(i.target));
        }
    }
    const QString cmake = cmakeCode(sourcePath(QStringLiteral("src/contractors/CMakeLists.txt")));
    ASSERT_TRUE(cmake.contains(QStringLiteral("vemak_contractors")));
    for (const QString &other : others) {
        const QString library = QStringLiteral("vemak_") + (other == u"reports" ? QStringLiteral("management_reports") : other);
        if (cmake.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(library))))
            offending.append(QStringLiteral("src/contractors/CMakeLists.txt names ") + library);
    }
    EXPECT_TRUE(offending.isEmpty()) << offending.join(u'\n').toStdString();
}

}  // namespace
