#pragma once

// Receives what the program hands to the desktop's browser.

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

namespace HarmovoTest {

class Browser : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;

    // Every http, https and file address goes here until release().
    void capture()
    {
        for (const char *scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    void release()
    {
        for (const char *scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }

public slots:
    void open(const QUrl &url) { opened << url; }
};

} // namespace HarmovoTest
