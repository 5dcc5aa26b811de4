#include "Ui/plug-in/PrefsPane1/KeyLineEdit.h"

#include <QKeyEvent>

#include <algorithm>

KeyLineEdit::KeyLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setKeySequence(QKeySequence());
}

void KeyLineEdit::setKeySequence(const QKeySequence &s)
{
    m_sequence = s;
    setText(s.isEmpty() ? QStringLiteral("None") : s.toString(QKeySequence::NativeText));
}

QKeySequence KeyLineEdit::getKeySequence()
{
    if (m_keys.isEmpty())
        return m_sequence;
    int chord = 0;
    for (int code : m_keys)
        chord += specialEventKeytoModierKey(code);
    m_sequence = QKeySequence(chord);
    if (hasSameKeySequence()) {
        // Refused: the key is forgotten (the modifiers still held may start
        // another chord), so the edit keeps the "None" it shows even when
        // the other edit lets the chord go later.
        m_sequence = QKeySequence();
        m_keys.erase(std::remove_if(m_keys.begin(), m_keys.end(), [](int code) { return !isModifierKey(code); }),
                     m_keys.end());
    }
    return m_sequence;
}

void KeyLineEdit::setKeySequenceList(QList<QKeySequence *> *list)
{
    m_siblings = list;
    if (m_siblings)
        m_siblings->append(&m_sequence);
}

bool KeyLineEdit::hasSameKeySequence() const
{
    if (!m_siblings)
        return false;
    for (const QKeySequence *other : *m_siblings) {
        if (other != &m_sequence && *other == m_sequence)
            return true;
    }
    return false;
}

bool KeyLineEdit::isModifierKey(int code)
{
    return code == Qt::Key_Shift || code == Qt::Key_Control || code == Qt::Key_Meta || code == Qt::Key_Alt;
}

int KeyLineEdit::specialEventKeytoModierKey(int code)
{
    switch (code) {
    case Qt::Key_Shift: return Qt::ShiftModifier;
    case Qt::Key_Control: return Qt::ControlModifier;
    case Qt::Key_Meta: return Qt::MetaModifier;
    case Qt::Key_Alt: return Qt::AltModifier;
    default: return code;
    }
}

bool KeyLineEdit::hasOrdinaryKey() const
{
    for (int code : m_keys) {
        if (!isModifierKey(code))
            return true;
    }
    return false;
}

void KeyLineEdit::clearChord()
{
    m_keys.clear();
    m_sequence = QKeySequence();
}

void KeyLineEdit::showCapturedChord()
{
    setKeySequence(getKeySequence());
}

void KeyLineEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Auto-repeat of the key last captured.
    if (!m_keys.isEmpty() && m_keys.last() == key)
        return;
    if (key >= Qt::Key_Escape && key <= Qt::Key_End) {
        clearChord();
    } else if (isModifierKey(key)) {
        if (m_keys.isEmpty() || hasOrdinaryKey())
            m_keys = {key};
        else if (!m_keys.contains(key))
            m_keys.append(key);
    } else {
        if (m_keys.isEmpty() || hasOrdinaryKey())
            m_keys = {Qt::Key_Control, Qt::Key_Alt, key};
        else if (!m_keys.contains(key))
            m_keys.append(key);
    }
    showCapturedChord();
}

void KeyLineEdit::dropUnfinishedChord()
{
    if (!m_keys.isEmpty() && isModifierKey(m_keys.last()))
        clearChord();
    showCapturedChord();
}

void KeyLineEdit::keyReleaseEvent(QKeyEvent *)
{
    dropUnfinishedChord();
}

void KeyLineEdit::focusOutEvent(QFocusEvent *event)
{
    dropUnfinishedChord();
    QLineEdit::focusOutEvent(event);
}

void KeyLineEdit::closeEvent(QCloseEvent *event)
{
    dropUnfinishedChord();
    QLineEdit::closeEvent(event);
}

bool KeyLineEdit::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab) {
        // Tab empties the chord; it does not move the focus on.
        clearChord();
        showCapturedChord();
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Every key comes here first, the player's own shortcuts included:
        // otherwise a chord that is already a shortcut could not be typed.
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}
