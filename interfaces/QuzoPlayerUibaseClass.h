#pragma once

// The abstract face of a player skin. The program drives a skin only through
// the twelve virtual operations below, called by their place in the table of
// virtual functions, and hears it only through the signals, connected by
// signature. Both orders are therefore fixed for the program and every skin.
//
// An operation only changes what the skin shows: it never turns into the
// matching request signal (setting the play state emits no PlayPause(bool),
// setting the position no tick(qint64)).

#include "interfaces/HarmovoInterfacesExport.h"
#include "interfaces/LRCSentenceNode.h"

#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

class HARMOVO_INTERFACES_EXPORT QuzoPlayerUibaseClass : public QWidget
{
    Q_OBJECT
public:
    explicit QuzoPlayerUibaseClass(QWidget *parent = nullptr);
    ~QuzoPlayerUibaseClass() override;

    // The playing song's picture, 55 x 55, or a null picture.
    virtual void SetPix(const QPixmap &picture) = 0;
    virtual void SetPlayPause(bool playing) = 0;
    virtual void SetSongName(const QString &title) = 0;
    // Back to the idle song display: no picture, total time and buffer
    // level 0 (a compact skin also resets its lyric strip).
    virtual void init() = 0;
    virtual void ShowLyrics(bool shown);
    virtual void SetUserName(const QString &name);
    // The program's compact play-list widget; only the compact skin uses it.
    virtual void SetExternalWidget(QWidget *widget);

public slots:
    virtual void SetLyrcs(const QList<LRCSentenceNode> &sentences) = 0;
    // Milliseconds; 0 or less means the position cannot be changed.
    virtual void setTotalTime(qint64 ms) = 0;
    virtual void SetCurrentTime(qint64 ms) = 0;
    // Percent of the song that is available, 0 to 100.
    virtual void SetDownLoadValue(int percent) = 0;
    // 0.0 to 1.0; 0 means muted.
    virtual void SetVolume(qreal volume) = 0;

signals:
    void tick(qint64 time);
    void LoginOut();
    void NextMusic();
    void PreMusic();
    void Lyrics();
    void Skin();
    void Musiclib();
    void PlayPause(bool play);
    void VolumeChange(qreal volume);
    void Menu();
    void Minimize();
    void Mini();
    void Close();
    void Search(const QString &text);
    void Release();
    void openViewList();
    void resetSize(const QSize &size);
    void SignalActiveWidow();
};
