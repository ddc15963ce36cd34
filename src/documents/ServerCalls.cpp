/*
 * Runs a stored procedure on the session's connection and turns a DbError into a critical message
 * box and a false return.
 */
#include "documents/ServerCalls.h"

#include "core/SessionState.h"
#include "core/ui/TemplateWrappers.h"
#include "platform/base/DbTypes.h"
#include "platform/os/MessageBox.h"

namespace vemak::documents {

bool callOrShowRefusal(const QString &procedure, const QList<datalib::SpArg> &args)
{
    try {
        core::session().gConnection->CallSP(procedure, args);
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), os::MbCritical);
        return false;
    }
    return true;
}

}  // namespace vemak::documents
