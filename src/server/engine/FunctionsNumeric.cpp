// T-SQL arithmetic on SQLite values. Integers stay integers (division truncates toward
// zero); as soon as a REAL takes part the operation is a DECIMAL one, done exactly on the
// shortest decimals of the operands and returned as the double nearest the exact result,
// so 12.101 - FLOOR(12.101) is 0.101 and a sum of 0.1s never drifts. Text meeting a
// number is converted to the number's type, as the server's type precedence does.

#include "server/engine/FunctionsSupport.h"

#include <cmath>

namespace vemak::server::fn {

namespace {

enum class Op { Add, Sub, Mul, Div, Mod };

const char *operatorName(Op op)
{
    switch (op) {
    case Op::Add: return "add";
    case Op::Sub: return "subtract";
    case Op::Mul: return "multiply";
    case Op::Div: return "divide";
    case Op::Mod: return "modulo";
    }
    return "";
}

// A value as one link of a chain hands it to the next, exactly as SQLite hands a function's
// result to the function around it: NULL, INTEGER, REAL, or the bytes of a TEXT or BLOB.
// An argument's bytes stay SQLite's (valid during the call); a result's are its own.
class Operand {
public:
    static Operand of(sqlite3_value *value)
    {
        Operand o;
        // The type first: reading a BLOB's bytes as text would change it.
        o.m_type = sqlite3_value_type(value);
        switch (o.m_type) {
        case SQLITE_INTEGER: o.m_integer = sqlite3_value_int64(value); break;
        case SQLITE_FLOAT: o.m_real = sqlite3_value_double(value); break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const auto *bytes = o.m_type == SQLITE_TEXT ? reinterpret_cast<const char *>(sqlite3_value_text(value))
                                                        : static_cast<const char *>(sqlite3_value_blob(value));
            o.m_bytes = bytes ? std::string_view(bytes, std::size_t(sqlite3_value_bytes(value))) : std::string_view();
            break;
        }
        default: break;
        }
        return o;
    }

    int type() const { return m_type; }
    bool isNull() const { return m_type == SQLITE_NULL; }
    bool isText() const { return m_type == SQLITE_TEXT || m_type == SQLITE_BLOB; }
    std::string_view bytes() const { return m_owned ? std::string_view(m_text) : m_bytes; }
    // INTEGER or REAL, read as the functions read a number argument (numberOf).
    Number number() const { return m_type == SQLITE_INTEGER ? Number::ofInt(m_integer) : numberFromDouble(m_real); }

    void setNull() { *this = Operand(); }
    void setInteger(std::int64_t v) { *this = Operand(); m_type = SQLITE_INTEGER; m_integer = v; }
    void setReal(double v) { *this = Operand(); m_type = SQLITE_FLOAT; m_real = v; }
    // What resultNumber would give back.
    void setNumber(const Number &n)
    {
        switch (n.kind) {
        case Number::Int: setInteger(n.i); return;
        case Number::Dec: setReal(decimalToDouble(n.d)); return;
        case Number::Float: setReal(n.f); return;
        }
    }
    // Text joined to this text; BLOB only when both were.
    void append(const Operand &other)
    {
        const int type = m_type == SQLITE_BLOB && other.m_type == SQLITE_BLOB ? SQLITE_BLOB : SQLITE_TEXT;
        if (!m_owned) {
            m_text.assign(m_bytes);
            m_owned = true;
        }
        m_text.append(other.bytes());
        m_type = type;
    }

    void result(sqlite3_context *context) const
    {
        switch (m_type) {
        case SQLITE_INTEGER: sqlite3_result_int64(context, m_integer); return;
        case SQLITE_FLOAT: sqlite3_result_double(context, m_real); return;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const std::string_view b = bytes();
            if (m_type == SQLITE_BLOB)
                sqlite3_result_blob(context, b.data(), int(b.size()), SQLITE_TRANSIENT);
            else
                sqlite3_result_text(context, b.data(), int(b.size()), SQLITE_TRANSIENT);
            return;
        }
        default: sqlite3_result_null(context); return;
        }
    }

private:
    int m_type = SQLITE_NULL;
    std::int64_t m_integer = 0;
    double m_real = 0;
    std::string_view m_bytes;
    std::string m_text;
    bool m_owned = false;
};

