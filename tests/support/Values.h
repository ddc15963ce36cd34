#pragma once
// Values as the tests write them (a decimal from its text, a UTF-8 literal as a QString),
// and texts printed as texts in GoogleTest's failures.

#include "platform/base/DbTypes.h"
#include "platform/base/Decimal.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>
#include <string_view>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{' << list.join(QStringLiteral(", ")).toStdString() << '}';
}

inline QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// The Latin letters of a message outside the paths it sets apart as the user reads them
// (os::shownPath's isolates): what a clerk would read as English.
inline QString latinOutsidePaths(const QString &text)
{
    QString out;
    bool inPath = false;
    for (const QChar c : text) {
        if (c == QChar(0x2066))
            inPath = true;
        else if (c == QChar(0x2069))
            inPath = false;
        else if (!inPath && ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            out += c;
    }
    return out;
}

inline vemak::Decimal dec(const char *text)
{
    return *vemak::Decimal::parse(std::string_view(text));
}

// A decimal as the data library carries it in a QVariant.
inline QVariant decValue(const char *text)
{
    return vemak::dbvalue::fromDecimal(dec(text));
}
