#pragma once
// The one rule that pairs a transfer issue with the receipts of its receiving warehouse: an
// issue names where it goes (EDVemakID, EDNoeVemakID); a receipt from another warehouse
// names where it came from (its own EDVemakID, EDNoeVemakID) and carries the issue's number
// in Shomareh1. Both sides reduce to the same key, so every report pairs alike.

#include "platform/base/DbTypes.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace vemak::server {

inline QString transferPairKey(const QVariant &receivingVemak, const QVariant &receivingNoeVemak, const QVariant &sendingVemak,
                               const QVariant &sendingNoeVemak, const QString &issueNumber)
{
    const auto text = [](const QVariant &v) { return dbvalue::isNull(v) ? QString() : dbvalue::toText(v); };
    return QStringList{text(receivingVemak), text(receivingNoeVemak), text(sendingVemak), text(sendingNoeVemak),
                       issueNumber.trimmed()}
        .join(u'|');
}

}  // namespace vemak::server