// Text converted to the kind of the number it meets.
bool textToNumber(sqlite3_context *context, std::string_view text, Number::Kind kind, Number &out)
{
    switch (kind) {
    case Number::Int: {
        std::int64_t v = 0;
        if (!textToInteger(context, text, "int", INT64_MIN, INT64_MAX, v))
            return false;
        out = Number::ofInt(v);
        return true;
    }
    case Number::Dec: {
        const auto d = parseTsqlDecimal(text);
        if (!d) {
            resultError(context, "Error converting data type varchar to numeric.");
            return false;
        }
        out = Number::ofDecimal(*d);
        return true;
    }
    case Number::Float: {
        const auto f = parseTsqlFloat(text);
        if (!f) {
            resultError(context, "Error converting data type varchar to float.");
            return false;
        }
        out = Number::ofFloat(*f);
        return true;
    }
    }
    return false;
}

// Each operation below sets `r` and gives true, or sets the statement's error in
// `context` and gives false.

bool integerOp(sqlite3_context *context, std::int64_t a, std::int64_t b, Op op, Operand &r)
{
    std::int64_t v = 0;
    bool overflow = false;
    switch (op) {
    case Op::Add: overflow = __builtin_add_overflow(a, b, &v); break;
    case Op::Sub: overflow = __builtin_sub_overflow(a, b, &v); break;
    case Op::Mul: overflow = __builtin_mul_overflow(a, b, &v); break;
    case Op::Div:
        if (b == 0) {
            resultError(context, kDivideByZero);
            return false;
        }
        overflow = a == INT64_MIN && b == -1;
        v = overflow ? 0 : a / b;
        break;
    case Op::Mod:
        if (b == 0) {
            resultError(context, kDivideByZero);
            return false;
        }
        v = b == -1 ? 0 : a % b;
        break;
    }
    if (overflow) {
        resultError(context, overflowMessage("bigint"));
        return false;
    }
    r.setInteger(v);
    return true;
}

bool floatOp(sqlite3_context *context, double a, double b, Op op, Operand &r)
{
    double v = 0;
    switch (op) {
    case Op::Add: v = a + b; break;
    case Op::Sub: v = a - b; break;
    case Op::Mul: v = a * b; break;
    case Op::Div:
    case Op::Mod:
        if (b == 0) {
            resultError(context, kDivideByZero);
            return false;
        }
        v = op == Op::Div ? a / b : std::fmod(a, b);
        break;
    }
    r.setReal(v);
    return true;
}

// The exact quotient truncated to 18 fraction digits (the server truncates too, at a
// scale of at least 6 and usually 14 to 20), as the nearest double.
void decimalDivide(const Decimal &a, const Decimal &b, Operand &r)
{
    // a / b = (ma * 10^sb) / (mb * 10^sa)
    i128 num = i128(a.mantissa()) * pow10i(b.scale());
    i128 den = i128(b.mantissa()) * pow10i(a.scale());
    const bool negative = (num < 0) != (den < 0);
    if (num < 0)
        num = -num;
    if (den < 0)
        den = -den;
    constexpr int kFraction = 18;
    const i128 quotient = num / den;
    if (quotient >= pow10i(19)) {
        r.setReal(decimalToDouble(a) / decimalToDouble(b));
        return;
    }
    i128 remainder = num % den;
    i128 fraction = 0;
    // Long division in as few steps as the 128 bits allow.
    const i128 limit = (~static_cast<unsigned __int128>(0) >> 1) / 10;
    for (int left = kFraction; left > 0;) {
        int step = left;
        while (step > 1 && remainder > limit / pow10i(step - 1))
            --step;
        remainder *= pow10i(step);
        fraction = fraction * pow10i(step) + remainder / den;
        remainder %= den;
        left -= step;
    }
    const i128 mantissa = quotient * pow10i(kFraction) + fraction;
    r.setReal(scaledToDouble(negative ? -mantissa : mantissa, kFraction));
}

// a - b * trunc(a / b), exactly; the sign follows the dividend, as on the server.
void decimalModulo(const Decimal &a, const Decimal &b, Operand &r)
{
    const int scale = std::max(a.scale(), b.scale());
    const i128 x = i128(a.mantissa()) * pow10i(scale - a.scale());
    const i128 y = i128(b.mantissa()) * pow10i(scale - b.scale());
    r.setReal(scaledToDouble(x % y, scale));
}

