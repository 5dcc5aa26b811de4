#pragma once

// The abstract mini-portal frame: the panel beside the player that shows the
// service's pages, the download panel and the local-music page. The program
// hands it its widgets and drives it through the virtual operations below;
// the frame answers with the signals.

#include "interfaces/HarmovoInterfacesExport.h"

#include <QObject>
#include <QWidget>

namespace MiniPort {
Q_NAMESPACE_EXPORT(HARMOVO_INTERFACES_EXPORT)

// The frame's pages.
enum PAGE {
    MusicLibPage = 0,   // the service's pages in the program's web view
    DownloadPage = 1,   // the download panel
    LocalMusicPage = 2,
};
Q_ENUM_NS(PAGE)

// A navigation request of the frame.
enum WebAction {
    WebBack = 0,
    WebForward = 1,
    WebRefresh = 2,
};
Q_ENUM_NS(WebAction)

} // namespace MiniPort

class HARMOVO_INTERFACES_EXPORT MiniPortBaseClass : public QWidget
{
    Q_OBJECT
public:
    explicit MiniPortBaseClass(QWidget *parent = nullptr);
    ~MiniPortBaseClass() override;

    // The program's web view, shown as the widget of the music-library page.
    virtual void setVebView(QWidget *view) = 0;
    virtual void setLocalPage(QWidget *page) = 0;
    // The download panel, kept hidden until its page is chosen.
    virtual void setDownloadPage(QWidget *page) = 0;
    // Selects the page's tab; other values are ignored, the current page
    // again does nothing.
    virtual void showPage(MiniPort::PAGE page) = 0;

public slots:
    // Named after the frame's buttons: "back_btn" is the right-hand button,
    // so respBack() asks for forward and respGo() for back.
    virtual void respBack() = 0;
    virtual void respGo() = 0;
    virtual void respRefresh() = 0;
    virtual void SLOT_NetwkErr() = 0;
    virtual void SLOT_NetwkOK() = 0;
    virtual void SLOT_loadProgress(int percent) = 0;

signals:
    void currentPageChange(MiniPort::PAGE page);
    void sendClose();
    void SignalActiveWidow();
    void webAction(MiniPort::WebAction action);
};

Q_DECLARE_METATYPE(MiniPort::PAGE)
Q_DECLARE_METATYPE(MiniPort::WebAction)
