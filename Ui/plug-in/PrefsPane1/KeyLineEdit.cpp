#include "Ui/plug-in/PrefsPane1/KeyLineEdit.h"

#include <QKeyEvent>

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
    if (m_keys.isEmpty() || m_refused)
        return m_sequence;
    int chord = 0;
    for (int code : m_keys)
        chord += specialEventKeytoModierKey(code);
    m_sequence = QKeySequence(chord);
    if (hasSameKeySequence()) {
        // Refused: the shortcut keeps the chord it had, rather than losing
        // it without a word, and stays so when the other lets it go later.
        const QKeySequence taken = m_sequence;
        m_sequence = m_previous;
        m_refused = true;
        emit chordTaken(taken);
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
    clearCapturedKeys();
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
        showCapturedChord();
        return;
    }
    // A new chord starts: the one it replaces is kept, should it be refused.
    const bool starts = m_keys.isEmpty() || hasOrdinaryKey();
    if (starts)
        m_previous = m_sequence;
    m_refused = false;
    if (isModifierKey(key)) {
        if (starts)
            m_keys = {key};
        else if (!m_keys.contains(key))
            m_keys.append(key);
    } else {
        if (starts)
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
