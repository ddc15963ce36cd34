#pragma once
// Rounding a half to the even neighbour (2.5 -> 2, 3.5 -> 4, 0.00005 -> 0 at four places),
// the rule of the contractor kardex figures; Decimal's own rescaling takes a half away from
// zero, which the money documents keep.

#include "platform/base/Decimal.h"

#include <cstdint>

namespace vemak {

inline Decimal roundHalfEven(const Decimal &value, int scale)
{
    if (value.scale() <= scale)
        return value.rescaled(scale);
    std::int64_t unit = 1;
    for (int i = scale; i < value.scale(); ++i)
        unit *= 10;
    const std::int64_t m = value.mantissa();
    std::int64_t whole = m / unit;
    const std::int64_t rest = m % unit;
    const std::int64_t twice = (rest < 0 ? -rest : rest) * 2;
    if (twice > unit || (twice == unit && (whole % 2) != 0))
        whole += m < 0 ? -1 : 1;
    return Decimal::fromParts(whole, scale);
}

}  // namespace vemak
