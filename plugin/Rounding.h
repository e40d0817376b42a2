#pragma once

#include <cmath>

/** The nearest whole number to x, a half going to the even neighbour, worked
    out by hand so that it holds whatever rounding mode the host left set.
    x must lie within the range of int. */
inline int roundHalfToEven (double x) noexcept
{
    const auto below = std::floor (x);
    const auto fraction = x - below;
    auto result = below;

    if (fraction > 0.5 || (fraction == 0.5 && std::fmod (below, 2.0) != 0.0))
        result += 1.0;

    return (int) result;
}
