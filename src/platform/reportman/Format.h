#pragma once
// Output formats of report fields, as the platform's Format function reads them.
//
// Number formats: "#" a digit when there is one, "0" a digit always, "," in the integer
// part thousands separators, "." the decimal point; other characters print as they are;
// up to three sections "positive;negative;zero". Rounding is half away from zero. As on
// the platform, "#,#" of 0 is the empty text. Unlike the platform, a point prints only
// before a fraction digit and never stands first: "#,#.###" of 1234.0001 is "1,234" (not
// "1,234."), of 0 is "0" (not ".") and of 0.25 is "0.25" (not ".25"), so a printed
// quantity reads as a number and a workbook takes it as one.
// A text value that reads as a number is formatted as that number; other texts print as
// they are. A mask such as "##/##/##" given a text of as many digits as it has "#" puts
// the text's characters in place as they are ("050922" prints "05/09/22": a stored Shamsi
// date keeps its leading zero).

#include <QString>
#include <QVariant>

namespace vemak::reportman {

// The value's text through the format; NULL is the empty text; an empty format gives the
// plain text (a Decimal without trailing zeros, no thousands separators).
QString formatValue(const QVariant &value, const QString &format);

}  // namespace vemak::reportman
