#pragma once

// Where a download requested by a page is saved. Reads the "Download/..."
// settings at every request and, unless the user chose to always use the
// defaults, asks through the save-location dialog, waiting in a local event
// loop while the rest of the program goes on. One request waits at a time.

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QString>

class DownLoadPathSelect;

class DownLoadSaveInfo : public QObject
{
    Q_OBJECT
public:
    static DownLoadSaveInfo *getInstance();

    // One song: the name from title and artist, the folder with the artist
    // folder when set. A trailing ".mp3" leaves the caller's title.
    void setSonginfo(QString &artist, QString &title);
    // Several songs: the folder only.
    void setSonginfo(int count);

    // The dialog's answer; ends the wait.
    void setSaveInfo(const QString &folder, const QString &name);

    // The chosen folder, created when missing; empty: cancelled.
    QString getSavePath();
    // The chosen name with ".mp3"; a blank name is the one proposed.
    QString getSaveFileName();

    int fileNameType() const { return m_fileNameType; }
    bool isWaiting() const { return m_waiting; }
    DownLoadPathSelect *dialog() const { return m_dialog; }

    // The file name of a song by the file-name type (0 title, 1 title-artist,
    // 2 artist-title), made safe and short enough for "(n).mp3.tmp".
    static QString songFileName(const QString &title, const QString &artist, int type);
    // The download folder setting; empty reads as the default.
    static QString downloadFolder();

private slots:
    void init();

private:
    DownLoadSaveInfo();
    void ask(const QString &folder, const QString *name);

    bool m_default = false;
    bool m_artistFolder = false;
    int m_fileNameType = 0;
    QString m_saveDir;
    QPointer<DownLoadPathSelect> m_dialog;
    QString m_chosenFolder;
    QString m_chosenName;
    QString m_proposedName;
    bool m_waiting = false;
    QEventLoop m_loop;
};
