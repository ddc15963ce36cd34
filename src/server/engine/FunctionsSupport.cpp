/*
 * Supplies the shared helpers that the registered SQLite scalar functions use to read, convert and
 * report values the way T-SQL conversions do. Numbers enter through numberOf as a Number (Int, Dec
 * or Float), are computed on, and leave through resultNumber or resultScaled as an int64 or the
 * nearest double. formatNumber and TextArg give those same numbers their varchar text. Text
 * helpers walk UTF-8 by lead and continuation bytes. The date helpers move between civil dates, a
 * day count from 1970-01-01 and milliseconds, with a small scanner for the accepted datetime text
 * shapes; argument readers that return false have already set the SQLite result, so the caller
 * must return at once.
 */
#include "server/engine/FunctionsSupport.h"

#include "platform/base/DbTypes.h"
#include "server/engine/SqliteValue.h"

#include <QChar>
#include <QString>
#include <charconv>
#include <cmath>
#include <cstring>

namespace vemak::server::fn {

// Exact int64 powers 10^0..10^18; 10^18 is the largest that fits in int64, so pow10i builds larger
// powers as a 128-bit product.
const std::int64_t kPow10[19] = {
    1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL, 100000000LL,
    1000000000LL, 10000000000LL, 100000000000LL, 1000000000000LL, 10000000000000LL,
    100000000000000LL, 1000000000000000LL, 10000000000000000LL, 100000000000000000LL,
    1000000000000000000LL};

namespace {

// Powers of ten up to 10^22 are exact doubles, so m / 10^s with |m| <= 2^53 is one
// correctly rounded division.
constexpr double kPow10Double[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// 2^53: any integer of at most this magnitude is an exact double, so double(m) loses nothing
// before the single division.
constexpr std::int64_t kExactDoubleLimit = std::int64_t(1) << 53;

// Digits of |v| written backwards into the end of buf; returns the first digit.
char *writeMagnitude(unsigned __int128 v, char *end)
{
    char *p = end;
    // do-while so a zero magnitude still writes one '0'.
    do {
        *--p = char('0' + int(v % 10));
        v /= 10;
    } while (v != 0);
    return p;
}

unsigned __int128 magnitude(i128 v)
{
    // Negating in unsigned arithmetic gives the true magnitude even for the most negative i128,
    // where a signed -v would overflow.
    return v < 0 ? static_cast<unsigned __int128>(0) - static_cast<unsigned __int128>(v)
                 : static_cast<unsigned __int128>(v);
}

}  // namespace

i128 pow10i(int n)
{
    // Small exponents come straight from the table; e.g. n = 25 is computed as 10^18 * 10^7 in 128
    // bits.
    if (n <= 18)
        return kPow10[n];
    return i128(kPow10[18]) * kPow10[n - 18];
}

void checkRegistered(sqlite3 *db, int rc, const char *what)
{
    // SQLITE_OK does nothing; any other code becomes a DbError naming what was registered and
    // carrying the connection's latest message.
    if (rc != SQLITE_OK)
        throw DbError(QStringLiteral("Cannot register %1: %2")
                          .arg(QString::fromUtf8(what), QString::fromUtf8(sqlite3_errmsg(db))));
}

void createFunction(sqlite3 *db, const char *name, int argc, int flags, ScalarCallback call)
{
    // No user data and no step, final or destroy callbacks are passed; the function name doubles
    // as the label in any error.
    checkRegistered(db, sqlite3_create_function_v2(db, name, argc, flags, nullptr, call, nullptr, nullptr, nullptr),
                    name);
}

void resultError(sqlite3_context *context, std::string_view message)
{
    // The byte count is passed explicitly, so the view need not be NUL-terminated.
    sqlite3_result_error(context, message.data(), int(message.size()));
}

QVector<QVector<QVariant>> functionQueryRows(sqlite3 *db, const QString &query, const QVariantList &arguments)
{
    const QByteArray sql = query.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    // The message is copied into a QString before finalize, because finalizing the statement can
    // change what sqlite3_errmsg reports.
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
        throw DbError(message);
    }
    const int parameters = sqlite3_bind_parameter_count(stmt);
    // Binds min(parameter count, argument count) values to 1-based indexes. Extra arguments are
    // ignored, and parameters left without an argument stay unbound (NULL).
    for (int i = 0; i < parameters && i < arguments.size(); ++i)
        bindToSqlite(stmt, i + 1, arguments.at(i));
    QVector<QVector<QVariant>> rows;
    const int columns = sqlite3_column_count(stmt);
    int rc = SQLITE_ROW;
    // Each row holds every result column, converted through columnFromSqlite.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QVector<QVariant> row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.append(columnFromSqlite(stmt, c));
        rows.append(std::move(row));
    }
    // The loop ends on the first non-ROW code; anything other than SQLITE_DONE is a stepping error
    // and is thrown after the statement is finalized.
    if (rc != SQLITE_DONE) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
        throw DbError(message);
    }
    sqlite3_finalize(stmt);
    return rows;
}

