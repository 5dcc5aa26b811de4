#include "app/shell/MiniportUiLoader.h"

#include "app/online/CWebPage.h"
#include "app/online/CWebView.h"
#include "app/shell/QuzoUiLoader.h"

#include <QWebFrame>
#include <QWebHistory>

MiniportUiLoader::MiniportUiLoader(QObject *parent)
    : QObject(parent)
{
    m_loader = QuzoUiLoader::loader();
    m_frame = QuzoUiLoader::create<MiniPortBaseClass>(QStringLiteral("PortalFrame1"), nullptr);
    if (!m_frame)
        return;
    m_view = new CWebView(m_frame);
    m_view->page()->mainFrame()->setScrollBarPolicy(Qt::Vertical, Qt::ScrollBarAlwaysOff);
    m_view->page()->mainFrame()->setScrollBarPolicy(Qt::Horizontal, Qt::ScrollBarAlwaysOff);
    m_frame->setVebView(m_view);
    connect(m_view, &CWebView::NetwkErr, m_frame, &MiniPortBaseClass::SLOT_NetwkErr);
    connect(m_view, &CWebView::NetwkOK, m_frame, &MiniPortBaseClass::SLOT_NetwkOK);
    connect(m_view, &CWebView::loadProgress, m_frame, &MiniPortBaseClass::SLOT_loadProgress);
    connect(m_frame, &MiniPortBaseClass::webAction, this, &MiniportUiLoader::vebSlot);
    connect(m_frame, &MiniPortBaseClass::currentPageChange, this, &MiniportUiLoader::setCurrentPage);
    // The download panel joins here (downloads).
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
