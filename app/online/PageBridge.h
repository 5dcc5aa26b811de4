#pragma once

// The base of the two objects that page script reaches as "Vantor" (the
// shared page's JSObject and the music-video window's MVJSobject): the
// music-video history and window calls that both offer.
//
// Script can call every public slot, QObject's deleteLater() too; a bridge
// deleted under a running page would take the program down, so deferred
// deletion is honoured only when the owner asked for it.

#include <QObject>
#include <QSize>
#include <QVariantMap>

class PageBridge : public QObject
{
    Q_OBJECT
public:
    explicit PageBridge(QObject *parent = nullptr);

    // Deletes the bridge once control returns to the event loop.
    void scheduleDeletion();

    // A script number as an index: truncated toward zero, never rounded.
    static int truncatedIndex(qreal value);
    // The size an object with number keys "cx" and "cy" names; a missing
    // key counts as 0.
    static QSize sizeOf(const QVariantMap &size);

signals:
    void resizeMv(QSize size);
    void titleChange(QString title);
    void closeMV();

public slots:
    void QUZO_AddMVData(const QString &text);
    int QUZO_GetMVDataCount();
    QString QUZO_GetMVData(qreal index);
    void QUZO_DeleteMVData(qreal index);
    void QUZO_ClearMVData();

    void QUZO_ResizeMVWindow(const QVariantMap &size);
    void QUZO_SetMVWindowTitle(const QString &title);
    void QUZO_CloseMVWindow();
    void QUZO_SetMVWindowMinSize(const QVariantMap &) {}
    void QUZO_SetMVWindowMaxSize(const QVariantMap &) {}
    QVariantMap QUZO_GetBrowserSize() { return QVariantMap(); }
    QVariantMap QUZO_CreateDataObject() { return QVariantMap(); }

protected:
    bool event(QEvent *e) override;

private:
    bool m_deletionAsked = false;
};
