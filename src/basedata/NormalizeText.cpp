#include "basedata/NormalizeText.h"

namespace vemak::basedata {

QString NormalizeText(const QString &text)
{
    QString s = text;
    s.remove(QChar(u'-'));
    s.remove(QChar(u' '));
    s.remove(QChar(u'_'));
    s.remove(QChar(u'\u0640'));
    // The trim that follows takes blanks only; none is left by now, and it must not become
    // a trim of every kind of white space.
    qsizetype first = 0;
    qsizetype last = s.size();
    while (first < last && s.at(first) == u' ')
        ++first;
    while (last > first && s.at(last - 1) == u' ')
        --last;
    return s.mid(first, last - first);
}

}  // namespace vemak::basedata
