#pragma once

// Texts that the full-size skins build the same way: the time display and
// the user name cut to the width of its label.

#include <QFontMetrics>
#include <QString>

namespace SkinTexts {

// "m:ss" of a time in milliseconds, truncated to whole seconds; the minutes
// are neither padded nor capped (3 725 000 ms is "62:05").
QString timeText(double ms);

// The name whole when it is at most fullWidth pixels wide in the metrics'
// font; otherwise cut before the character at which the summed character
// widths first exceed cutWidth, with "..." appended.
QString fittedName(const QString &name, const QFontMetrics &metrics, int fullWidth, int cutWidth);

} // namespace SkinTexts
