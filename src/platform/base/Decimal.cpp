#include "platform/base/Decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace vemak {

namespace {

using i128 = __int128;

constexpr std::int64_t kPow10[] = {
    1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL, 100000000LL,
    1000000000LL, 10000000000LL, 100000000000LL, 1000000000000LL, 10000000000000LL,
    100000000000000LL, 1000000000000000LL, 10000000000000000LL, 100000000000000000LL,
    1000000000000000000LL};

i128 pow10(int n)
{
    i128 r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

std::int64_t narrow(i128 v)
{
    if (v > INT64_MAX || v < INT64_MIN)
        throw std::overflow_error("decimal overflow");
    return static_cast<std::int64_t>(v);
}

// Divides rounding half away from zero.
i128 divRound(i128 num, i128 den)
{
    i128 q = num / den;
    i128 r = num % den;
    if (r < 0)
        r = -r;
    const i128 d = den < 0 ? -den : den;
    if (2 * r >= d)
        q += ((num < 0) != (den < 0)) ? -1 : 1;
    return q;
}

}  // namespace

Decimal Decimal::fromParts(std::int64_t mantissa, int scale)
{
    if (scale < 0) {
        return Decimal(narrow(i128(mantissa) * pow10(-scale)));
    }
    Decimal d;
    if (scale > kMaxScale) {
        d.m_mantissa = narrow(divRound(mantissa, pow10(scale - kMaxScale)));
        d.m_scale = kMaxScale;
        return d;
    }
    d.m_mantissa = mantissa;
    d.m_scale = scale;
    return d;
}

std::optional<Decimal> Decimal::parse(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    if (s.empty())
        return std::nullopt;
    bool negative = false;
    if (s.front() == '+' || s.front() == '-') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    i128 mantissa = 0;
    int scale = 0;
    int digits = 0;
    bool seenPoint = false;
    bool dropped = false;  // digits beyond the maximum scale
    std::size_t i = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '.') {
            if (seenPoint)
                return std::nullopt;
            seenPoint = true;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        ++digits;
        if (seenPoint && scale >= kMaxScale) {
            dropped = dropped || c != '0';
            continue;
        }
        mantissa = mantissa * 10 + (c - '0');
        if (mantissa > (i128(1) << 100))
            return std::nullopt;
        if (seenPoint)
            ++scale;
    }
    if (digits == 0)
        return std::nullopt;
    int exponent = 0;
    if (i < s.size()) {
        if (s[i] != 'e' && s[i] != 'E')
            return std::nullopt;
        ++i;
        auto rest = s.substr(i);
        if (!rest.empty() && rest.front() == '+')
            rest.remove_prefix(1);
        auto [p, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), exponent);
        if (ec != std::errc() || p != rest.data() + rest.size() || exponent > 40 || exponent < -40)
            return std::nullopt;
    }
    scale -= exponent;
    if (negative)
        mantissa = -mantissa;
    try {
        while (scale < 0) {
            mantissa *= 10;
            ++scale;
            if (mantissa > INT64_MAX || mantissa < INT64_MIN)
                return std::nullopt;
        }
        if (scale > kMaxScale) {
            mantissa = divRound(mantissa, pow10(scale - kMaxScale));
            scale = kMaxScale;
        }
        // Trailing zeros of the fraction can be dropped to fit 64 bits.
        while ((mantissa > INT64_MAX || mantissa < INT64_MIN) && scale > 0 && mantissa % 10 == 0) {
            mantissa /= 10;
            --scale;
        }
        Decimal d;
        d.m_mantissa = narrow(mantissa);
        d.m_scale = scale;
        return d;
    } catch (const std::overflow_error &) {
        return std::nullopt;
    }
}