bool numberOp(sqlite3_context *context, const Number &a, const Number &b, Op op, Operand &r)
{
    if (a.kind == Number::Int && b.kind == Number::Int)
        return integerOp(context, a.i, b.i, op, r);
    if (a.kind == Number::Float || b.kind == Number::Float)
        return floatOp(context, a.toDouble(), b.toDouble(), op, r);
    const Decimal x = a.toDecimal();
    const Decimal y = b.toDecimal();
    try {
        switch (op) {
        case Op::Add: r.setNumber(Number::ofDecimal(x + y)); return true;
        case Op::Sub: r.setNumber(Number::ofDecimal(x - y)); return true;
        case Op::Mul: r.setNumber(Number::ofDecimal(x * y)); return true;
        case Op::Div:
        case Op::Mod:
            if (y.isZero()) {
                resultError(context, kDivideByZero);
                return false;
            }
            if (op == Op::Div)
                decimalDivide(x, y, r);
            else
                decimalModulo(x, y, r);
            return true;
        }
    } catch (const std::overflow_error &) {
        // Beyond 18 digits the server would use DECIMAL(38); the double is the best we hold.
        return floatOp(context, a.toDouble(), b.toDouble(), op, r);
    }
    return false;
}

// One link of T-SQL arithmetic: `a` becomes a op b. False with the statement's error set.
bool link(sqlite3_context *context, Operand &a, const Operand &b, Op op)
{
    if (a.isNull() || b.isNull()) {
        a.setNull();
        return true;
    }
    if (a.isText() && b.isText()) {
        if (op != Op::Add) {
            resultError(context, std::string("Operand data type varchar is invalid for ") + operatorName(op) +
                                     " operator.");
            return false;
        }
        a.append(b);
        return true;
    }
    Number x;
    Number y;
    if (a.isText()) {
        y = b.number();
        if (!textToNumber(context, a.bytes(), y.kind, x))
            return false;
    } else if (b.isText()) {
        x = a.number();
        if (!textToNumber(context, b.bytes(), x.kind, y))
            return false;
    } else {
        x = a.number();
        y = b.number();
    }
    return numberOp(context, x, y, op, a);
}

void arithmetic(sqlite3_context *context, sqlite3_value **argv, Op op)
{
    Operand a = Operand::of(argv[0]);
    if (link(context, a, Operand::of(argv[1]), op))
        a.result(context);
}

void addFunction(sqlite3_context *c, int, sqlite3_value **v) { arithmetic(c, v, Op::Add); }
void subFunction(sqlite3_context *c, int, sqlite3_value **v) { arithmetic(c, v, Op::Sub); }
void mulFunction(sqlite3_context *c, int, sqlite3_value **v) { arithmetic(c, v, Op::Mul); }
void divFunction(sqlite3_context *c, int, sqlite3_value **v) { arithmetic(c, v, Op::Div); }
void modFunction(sqlite3_context *c, int, sqlite3_value **v) { arithmetic(c, v, Op::Mod); }

// tsql_arith('+-*', a, b, c, d): the chain ((a + b) - c) * d, each link exactly as the
// two-operand function of its operator; one call, so SQLite's parser never meets the
// chain as nested calls.
void chainFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (argc < 3 || sqlite3_value_type(argv[0]) != SQLITE_TEXT || sqlite3_value_bytes(argv[0]) != argc - 2) {
        resultError(context, "tsql_arith takes its operators and one operand more than operators.");
        return;
    }
    const auto *ops = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    Operand value = Operand::of(argv[1]);
    for (int i = 0; i < argc - 2; ++i) {
        Op op;
        switch (ops[i]) {
        case '+': op = Op::Add; break;
        case '-': op = Op::Sub; break;
        case '*': op = Op::Mul; break;
        case '/': op = Op::Div; break;
        case '%': op = Op::Mod; break;
        default: resultError(context, std::string("tsql_arith has no operator ") + ops[i] + '.'); return;
        }
        if (!link(context, value, Operand::of(argv[i + 2]), op))
            return;
    }
    value.result(context);
}

void negFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: sqlite3_result_null(context); return;
    case SQLITE_INTEGER: {
        const std::int64_t v = sqlite3_value_int64(argv[0]);
        if (v == INT64_MIN)
            resultError(context, overflowMessage("bigint"));
        else
            sqlite3_result_int64(context, -v);
        return;
    }
    case SQLITE_FLOAT: sqlite3_result_double(context, -sqlite3_value_double(argv[0])); return;
    default: resultError(context, "Operand data type varchar is invalid for minus operator.");
    }
}

