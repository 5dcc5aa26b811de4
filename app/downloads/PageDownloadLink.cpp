/*
 * Plugs the save location choice and the text decoder into the page bridge, and wires a page's
 * signals to the download controller. The bridge side is installed during static initialisation,
 * while attach() has to be called for a page. The adapter holds no data of its own and asks the
 * shared DownLoadSaveInfo instance each time.
 */
#include "app/downloads/PageDownloadLink.h"

#include "app/downloads/DownLoadPathSelect.h"
#include "app/downloads/DownLoadSaveInfo.h"
#include "app/downloads/DownloadMusicControl.h"
#include "app/downloads/DownloadTaskTool.h"
#include "app/online/CWebPage.h"
#include "app/online/PageDownloads.h"

namespace {

class SaveLocationDownloads : public PageDownloads
{
public:
    QList<DownloadMusicTask> decode(const QString &text) const override
    {
        return DownloadTaskTool::DownloadInfoToTasks(text);
    }

    void prepare() override { DownLoadSaveInfo::getInstance(); }

    bool isAsking() const override { return DownLoadSaveInfo::getInstance()->isWaiting(); }

    QString chooseForSong(QString &artist, QString &title, QString *fileName) override
    {
        DownLoadSaveInfo *save = DownLoadSaveInfo::getInstance();
        save->setSonginfo(artist, title);
        // The song is set before the path is asked for, and the file name is read only after a
        // folder came back; with an empty folder the caller's fileName stays untouched.
        const QString folder = save->getSavePath();
        if (!folder.isEmpty())
            *fileName = save->getSaveFileName();
        return folder;
    }

    QString chooseForSongs(int count) override
    {
        DownLoadSaveInfo *save = DownLoadSaveInfo::getInstance();
        save->setSonginfo(count);
        return save->getSavePath();
    }

    QString songFileName(const QString &title, const QString &artist) const override
    {
        return DownLoadSaveInfo::songFileName(title, artist, DownLoadSaveInfo::getInstance()->fileNameType())
            + QStringLiteral(".mp3");
    }
};

// Defined before g_installed because objects in one source file are initialised in order, so
// install() receives a constructed object.
SaveLocationDownloads g_downloads;
// The bridge finds the download manager as soon as this library is loaded.
const bool g_installed = (PageDownloads::install(&g_downloads), true);

} // namespace

void PageDownloadLink::attach(CWebPage *page)
{
    DownloadMusicControl *control = DownloadMusicControl::GetDownLoadMusicControlPtr();
    // A direct connection runs the slot in the thread that emits. Attaching the same page twice
    // would run each slot twice per signal.
    QObject::connect(page, &CWebPage::SignalAddDownloadTasks, control, &DownloadMusicControl::SlotAddDownloadTasks,
                     Qt::DirectConnection);
    QObject::connect(page, &CWebPage::SignalLoginStatus, control, &DownloadMusicControl::SlotLoginStatus,
                     Qt::DirectConnection);
}
