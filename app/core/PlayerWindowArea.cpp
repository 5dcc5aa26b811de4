/*
 * Keeps one callback for the whole process, which setSource() replaces and current() calls afresh
 * each time, caching no rectangle.
 */
#include "app/core/PlayerWindowArea.h"

namespace PlayerWindowArea {

namespace {

std::function<QRect()> &source()
{
    static std::function<QRect()> function;
    return function;
}

} // namespace

void setSource(std::function<QRect()> function)
{
    source() = std::move(function);
}

QRect current()
{
    return source() ? source()() : QRect();
}

} // namespace PlayerWindowArea
