// Makes the data folder templates once for a whole ctest run (the fixture every test program
// requires): vemak_test_templates <folder> leaves <folder>/schema and <folder>/demo, which
// TestDataFolder copies instead of building its own in every test process.

#include "server/engine/DataFolder.h"
#include "server/procedures/ServerObjects.h"
#include "support/db/TestDataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <utility>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vemak_test_templates <folder>\n");
        return 2;
    }
    using vemak::test::TestDataFolder;
    vemak::server::registerServerObjects();
    QDir root(QString::fromLocal8Bit(argv[1]));
    try {
        // Made under a temporary name and renamed, so a half-made folder is never taken.
        for (const auto &[name, content] : {std::pair{"schema", TestDataFolder::SchemaOnly}, std::pair{"demo", TestDataFolder::WithDemo}}) {
            const QString part = root.filePath(QString::fromLatin1(name) + QStringLiteral(".part"));
            const QString done = root.filePath(QString::fromLatin1(name));
            QDir(part).removeRecursively();
            QDir(done).removeRecursively();
            if (!root.mkpath(part))
                throw std::runtime_error("cannot make the template folder");
            vemak::test::makeTemplateFolder(part, content);
            if (!root.rename(part, done))
                throw std::runtime_error("cannot name the template folder");
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "vemak_test_templates: %s\n", e.what());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "vemak_test_templates: the templates could not be made\n");
        return 1;
    }
    return 0;
}
