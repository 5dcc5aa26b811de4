#pragma once

// The picture thread: owns the artist-picture request and runs every
// picture download in its own event loop. The object lives in the thread it
// runs, so its slots run there; requests cross in queued, results go out
// from there.

#include <QThread>
#include <QUrl>

class CommArtistPic;

class PicDownloadThread : public QThread
{
    Q_OBJECT
public:
    PicDownloadThread();
    ~PicDownloadThread() override;

    // Called in the caller's thread; the request runs in the picture thread.
    void GetArtPic(const QString &songId, const QString &title, const QString &singer, const QString &album);
    void GetADPic(const QUrl &url);

signals:
    void DownloadArtistUrl(QString songId, QString title, QString singer, QString album);
    void SendArtPic(QString path, QString songId);
    void SendADPic(QString path);
    void NoArtPic(QString reason, QString songId);
    void NoADPic(QString reason);

private slots:
    void GetArtPic2(const QString &songId, const QString &title = QString(), const QString &singer = QString(),
                    const QString &album = QString());
    void SendPic(const QString &path, const QString &songId);
    void NoPic(const QString &reason, const QString &songId);

protected:
    void run() override;

private:
    CommArtistPic *m_worker = nullptr;
};
