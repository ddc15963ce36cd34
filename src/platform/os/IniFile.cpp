#include "platform/os/IniFile.h"

#include "platform/os/FileSizeLimit.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vemak::os {

namespace {

bool sectionHeader(const QString &line, QString *name)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(u'[') || !t.endsWith(u']'))
        return false;
    *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

bool keyLine(const QString &line, QString *key, QString *value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#'))
        return false;
    const int eq = t.indexOf(u'=');
    if (eq <= 0)
        return false;
    *key = t.left(eq).trimmed();
    *value = t.mid(eq + 1).trimmed();
    return true;
}

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

bool IniFile::exists() const
{
    return QFileInfo(m_path).isFile();
}

QStringList IniFile::readLines() const
{
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QString text = QString::fromUtf8(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.split(u'\n');
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    QString current;
    bool inSection = false;
    for (const QString &line : readLines()) {
        QString name, k, v;
        if (sectionHeader(line, &name)) {
            inSection = same(name, section);
            continue;
        }
        if (inSection && keyLine(line, &k, &v) && same(k, key))
            return v;
    }
    return std::nullopt;
}

QString IniFile::value(const QString &section, const QString &key, const QString &fallback) const
{
    return value(section, key).value_or(fallback);
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const QString &line : readLines()) {
        QString name;
        if (sectionHeader(line, &name))
            out << name;
    }
    return out;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList out;
    bool inSection = false;
    for (const QString &line : readLines()) {
        QString name, k, v;
        if (sectionHeader(line, &name))
            inSection = same(name, section);
        else if (inSection && keyLine(line, &k, &v))
            out << k;
    }
    return out;
}

bool IniFile::setValues(const QString &section, const QList<QPair<QString, QString>> &values)
{
    QStringList lines = exists() ? readLines() : QStringList();
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    QList<bool> written(values.size(), false);
    int sectionStart = -1;
    int sectionEnd = -1;
    for (int i = 0; i < lines.size(); ++i) {
        QString name, k, v;
        if (sectionHeader(lines[i], &name)) {
            if (sectionStart >= 0 && sectionEnd < 0)
                sectionEnd = i;
            if (same(name, section) && sectionStart < 0)
                sectionStart = i;
            continue;
        }
        if (sectionStart >= 0 && sectionEnd < 0 && keyLine(lines[i], &k, &v)) {
            for (int j = 0; j < values.size(); ++j) {
                if (same(values[j].first, k)) {
                    lines[i] = k + u'=' + values[j].second;
                    written[j] = true;
                }
            }
        }
    }
    QStringList added;
    for (int j = 0; j < values.size(); ++j)
        if (!written[j])
            added << values[j].first + u'=' + values[j].second;
    if (sectionStart < 0) {
        if (!lines.isEmpty())
            lines << QString();
        lines << u'[' + section + u']';
        lines << added;
    } else {
        if (sectionEnd < 0)
            sectionEnd = int(lines.size());
        // Keep blank lines that separate sections after the new keys.
        int at = sectionEnd;
        while (at > sectionStart + 1 && lines[at - 1].trimmed().isEmpty())
            --at;
        for (int j = 0; j < added.size(); ++j)
            lines.insert(at + j, added[j]);
    }
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(lines.join(QLatin1String("\r\n")).toUtf8());
    f.write("\r\n");
    return commitWhole(f);
}

bool IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    return setValues(section, {{key, value}});
}

QString IniFile::withoutQuotes(const QString &value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

}  // namespace vemak::os
