#pragma once

// Turning a pixel offset into a fraction of a bar. A bar that has not
// been laid out yet has no width; its fraction is 0 rather than NaN or
// infinity, which would otherwise go out as a volume or a seek.

inline double barFraction(double offset, double width)
{
    return width > 0 ? offset / width : 0.0;
}

// The same in single precision, as the bars report their fractions.
inline double barFractionSingle(double offset, double width)
{
    return static_cast<float>(barFraction(offset, width));
}
