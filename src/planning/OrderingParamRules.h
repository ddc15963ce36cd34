#pragma once
// The rules an ordering-parameter row (aSefareshParam) must meet when the materials screen or
// the request-type screen saves it, without widgets: a row that passes holds
// 0 <= safety stock <= minimum <= reorder point <= maximum, with reorder point and maximum
// above 0, and its date does not go back before the date remembered at the last Edit of the
// same goods item. Every rule is evaluated, so one save can report several messages, several
// of them under one field.
//
// Quantities are read as typed: the number the text begins with, an empty or non-numeric
// text counting 0 ("12kg" is 12, "abc" is 0). Dates are compared as days, not as texts: the
// stored yymmdd of 1403 (030101) comes after 1399's 991230.

#include <QString>
#include <vector>

namespace vemak::datalib {
class FieldValues;
}

namespace vemak::planning {

struct RuleMessage {
    QString field;  // the field the message is keyed to
    QString message;
    friend bool operator==(const RuleMessage &, const RuleMessage &) = default;
};

// The texts of a row the rules read.
struct OrderingParamRow {
    QString etminan;
    QString mojoodiMin;
    QString sefareshPoint;
    QString mojoodiMax;
    QString sefareshDate;
};

// The messages of the seven rules in their order; empty when the row passes. An empty
// remembered date (no Edit of this goods item yet) never refuses the row's date.
// `pointBelowMinimumField` is the field the "reorder point below the minimum" message is
// keyed to: the reorder point on the materials screens, the maximum on the per-warehouse
// screen, which always filed it there.
std::vector<RuleMessage> orderingParamRuleMessages(const OrderingParamRow &row, const QString &rememberedDate,
                                                   const QString &pointBelowMinimumField = QStringLiteral("SefareshPoint"));
// The same for the values a data view hands its validation.
std::vector<RuleMessage> orderingParamRuleMessages(const datalib::FieldValues &values, const QString &rememberedDate,
                                                   const QString &pointBelowMinimumField = QStringLiteral("SefareshPoint"));

// Whether the row's date lies before the remembered one, both read as Shamsi days (stored
// yymmdd, yyyymmdd, with or without slashes). A text that is no date refuses nothing here:
// the date column's own check refuses it when the row is stored.
bool dateGoesBack(const QString &rememberedDate, const QString &rowDate);

}  // namespace vemak::planning
