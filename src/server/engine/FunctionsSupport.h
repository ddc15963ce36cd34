#pragma once
// What the run-time functions share: reading SQLite values the way T-SQL's implicit
// conversions read them, decimals to the nearest double, UTF-8 characters with case
// folding, and the datetime text form.
//
// The value model the functions keep:
//  - INTEGER is a T-SQL integer; integer arithmetic stays integer.
//  - REAL is a DECIMAL stored as the nearest double: it is read back as the shortest
//    decimal that gives the same double (Decimal::fromDouble), computed on exactly and
//    returned as the double nearest the exact result. Only a double with no such decimal
//    (huge, or more than 18 fraction digits) is computed on as a double.
//  - TEXT is varchar; a date is text 'yyyy-MM-dd HH:mm:ss.zzz' or 'yyyy-MM-dd'.

#include "platform/base/Decimal.h"
#include "platform/base/TextCollation.h"
#include "server/engine/Functions.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace vemak::server::fn {

using i128 = __int128;

// Same result for the same arguments, safe in views, indexes and triggers.
constexpr int kPureFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
// Reads the clock or the outside world: never factored out of a statement.
constexpr int kVolatileFlags = SQLITE_UTF8;

using ScalarCallback = void (*)(sqlite3_context *, int, sqlite3_value **);

// Throws DbError with SQLite's message when SQLite refuses.
void createFunction(sqlite3 *db, const char *name, int argc, int flags, ScalarCallback call);
void checkRegistered(sqlite3 *db, int rc, const char *what);

void registerTextFunctions(sqlite3 *db);      // FunctionsText.cpp (with the collation and like)
void registerNumericFunctions(sqlite3 *db);   // FunctionsNumeric.cpp
void registerConvertFunctions(sqlite3 *db);   // FunctionsConvert.cpp
void registerDateFunctions(sqlite3 *db);      // FunctionsDate.cpp
void registerTableFunction(sqlite3 *db, std::shared_ptr<const TableFunction> function);  // TableFunctions.cpp

void resultError(sqlite3_context *context, std::string_view message);

// The rows of a function's query (Functions.h) on the connection of the calling statement,
// the arguments bound to ?1, ?2, ...; throws DbError with SQLite's message when it fails.
QVector<QVector<QVariant>> functionQueryRows(sqlite3 *db, const QString &query, const QVariantList &arguments);

// ---- numbers -------------------------------------------------------------------------

extern const std::int64_t kPow10[19];
i128 pow10i(int n);  // n in 0..38

struct Number {
    enum Kind { Int, Dec, Float };
    Kind kind = Int;
    std::int64_t i = 0;
    Decimal d;
    double f = 0;

    static Number ofInt(std::int64_t v) { Number n; n.i = v; return n; }
    static Number ofDecimal(const Decimal &v) { Number n; n.kind = Dec; n.d = v; return n; }
    static Number ofFloat(double v) { Number n; n.kind = Float; n.f = v; return n; }
    double toDouble() const;
    Decimal toDecimal() const;  // Int or Dec only
};

Number numberFromDouble(double value);
// INTEGER or REAL (the caller has checked the type).
Number numberOf(sqlite3_value *value);
double decimalToDouble(const Decimal &d);
// The double nearest mantissa / 10^scale.
double scaledToDouble(i128 mantissa, int scale);
// Decimal digits of mantissa / 10^scale with exactly `scale` fraction digits.
std::string formatScaled(i128 mantissa, int scale);
// How a number prints as varchar: integers plainly, a REAL as its shortest decimal.
// `buffer` holds at least 48 characters; returns the length.
int formatNumber(const Number &n, char *buffer);

void resultNumber(sqlite3_context *context, const Number &n);
void resultScaled(sqlite3_context *context, i128 mantissa, int scale);

