#include "basedata/AssignmentScreens.h"

#include "core/SessionState.h"
#include "core/ui/FormBuilders.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/CXDataView.h"
#include "platform/datalib/Connection.h"
#include "platform/os/MessageBox.h"
#include "session/AuditLog.h"

namespace vemak::basedata {

const QString kChoosePairMessage = QStringLiteral("وماک و نوع وماک را مشخص نماييد");

Decimal placeholderKey()
{
    return *Decimal::parse(QStringLiteral("0.101"));
}

BulkArg decimalArg(const Decimal &value)
{
    return BulkArg{dbvalue::fromDecimal(value), DbType::Decimal, value.toString()};
}

BulkArg textArg(const QString &value)
{
    return BulkArg{value, DbType::Text, value};
}

BulkArg integerArg(qint32 value)
{
    return BulkArg{value, DbType::Int32, QString::number(value)};
}

BulkArg doubleArg(double value)
{
    return BulkArg{value, DbType::Double, QString::number(value, 'g', 15)};
}

bool callBulkProcedure(const QString &object, const QString &procedure, const QList<BulkArg> &args)
{
    QList<datalib::SpArg> spArgs;
    QStringList values{procedure};
    for (const BulkArg &a : args) {
        spArgs << datalib::SpArg::in(a.value, a.type);
        values << a.text;
    }
    try {
        core::Hourglass hourglass;
        core::session().gConnection->CallSP(procedure, spArgs);
    } catch (const DbError &e) {
        core::TemplateMsgBox(e.message(), os::MbCritical | os::MbRightAlign | os::MbRtlReading);
        return false;
    }
    session::InsertLog(object, Decimal(), 0, procedure, QString(), values.join(session::kLogSeparator));
    return true;
}

void setExclusionList(dataview::CXDataView &view, const QString &field, const QString &exclusion,
                      const QString &keyColumn, bool editing)
{
    datalib::DvField &f = view.Fields()(field);
    const QVariant own = f.Value();
    if (editing && !dbvalue::isNull(own))
        f.setComboWhereCondition(u'(' + exclusion + QStringLiteral(") OR ") + keyColumn + QStringLiteral(" = ?"), {own});
    else
        f.setComboWhereCondition(exclusion);
}

void exclaim(const QString &message)
{
    core::TemplateMsgBox(message, os::MbExclamation);
}

}  // namespace vemak::basedata
