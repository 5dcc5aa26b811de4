#include "Ui/plug-in/controls/SpecialLinEdit.h"

SpecialLinEdit::SpecialLinEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setFrame(false);
}

void SpecialLinEdit::focusInEvent(QFocusEvent *event)
{
    // The hint is whatever the form put into the line, taken once.
    if (m_firstFocus) {
        m_hint = text().trimmed();
        m_firstFocus = false;
    }
    if (text().trimmed() == m_hint)
        clear();
    QLineEdit::focusInEvent(event);
}

void SpecialLinEdit::focusOutEvent(QFocusEvent *event)
{
    if (text().isEmpty())
        setText(m_hint);
    QLineEdit::focusOutEvent(event);
}
