#pragma once
// What the documents' tests share: a session's single value and a statement's refusal, keys
// of the demo site, and warehouses of the tests' own so that the demo's documents are
// neither counted nor numbered in theirs.

#include "platform/base/DbTypes.h"
#include "server/engine/Session.h"
#include "support/Values.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>

namespace vemak::test {

// The first column of the last result's first row; invalid when there is none.
inline QVariant scalarOf(server::Session &s, const QString &sql, const QVariantList &params = {})
{
    const BatchResult r = s.execute(sql, params);
    if (r.resultSets.isEmpty() || r.resultSets.last().rows.isEmpty())
        return {};
    return r.resultSets.last().rows.first().first();
}

// The message of the call's refusal; empty when it ran.
inline QString refusalOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const DbError &e) {
        return e.message();
    }
    return {};
}

// The key `serial` of the demo site 0.101, as text ("9100.101").
inline QByteArray siteKey(int serial)
{
    return QByteArray::number(serial) + ".101";
}

// Warehouses 40.101, 41.101, ... with the codes 41, 42, ...
inline void addTestWarehouses(server::Session &s, int count)
{
    for (int i = 0; i < count; ++i)
        s.execute(QStringLiteral("INSERT INTO aVemak (VemakSN, VemakCode, Dsc) VALUES (?, ?, ?)"),
                  {decValue(siteKey(40 + i).constData()), 41 + i, QStringLiteral("آزمون %1").arg(i)});
}

}  // namespace vemak::test