enum class ParseStatus { Ok, Invalid, Overflow };
// varchar -> int as the server reads it: blanks around, a sign, digits; blank text is 0.
ParseStatus parseTsqlInt(std::string_view text, std::int64_t &out);
// varchar -> numeric: blanks around, sign, digits with one point; no exponent.
std::optional<Decimal> parseTsqlDecimal(std::string_view text);
// varchar -> float: as numeric plus an exponent; blank text is 0.
std::optional<double> parseTsqlFloat(std::string_view text);

// The server's messages.
std::string conversionFailedMessage(std::string_view text, std::string_view type);
std::string overflowMessage(std::string_view type);  // "Arithmetic overflow error converting expression to data type <type>."
inline constexpr std::string_view kDivideByZero = "Divide by zero error encountered.";

// varchar -> an integer type: parseTsqlInt and the range [minimum, maximum], failing the
// statement with the server's message for `type` ("int", "smallint", ...).
bool textToInteger(sqlite3_context *context, std::string_view text, std::string_view type, std::int64_t minimum,
                   std::int64_t maximum, std::int64_t &out);

// An integer argument (lengths, counts, styles): INTEGER, REAL truncated toward zero,
// or text read as int. Returns false with the result already set (NULL or an error).
bool integerArgument(sqlite3_context *context, sqlite3_value *value, std::int64_t &out);

// ---- text ------------------------------------------------------------------------------

// An argument as T-SQL's implicit conversion to varchar reads it. Numbers are formatted
// into the object itself, so it must outlive every view taken from it.
class TextArg {
public:
    explicit TextArg(sqlite3_value *value);
    TextArg(const TextArg &) = delete;
    TextArg &operator=(const TextArg &) = delete;

    bool isNull() const { return m_null; }
    std::string_view view() const { return m_view; }

private:
    std::string_view m_view;
    bool m_null = false;
    char m_buffer[48];
};

// The collation's folding (TextCollation.h), which LIKE, CHARINDEX and REPLACE match by too.
using collation::foldAscii;
using collation::foldCase;
bool equalsAsciiNoCase(std::string_view a, std::string_view b);
// Decodes one character and advances; a malformed byte reads as U+FFFD.
char32_t decodeUtf8(const char *&p, const char *end);
// Moves over up to n characters.
const char *skipChars(const char *p, const char *end, std::int64_t n);
std::int64_t countChars(std::string_view text);
std::string_view trimTrailingBlanks(std::string_view text);
std::string_view trimBlanks(std::string_view text);

// ---- dates -----------------------------------------------------------------------------

struct DateTime {
    int year = 1900, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

std::int64_t daysFromCivil(int year, int month, int day);  // days since 1970-01-01
void civilFromDays(std::int64_t days, int &year, int &month, int &day);
int daysInMonth(int year, int month);
std::int64_t dayNumber(const DateTime &d);          // days since 1970-01-01
std::int64_t millisecondsOf(const DateTime &d);     // since 1970-01-01 00:00
DateTime fromMilliseconds(std::int64_t ms);
// Sunday = 0.
int dayOfWeek(std::int64_t dayNumber);

// Text the server reads as a datetime: 'yyyy-MM-dd[ HH:mm[:ss[.fff]]]', 'yyyyMMdd[ time]',
// 'yyyy/MM/dd', ISO 'T', 'Mon dd yyyy hh:miAM', 'HH:mm:ss' (on 1900-01-01) and with
// slashes, dots or dashes day/month/year: style 3/103, 4/104, 5/105 read day first,
// other styles month first as the server's default language does.
std::optional<DateTime> parseDateTime(std::string_view text, int style = -1);
// 'yyyy-MM-dd HH:mm:ss.zzz'; returns the length (23). `buffer` holds 24 characters.
int formatDateTime(const DateTime &d, char *buffer);
// A datetime or date argument: text as above, a number as days since 1900-01-01.
// Returns false with the result already set (NULL or the server's conversion error).
bool dateArgument(sqlite3_context *context, sqlite3_value *value, DateTime &out);
inline constexpr std::string_view kDateConversionFailed =
    "Conversion failed when converting date and/or time from character string.";

extern const char *const kMonthNames[12];
extern const char *const kDayNames[7];  // Sunday first

}  // namespace vemak::server::fn