// ---- numbers ---------------------------------------------------------------------------

double Number::toDouble() const
{
    switch (kind) {
    case Int: return double(i);
    // Dec goes through decimalToDouble, taking the single-division path for small mantissas.
    case Dec: return decimalToDouble(d);
    case Float: return f;
    }
    return f;
}

Decimal Number::toDecimal() const
{
    // For Float the stored d is returned as it stands, which is why only Int and Dec are
    // meaningful here.
    return kind == Int ? Decimal(i) : d;
}

Number numberFromDouble(double value)
{
    // Per-row fast path for the usual keys and quantities (up to 6 fraction digits): a
    // candidate mantissa by truncating cast, and the exact read-back test only when the
    // candidate is close, so most scales cost a multiplication and no division.
    double scaled = value;
    // Tries scales 0..6 in turn, so the fewest fraction digits win. Example 0.125: scale 0 gives m
    // 0, distance 0.125; scale 1 gives 1.25 -> 1, distance 0.25; scale 2 gives 12.5 -> 13,
    // distance 0.5; scale 3 gives exactly 125, and 125/1000 == 0.125, giving Decimal 125 at scale
    // 3.
    for (int scale = 0; scale <= 6; ++scale, scaled = value * kPow10Double[scale]) {
        // Stops before the mantissa nears 2^53, where the cast and read-back stop being exact. The
        // negated test also catches NaN and infinity, which fall through to the checks below.
        if (!(std::fabs(scaled) < 9.0e15))
            break;
        // Adding ±0.5 then truncating rounds half away from zero.
        const auto m = static_cast<std::int64_t>(scaled + (scaled < 0 ? -0.5 : 0.5));
        const double distance = std::fabs(scaled - double(m));
        // The cheap closeness test screens candidates; only a close one pays for the division. The
        // exact read-back proves m / 10^scale is this very double.
        if (distance < 1e-7 * (1.0 + std::fabs(scaled)) && double(m) / kPow10Double[scale] == value)
            return Number::ofDecimal(Decimal::fromParts(m, scale));
    }
    // Infinity and NaN have no decimal form and stay Float.
    if (!std::isfinite(value))
        return Number::ofFloat(value);
    try {
        // Slow path for more than 6 fraction digits or large magnitudes; any exception from the
        // conversion keeps the value as a double.
        const Decimal d = Decimal::fromDouble(value);
        // Scale 18 means digits were rounded away: keep the double rather than lose them.
        if (d.scale() == Decimal::kMaxScale && decimalToDouble(d) != value)
            return Number::ofFloat(value);
        return Number::ofDecimal(d);
    } catch (const std::exception &) {
        return Number::ofFloat(value);
    }
}

