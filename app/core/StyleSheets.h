#pragma once

// A new style sheet re-polishes a widget and its children, even when it is
// the sheet the widget has: views that set their states again and again
// (hover, layout steps) set only what changes.

#include <QString>
#include <QWidget>

inline void setStyleSheetIfChanged(QWidget *widget, const QString &sheet)
{
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}
