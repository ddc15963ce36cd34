/*
 * Carries out the shared preparation steps against the session. The unit combo's filter is
 * switched and its list read again, and the chain's combos are enabled or disabled. The date
 * window is checked and completed in both the bound fields and the boxes. The number comes back
 * through a stored procedure's output argument, and the sale check is built as text for the server
 * to run.
 */
#include "permits/PreparationSteps.h"

#include "core/SessionState.h"
#include "core/ui/TemplateWrappers.h"
#include "dataview/CXDataView.h"
#include "platform/base/DbTypes.h"
#include "platform/base/Decimal.h"
#include "platform/datalib/Connection.h"
#include "platform/datalib/ui/DataCombo.h"

#include <QLineEdit>

#include <optional>

namespace vemak::permits::preparation {

namespace {

// A date box holding no date: empty, or only the mask's blanks and slashes.
bool stepsEmptyDateBox(const QString &text)
{
    // Only underscores, slashes and spaces are stripped, so "__/__/__" counts as empty but
    // "03/__/__" does not.
    QString t = text;
    t.remove(u'_').remove(u'/').remove(u' ');
    return t.isEmpty();
}

std::optional<Decimal> stepsNumber(const QVariant &v)
{
    // Unlike keyOf, blank text is not caught here; it is left to Decimal::parse.
    if (dbvalue::isNull(v))
        return std::nullopt;
    return Decimal::parse(dbvalue::toText(v).trimmed());
}

}  // namespace

void limitUnitsToPreparerRoles(datalib::DvField &unit, bool limited)
{
    if (limited)
        unit.setComboWhereCondition(
            QStringLiteral("DepID in ( SELECT DepID From tDastresiDarkhast Where UserID = ? AND DarkhastKonandeh = 1 AND Disabled = 0 )"),
            {core::session().gUserID});
    else
        unit.setComboWhereCondition(QString());
    // The list is read again after either branch, so it matches the condition just set.
    unit.RefreshCombo();
}

void openHeaderChain(std::initializer_list<datalib::DataCombo *> combos, bool open)
{
    for (datalib::DataCombo *c : combos) {
        // Closing only disables. The lock is cleared only on opening, so a closed combo keeps
        // whatever lock it had.
        c->setEnabled(open);
        if (open)
            c->setLocked(false);
    }
}

bool dateWindowComplete(dataview::CXDataView &header, QLineEdit *from, QLineEdit *to)
{
    // A hidden from-box means the transaction has no date window, so nothing is required.
    if (from->isHidden())
        return true;
    if (stepsEmptyDateBox(from->text())) {
        core::TemplateMsgBox(kNoFromDate, 0);
        return false;
    }
    if (stepsEmptyDateBox(to->text())) {
        // The bound field is copied as well as the box text, so the saved record and the screen
        // agree.
        header.Fields()(QStringLiteral("Tdate")).setValue(header.Fields()(QStringLiteral("Fdate")).Value());
        to->setText(from->text());
    }
    return true;
}

QString nextNumber(const QString &seed, const QVariant &vemak, const QVariant &type, const QVariant &transaction)
{
    QString number;
    core::session().gConnection->CallSP(QStringLiteral("dbo.sp_GetShomarehMojavez"),
                                        {datalib::SpArg::in(seed, DbType::Text), datalib::SpArg::in(dbvalue::toText(vemak), DbType::Text),
                                         datalib::SpArg::in(dbvalue::toText(type), DbType::Text),
                                         datalib::SpArg::in(dbvalue::toText(transaction), DbType::Text), datalib::SpArg::out(number)});
    // The output argument is trimmed, so a padded number comes back without its blanks.
    return number.trimmed();
}

QString saleCheckBatch(const QVariant &type, const QVariant &transaction)
{
    const std::optional<Decimal> t = stepsNumber(type);
    const std::optional<Decimal> code = stepsNumber(transaction);
    // With type 5 and transaction 12 this gives "...SP_CheckPermitSaleISS 5,12, @RESULT1  output
    // SELECT @RESULT1". A transaction that is not a whole number leaves "5,".
    return QStringLiteral("DECLARE @RESULT1 Int EXEC SP_CheckPermitSaleISS ") + (t ? t->toString() : QString()) + u',' +
           (code && code->isInteger() ? QString::number(code->truncated()) : QString()) +
           QStringLiteral(", @RESULT1  output SELECT @RESULT1");
}

}  // namespace vemak::permits::preparation