Number numberOf(sqlite3_value *value)
{
    // Only INTEGER stays integral; any other type is read through sqlite3_value_double and
    // classified by numberFromDouble.
    if (sqlite3_value_type(value) == SQLITE_INTEGER)
        return Number::ofInt(sqlite3_value_int64(value));
    return numberFromDouble(sqlite3_value_double(value));
}

double decimalToDouble(const Decimal &d)
{
    const std::int64_t m = d.mantissa();
    // Scale 0 is a whole number and needs no division.
    if (d.scale() == 0)
        return double(m);
    if (m <= kExactDoubleLimit && m >= -kExactDoubleLimit)
        return double(m) / kPow10Double[d.scale()];
    return d.toDouble();
}

double scaledToDouble(i128 mantissa, int scale)
{
    // The fast path also needs scale <= 22, where kPow10Double ends.
    if (mantissa <= kExactDoubleLimit && mantissa >= -kExactDoubleLimit && scale <= 22)
        return double(std::int64_t(mantissa)) / kPow10Double[scale];
    // Digits and an exponent: from_chars rounds correctly however many digits there are.
    char buf[64];
    // The digits are written backwards so they end at offset 48, leaving room in front for up to
    // 39 digits and a sign, and 16 bytes behind for "e-" and the exponent. Example: mantissa
    // 12345678901234567890, scale 5, becomes the text "12345678901234567890e-5".
    char *end = buf + 48;
    char *p = writeMagnitude(magnitude(mantissa), end);
    if (mantissa < 0)
        *--p = '-';
    *end++ = 'e';
    *end++ = '-';
    end = std::to_chars(end, buf + sizeof buf, scale).ptr;
    double v = 0;
    // The status is not checked: the text built above is always digits with a negative exponent.
    std::from_chars(p, end, v);
    return v;
}

std::string formatScaled(i128 mantissa, int scale)
{
    char buf[64];
    char *end = buf + sizeof buf;
    char *p = writeMagnitude(magnitude(mantissa), end);
    std::string digits(p, end);
    if (scale > 0) {
        // Pads with zeros so there is at least one digit before the point. Example: mantissa -5,
        // scale 3: "5" becomes "0005", then "0.005", then "-0.005".
        if (int(digits.size()) <= scale)
            digits.insert(0, std::size_t(scale - int(digits.size()) + 1), '0');
        digits.insert(digits.size() - std::size_t(scale), 1, '.');
    }
    if (mantissa < 0)
        digits.insert(0, 1, '-');
    return digits;
}

int formatNumber(const Number &n, char *buffer)
{
    switch (n.kind) {
    // Integers and doubles go through to_chars; without a precision, a double prints in its
    // shortest round-trip form. At most 47 characters are written, and no NUL terminator, so
    // callers use the returned length.
    case Number::Int: return int(std::to_chars(buffer, buffer + 47, n.i).ptr - buffer);
    case Number::Float: return int(std::to_chars(buffer, buffer + 47, n.f).ptr - buffer);
    case Number::Dec: break;
    }
    char tmp[48];
    char *end = tmp + sizeof tmp;
    char *p = writeMagnitude(magnitude(n.d.mantissa()), end);
    const int scale = n.d.scale();
    char *out = buffer;
    if (n.d.mantissa() < 0)
        *out++ = '-';
    // digits counts the magnitude's digits only; the sign is already in out.
    const int digits = int(end - p);
    if (scale == 0) {
        std::memcpy(out, p, std::size_t(digits));
        return int(out - buffer) + digits;
    }
    // All digits are fractional. Example: mantissa 5, scale 3 prints "0.005", with scale - digits
    // = 2 padding zeros.
    if (digits <= scale) {
        *out++ = '0';
        *out++ = '.';
        for (int i = digits; i < scale; ++i)
            *out++ = '0';
        std::memcpy(out, p, std::size_t(digits));
        return int(out - buffer) + digits;
    }
    // Otherwise the point splits the digits. Example: mantissa 1234, scale 2 prints "12" "." "34".
    std::memcpy(out, p, std::size_t(digits - scale));
    out += digits - scale;
    *out++ = '.';
    std::memcpy(out, p + digits - scale, std::size_t(scale));
    return int(out - buffer) + scale;
}