// ---- SUM and AVG ------------------------------------------------------------------------

// sqlite3_aggregate_context gives 8-byte aligned memory; a plain __int128 member would
// ask for 16.
typedef __int128 Int128Align8 __attribute__((aligned(8)));

// Zero-filled by sqlite3_aggregate_context: an empty sum. The exact sum is mantissa /
// 10^scale; the scale grows to the largest seen, so no row is ever rounded.
struct SumState {
    Int128Align8 mantissa;
    std::int64_t count;
    double floatSum;
    int scale;
    bool sawDecimal;
    bool inFloat;  // a value beyond DECIMAL, or the sum beyond 128 bits
};

static_assert(alignof(SumState) <= 8);

void switchToFloat(SumState &s)
{
    if (!s.inFloat) {
        s.floatSum = scaledToDouble(s.mantissa, s.scale);
        s.inFloat = true;
    }
}

void accumulate(SumState &s, std::int64_t m, int scale, int sign)
{
    if (s.inFloat) {
        s.floatSum += sign * scaledToDouble(m, scale);
        return;
    }
    if (scale > s.scale) {
        i128 widened = 0;
        if (__builtin_mul_overflow(s.mantissa, pow10i(scale - s.scale), &widened)) {
            switchToFloat(s);
            s.floatSum += sign * scaledToDouble(m, scale);
            return;
        }
        s.mantissa = widened;
        s.scale = scale;
    }
    const i128 term = i128(m) * (scale == s.scale ? 1 : pow10i(s.scale - scale));
    i128 next = 0;
    if (sign > 0 ? __builtin_add_overflow(s.mantissa, term, &next) : __builtin_sub_overflow(s.mantissa, term, &next)) {
        switchToFloat(s);
        s.floatSum += sign * scaledToDouble(m, scale);
        return;
    }
    s.mantissa = next;
}

void sumUpdate(sqlite3_context *context, sqlite3_value *value, int sign, const char *name)
{
    const int type = sqlite3_value_type(value);
    if (type == SQLITE_NULL)
        return;
    auto *s = static_cast<SumState *>(sqlite3_aggregate_context(context, sizeof(SumState)));
    if (!s) {
        sqlite3_result_error_nomem(context);
        return;
    }
    if (type == SQLITE_INTEGER) {
        accumulate(*s, sqlite3_value_int64(value), 0, sign);
    } else if (type == SQLITE_FLOAT) {
        s->sawDecimal = true;
        const Number n = numberFromDouble(sqlite3_value_double(value));
        if (n.kind == Number::Float) {
            switchToFloat(*s);
            s->floatSum += sign * n.f;
        } else {
            accumulate(*s, n.d.mantissa(), n.d.scale(), sign);
        }
    } else {
        resultError(context, std::string("Operand data type varchar is invalid for ") + name + " operator.");
        return;
    }
    s->count += sign;
}

void sumStep(sqlite3_context *c, int, sqlite3_value **v) { sumUpdate(c, v[0], 1, "sum"); }
void sumInverse(sqlite3_context *c, int, sqlite3_value **v) { sumUpdate(c, v[0], -1, "sum"); }
void avgStep(sqlite3_context *c, int, sqlite3_value **v) { sumUpdate(c, v[0], 1, "avg"); }
void avgInverse(sqlite3_context *c, int, sqlite3_value **v) { sumUpdate(c, v[0], -1, "avg"); }

void sumValue(sqlite3_context *context)
{
    const auto *s = static_cast<SumState *>(sqlite3_aggregate_context(context, 0));
    if (!s || s->count == 0) {
        sqlite3_result_null(context);
        return;
    }
    if (s->inFloat) {
        sqlite3_result_double(context, s->floatSum);
        return;
    }
    if (s->sawDecimal) {
        resultScaled(context, s->mantissa, s->scale);
        return;
    }
    if (s->mantissa > INT64_MAX || s->mantissa < INT64_MIN) {
        resultError(context, overflowMessage("bigint"));
        return;
    }
    sqlite3_result_int64(context, std::int64_t(s->mantissa));
}

