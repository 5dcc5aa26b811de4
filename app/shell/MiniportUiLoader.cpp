#include "app/shell/MiniportUiLoader.h"

#include "app/downloads/CDownLoadViewModel.h"
#include "app/downloads/DownloadMusicControl.h"
#include "app/online/CWebPage.h"
#include "app/online/CWebView.h"
#include "app/shell/QuzoUiLoader.h"

#include <QWebFrame>
#include <QWebHistory>

namespace {

// The plug-in widget when the plug-in folder offers it; a missing plug-in
// is no fault here, and asking the form loader for it would warn.
template <class Interface>
Interface *createIfOffered(const QString &className)
{
    if (!QuzoUiLoader::offers(className))
        return nullptr;
    return QuzoUiLoader::create<Interface>(className, nullptr);
}

// Puts widgets that joined the window's focus chain last (at its end) just
// before anchor, in the order given, as if they had been made before it:
// every widget that takes the focus from anchor on is moved behind them, in
// its order. Tab then visits the widgets as before, and a focus widget that
// is hidden hands the focus to the same neighbour.
void placeInFocusChainBefore(const QList<QWidget *> &newcomers, QWidget *anchor)
{
    QWidget *window = anchor->window();
    auto isNew = [&newcomers](QWidget *w) {
        for (QWidget *newcomer : newcomers) {
            if (newcomer == w || newcomer->isAncestorOf(w))
                return true;
        }
        return false;
    };
    // The focus takers in chain order; a compound one moves with the
    // children that follow it.
    auto takers = [window](QWidget *from, auto keep) {
        QList<QWidget *> found;
        for (QWidget *w = from; w && w != window; w = w->nextInFocusChain()) {
            if (w->focusPolicy() == Qt::NoFocus || !keep(w))
                continue;
            if (!found.isEmpty() && found.last()->isAncestorOf(w))
                continue;
            found << w;
        }
        return found;
    };
    QList<QWidget *> ordered;
    for (QWidget *newcomer : newcomers)
        ordered += takers(newcomer, [newcomer](QWidget *w) { return w == newcomer || newcomer->isAncestorOf(w); });
    ordered += takers(anchor, [&isNew](QWidget *w) { return !isNew(w); });
    for (int i = 1; i < ordered.size(); ++i)
        QWidget::setTabOrder(ordered.at(i - 1), ordered.at(i));
}

} // namespace

MiniportUiLoader::MiniportUiLoader(QObject *parent)
    : QObject(parent)
{
    m_loader = QuzoUiLoader::loader();
    m_frame = createIfOffered<MiniPortBaseClass>(QStringLiteral("PortalFrame1"));
    if (!m_frame)
        return;
    connect(m_frame, &MiniPortBaseClass::webAction, this, &MiniportUiLoader::vebSlot);
    connect(m_frame, &MiniPortBaseClass::currentPageChange, this, &MiniportUiLoader::setCurrentPage);
}

CWebView *MiniportUiLoader::attachWebView()
{
    if (m_view || !m_frame)
        return m_view;
    m_view = new CWebView(m_frame);
    m_view->page()->mainFrame()->setScrollBarPolicy(Qt::Vertical, Qt::ScrollBarAlwaysOff);
    m_view->page()->mainFrame()->setScrollBarPolicy(Qt::Horizontal, Qt::ScrollBarAlwaysOff);
    m_frame->setVebView(m_view);
    connect(m_view, &CWebView::NetwkErr, m_frame, &MiniPortBaseClass::SLOT_NetwkErr);
    connect(m_view, &CWebView::NetwkOK, m_frame, &MiniPortBaseClass::SLOT_NetwkOK);
    connect(m_view, &CWebView::loadProgress, m_frame, &MiniPortBaseClass::SLOT_loadProgress);
    return m_view;
}

void MiniportUiLoader::attachPages()
{
    if (!m_frame)
        return;
    // The widget that followed the frame's own children in the focus chain
    // before the two pages joined it.
    QWidget *window = m_frame->window();
    QWidget *anchor = m_frame->nextInFocusChain();
    while (anchor != window && m_frame->isAncestorOf(anchor))
        anchor = anchor->nextInFocusChain();
    attachWebView();
    loadDownLoadModle();
    // Their place when they were made with the frame: the view, then the
    // download panel, before whatever joined the window after the frame.
    QList<QWidget *> pages{m_view};
    if (m_panel)
        pages << m_panel;
    if (anchor != window)
        placeInFocusChainBefore(pages, anchor);
}

DownLoadBaseClass *MiniportUiLoader::loadDownLoadModle()
{
    if (!m_panel) {
        m_panel = createIfOffered<DownLoadBaseClass>(QStringLiteral("FetchFrame1"));
        if (m_panel)
            initDownload();
    }
    return m_panel;
}