void resultNumber(sqlite3_context *context, const Number &n)
{
    switch (n.kind) {
    case Number::Int: sqlite3_result_int64(context, n.i); return;
    // SQLite has no decimal type, so a Dec is returned as its nearest double (REAL).
    case Number::Dec: sqlite3_result_double(context, decimalToDouble(n.d)); return;
    case Number::Float: sqlite3_result_double(context, n.f); return;
    }
}

void resultScaled(sqlite3_context *context, i128 mantissa, int scale)
{
    sqlite3_result_double(context, scaledToDouble(mantissa, scale));
}

ParseStatus parseTsqlInt(std::string_view text, std::int64_t &out)
{
    text = trimBlanks(text);
    // out is reset first, so it reads 0 on every non-Ok path.
    out = 0;
    if (text.empty())
        return ParseStatus::Ok;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return ParseStatus::Invalid;
    unsigned __int128 v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return ParseStatus::Invalid;
        v = v * 10 + unsigned(c - '0');
        // Capping at 2^64 after each digit keeps v * 10 within 128 bits. A magnitude of exactly
        // 2^63 still passes, so "-9223372036854775808" fits while "9223372036854775808" overflows
        // at the range test.
        if (v > (static_cast<unsigned __int128>(1) << 64))
            return ParseStatus::Overflow;
    }
    const i128 s = negative ? -i128(v) : i128(v);
    if (s > INT64_MAX || s < INT64_MIN)
        return ParseStatus::Overflow;
    out = std::int64_t(s);
    return ParseStatus::Ok;
}

std::optional<Decimal> parseTsqlDecimal(std::string_view text)
{
    text = trimBlanks(text);
    // Any exponent letter rejects the text; Decimal::parse judges everything else.
    if (text.find_first_of("eE") != std::string_view::npos)
        return std::nullopt;
    return Decimal::parse(text);
}

std::optional<double> parseTsqlFloat(std::string_view text)
{
    text = trimBlanks(text);
    if (text.empty())
        return 0.0;
    // std::from_chars does not accept a leading '+', so it is removed here.
    if (text.front() == '+')
        text.remove_prefix(1);
    // The character whitelist keeps out words such as "inf" and "nan", which from_chars would
    // otherwise read.
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos)
        return std::nullopt;
    double v = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be consumed and the result finite; out-of-range values report an error
    // code and are rejected too.
    if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::string conversionFailedMessage(std::string_view text, std::string_view type)
{
    std::string m = "Conversion failed when converting the varchar value '";
    // The text is quoted as given, without escaping.
    m.append(text);
    m.append("' to data type ");
    m.append(type);
    m.push_back('.');
    return m;
}

std::string overflowMessage(std::string_view type)
{
    std::string m = "Arithmetic overflow error converting expression to data type ";
    m.append(type);
    m.push_back('.');
    return m;
}

bool textToInteger(sqlite3_context *context, std::string_view text, std::string_view type, std::int64_t minimum,
                   std::int64_t maximum, std::int64_t &out)
{
    const ParseStatus status = parseTsqlInt(text, out);
    if (status == ParseStatus::Invalid) {
        resultError(context, conversionFailedMessage(text, type));
        return false;
    }
    // An overflow from parsing and a value outside the caller's bounds give the same message.
    // Example: "40000" with type "smallint" and maximum 32767 yields "The conversion of the
    // varchar value '40000' overflowed a smallint column."
    if (status == ParseStatus::Overflow || out < minimum || out > maximum) {
        resultError(context, "The conversion of the varchar value '" + std::string(text) + "' overflowed " +
                                 (type == "int" ? "an " : "a ") + std::string(type) + " column.");
        return false;
    }
    return true;
}

