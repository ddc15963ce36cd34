#pragma once
// A procedure call of a documents screen whose refusal the user reads: the server's own text
// in a stop box (the default title), and the screen goes on only when the call ran.

#include "platform/datalib/Connection.h"

#include <QList>
#include <QString>

namespace vemak::documents {

// Runs the procedure on the warehouse connection; false, after showing the server's message,
// when it refused.
bool callOrShowRefusal(const QString &procedure, const QList<datalib::SpArg> &args);

}  // namespace vemak::documents
