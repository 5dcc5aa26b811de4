#pragma once

// The application side of the mini portal: creates the frame ("PortalFrame1")
// through the form loader, puts the program's web view into it, carries out
// the frame's navigation requests and shows the pages that page script asks
// for. A missing frame leaves the program without a portal.

#include "app/downloads/DownloadMusicTask.h"
#include "interfaces/DownLoadBaseClass.h"
#include "interfaces/MiniPortBaseClass.h"

#include <QObject>

class CDownLoadViewModel;
class CWebView;
class DownloadMusicControl;
class QUiLoader;

class MiniportUiLoader : public QObject
{
    Q_OBJECT
public:
    explicit MiniportUiLoader(QObject *parent = nullptr);

    // The frame; null when the plug-in is missing or of another interface.
    MiniPortBaseClass *loadMiniPortFram() const { return m_frame; }
    // The web view of the service's pages, made on the first call and put
    // into the frame (none without a frame).
    CWebView *attachWebView();
    // The frame's two pages that the program makes once its first window
    // is up: the web view and the download panel, each in the place of the
    // window's focus chain it had when both were made with the frame.
    void attachPages();
    CWebView *webView() const { return m_view; }
    // The download panel ("FetchFrame1"), made and wired on the first call;
    // null when the plug-in is missing or of another interface.
    DownLoadBaseClass *loadDownLoadModle();
    // The rows of the downloads tab, one per task of the download manager.
    CDownLoadViewModel *downloadModel() const { return m_model; }

public slots:
    void setCurrentPage(MiniPort::PAGE page);
    void vebSlot(MiniPort::WebAction action);
    // A task's row changed; row is its place in the manager's list now.
    void updateDownLoadStatus(int row, const DownloadMusicTask &task);
    // The panel's menu is about to open: it gets the favourite list names.
    void setMenuInfo();
    void downLoadAction(QList<int> rows, DLACTION action);
    void downLoadAction(int row, DLACTION action);

private slots:
    void addDownLoad(const DownloadMusicTask &task);
    void addDownLoads(const QList<DownloadMusicTask> &tasks);

private:
    void initDownload();

    CWebView *m_view = nullptr;
    QUiLoader *m_loader = nullptr;
    MiniPortBaseClass *m_frame = nullptr;
    DownLoadBaseClass *m_panel = nullptr;
    DownloadMusicControl *m_control = nullptr;
    CDownLoadViewModel *m_model = nullptr;
};

// The mini-portal host that the controller window makes.
class MiniportUiCongtrol : public QObject
{
    Q_OBJECT
public:
    explicit MiniportUiCongtrol(QObject *parent = nullptr);

    // The frame made at construction; both arguments are ignored.
    MiniPortBaseClass *loadUi(const QString &name, QWidget *parent);
    MiniportUiLoader *loader() const { return m_loader; }
    // The frame's web view and download panel (see MiniportUiLoader), and
    // the shared page's page requests: made once the first window is up.
    void attachPages();

    // A page name of page script: "download", "miniportal", anything else.
    static MiniPort::PAGE pageOfName(const QString &name);

public slots:
    void setThePage(const QString &name);

private:
    MiniportUiLoader *m_loader;
    bool m_pagesAttached = false;
};