bool integerArgument(sqlite3_context *context, sqlite3_value *value, std::int64_t &out)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL: sqlite3_result_null(context); return false;
    case SQLITE_INTEGER: out = sqlite3_value_int64(value); return true;
    case SQLITE_FLOAT: {
        // The value is truncated toward zero, so 2.9 reads as 2 and -2.9 as -2.
        const double d = std::trunc(sqlite3_value_double(value));
        // ±9.2e18 lies just inside the int64 range, so the cast below is defined; NaN fails the
        // comparison and is reported as overflow.
        if (!(d >= -9.2e18 && d <= 9.2e18)) {
            resultError(context, overflowMessage("int"));
            return false;
        }
        out = std::int64_t(d);
        return true;
    }
    default: {
        // TEXT and BLOB are read as varchar text, then parsed as int across the full int64 range.
        const TextArg text(value);
        return textToInteger(context, text.view(), "int", INT64_MIN, INT64_MAX, out);
    }
    }
}

// ---- text --------------------------------------------------------------------------------

TextArg::TextArg(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    // A NULL argument leaves the view empty, so callers must test isNull rather than the view.
    case SQLITE_NULL: m_null = true; return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        // The number is printed into m_buffer, so the view points inside this object; this is why
        // copying is deleted.
        m_view = std::string_view(m_buffer, std::size_t(formatNumber(numberOf(value), m_buffer)));
        return;
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        // The pointer is fetched before the byte count, the order SQLite requires for the count to
        // describe this UTF-8 text. A null pointer yields an empty view.
        m_view = text ? std::string_view(text, std::size_t(sqlite3_value_bytes(value))) : std::string_view();
        return;
    }
    }
}

char32_t decodeUtf8(const char *&p, const char *end)
{
    const auto b = static_cast<unsigned char>(*p++);
    if (b < 0x80)
        return b;
    // The lead byte chooses 1..3 continuation bytes and keeps its own payload bits. A stray
    // continuation byte or a byte of 0xF8 and up becomes U+FFFD.
    int extra = 0;
    char32_t c = 0;
    if (b >= 0xF0 && b < 0xF8) {
        extra = 3;
        c = b & 0x07;
    } else if (b >= 0xE0 && b < 0xF0) {
        extra = 2;
        c = b & 0x0F;
    } else if (b >= 0xC0 && b < 0xE0) {
        extra = 1;
        c = b & 0x1F;
    } else {
        return 0xFFFD;
    }
    // Each continuation byte adds six bits. Example: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    // On a missing or bad continuation byte, p is left on that byte, so the next call resumes
    // there.
    for (int i = 0; i < extra; ++i) {
        if (p == end || (static_cast<unsigned char>(*p) & 0xC0) != 0x80)
            return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(*p++) & 0x3F);
    }
    return c;
}

const char *skipChars(const char *p, const char *end, std::int64_t n)
{
    // Each step passes a lead byte and then its continuation bytes; if fewer than n characters
    // remain, the walk stops at end.
    for (; n > 0 && p < end; --n) {
        ++p;
        while (p < end && (static_cast<unsigned char>(*p) & 0xC0) == 0x80)
            ++p;
    }
    return p;
}

