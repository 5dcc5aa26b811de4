#pragma once

// The desktop-lyrics window: the song's sentences on one line, or on two
// that take turns (even sentences above, odd ones below, the next one
// already waiting on the other line), each swept in step with the song.
// A sentence timer moves from sentence to sentence, a lead-in timer waits
// for the first one, and the play position that arrives once a second
// re-derives the current sentence and its sweep. Without lyrics the window
// shows the program's slogan.

#include "interfaces/LRCSentenceNode.h"

#include <QList>
#include <QWidget>

class LyricsShowWidet;
class QSettings;
class QTimer;

class DeskLyrics : public QWidget
{
    Q_OBJECT

public:
    explicit DeskLyrics(QWidget *parent = nullptr);
    ~DeskLyrics() override;

    // A song's sentences, in time order with the offset applied; an empty
    // list shows the placeholder.
    void SetLyrics(const QList<LRCSentenceNode> &lyrics);
    // The play position in milliseconds, once a second.
    void SetTheCurrentTime(int ms);
    // 1 playing, 2 paused; other values change nothing.
    void SetStatus(int status);
    // The placeholder line; positions are ignored until the next lyrics.
    void InitInfo();

    void SetTheCurrentLyrics(const LRCSentenceNode &sentence);
    void SetSecondLyrics(const LRCSentenceNode &next);
    void SetTowLyricsTime(int ms);

    void UpdateColor();

    // The toolbar's part (the desktop-lyrics window's own issue completes
    // these): play state, volume and mute for the toolbar, the lock, the
    // karaoke switch, the window shadow and the skin.
    void respPlayPause(int status);
    void respVolumeChanged(double volume);
    void respSetSilence(bool mute);
    void LockWidget(bool lock);
    void OpenCloseKaraOK();
    void CloseWindowShadow();
    void SetSkin(QString skin);
    bool isLocked() const { return locked; }

    LyricsShowWidet *upperLine() const { return firstLine; }
    LyricsShowWidet *lowerLine() const { return secondLine; }
    QTimer *sentenceTimerObject() const { return sentenceTimer; }
    QTimer *delayTimerObject() const { return delayTimer; }
    int currentSentenceIndex() const { return currentIndex; }
    bool isOneLine() const { return oneLine; }

    static QString placeholderText();

public slots:
    void SetColor(int scheme);

signals:
    void EditLyricsTime(int deltaMs);
    void sendCommand(int code);
    void sendCurrentVolumn(qreal volume);

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void ChangeSentence();
    void DelayTime();

private:
    void SetShowFlag(bool one);
    // The first sentence that holds t, or -1.
    int sentenceAt(int t) const;
    LyricsShowWidet *lineOf(int index) const;
    LyricsShowWidet *otherLine(int index) const;
    void resetLines();

    int currentIndex = 0;
    bool locked = false;
    LyricsShowWidet *firstLine = nullptr;
    LyricsShowWidet *secondLine = nullptr;
    QList<LRCSentenceNode> sentences;
    QTimer *sentenceTimer = nullptr;
    QSettings *settings = nullptr;
    bool lyricsLoaded = false;
    bool oneLine = true;
    int firstStart = 0;
    int savedColor = 0;
    QTimer *delayTimer = nullptr;
    QWidget lyricsContainer;
};
