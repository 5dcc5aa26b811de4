#pragma once

// The music-video window's page and the bridge that its service frames
// reach as "Vantor": they resize and retitle the window and keep the
// music-video history.

#include "app/online/PageBridge.h"

#include <QWebPage>

class MVJSobject : public PageBridge
{
    Q_OBJECT
public:
    explicit MVJSobject(QObject *parent = nullptr)
        : PageBridge(parent)
    {
    }

signals:
    void pausePlaying();

public slots:
    void QUZO_PausePlaying() { emit pausePlaying(); }
    // Only the shared page opens the window.
    void QUZO_OpenMVWindow(const QString &, const QString &, const QVariantMap &, const QVariantMap &,
                           const QVariantMap &)
    {
    }
};

class MvPage : public QWebPage
{
    Q_OBJECT
public:
    explicit MvPage(QObject *parent = nullptr);

    void setJsObject(MVJSobject *bridge);
    MVJSobject *jsObject() const { return m_bridge; }

signals:
    void resizeMv(QSize size);
    void titleChange(QString title);

private slots:
    void FrameCreated(QWebFrame *frame);
    void NotifyEachFrame();

private:
    MVJSobject *m_bridge = nullptr;
};
