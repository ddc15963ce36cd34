// Reads lines "<user id> <password>" from standard input and prints, for each, the INSERT
// of its SecCredential row with a fresh salt. Passwords come on standard input, not as
// arguments, so they never show in the process list.

#include "platform/security/SecurityAgent.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const vemak::security::SecurityAgent agent;
    int status = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype space = line.indexOf(u' ');
        const std::optional<qint32> id = vemak::security::SecurityAgent::userIdOf(space < 0 ? line : line.left(space));
        if (!id) {
            err << "not a user id: " << (space < 0 ? line : line.left(space)) << '\n';
            status = 1;
            continue;
        }
        const vemak::security::StoredCredential row = agent.makeStoredCredential(*id, space < 0 ? QString() : line.mid(space + 1));
        out << "INSERT INTO SecCredential (UserId, Algorithm, Iterations, Salt, Hash) VALUES (" << *id << ", '"
            << row.algorithm << "', " << row.iterations << ", '" << row.salt << "', '" << row.hash << "')\n";
    }
    return status;
}
