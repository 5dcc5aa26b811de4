#include "app/shell/MusicPlayerSettingBe.h"

#include "app/core/PlayerWindowArea.h"
#include "app/core/SettingsStore.h"
#include "app/shell/QuzoUiLoader.h"
#include "interfaces/HotKeyTable.h"
#include "interfaces/settinginterface.h"
#include "platform/desktop/Placement.h"

#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QTimer>
#include <QWidget>

MusicPlayerSettingBe::MusicPlayerSettingBe(QWidget *parent)
    : QObject(parent)
    , m_settings(SettingsStore::organisation(), SettingsStore::application())
{
    for (int i = 0; i < ShortcutCount; ++i) {
        QShortcut *shortcut = m_shortcuts[i] = new QShortcut(parent);
        // Named after its key ("PlayPause"), so reports can tell them apart.
        shortcut->setObjectName(settingsKey(static_cast<Shortcut>(i)).section(QLatin1Char('/'), 1));
        // Any window of the application being active will do.
        shortcut->setContext(Qt::ApplicationShortcut);
    }
    InitShortCut();
    connect(m_shortcuts[VolumeUp], &QShortcut::activated, this, &MusicPlayerSettingBe::EmitVolume);
    connect(m_shortcuts[VolumeDown], &QShortcut::activated, this, &MusicPlayerSettingBe::EmitVolume);
}

MusicPlayerSettingBe::~MusicPlayerSettingBe()
{
    watchOtherWindows(false);
    if (m_settingWindow) {
        disconnect(m_settingWindow, nullptr, this, nullptr);
        delete m_settingWindow;
    }
}

QString MusicPlayerSettingBe::settingsKey(Shortcut which)
{
    return HotKeys::settingsKey(static_cast<HotKeys::Shortcut>(which));
}

QKeySequence MusicPlayerSettingBe::defaultKeys(Shortcut which)
{
    return HotKeys::defaultKeys(static_cast<HotKeys::Shortcut>(which));
}

void MusicPlayerSettingBe::InitShortCut()
{
    // A chord stored twice (edited by hand) stays with the first of the two.
    const QVector<QKeySequence> chords = HotKeys::inEffect(m_settings);
    for (int i = 0; i < ShortcutCount; ++i)
        m_shortcuts[i]->setKey(chords.at(i));
}

void MusicPlayerSettingBe::SetSkin(const QString &)
{
}

void MusicPlayerSettingBe::ShowSettingWindow()
{
    showSettingWindow(false);
}

void MusicPlayerSettingBe::showSettingWindow(bool aboveEverything)
{
    const bool created = !m_settingWindow;
    if (created && !createSettingWindow())
        return;
    const bool wasOpen = !created && m_settingWindow->isVisible();
    // Changing the flag hides the window; it comes back where it was.
    if (m_settingWindow->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != aboveEverything) {
        const QPoint place = m_settingWindow->pos();
        m_settingWindow->setWindowFlag(Qt::WindowStaysOnTopHint, aboveEverything);
        m_settingWindow->move(place);
    }
    // Over the player each time it opens (a new window shows itself at
    // once); a window the user has open stays where it is.
    if (!wasOpen)
        m_settingWindow->move(Placement::centredOver(PlayerWindowArea::current(), m_settingWindow->frameGeometry().size()));
    m_settingWindow->setVisible(true);
    if (aboveEverything) {
        m_settingWindow->raise();
        m_settingWindow->activateWindow();
    }
    watchOtherWindows(aboveEverything);
}

void MusicPlayerSettingBe::watchOtherWindows(bool on)
{
    if (on == m_watching)
        return;
    m_watching = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

// Without a window manager "stays on top" means nothing: a window mapped
// later lies above. The desktop lyrics are made anew whenever their page is
// applied, so an always-on-top window shown while the settings window is
// open above everything goes under it again.
bool MusicPlayerSettingBe::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && watched == m_settingWindow) {
        watchOtherWindows(false);
    } else if (event->type() == QEvent::Show && m_settingWindow && watched != m_settingWindow) {
        auto *window = qobject_cast<QWidget *>(watched);
        if (window && window->isWindow() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)
            && m_settingWindow->isVisible())
            QTimer::singleShot(0, m_settingWindow, &QWidget::raise);
    }
    return QObject::eventFilter(watched, event);
}

void MusicPlayerSettingBe::SetDeskLyricSettingWindow()
{
    showSettingWindow(true);
    if (m_settingWindow)
        m_settingWindow->showPage(EDeskLyricsPage);
}

// Without the settings plug-in (or with a widget that is not a settings
// window) there are no preferences to show: nothing is shown and the next
// request asks the loader again.
bool MusicPlayerSettingBe::createSettingWindow()
{
    m_settingWindow = QuzoUiLoader::create<settinginterface>(QStringLiteral("SettingsWindow1"), nullptr);
    if (!m_settingWindow) {
        qWarning("MusicPlayerSettingBe: no settings window plug-in; preferences are not available");
        return false;
    }
    connect(m_settingWindow, &QObject::destroyed, this, &MusicPlayerSettingBe::DeletSettingWindow);
    // The controller window hears a code before the shortcuts are re-read.
    connect(m_settingWindow, &settinginterface::settingsChanged, this, &MusicPlayerSettingBe::settingsChanged);
    connect(m_settingWindow, &settinginterface::settingsChanged, this, &MusicPlayerSettingBe::SettingShortCut);
    return true;
}

void MusicPlayerSettingBe::SettingShortCut(int code)
{
    if (code == settinginterface::HotKeysApplied)
        InitShortCut();
    else if (code == settinginterface::CheckForUpdate)
        emit UpdateWindow();
}

void MusicPlayerSettingBe::EmitVolume()
{
    emit VolumePlusMinus(sender() == m_shortcuts[VolumeUp]);
}

void MusicPlayerSettingBe::DeletSettingWindow()
{
    m_settingWindow = nullptr;
    watchOtherWindows(false);
}
