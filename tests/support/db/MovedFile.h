#pragma once
// A database file taken from its path while the program has it open, as a user does it: a
// copy kept and the file removed (the copy put back later: another file at the path), or the
// file replaced at once by a copy of itself. The removed file stays reachable through a link
// of the test's, so that what the program still writes into it can be seen.

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>
#include <stdexcept>
#include <unistd.h>

namespace vemak::test {

class MovedFile {
public:
    enum Kind { Removed, Replaced };

    MovedFile(const QString &file, Kind kind) : m_file(file)
    {
        QFile::remove(kept());
        QFile::remove(removed());
        if (!QFile::copy(m_file, kept()) || ::link(QFile::encodeName(m_file).constData(), QFile::encodeName(removed()).constData()) != 0)
            throw std::runtime_error("cannot keep a copy of the file");
        m_checksum = checksum(removed());
        if (kind == Removed) {
            if (!QFile::remove(m_file))
                throw std::runtime_error("cannot remove the file");
            return;
        }
        const QString copy = m_file + QStringLiteral(".new");
        if (!QFile::copy(m_file, copy) || ::rename(QFile::encodeName(copy).constData(), QFile::encodeName(m_file).constData()) != 0)
            throw std::runtime_error("cannot replace the file");
    }
    ~MovedFile()
    {
        QFile::remove(kept());
        QFile::remove(removed());
    }
    MovedFile(const MovedFile &) = delete;
    MovedFile &operator=(const MovedFile &) = delete;

    // The copy kept put back at the path: another file than the one the program opened.
    void putBack()
    {
        if (!QFile::copy(kept(), m_file))
            throw std::runtime_error("cannot put the copy back");
    }
    // Whether the file taken away holds what it held then: nothing was written into it since.
    bool takenAwayUnchanged() const { return checksum(removed()) == m_checksum; }

private:
    QString kept() const { return m_file + QStringLiteral(".kept"); }
    QString removed() const { return m_file + QStringLiteral(".removed"); }
    static QByteArray checksum(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&f);
        return hash.result();
    }

    QString m_file;
    QByteArray m_checksum;
};

}  // namespace vemak::test