// The server's AVG: integers give the truncated integer average; decimals the exact
// average truncated to max(6, scale) digits, the scale its DECIMAL(38, s) / count gives.
void avgValue(sqlite3_context *context)
{
    const auto *s = static_cast<SumState *>(sqlite3_aggregate_context(context, 0));
    if (!s || s->count == 0) {
        sqlite3_result_null(context);
        return;
    }
    if (s->inFloat) {
        sqlite3_result_double(context, s->floatSum / double(s->count));
        return;
    }
    if (!s->sawDecimal) {
        sqlite3_result_int64(context, std::int64_t(s->mantissa / s->count));
        return;
    }
    const int scale = std::max(6, s->scale);
    i128 widened = 0;
    if (__builtin_mul_overflow(s->mantissa, pow10i(scale - s->scale), &widened)) {
        sqlite3_result_double(context, scaledToDouble(s->mantissa, s->scale) / double(s->count));
        return;
    }
    resultScaled(context, widened / s->count, scale);
}

// ---- FLOOR, CEILING, ROUND, ABS, SIGN, POWER ---------------------------------------------------

// The numeric argument of a math function; text is read as a decimal when it is one, else
// as float (the server converts varchar to float here).
bool mathArgument(sqlite3_context *context, sqlite3_value *value, Number &out)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL: sqlite3_result_null(context); return false;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: out = numberOf(value); return true;
    default: {
        const TextArg text(value);
        if (const auto d = parseTsqlDecimal(text.view())) {
            out = Number::ofDecimal(*d);
            return true;
        }
        if (const auto f = parseTsqlFloat(text.view())) {
            out = numberFromDouble(*f);
            return true;
        }
        resultError(context, "Error converting data type varchar to float.");
        return false;
    }
    }
}

void floorFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    Number x;
    if (!mathArgument(context, argv[0], x))
        return;
    switch (x.kind) {
    case Number::Int: sqlite3_result_int64(context, x.i); return;
    case Number::Dec: resultNumber(context, Number::ofDecimal(x.d.floor())); return;
    case Number::Float: sqlite3_result_double(context, std::floor(x.f)); return;
    }
}

void ceilingFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    Number x;
    if (!mathArgument(context, argv[0], x))
        return;
    switch (x.kind) {
    case Number::Int: sqlite3_result_int64(context, x.i); return;
    case Number::Dec: resultNumber(context, Number::ofDecimal(x.d.ceil())); return;
    case Number::Float: sqlite3_result_double(context, std::ceil(x.f)); return;
    }
}

void absFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    Number x;
    if (!mathArgument(context, argv[0], x))
        return;
    if (x.kind == Number::Int) {
        if (x.i == INT64_MIN)
            resultError(context, overflowMessage("bigint"));
        else
            sqlite3_result_int64(context, x.i < 0 ? -x.i : x.i);
        return;
    }
    sqlite3_result_double(context, std::fabs(x.toDouble()));
}

void signFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    Number x;
    if (!mathArgument(context, argv[0], x))
        return;
    if (x.kind == Number::Int) {
        sqlite3_result_int(context, (x.i > 0) - (x.i < 0));
        return;
    }
    const double v = x.toDouble();
    sqlite3_result_double(context, double((v > 0) - (v < 0)));
}

// mantissa / 10^scale rounded (half away from zero) or truncated at `places` fraction
// digits; places may be negative (tens, hundreds, ...).
i128 roundScaled(i128 mantissa, int scale, int places, bool truncate, int &resultScale)
{
    resultScale = std::max(places, 0);
    if (places >= scale) {
        resultScale = scale;
        return mantissa;
    }
    const int drop = scale - places;
    if (drop > 38)
        return 0;
    const i128 unit = pow10i(drop);
    i128 q = mantissa / unit;
    const i128 r = mantissa % unit;
    if (!truncate && (r < 0 ? -r : r) >= unit - unit / 2)
        q += mantissa < 0 ? -1 : 1;
    if (places < 0) {
        // Back to units: q * 10^-places, which fits when the input did.
        return (-places > 38) ? 0 : q * pow10i(-places);
    }
    return q;
}

void roundFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    Number x;
    std::int64_t places = 0;
    std::int64_t mode = 0;
    if (!mathArgument(context, argv[0], x) || !integerArgument(context, argv[1], places))
        return;
    if (argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL && !integerArgument(context, argv[2], mode))
        return;
    const bool truncate = mode != 0;
    const int p = int(std::clamp<std::int64_t>(places, -40, 40));
    if (x.kind == Number::Float) {
        const double unit = std::pow(10.0, p);
        const double scaled = x.f * unit;
        sqlite3_result_double(context, (truncate ? std::trunc(scaled) : std::round(scaled)) / unit);
        return;
    }
    const i128 m = x.kind == Number::Int ? i128(x.i) : i128(x.d.mantissa());
    const int scale = x.kind == Number::Int ? 0 : x.d.scale();
    int resultScale = 0;
    const i128 r = roundScaled(m, scale, p, truncate, resultScale);
    if (x.kind == Number::Int) {
        if (r > INT64_MAX || r < INT64_MIN)
            resultError(context, overflowMessage("bigint"));
        else
            sqlite3_result_int64(context, std::int64_t(r));
        return;
    }
    resultScaled(context, r, resultScale);
}

void powerFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    Number x;
    Number y;
    if (!mathArgument(context, argv[0], x) || !mathArgument(context, argv[1], y))
        return;
    const double fx = x.toDouble();
    const double fy = y.toDouble();
    const double approximate = std::pow(fx, fy);
    if (std::isnan(approximate) || (fx == 0 && fy < 0)) {
        resultError(context, "An invalid floating point operation occurred.");
        return;
    }
    const bool wholeExponent = y.kind == Number::Int || (y.kind == Number::Dec && y.d.isInteger());
    const std::int64_t n = y.kind == Number::Int ? y.i : y.kind == Number::Dec ? y.d.truncated() : 0;
    if (x.kind == Number::Int) {
        // The server's POWER keeps the type of its first argument.
        if (wholeExponent && n >= 0) {
            std::int64_t r = 1;
            for (std::int64_t i = 0; i < n; ++i) {
                if (__builtin_mul_overflow(r, x.i, &r)) {
                    resultError(context, overflowMessage("bigint"));
                    return;
                }
                if (r == 0 || r == 1)
                    break;
            }
            if (r == 1 && x.i == -1)
                r = (n % 2) ? -1 : 1;
            sqlite3_result_int64(context, r);
            return;
        }
        if (!(std::fabs(approximate) < 9.2e18)) {
            resultError(context, overflowMessage("bigint"));
            return;
        }
        sqlite3_result_int64(context, std::int64_t(std::trunc(approximate)));
        return;
    }
    if (x.kind == Number::Dec && wholeExponent && n >= 0 && n <= 64) {
        try {
            Decimal r(1);
            for (std::int64_t i = 0; i < n; ++i)
                r = r * x.d;
            resultNumber(context, Number::ofDecimal(r));
            return;
        } catch (const std::overflow_error &) {
            // falls back to the double below
        }
    }
    sqlite3_result_double(context, approximate);
}

}  // namespace

void registerNumericFunctions(sqlite3 *db)
{
    createFunction(db, "tsql_add", 2, kPureFlags, addFunction);
    createFunction(db, "tsql_sub", 2, kPureFlags, subFunction);
    createFunction(db, "tsql_mul", 2, kPureFlags, mulFunction);
    createFunction(db, "tsql_div", 2, kPureFlags, divFunction);
    createFunction(db, "tsql_mod", 2, kPureFlags, modFunction);
    createFunction(db, "tsql_arith", -1, kPureFlags, chainFunction);
    createFunction(db, "tsql_neg", 1, kPureFlags, negFunction);
    checkRegistered(db,
                    sqlite3_create_window_function(db, "tsql_sum", 1, kPureFlags, nullptr, sumStep, sumValue,
                                                   sumValue, sumInverse, nullptr),
                    "tsql_sum");
    checkRegistered(db,
                    sqlite3_create_window_function(db, "tsql_avg", 1, kPureFlags, nullptr, avgStep, avgValue,
                                                   avgValue, avgInverse, nullptr),
                    "tsql_avg");
    createFunction(db, "tsql_floor", 1, kPureFlags, floorFunction);
    createFunction(db, "tsql_ceiling", 1, kPureFlags, ceilingFunction);
    createFunction(db, "tsql_round", 2, kPureFlags, roundFunction);
    createFunction(db, "tsql_round", 3, kPureFlags, roundFunction);
    createFunction(db, "tsql_abs", 1, kPureFlags, absFunction);
    createFunction(db, "tsql_sign", 1, kPureFlags, signFunction);
    createFunction(db, "tsql_power", 2, kPureFlags, powerFunction);
}

}  // namespace vemak::server::fn
