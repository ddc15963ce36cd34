#pragma once
// Pieces of the report screens' own filter statements: a key list's choice as bound marks,
// and the program version as the report screens' version label writes it.

#include "dataview/KeyList.h"
#include "platform/base/DbTypes.h"

#include <QStringList>
#include <QVariantList>
#include <QVersionNumber>

namespace vemak::dataview {

// " ( ?, ?, ... ) " for the keys the list's choice rule gives, each bound as the decimal it is
// (appended to `params`); the empty text for a list without entries, which matches nothing.
inline QString boundKeyMarks(const KeyList *list, QVariantList &params)
{
    const QString joined = JoinSelectedKeys(list->keys(), list->selection(), KeyListForm::Compact);
    QStringList marks;
    for (const QString &text : joined.split(u',', Qt::SkipEmptyParts)) {
        const std::optional<Decimal> key = Decimal::parse(text);
        if (!key)
            continue;
        marks << QStringLiteral("?");
        params << dbvalue::fromDecimal(*key);
    }
    return marks.isEmpty() ? QString() : QStringLiteral(" ( ") + marks.join(QStringLiteral(", ")) + QStringLiteral(" ) ");
}

// "5.0.230" gives "5/0230": the major version, "/", the minor and the revision side by side.
inline QString reportVersionText(const QString &version)
{
    const QVersionNumber v = QVersionNumber::fromString(version);
    return QString::number(v.majorVersion()) + u'/' + QString::number(v.minorVersion()) + QString::number(v.microVersion());
}

}  // namespace vemak::dataview
