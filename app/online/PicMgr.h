#pragma once

// Finds the picture of the singer of the song now playing: at once from the
// picture folder, or downloaded in the picture thread.

#include <QObject>

class CThreadMgr;

class PicMgr : public QObject
{
    Q_OBJECT
public:
    static PicMgr *GetPicMgrInstance();

    explicit PicMgr(QObject *parent = nullptr);
    ~PicMgr() override;

    void GetThePic(const QString &songId, const QString &title, const QString &singer, const QString &album);

signals:
    void ArtistPic(QString path, QString songId);
    void NoArtistPic(QString reason, QString songId);

private slots:
    void RecArtistPic(const QString &path, const QString &songId);
    void RecNoPic(const QString &reason, const QString &songId);

private:
    CThreadMgr *m_threadMgr;
    QString m_songId;
    QString m_title;
    QString m_singer;
    QString m_album;
    static PicMgr *s_picMgr;
};
