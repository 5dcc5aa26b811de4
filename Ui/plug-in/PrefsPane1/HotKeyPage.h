#pragma once

// The hot-key page: the five application-wide shortcuts, each captured in a
// KeyLineEdit. It reads the store once; chords captured but not applied
// stay in the edits. No two edits hold one chord: an edit given a chord that
// another already holds keeps its own, and the page says which shortcut has
// that chord.

#include <QKeySequence>
#include <QList>
#include <QWidget>

#include "interfaces/HotKeyTable.h"

class KeyLineEdit;

class HotKeyPage : public QWidget
{
    Q_OBJECT
public:
    explicit HotKeyPage(QWidget *parent = nullptr);

    void setSettingsForUi();
    void saveSettings();

    KeyLineEdit *edit(HotKeys::Shortcut which) const { return m_edits[which]; }

public slots:
    void fetchHome();

private slots:
    void sayChordIsTaken(const QKeySequence &chord);

private:
    KeyLineEdit *m_edits[HotKeys::ShortcutCount];
    // The edits' chords, which each edit checks a new chord against.
    QList<QKeySequence *> m_chords;
};
