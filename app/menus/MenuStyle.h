#pragma once

#include <QString>

namespace MenuStyle {

// The style that shows `picture` stretched over a label or button.
inline QString borderImage(const QString &picture)
{
    return QStringLiteral("border-image:url(") + picture + QStringLiteral(");");
}

} // namespace MenuStyle
