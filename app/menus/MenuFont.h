#pragma once

#include <QFont>

// Panels and rows measure and draw their captions in one explicit font,
// not the platform's menu font, so widths are the same on every desktop.
namespace MenuFont {

inline QFont caption()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(12);
    return font;
}

inline QFont shortcut()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    return font;
}

} // namespace MenuFont
