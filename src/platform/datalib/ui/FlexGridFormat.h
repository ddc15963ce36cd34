#pragma once
// Number formats of the grid (ColFormat, the format of Subtotal): the Visual Basic picture
// syntax the screens write ("#,##0", "#,#", "0.00", "(#.#)", "0%", sections split by ";").

#include "platform/base/Decimal.h"

#include <QString>
#include <optional>

namespace vemak::datalib::gridformat {

// A cell text read as a number: blanks around it and thousands commas are allowed.
std::optional<Decimal> parseNumber(const QString &text);

// The number in the picture. Digits: "0" always shown, "#" only when significant; "." the
// point; "," between integer digit placeholders groups thousands; "%" multiplies by 100;
// "\x" and "..." are literal; any other character is literal. Up to three sections
// (positive;negative;zero). Named formats: "General Number", "Fixed", "Standard", "Percent".
// An empty picture gives the number's own text.
QString formatNumber(const Decimal &value, const QString &picture);

}  // namespace vemak::datalib::gridformat