bool equalsAsciiNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldAscii(static_cast<unsigned char>(a[i])) != foldAscii(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::int64_t countChars(std::string_view text)
{
    std::int64_t n = 0;
    for (const char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

std::string_view trimTrailingBlanks(std::string_view text)
{
    // Only spaces are removed here; trimBlanks also removes tabs, at both ends.
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// ---- dates ---------------------------------------------------------------------------------

const char *const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
// Indexed by dayOfWeek, Sunday = 0.
const char *const kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Howard Hinnant's civil-from-days algorithms: exact for the proleptic Gregorian calendar.
std::int64_t daysFromCivil(int year, int month, int day)
{
    // The year is shifted to start in March, so February's leap day falls at its end. Example
    // 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe 135080; 584388 + 135080 - 719468 = 0.
    const std::int64_t y = std::int64_t(year) - (month <= 2);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, int &year, int &month, int &day)
{
    z += 719468;
    // Floors the division for negative day counts, so dates before year 0 land in the right
    // 400-year era.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2));
}

int daysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian leap rule; month must be 1..12, since it indexes kDays.
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        return 29;
    return kDays[month - 1];
}

std::int64_t dayNumber(const DateTime &d)
{
    return daysFromCivil(d.year, d.month, d.day);
}

std::int64_t millisecondsOf(const DateTime &d)
{
    // All terms are int64, so a date in years 1..9999 does not overflow.
    return ((dayNumber(d) * 24 + d.hour) * 60 + d.minute) * 60000 + d.second * 1000 + d.millisecond;
}

DateTime fromMilliseconds(std::int64_t ms)
{
    // Floor division. Example: ms = -1 gives days -1 and rest 86399999, which is 1969-12-31
    // 23:59:59.999.
    std::int64_t days = ms / 86400000;
    std::int64_t rest = ms % 86400000;
    if (rest < 0) {
        rest += 86400000;
        --days;
    }
    DateTime d;
    civilFromDays(days, d.year, d.month, d.day);
    d.hour = int(rest / 3600000);
    d.minute = int(rest / 60000 % 60);
    d.second = int(rest / 1000 % 60);
    d.millisecond = int(rest % 1000);
    return d;
}

int dayOfWeek(std::int64_t days)
{
    // 1970-01-01 was a Thursday.
    return int(((days + 4) % 7 + 7) % 7);
}

namespace {

// A cursor over the text. peek returns '\0' past the end, so take, number and word stop without
// separate bounds checks. It is copyable, which lets parseDateTime look ahead on a copy.
class DateScanner {
public:
    explicit DateScanner(std::string_view s) : m_s(s) {}
    bool atEnd() const { return m_pos >= m_s.size(); }
    char peek() const { return atEnd() ? '\0' : m_s[m_pos]; }
    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }
    void skipBlanks()
    {
        while (peek() == ' ')
            ++m_pos;
    }
    // Up to maxDigits digits; the count read goes to `count`.
    bool number(int minDigits, int maxDigits, int &value, int *count = nullptr)
    {
        int n = 0;
        value = 0;
        while (n < maxDigits && peek() >= '0' && peek() <= '9') {
            value = value * 10 + (m_s[m_pos++] - '0');
            ++n;
        }
        if (count)
            *count = n;
        return n >= minDigits;
    }
    int digitsAhead() const
    {
        std::size_t i = m_pos;
        while (i < m_s.size() && m_s[i] >= '0' && m_s[i] <= '9')
            ++i;
        return int(i - m_pos);
    }
    bool word(std::string_view &out)
    {
        const std::size_t start = m_pos;
        // OR-ing with 0x20 lowercases ASCII letters, so only A-Z and a-z are consumed.
        while (!atEnd() && ((peek() | 0x20) >= 'a' && (peek() | 0x20) <= 'z'))
            ++m_pos;
        out = m_s.substr(start, m_pos - start);
        return !out.empty();
    }

private:
    std::string_view m_s;
    std::size_t m_pos = 0;
};

int monthFromName(std::string_view name)
{
    for (int i = 0; i < 12; ++i) {
        const std::string_view full(kMonthNames[i]);
        // Accepts the full name or its three-letter form, in any ASCII case; returns 0 when
        // nothing matches.
        if (equalsAsciiNoCase(name, full) || equalsAsciiNoCase(name, full.substr(0, 3)))
            return i + 1;
    }
    return 0;
}

int expandYear(int year, int digits)
{
    // The server's two-digit year cut-off: 00-49 are 20xx, 50-99 are 19xx.
    if (digits <= 2)
        return year < 50 ? 2000 + year : 1900 + year;
    // Three- and four-digit years are kept as written.
    return year;
}

// [h]h:mm[:ss[.fff | :fff]] [AM|PM]
bool parseTime(DateScanner &s, DateTime &d)
{
    int count = 0;
    if (!s.number(1, 2, d.hour) || !s.take(':') || !s.number(2, 2, d.minute))
        return false;
    if (s.take(':')) {
        if (!s.number(2, 2, d.second))
            return false;
        if (s.take('.') || s.take(':')) {
            int value = 0;
            if (!s.number(1, 3, value, &count))
                return false;
            // The fraction is scaled by its length: ".5" becomes 500 ms, ".05" becomes 50 ms,
            // ".123" stays 123 ms.
            d.millisecond = count == 1 ? value * 100 : count == 2 ? value * 10 : value;
            int ignored = 0;
            s.number(0, 9, ignored);  // digits beyond milliseconds
        }
    }
    s.skipBlanks();
    std::string_view meridiem;
    // Any word after the time must be AM or PM.
    if (s.word(meridiem)) {
        const bool pm = equalsAsciiNoCase(meridiem, "PM");
        if (!pm && !equalsAsciiNoCase(meridiem, "AM"))
            return false;
        if (d.hour < 1 || d.hour > 12)
            return false;
        // The meridiem requires an hour of 1..12: 12 AM becomes 0, 12 PM stays 12, 1 PM becomes
        // 13.
        d.hour = d.hour % 12 + (pm ? 12 : 0);
    }
    return d.hour < 24 && d.minute < 60 && d.second < 60;
}

bool validDate(const DateTime &d)
{
    // Years 1..9999, and the day is checked against the month's real length, so 2023-02-29 fails.
    return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= daysInMonth(d.year, d.month);
}

bool dayFirst(int style)
{
    // style % 100 makes 3 and 103 (and likewise 4, 5, 6, 13 and their 1xx forms) read day first.
    const int s = style % 100;
    return s == 3 || s == 4 || s == 5 || s == 6 || s == 13;
}

// After the date: end, or blanks or 'T' and a time.
bool parseTimeTail(DateScanner &s, DateTime &d)
{
    if (s.atEnd())
        return true;
    // 'T' must be followed directly by the time, while blanks may also end the text.
    if (!s.take('T')) {
        if (s.peek() != ' ')
            return false;
        s.skipBlanks();
        if (s.atEnd())
            return true;
    }
    if (!parseTime(s, d))
        return false;
    s.skipBlanks();
    return s.atEnd();
}

}  // namespace

std::optional<DateTime> parseDateTime(std::string_view text, int style)
{
    text = trimBlanks(text);
    DateScanner s(text);
    DateTime d;
    std::string_view monthWord;
    // Text starting with a letter must be the month-name shape; the comma after the day is
    // optional.
    if (s.word(monthWord)) {
        // Mon dd yyyy [time]
        d.month = monthFromName(monthWord);
        int count = 0;
        s.skipBlanks();
        if (d.month == 0 || !s.number(1, 2, d.day))
            return std::nullopt;
        s.take(',');
        s.skipBlanks();
        if (!s.number(2, 4, d.year, &count))
            return std::nullopt;
        d.year = expandYear(d.year, count);
        s.skipBlanks();
        // In this shape the time follows blanks directly, without a 'T'.
        if (!s.atEnd() && !parseTime(s, d))
            return std::nullopt;
        s.skipBlanks();
        if (!s.atEnd() || !validDate(d))
            return std::nullopt;
        return d;
    }
    // The length of the leading digit run picks the shape: 8 is yyyyMMdd, 4 is a year first, 1 or
    // 2 is a day/month or a bare time.
    const int lead = s.digitsAhead();
    if (lead == 8) {
        // With exactly eight digits ahead, these reads cannot fail.
        s.number(4, 4, d.year);
        s.number(2, 2, d.month);
        s.number(2, 2, d.day);
    } else if (lead == 4) {
        s.number(4, 4, d.year);
        const char sep = s.peek();
        if (sep != '-' && sep != '/' && sep != '.')
            return std::nullopt;
        // The first separator is taken here, and the same character is required between month and
        // day.
        s.take(sep);
        if (!s.number(1, 2, d.month) || !s.take(sep) || !s.number(1, 2, d.day))
            return std::nullopt;
    } else if (lead == 1 || lead == 2) {
        // A copy looks ahead without moving s. A ':' after the first number means a bare time,
        // which keeps the default date 1900-01-01.
        DateScanner probe = s;
        int first = 0;
        probe.number(1, 2, first);
        if (probe.peek() == ':') {
            if (!parseTime(s, d))
                return std::nullopt;
            s.skipBlanks();
            return s.atEnd() ? std::optional<DateTime>(d) : std::nullopt;
        }
        int second = 0;
        int count = 0;
        s.number(1, 2, first);
        if (s.peek() == ' ') {
            // dd Mon yyyy [time]
            s.skipBlanks();
            if (!s.word(monthWord) || (d.month = monthFromName(monthWord)) == 0)
                return std::nullopt;
            s.skipBlanks();
            // A two- or four-digit year is accepted; three digits are rejected.
            if (!s.number(2, 4, d.year, &count) || count == 3)
                return std::nullopt;
            d.year = expandYear(d.year, count);
            d.day = first;
            if (!validDate(d) || !parseTimeTail(s, d))
                return std::nullopt;
            return d;
        }
        const char sep = s.peek();
        if (sep != '-' && sep != '/' && sep != '.')
            return std::nullopt;
        s.take(sep);
        if (!s.number(1, 2, second) || !s.take(sep) || !s.number(2, 4, d.year, &count) || count == 3)
            return std::nullopt;
        d.year = expandYear(d.year, count);
        // Example: "03/04/2020" with style 103 gives 3 April; with the default style -1, -1 % 100
        // is -1, so it reads month first as 4 March.
        d.day = dayFirst(style) ? first : second;
        d.month = dayFirst(style) ? second : first;
    } else {
        return std::nullopt;
    }
    // Year-first and numeric shapes are validated here before any time tail is parsed.
    if (!validDate(d) || !parseTimeTail(s, d))
        return std::nullopt;
    return d;
}

int formatDateTime(const DateTime &d, char *buffer)
{
    // The size 24 includes snprintf's NUL. Fields within validDate's and parseTime's ranges give
    // exactly 23 characters.
    std::snprintf(buffer, 24, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year, d.month, d.day, d.hour, d.minute,
                  d.second, d.millisecond);
    return 23;
}

bool dateArgument(sqlite3_context *context, sqlite3_value *value, DateTime &out)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL: sqlite3_result_null(context); return false;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        // A number is days since 1900-01-01, the fraction the time of day.
        const double days = sqlite3_value_double(value);
        // Example: 1.5 becomes 129600000 ms after day 0, which is 1900-01-02 12:00:00.000.
        const double ms = std::round(days * 86400000.0);
        const double base = double(daysFromCivil(1900, 1, 1)) * 86400000.0;
        // The check bounds the day count to well inside the int64 millisecond range before the
        // cast; NaN fails it too.
        if (!(std::fabs(days) < 3.0e6)) {
            resultError(context, overflowMessage("datetime"));
            return false;
        }
        out = fromMilliseconds(std::int64_t(base + ms));
        return true;
    }
    default: {
        const TextArg text(value);
        // The default style reads numeric day/month text month first.
        const auto d = parseDateTime(text.view());
        if (!d) {
            resultError(context, kDateConversionFailed);
            return false;
        }
        out = *d;
        return true;
    }
    }
}

}  // namespace vemak::server::fn
