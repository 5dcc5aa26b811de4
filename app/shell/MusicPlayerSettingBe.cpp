#include "app/shell/MusicPlayerSettingBe.h"

#include "app/core/PlayerWindowArea.h"
#include "app/core/SettingsStore.h"
#include "app/shell/QuzoUiLoader.h"
#include "interfaces/HotKeyTable.h"
#include "interfaces/settinginterface.h"
#include "platform/desktop/Placement.h"

#include <QKeySequence>
#include <QShortcut>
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
    const bool created = !m_settingWindow;
    if (created && !createSettingWindow())
        return;
    // Over the player each time it opens (a new window shows itself at
    // once); a window the user has open stays where it is.
    if (created || !m_settingWindow->isVisible())
        m_settingWindow->move(Placement::centredOver(PlayerWindowArea::current(), m_settingWindow->frameGeometry().size()));
    m_settingWindow->setVisible(true);
}

void MusicPlayerSettingBe::SetDeskLyricSettingWindow()
{
    ShowSettingWindow();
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
}
