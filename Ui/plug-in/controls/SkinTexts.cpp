/*
 * Builds two display strings from the arguments alone, with no state kept: a time split into
 * minutes and seconds, and a name cut to a pixel budget.
 */
#include "Ui/plug-in/controls/SkinTexts.h"

namespace SkinTexts {

QString timeText(double ms)
{
    const qint64 s = static_cast<qint64>(ms / 1000);
    const qint64 minutes = s / 60;
    const qint64 seconds = s - 60 * minutes;
    return QString::number(minutes) + (seconds <= 9 ? QStringLiteral(":0") : QStringLiteral(":"))
        + QString::number(seconds);
}

QString fittedName(const QString &name, const QFontMetrics &metrics, int fullWidth, int cutWidth)
{
    if (metrics.horizontalAdvance(name) <= fullWidth)
        return name;
    int sum = 0;
    for (int i = 0; i < name.size(); ++i) {
        sum += metrics.horizontalAdvance(name.at(i));
        // With characters 10 pixels wide and a cutWidth of 25, the sum reaches 30 at index 2, so
        // two characters stay; the dots are not counted in cutWidth.
        if (sum > cutWidth)
            return name.left(i) + QStringLiteral("...");
    }
    return name;
}

} // namespace SkinTexts
