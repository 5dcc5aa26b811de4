#pragma once

// The lyrics panel's scroller. It turns the song's lines into two animation
// groups that run side by side: one moves the line painter up so that the
// sung line crosses the middle, the other widens the karaoke overlay over
// the sung part of the line. Times are on the lyrics timeline, milliseconds
// from the start of the first line. Dragging the lines picks a new time.

#include "interfaces/LRCSentenceNode.h"

#include <QElapsedTimer>
#include <QList>
#include <QPoint>
#include <QSequentialAnimationGroup>
#include <QWidget>

class HighLightWidget;
class LyrcisDsplayWidget;
class QAbstractAnimation;
class QFrame;
class QLabel;

// A sequential group whose length is summed once per change of its
// animations: the toolkit sums every animation's length at each step of the
// group, 60 times a second for every line of the song.
class LyricsAnimationGroup : public QSequentialAnimationGroup
{
public:
    int duration() const override;

protected:
    bool event(QEvent *event) override;

private:
    mutable int length = -2; // -2: not summed since the last change
};

class LyricsPanelSpeedControl : public QWidget
{
    Q_OBJECT

public:
    explicit LyricsPanelSpeedControl(QWidget *parent = nullptr);

    void init(LyrcisDsplayWidget *display, HighLightWidget *highlight, QFrame *timeLine, QLabel *bottomLabel,
              QLabel *messageLabel);
    // Loads a song's lines; starts nothing.
    void SetSpeed(QList<LRCSentenceNode> lines);
    // Takes effect at the next line change.
    void SetKaraOK(bool on);
    void LyricsStartPlay();
    void Pause();
    // Empties both groups and the line painter.
    void Clean();

    int currentLine() const { return currentRow; }
    const QSequentialAnimationGroup &linesGroup() const { return lineGroup; }
    const QSequentialAnimationGroup &wipeGroup() const { return karaokeGroup; }

public slots:
    void SetTimeChange(int ms);

signals:
    // The end of a drag: the lyrics time under the centre line.
    void TimeChange(int ms);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void currentSpeedChanged();

private:
    void SetLineLyrc();
    // Both groups running (resumed or started) from ms.
    void playFrom(int ms);
    // Both groups running, or held paused until the next show while hidden.
    void run();
    void halt();
    int DragTime() const;
    int pitch() const;
    void placeOverlay();

    QList<LRCSentenceNode> sentences;
    QList<QAbstractAnimation *> posAnimations;
    LyricsAnimationGroup karaokeGroup;
    LyricsAnimationGroup lineGroup;
    int currentRow = 0;
    bool karaOK = false;
    LyrcisDsplayWidget *displayWidget = nullptr;
    HighLightWidget *highLightWidget = nullptr;
    QLabel *bottomLabel = nullptr;
    QFrame *timeLine = nullptr;
    QLabel *messageLabel = nullptr;
    QPoint lastMousePos;
    // From a hide to the next show the groups are held paused: a closed
    // panel's lines would step 60 times a second with nothing to draw.
    bool hidden = false;
    bool runAtShow = false;
    // Since the hold or the last seek in it: the time the groups run on by.
    QElapsedTimer heldFor;
};
