#pragma once

// The settings back-end: it opens the preferences window (a plug-in widget
// made on first use), relays the codes of the pages the user applied, and
// owns the five application-wide shortcuts whose keys the window's hot-key
// page stores.

#include "interfaces/HotKeyTable.h"

#include <QObject>
#include <QSettings>

class QShortcut;
class QWidget;
class settinginterface;

class MusicPlayerSettingBe : public QObject
{
    Q_OBJECT
public:
    // The five shortcuts of the hot-key table, by the same numbers.
    enum Shortcut {
        PlayPause = HotKeys::PlayPause,
        PreviousSong = HotKeys::PreviousSong,
        NextSong = HotKeys::NextSong,
        VolumeUp = HotKeys::VolumeUp,
        VolumeDown = HotKeys::VolumeDown,
        ShortcutCount = HotKeys::ShortcutCount
    };

    // parent: the controller window; the shortcuts are its children and
    // fire only while it is shown.
    explicit MusicPlayerSettingBe(QWidget *parent);
    ~MusicPlayerSettingBe() override;

    QShortcut *shortcut(Shortcut which) const { return m_shortcuts[which]; }

    // The settings window, or null until it was first shown (and for good
    // when no settings plug-in is installed).
    settinginterface *SettingWidget() const { return m_settingWindow; }

    // (Re)reads the five keys into the shortcuts.
    void InitShortCut();

    // The settings back-end keeps nothing of the skin.
    void SetSkin(const QString &skinFolder);

    // The stored key of a shortcut, or its default.
    static QString settingsKey(Shortcut which);
    static QKeySequence defaultKeys(Shortcut which);

public slots:
    void ShowSettingWindow();
    // The preferences window at its desktop-lyrics page. Asked for from the
    // desktop lyrics, which stay above every window, it stays above them
    // while it is open, also when they are made anew or shown again, until
    // it is next opened another way.
    void SetDeskLyricSettingWindow();

signals:
    void settingsChanged(int code);
    void UpdateWindow();
    void VolumePlusMinus(bool up);

private slots:
    void SettingShortCut(int code);
    void EmitVolume();
    void DeletSettingWindow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool createSettingWindow();
    void showSettingWindow(bool aboveEverything);
    // Watches windows being shown while the window is open above everything.
    void watchOtherWindows(bool on);

    QShortcut *m_shortcuts[ShortcutCount];
    QSettings m_settings;
    settinginterface *m_settingWindow = nullptr;
    bool m_watching = false;
};
