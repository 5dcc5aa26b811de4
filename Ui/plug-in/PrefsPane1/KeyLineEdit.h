#pragma once

// A line edit that takes no typed text: it captures one key chord from the
// keys pressed in it. A plain key becomes Ctrl+Alt+key, modifiers released
// without a key leave no chord ("None"), and the clearing keys (Escape to
// End, Tab among them) empty it. A chord a sibling holds is refused: the
// edit keeps the chord it had before and says so once (chordTaken).

#include <QKeySequence>
#include <QLineEdit>
#include <QList>

class KeyLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit KeyLineEdit(QWidget *parent = nullptr);

    // Makes s the chord and shows it; the captured keys stay.
    void setKeySequence(const QKeySequence &s);
    // The chord of the captured keys when there are any, else the chord set.
    QKeySequence getKeySequence();
    // The chord as it stands, without looking at the captured keys.
    QKeySequence keySequence() const { return m_sequence; }
    // Forgets the captured keys, so the edit's value is the chord it shows.
    void clearCapturedKeys()
    {
        m_keys.clear();
        m_refused = false;
    }

    // Siblings whose chords this edit must not repeat; the edit adds its own.
    void setKeySequenceList(QList<QKeySequence *> *list);
    bool hasSameKeySequence() const;

    static bool isModifierKey(int code);
    static int specialEventKeytoModierKey(int code);

signals:
    // The captured chord is a sibling's; the edit went back to its own.
    void chordTaken(const QKeySequence &chord);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void clearChord();
    void showCapturedChord();
    // An unfinished chord (only modifiers so far) is dropped.
    void dropUnfinishedChord();
    bool hasOrdinaryKey() const;

    QList<int> m_keys;
    QKeySequence m_sequence;
    // The chord before the keys now captured; it comes back when they make
    // a sibling's chord.
    QKeySequence m_previous;
    // The captured keys made a sibling's chord: they stay captured, so that
    // their auto-repeat is swallowed, but count for nothing.
    bool m_refused = false;
    QList<QKeySequence *> *m_siblings = nullptr;
};
