#pragma once

// Pieces that the settings pages share: a section heading followed by the
// separator picture, and the restore button.

#include <QColor>
#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace PageParts {

// A heading in the given point size and colour, then the separator line.
QHBoxLayout *heading(const QString &text, int pointSize, bool bold, const QColor &colour);

// The widget behind a blank of indent pixels.
QHBoxLayout *indented(QWidget *widget, int indent);

// The page's restore button, 123 x 49.
QPushButton *restoreButton(QWidget *parent);

// A style sheet giving text the point size and colour.
QString textStyle(int pointSize, const QColor &colour, bool bold = false);

} // namespace PageParts
