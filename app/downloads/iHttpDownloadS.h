#pragma once

// Fetches one song over plain HTTP into "<target>.tmp", one ranged GET of
// kBlockSize bytes after another (the next asked while one arrives, unless
// the server left such a block unanswered), and gives the file its final
// name when it is complete. A paused or failed download keeps its partial
// file cut back to whole blocks and resumes from there, also after a
// restart.
//
// Lives in its download thread; every slot runs there.

#include "app/downloads/DownloadMusicTask.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkReply>
#include <QObject>
#include <QUrl>

class QNetworkAccessManager;
class QTimer;

class iHttpDownloadS : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kBlockSize = 512000;
    // Without data for this long a download fails (tests shorten it).
    static int timeOutMs;
    // How often the speed is sampled (tests shorten it).
    static int speedIntervalMs;

    explicit iHttpDownloadS(QObject *parent = nullptr);
    ~iHttpDownloadS() override;

    // Starts the task's download; false (and the task reported in state 5)
    // when it cannot start.
    bool getFileFromTask(const DownloadMusicTask &task);
    // Opens the partial file for path and asks for the block at offset.
    bool getFileFromURL(const QUrl &url, const QString &path, qint64 offset);

    QString getLastErrorMessage() const { return m_lastError; }
    void setErrorMessage(const QString &text) { m_lastError = text; }

    // Where a download starts again: the smaller of what the task records
    // and what the partial file holds, in whole blocks.
    static qint64 resumeOffset(qint64 recorded, qint64 partialLength);

    // The speed between two samples of the partial file's length, in whole
    // kilobytes (1000 bytes) per second; empty without an earlier sample
    // (previous 0) or when the file has shrunk.
    static QString speedBetween(qint64 previous, qint64 length, qint64 elapsedMs);

    // Whether an extra request header "Name:value" may be sent.
    static bool isAcceptableHeader(const QString &sha);

public slots:
    void pauseDownload();
    void continueDownload();

signals:
    void signalLatestData(DownloadMusicTask task);
    void signalDownloadFinished();

private slots:
    void slotReadyRead();
    void replayDownloadProgress(qint64 received, qint64 total);
    void slotError(QNetworkReply::NetworkError code);
    void slotReplyFinished();
    void handleTimeOut();
    void slotDownloadSpeed();

private:
    bool acceptReply();
    QNetworkReply *sendBlockRequest(qint64 offset);
    void watchCurrentReply();
    void askAhead();
    void takeData();
    void replyEnded();
    bool askAgain();
    void blockDone();
    void complete();
    void fail(const QString &error);
    void releaseReply();
    void stopTransfer();
    void cutToWholeBlocks();
    void startSpeedTimer();
    qint64 askedBytes() const;

    QNetworkAccessManager *m_manager = nullptr;
    QNetworkReply *m_reply = nullptr; // the block being written
    QNetworkReply *m_next = nullptr;  // the following block, asked ahead
    qint64 m_nextStart = 0;
    bool m_askedAhead = false;        // the current reply was asked ahead
    bool m_oneAtATime = false;        // a block asked ahead found no answer
    bool m_replyAccepted = false;
    QString m_lastError;
    QFile m_file;
    qint64 m_fileLength = 0;
    QTimer *m_timeOut = nullptr;
    QTimer *m_speedTimer = nullptr;
    QElapsedTimer m_speedClock;
    QString m_path;
    QUrl m_url;
    qint64 m_lastSample = 0;
    qint64 m_blockStart = 0;
    qint64 m_total = -1; // as the first reply of this run names it
    bool m_over = false;
    DownloadMusicTask m_task;
};
