/*
 * Decides the folder and file name for a download a page asks for. A caller first runs one of the
 * setSonginfo overloads, which fills the chosen folder and name either straight from the settings
 * or through the dialog, and then reads them with getSavePath and getSaveFileName. Both getters
 * work on that shared state, so they describe only the latest request.
 */
#include "app/downloads/DownLoadSaveInfo.h"

#include "app/core/AppPaths.h"
#include "app/core/PlayerWindowArea.h"
#include "app/core/SafeFileName.h"
#include "app/core/SettingsStore.h"
#include "app/downloads/DownLoadPathSelect.h"
#include "platform/desktop/Placement.h"

#include <QDir>
#include <QSettings>

namespace {

// Room left in a 255-byte name for "(nnnnnn)", ".mp3" and ".tmp".
const int kNameBytes = SafeFileName::kMaxBytes - 8 - 4 - 4;

} // namespace

DownLoadSaveInfo::DownLoadSaveInfo()
{
    init();
}

DownLoadSaveInfo *DownLoadSaveInfo::getInstance()
{
    static DownLoadSaveInfo *instance = new DownLoadSaveInfo;
    return instance;
}

// A value of only blanks also counts as unset; any other stored value is returned as it stands.
QString DownLoadSaveInfo::downloadFolder()
{
    const QSettings settings = SettingsStore::open();
    const QString folder = settings.value(QStringLiteral("Download/SaveDir")).toString();
    // The settings page stores "/" as empty; that is the default folder.
    if (folder.trimmed().isEmpty())
        return DownLoadPathSelect::withoutTrailingSlashes(AppPaths::downloadDir());
    return folder;
}

void DownLoadSaveInfo::init()
{
    const QSettings settings = SettingsStore::open();
    m_default = settings.value(QStringLiteral("Download/Default"), false).toBool();
    m_artistFolder = settings.value(QStringLiteral("Download/SongerDir"), false).toBool();
    // The remainder keeps the type within 0 to 2: a stored 4 becomes 1, and -1 stays -1 until 3 is
    // added, giving 2.
    m_fileNameType = settings.value(QStringLiteral("Download/FileNameType"), 0).toInt() % 3;
    if (m_fileNameType < 0)
        m_fileNameType += 3;
    m_saveDir = downloadFolder();
    // With defaults on no dialog is needed. The QPointer turns null on the delete, so ask() builds
    // a new one if the setting is switched off again.
    if (m_default && m_dialog)
        delete m_dialog;
}

QString DownLoadSaveInfo::songFileName(const QString &title, const QString &artist, int type)
{
    QString name = title;
    if (!artist.isEmpty()) {
        if (type == 1)
            name = title + QLatin1Char('-') + artist;
        else if (type == 2)
            name = artist + QLatin1Char('-') + title;
    }
    return SafeFileName::component(name, kNameBytes);
}

void DownLoadSaveInfo::setSonginfo(QString &artist, QString &title)
{
    if (m_waiting) {
        m_chosenFolder.clear();
        return; // one request at a time
    }
    init();
    // Stripped before the name is built, or type 1 would give "Song.mp3-Artist" with the suffix in
    // the middle.
    title = DownLoadPathSelect::withoutMp3(title);
    const QString name = songFileName(title, artist, m_fileNameType);
    QString folder = m_saveDir;
    if (m_artistFolder && !artist.isEmpty())
        folder += QLatin1Char('/') + SafeFileName::component(artist);
    m_proposedName = name;
    if (m_default) {
        m_chosenFolder = folder;
        m_chosenName = name;
        return;
    }
    ask(folder, &name);
}

void DownLoadSaveInfo::setSonginfo(int)
{
    if (m_waiting) {
        m_chosenFolder.clear();
        return;
    }
    init();
    // Drops the proposal of an earlier single song, which getSaveFileName would otherwise fall
    // back on.
    m_proposedName.clear();
    if (m_default) {
        m_chosenFolder = m_saveDir;
        m_chosenName.clear();
        return;
    }
    ask(m_saveDir, nullptr);
}

void DownLoadSaveInfo::ask(const QString &folder, const QString *name)
{
    if (!m_dialog) {
        m_dialog = new DownLoadPathSelect;
        connect(m_dialog, &DownLoadPathSelect::answered, this, &DownLoadSaveInfo::setSaveInfo);
        // A dialog that goes away mid-wait answers as a cancel.
        connect(m_dialog, &QObject::destroyed, this, [this] {
            if (m_waiting)
                setSaveInfo(QString(), QString());
        });
    }
    // Cleared before the wait, so an earlier request's answer cannot pass for this one's.
    m_chosenFolder.clear();
    m_chosenName.clear();
    if (!m_dialog->isVisible())
        m_dialog->move(Placement::centredOver(PlayerWindowArea::current(), m_dialog->size())); // frameless
    if (name) {
        m_dialog->setInfo(folder, *name);
        m_dialog->show();
    } else {
        // This overload shows the window itself, hence no show() here.
        m_dialog->setInfo(folder);
    }
    m_dialog->raise();
    m_dialog->activateWindow();
    // Set before the nested loop runs, because that loop can deliver another request, which must
    // turn back instead of starting a second wait.
    m_waiting = true;
    m_loop.exec();
    m_waiting = false;
}

void DownLoadSaveInfo::setSaveInfo(const QString &folder, const QString &name)
{
    m_chosenFolder = folder;
    m_chosenName = name;
    // Lets exec() in ask() return, and with it the setSonginfo call that was waiting.
    m_loop.exit(0);
}

QString DownLoadSaveInfo::getSavePath()
{
    QString folder = m_chosenFolder;
    if (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

QString DownLoadSaveInfo::getSaveFileName()
{
    // A name typed into the dialog passes the same helper as a page's.
    QString name = m_chosenName.trimmed().isEmpty() ? m_proposedName : m_chosenName;
    // Shortened before the suffix is added, so ".mp3" is never cut off.
    if (!name.isEmpty())
        name = SafeFileName::component(name, kNameBytes);
    if (!name.endsWith(QLatin1String(".mp3")))
        name += QStringLiteral(".mp3");
    return name;
}