std::optional<Decimal> Decimal::parse(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    return parse(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

Decimal Decimal::fromDouble(double value)
{
    if (!std::isfinite(value))
        throw std::overflow_error("decimal from a non-finite number");
    // Fast path for the common case: an integer, or a value with few fraction digits.
    for (int scale = 0; scale <= 6; ++scale) {
        const double scaled = value * double(kPow10[scale]);
        if (std::fabs(scaled) >= 9.0e15)
            break;
        const double r = std::nearbyint(scaled);
        if (r == scaled || (scale > 0 && std::fabs(scaled - r) < 1e-7 * (1.0 + std::fabs(r)))) {
            const auto m = static_cast<std::int64_t>(r);
            // Accept only when it reads back as the same double.
            if (double(m) / double(kPow10[scale]) == value)
                return fromParts(m, scale);
        }
    }
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc())
        throw std::overflow_error("decimal from a number out of range");
    auto d = parse(std::string_view(buf, std::size_t(end - buf)));
    if (!d)
        throw std::overflow_error("decimal from a number out of range");
    return *d;
}

bool Decimal::isInteger() const
{
    return m_scale == 0 || m_mantissa % kPow10[m_scale] == 0;
}

double Decimal::toDouble() const
{
    if (m_scale == 0)
        return double(m_mantissa);
    // A mantissa within 2^53 and a power of ten within 10^22 are both exact doubles, and one
    // division of exact doubles is rounded once: the nearest double, as the text gives, at a
    // fraction of its cost (every key bound to a statement comes this way).
    constexpr std::int64_t kExactMantissa = std::int64_t(1) << 53;
    if (m_mantissa > -kExactMantissa && m_mantissa < kExactMantissa)
        return double(m_mantissa) / double(kPow10[m_scale]);
    // Otherwise through text so the result is the double nearest to the decimal value.
    const std::string s = toStdString();
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

std::int64_t Decimal::truncated() const
{
    return m_mantissa / kPow10[m_scale];
}

std::string Decimal::toStdString() const
{
    const bool negative = m_mantissa < 0;
    // Magnitude as unsigned so INT64_MIN prints correctly.
    unsigned long long mag = negative ? 0ULL - static_cast<unsigned long long>(m_mantissa)
                                      : static_cast<unsigned long long>(m_mantissa);
    std::string digits = std::to_string(mag);
    if (m_scale > 0) {
        if (int(digits.size()) <= m_scale)
            digits.insert(0, std::size_t(m_scale - int(digits.size()) + 1), '0');
        digits.insert(digits.size() - std::size_t(m_scale), 1, '.');
    }
    if (negative)
        digits.insert(0, 1, '-');
    return digits;
}

QString Decimal::toString() const
{
    return QString::fromStdString(toStdString());
}

Decimal Decimal::floor() const
{
    if (m_scale == 0)
        return *this;
    const std::int64_t p = kPow10[m_scale];
    std::int64_t q = m_mantissa / p;
    if (m_mantissa % p != 0 && m_mantissa < 0)
        --q;
    return Decimal(q);
}

Decimal Decimal::ceil() const
{
    if (m_scale == 0)
        return *this;
    const std::int64_t p = kPow10[m_scale];
    std::int64_t q = m_mantissa / p;
    if (m_mantissa % p != 0 && m_mantissa > 0)
        ++q;
    return Decimal(q);
}

Decimal Decimal::abs() const
{
    return m_mantissa < 0 ? -*this : *this;
}

Decimal Decimal::rescaled(int scale) const
{
    scale = std::clamp(scale, 0, kMaxScale);
    Decimal d;
    d.m_scale = scale;
    if (scale >= m_scale)
        d.m_mantissa = narrow(i128(m_mantissa) * pow10(scale - m_scale));
    else
        d.m_mantissa = narrow(divRound(m_mantissa, pow10(m_scale - scale)));
    return d;
}

Decimal Decimal::truncatedTo(int scale) const
{
    scale = std::clamp(scale, 0, kMaxScale);
    if (scale >= m_scale)
        return rescaled(scale);
    Decimal d;
    d.m_scale = scale;
    d.m_mantissa = narrow(i128(m_mantissa) / pow10(m_scale - scale));
    return d;
}

Decimal Decimal::normalized() const
{
    Decimal d = *this;
    while (d.m_scale > 0 && d.m_mantissa % 10 == 0) {
        d.m_mantissa /= 10;
        --d.m_scale;
    }
    return d;
}

Decimal Decimal::operator-() const
{
    Decimal d = *this;
    d.m_mantissa = narrow(-i128(m_mantissa));
    return d;
}

Decimal operator+(const Decimal &a, const Decimal &b)
{
    const int scale = std::max(a.m_scale, b.m_scale);
    const i128 sum = i128(a.m_mantissa) * pow10(scale - a.m_scale) + i128(b.m_mantissa) * pow10(scale - b.m_scale);
    Decimal d;
    d.m_scale = scale;
    d.m_mantissa = narrow(sum);
    return d;
}

Decimal operator-(const Decimal &a, const Decimal &b)
{
    return a + (-b);
}

Decimal operator*(const Decimal &a, const Decimal &b)
{
    i128 product = i128(a.m_mantissa) * i128(b.m_mantissa);
    int scale = a.m_scale + b.m_scale;
    if (scale > Decimal::kMaxScale) {
        product = divRound(product, pow10(scale - Decimal::kMaxScale));
        scale = Decimal::kMaxScale;
    }
    while ((product > INT64_MAX || product < INT64_MIN) && scale > 0) {
        product = divRound(product, 10);
        --scale;
    }
    Decimal d;
    d.m_scale = scale;
    d.m_mantissa = narrow(product);
    return d;
}

Decimal Decimal::divide(const Decimal &a, const Decimal &b, int scale)
{
    if (b.m_mantissa == 0)
        throw std::domain_error("division by zero");
    scale = std::clamp(scale, 0, kMaxScale);
    // a/b = (ma / 10^sa) / (mb / 10^sb); result mantissa = ma * 10^(scale + sb - sa) / mb.
    const int shift = scale + b.m_scale - a.m_scale;
    i128 num = a.m_mantissa;
    i128 den = b.m_mantissa;
    if (shift >= 0)
        num *= pow10(shift);
    else
        den *= pow10(-shift);
    Decimal d;
    d.m_scale = scale;
    d.m_mantissa = narrow(divRound(num, den));
    return d;
}

int Decimal::compare(const Decimal &a, const Decimal &b)
{
    const int scale = std::max(a.m_scale, b.m_scale);
    const i128 x = i128(a.m_mantissa) * pow10(scale - a.m_scale);
    const i128 y = i128(b.m_mantissa) * pow10(scale - b.m_scale);
    return x < y ? -1 : x > y ? 1 : 0;
}

}  // namespace vemak