void MiniportUiLoader::initDownload()
{
    m_model = new CDownLoadViewModel(this);
    m_control = DownloadMusicControl::GetDownLoadMusicControlPtr();
    connect(m_control, &DownloadMusicControl::SignalAddTask, this, &MiniportUiLoader::addDownLoad);
    connect(m_control, &DownloadMusicControl::SignalAddTasks, this, &MiniportUiLoader::addDownLoads);
    // Emitted in the GUI thread with the row the task holds at that moment.
    connect(m_control, &DownloadMusicControl::SignalTaskStatusData, this, &MiniportUiLoader::updateDownLoadStatus,
            Qt::DirectConnection);
    connect(m_panel, &DownLoadBaseClass::addToPlayList, m_control, &DownloadMusicControl::AddToDefPlayList);
    connect(m_panel, &DownLoadBaseClass::addToFavorites, m_control, &DownloadMusicControl::AddToFavPlayList);
    connect(m_panel, &DownLoadBaseClass::addToNewList, m_control, &DownloadMusicControl::AddToNewPlayList);
    connect(m_panel, &DownLoadBaseClass::showMenu, this, &MiniportUiLoader::setMenuInfo);
    connect(m_panel, QOverload<int, DLACTION>::of(&DownLoadBaseClass::downLoadAction), this,
            QOverload<int, DLACTION>::of(&MiniportUiLoader::downLoadAction));
    connect(m_panel, QOverload<QList<int>, DLACTION>::of(&DownLoadBaseClass::downLoadAction), this,
            QOverload<QList<int>, DLACTION>::of(&MiniportUiLoader::downLoadAction));
    connect(m_panel, &DownLoadBaseClass::openDirPath, m_control, &DownloadMusicControl::SlotOpenTaskDir);
    connect(m_model, &CDownLoadViewModel::removeMusics, m_control, &DownloadMusicControl::DelTask);
    m_panel->setDownLoadModle(m_model);
    if (m_frame)
        m_frame->setDownloadPage(m_panel);
    m_control->UpdateData();
}

void MiniportUiLoader::addDownLoad(const DownloadMusicTask &task)
{
    m_model->addNewData(SongRecord::fromTask(task));
}

// The stored tasks at start-up: one insertion for all their rows.
void MiniportUiLoader::addDownLoads(const QList<DownloadMusicTask> &tasks)
{
    m_model->addNewData(SongRecord::fromTasks(tasks));
}

void MiniportUiLoader::updateDownLoadStatus(int row, const DownloadMusicTask &task)
{
    m_model->setSongData(row, SongRecord::fromTask(task));
}

void MiniportUiLoader::setMenuInfo()
{
    m_panel->getMusicList(DownloadMusicControl::FavListNames());
}

void MiniportUiLoader::downLoadAction(QList<int> rows, DLACTION action)
{
    switch (action) {
    case DLContinue:
        m_control->ContinueTask(rows);
        break;
    case DLAddToDefault:
        m_control->AddToDefPlayList(rows);
        break;
    case DLPause:
        m_control->PauseTask(rows);
        break;
    case DLPlay:
        m_control->PlayTask(rows);
        break;
    case DLRestart:
        m_control->RestartTask(rows);
        break;
    case DLAddToNew:
        m_control->AddToNewPlayList(rows);
        break;
    default:
        break;
    }
}

void MiniportUiLoader::downLoadAction(int row, DLACTION action)
{
    // A new list is made only from the list form of the panel's actions.
    if (action != DLAddToNew)
        downLoadAction(QList<int>{row}, action);
}

void MiniportUiLoader::setCurrentPage(MiniPort::PAGE page)
{
    if (m_frame)
        m_frame->showPage(page);
}

void MiniportUiLoader::vebSlot(MiniPort::WebAction action)
{
    if (!m_view)
        return;
    switch (action) {
    case MiniPort::WebBack:
        m_view->back();
        break;
    case MiniPort::WebForward:
        m_view->forward();
        break;
    case MiniPort::WebRefresh: {
        const QUrl current = m_view->url();
        m_view->load(current.isEmpty() ? QUrl(CWebPage::s_defaultUrlAddress()) : current);
        break;
    }
    default:
        break;
    }
}

MiniportUiCongtrol::MiniportUiCongtrol(QObject *parent)
    : QObject(parent)
    , m_loader(new MiniportUiLoader(this))
{
}

void MiniportUiCongtrol::attachPages()
{
    if (m_pagesAttached)
        return;
    m_pagesAttached = true;
    m_loader->attachPages();
    connect(CWebPage::sharedPage(), &CWebPage::SignalShowPage, this, &MiniportUiCongtrol::setThePage);
}

MiniPortBaseClass *MiniportUiCongtrol::loadUi(const QString &, QWidget *)
{
    return m_loader->loadMiniPortFram();
}

MiniPort::PAGE MiniportUiCongtrol::pageOfName(const QString &name)
{
    if (name == QLatin1String("download"))
        return MiniPort::DownloadPage;
    if (name == QLatin1String("miniportal"))
        return MiniPort::MusicLibPage;
    return MiniPort::LocalMusicPage;
}

void MiniportUiCongtrol::setThePage(const QString &name)
{
    m_loader->setCurrentPage(pageOfName(name));
}
