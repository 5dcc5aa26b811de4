#pragma once

// The application side of the mini portal: creates the frame ("PortalFrame1")
// through the form loader, puts the program's web view into it, carries out
// the frame's navigation requests and shows the pages that page script asks
// for. A missing frame leaves the program without a portal.

#include "interfaces/MiniPortBaseClass.h"

#include <QObject>

class CWebView;
class QUiLoader;

class MiniportUiLoader : public QObject
{
    Q_OBJECT
public:
    explicit MiniportUiLoader(QObject *parent = nullptr);

    // The frame; null when the plug-in is missing or of another interface.
    MiniPortBaseClass *loadMiniPortFram() const { return m_frame; }
    CWebView *webView() const { return m_view; }

public slots:
    void setCurrentPage(MiniPort::PAGE page);
    void vebSlot(MiniPort::WebAction action);

private:
    CWebView *m_view = nullptr;
    QUiLoader *m_loader = nullptr;
    MiniPortBaseClass *m_frame = nullptr;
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

    // A page name of page script: "download", "miniportal", anything else.
    static MiniPort::PAGE pageOfName(const QString &name);

public slots:
    void setThePage(const QString &name);

private:
    MiniportUiLoader *m_loader;
};
