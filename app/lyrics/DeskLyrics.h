#pragma once

// The desktop-lyrics window: a frameless, always-on-top, transparent window
// over the desktop with the song's sentences on one line, or on two that
// take turns (even sentences above, odd ones below, the next one already
// waiting on the other line), each swept in step with the song. A sentence
// timer moves from sentence to sentence, a lead-in timer waits for the
// first one, and the play position that arrives once a second re-derives
// the current sentence and its sweep. Without lyrics the window shows the
// program's slogan.
//
// Under the pointer a translucent frame, a corner grip and the toolbar
// plug-in appear. The user drags the window, resizes it by the grip (the
// lines' font follows the height), turns the wheel to shift the lyrics'
// timing, and may lock it so that the mouse passes through. Every setting
// of "UI_DeskLyrics" is read once, at construction: the lyrics back-end
// builds a new window when they change.

#include "interfaces/LRCSentenceNode.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class DeskLyricsToolbarWidgetInterface;
class LyricsShowWidet;
class QAction;
class QSettings;
class QTimer;

namespace Ui {
class Widget;
}

class DeskLyrics : public QWidget
{
    Q_OBJECT

public:
    // The toolbar's commands to the lyrics back-end.
    enum Command : int {
        PreviousCommand = 201,
        PlayCommand = 202,
        NextCommand = 204,
        MuteCommand = 205,
        WhiteCommand = 210,
        GreenCommand = 211,
        OrangeCommand = 212,
        PurpleCommand = 213,
        RedCommand = 214,
        OptionCommand = 215,
        LockCommand = 216,
        SwapCommand = 217,
        CloseCommand = 218,
    };
    // Lyric-offset steps sent as EditLyricsTime, in milliseconds.
    static constexpr int ToolBarLyricsStep = 500;
    static constexpr int WheelLyricsStep = 100;
    // The toolbar's fixed size in the window.
    static constexpr int ToolBarWidth = 511;
    static constexpr int ToolBarHeight = 37;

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

    // The toolbar plug-in's widget, or none when it did not load.
    QWidget *LyricToolBar() const;
    // Nothing to do on Linux: the window asks for no shadow when it is made.
    void CloseWindowShadow();
    // Applies the colour scheme read at construction.
    void UpdateColor();
    // Hand the player's state to the toolbar.
    void respPlayPause(int status);
    void respVolumeChanged(double volume);
    void respSetSilence(bool mute);
    // Locked, the mouse passes through the window to what lies below.
    void LockWidget(bool lock);
    void OpenCloseKaraOK();
    // The skin does not change this window.
    void SetSkin(const QString &skinPath);

    void SetBackGroundColor(const QColor &colour);
    // 101 left, 102 centred, 103 right, 104 (two lines) left above and
    // right below; stored whatever the code.
    void SetTheAlignment(int code);
    void SetKaraOKFlag(bool on);
    void SetTheFont(const QFont &font);
    void EnhanceSize();
    void ReduceSize();

    LyricsShowWidet *upperLine() const { return firstLine; }
    LyricsShowWidet *lowerLine() const { return secondLine; }
    QTimer *sentenceTimerObject() const { return sentenceTimer; }
    QTimer *delayTimerObject() const { return delayTimer; }
    int currentSentenceIndex() const { return currentIndex; }
    bool isOneLine() const { return oneLine; }
    bool isLocked() const { return locked; }

public slots:
    void SetColor(int scheme);

signals:
    void EditLyricsTime(int ms);
    void sendCommand(int code);
    void sendCurrentVolumn(qreal volume);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void ChangeSentence();
    void DelayTime();
    void SlotDesklyricsToolbarAction(const QAction &action);

private:
    void loadToolBar();
    DeskLyricsToolbarWidgetInterface *toolBarOps() const;
    void readSettings();
    void SetShowFlag(bool one);
    // The first sentence that holds t, or -1.
    int sentenceAt(int t) const;
    LyricsShowWidet *lineOf(int index) const;
    LyricsShowWidet *otherLine(int index) const;
    void resetLines();
    // The bottom of the lower line in two-line mode, else of the upper one.
    int lyricsBottom() const;
    void hideHoverParts();

    int pressWidth = -1;
    int pressHeight = -1;
    int currentIndex = 0;
    bool resizing = false;
    Ui::Widget *ui;
    LyricsShowWidet *firstLine = nullptr;
    LyricsShowWidet *secondLine = nullptr;
    QPointer<QWidget> toolBar;
    DeskLyricsToolbarWidgetInterface *toolBarInterface = nullptr;
    bool moving = false;
    QList<LRCSentenceNode> sentences;
    QTimer *sentenceTimer = nullptr;
    QPoint pressPos;
    QSettings *settings = nullptr;
    bool lyricsLoaded = false;
    bool oneLine = true;
    bool backgroundAlways = false;
    bool locked = false;
    int firstStart = 0;
    int savedColor = 0;
    QTimer *delayTimer = nullptr;
    QWidget lyricsContainer;
};
