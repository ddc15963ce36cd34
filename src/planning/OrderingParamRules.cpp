/*
 * Checks the seven ordering-parameter rules on a row's texts and returns their messages in a fixed
 * order. The FieldValues overload only pulls out the five texts and passes them to the row
 * overload. Quantities are read with leadingNumber, dates with ShamsiLongDate.
 */
#include "planning/OrderingParamRules.h"

#include "core/ShamsiCalendar.h"
#include "platform/base/DbTypes.h"
#include "platform/datalib/DataViewEngine.h"
#include "platform/datalib/FilterCondition.h"

#include <exception>

namespace vemak::planning {

namespace {

const QString kMax = QStringLiteral("MojoodiMax");
const QString kMin = QStringLiteral("MojoodiMin");
const QString kPoint = QStringLiteral("SefareshPoint");
const QString kDate = QStringLiteral("SefareshDate");

// A missing field and a null value both give empty text: 0 as a quantity, no date for the date
// rule.
QString textOf(const datalib::FieldValues &values, const QString &name)
{
    if (!values.contains(name))
        return {};
    const QVariant v = values.value(name);
    return dbvalue::isNull(v) ? QString() : dbvalue::toText(v);
}

}  // namespace

bool dateGoesBack(const QString &rememberedDate, const QString &rowDate)
{
    if (rememberedDate.trimmed().isEmpty() || rowDate.trimmed().isEmpty())
        return false;
    // An unparseable date throws out of ShamsiLongDate and is caught here. Only a strictly later
    // remembered date refuses: remembered 1402/05/10 against a row of 1402/05/01 refuses, and the
    // same day passes.
    try {
        return core::ShamsiLongDate(rememberedDate.trimmed()) > core::ShamsiLongDate(rowDate.trimmed());
    } catch (const std::exception &) {
        return false;
    }
}

std::vector<RuleMessage> orderingParamRuleMessages(const OrderingParamRow &row, const QString &rememberedDate,
                                                   const QString &pointBelowMinimumField)
{
    const double etminan = datalib::leadingNumber(row.etminan);
    const double min = datalib::leadingNumber(row.mojoodiMin);
    const double point = datalib::leadingNumber(row.sefareshPoint);
    const double max = datalib::leadingNumber(row.mojoodiMax);
    std::vector<RuleMessage> out;
    // Written as a negation, so any value that is not above 0 fails, a NaN included.
    if (!(max > 0) || !(point > 0))
        out.push_back({kMax, QStringLiteral("مقادير حداکثرموجودي و نقطه سفارش بايد بزرگتر از صفر باشند")});
    // Both quantities share one message, keyed to MojoodiMin.
    if (min < 0 || etminan < 0)
        out.push_back({kMin, QStringLiteral("مقادير حداقل موجودي و ذخيره اطمينان بايد بزرگتر يا مساوي صفر باشند")});
    if (dateGoesBack(rememberedDate, row.sefareshDate))
        out.push_back({kDate, QStringLiteral("تاريخ در مورد کالا هميشه روند صعودي دارد")});
    // Rules overlap: with max 0 and point 5, this message and the first one both land on
    // MojoodiMax.
    if (point > max)
        out.push_back({kMax, QStringLiteral(" حداکثرموجودي بايد بزرگتر يا مساوي نقطه سفارش باشند")});
    if (min > max)
        out.push_back({kMax, QStringLiteral(" حداکثرموجودي بايد بزرگتر يا مساوي حداقل موجودي باشند")});
    if (point < min)
        out.push_back({pointBelowMinimumField, QStringLiteral("نقطه سفارش بايد بزرگتر يا مساوي حداقل موجودي باشد")});
    // With safety 5, min 3, point 10 and max 8, only this rule and the point-above-max rule
    // report.
    if (etminan > min)
        out.push_back({kMin, QStringLiteral("ذخيره اطمينان بايد کوچکتر يا مساوي حداقل موجودي باشد")});
    return out;
}

std::vector<RuleMessage> orderingParamRuleMessages(const datalib::FieldValues &values, const QString &rememberedDate,
                                                   const QString &pointBelowMinimumField)
{
    return orderingParamRuleMessages(OrderingParamRow{textOf(values, QStringLiteral("Etminan")), textOf(values, kMin),
                                                      textOf(values, kPoint), textOf(values, kMax), textOf(values, kDate)},
                                     rememberedDate, pointBelowMinimumField);
}

}  // namespace vemak::planning
