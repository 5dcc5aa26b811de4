/*
 * Scrolls a song's lines and widens the karaoke overlay with two animation groups that are
 * started, paused and sought together. init must come first, since most methods use its widgets
 * unchecked; SetSpeed then builds the animations, and LyricsStartPlay, SetTimeChange or a drag
 * sets them going. A change of the line group's current animation updates currentRow, from which
 * the overlay gets its place and, with karaoke on, its text. While the panel is hidden both groups
 * are held paused, and showEvent moves them on by the time missed.
 */
#include "app/lyrics/LyricsPanelSpeedControl.h"

#include "app/lyrics/HighLightWidget.h"
#include "app/lyrics/LyrcisDsplayWidget.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>

namespace {

void startGroup(QAbstractAnimation &group)
{
    // A stopped group starts at 0, a paused one runs on.
    if (group.state() == QAbstractAnimation::Paused)
        group.resume();
    else
        group.start();
}

void pauseGroup(QAbstractAnimation &group)
{
    // Pausing a stopped animation would only make the toolkit print a warning.
    if (group.state() == QAbstractAnimation::Running)
        group.pause();
}

} // namespace

// The marker is -2 because -1 is a length the toolkit itself returns, for an undetermined
// duration.
int LyricsAnimationGroup::duration() const
{
    // The lines' durations are set before they join the group and never
    // change in it.
    if (length == -2)
        length = QSequentialAnimationGroup::duration();
    return length;
}

// Adding or removing an animation reparents it and so arrives here as a child event. The sum is
// dropped before the base class handles the event, so a length asked for meanwhile is summed anew.
bool LyricsAnimationGroup::event(QEvent *event)
{
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved)
        length = -2;
    return QSequentialAnimationGroup::event(event);
}

LyricsPanelSpeedControl::LyricsPanelSpeedControl(QWidget *parent)
    : QWidget(parent)
{
    connect(&lineGroup, &QSequentialAnimationGroup::currentAnimationChanged, this,
            &LyricsPanelSpeedControl::currentSpeedChanged);
}

void LyricsPanelSpeedControl::init(LyrcisDsplayWidget *display, HighLightWidget *highlight, QFrame *line,
                                   QLabel *bottom, QLabel *message)
{
    displayWidget = display;
    highLightWidget = highlight;
    timeLine = line;
    bottomLabel = bottom;
    messageLabel = message;
    timeLine->hide();
}

// Taken from the font at each call, whereas the animations keep the pitch they were built with
// until SetSpeed or resizeEvent sets their end points again.
int LyricsPanelSpeedControl::pitch() const
{
    return LyrcisDsplayWidget::linePitch(displayWidget->font());
}

void LyricsPanelSpeedControl::SetSpeed(QList<LRCSentenceNode> lines)
{
    sentences = lines;
    currentRow = 0;
    runAtShow = false;
    lineGroup.stop();
    karaokeGroup.stop();
    lineGroup.clear();
    karaokeGroup.clear();
    // Clearing the line group deleted the animations these pointers name.
    posAnimations.clear();

    const int p = pitch();
    const int h = height();
    displayWidget->resize(displayWidget->width(), sentences.size() * p + 15);
    for (int i = 0; i < sentences.size(); ++i) {
        const LRCSentenceNode &line = sentences.at(i);
        auto *move = new QPropertyAnimation(displayWidget, "pos");
        // Listed before it joins the group: the first animation added becomes current and signals
        // at once, and currentSpeedChanged looks its row up here.
        posAnimations.append(move);
        move->setDuration(line.durationMs);
        move->setStartValue(QPoint(0, h / 2 - i * p));
        move->setEndValue(QPoint(0, h / 2 - (i + 1) * p));
        lineGroup.addAnimation(move);

        const int overlayHeight = highLightWidget->height();
        // The wipes keep step with the lines only if a line's word durations add up to its
        // durationMs; nothing here evens them out.
        if (!line.words.isEmpty()) {
            QString sung;
            for (const LRCWordNode &word : line.words) {
                auto *wipe = new QPropertyAnimation(highLightWidget, "size");
                wipe->setDuration(word.durationMs);
                // Widths are measured over the whole text sung so far: if "Hel" takes 30 pixels
                // and "Hello" 50, the wipe of "lo" runs from 30 to 50.
                wipe->setStartValue(QSize(highLightWidget->getTextWidth(sung), overlayHeight));
                sung += word.text;
                wipe->setEndValue(QSize(highLightWidget->getTextWidth(sung), overlayHeight));
                karaokeGroup.addAnimation(wipe);
            }
        } else {
            auto *wipe = new QPropertyAnimation(highLightWidget, "size");
            wipe->setDuration(line.durationMs);
            wipe->setStartValue(QSize(0, overlayHeight));
            wipe->setEndValue(QSize(highLightWidget->getTextWidth(line.text), overlayHeight));
            karaokeGroup.addAnimation(wipe);
        }
    }
}

void LyricsPanelSpeedControl::SetKaraOK(bool on)
{
    karaOK = on;
}

void LyricsPanelSpeedControl::LyricsStartPlay()
{
    run();
}

void LyricsPanelSpeedControl::Pause()
{
    halt();
}

void LyricsPanelSpeedControl::run()
{
    if (!hidden) {
        startGroup(lineGroup);
        startGroup(karaokeGroup);
        return;
    }
    for (QAbstractAnimation *group : {static_cast<QAbstractAnimation *>(&lineGroup), static_cast<QAbstractAnimation *>(&karaokeGroup)}) {
        // Started, so a stopped group stands at 0 as it would running.
        if (group->state() == QAbstractAnimation::Stopped)
            group->start();
        pauseGroup(*group);
    }
    // A second call during the same hold must not restart the clock, or showEvent would lose the
    // time already held.
    if (!runAtShow) {
        runAtShow = true;
        heldFor.start();
    }
}

void LyricsPanelSpeedControl::halt()
{
    // Without this, a panel paused while hidden would start playing at the next show.
    runAtShow = false;
    pauseGroup(lineGroup);
    pauseGroup(karaokeGroup);
}

void LyricsPanelSpeedControl::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (hidden)
        return;
    hidden = true;
    // One group may have finished before the other, so either one running counts. Groups already
    // paused leave runAtShow unset and stay paused at the next show.
    if (lineGroup.state() == QAbstractAnimation::Running || karaokeGroup.state() == QAbstractAnimation::Running) {
        runAtShow = true;
        heldFor.start();
    }
    pauseGroup(lineGroup);
    pauseGroup(karaokeGroup);
}

void LyricsPanelSpeedControl::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!hidden)
        return;
    hidden = false;
    if (!runAtShow)
        return;
    runAtShow = false;
    // On by the time held, as if the groups had run; past the end they stop.
    const int elapsed = int(heldFor.elapsed());
    for (QAbstractAnimation *group : {static_cast<QAbstractAnimation *>(&lineGroup), static_cast<QAbstractAnimation *>(&karaokeGroup)}) {
        if (group->state() != QAbstractAnimation::Paused)
            continue;
        // A group held at 12000 ms for 3000 ms goes on from 15000; if it is only 14000 long, this
        // call stops it and the resume below is skipped.
        group->setCurrentTime(group->currentTime() + elapsed);
        if (group->state() == QAbstractAnimation::Paused)
            group->resume();
    }
}

void LyricsPanelSpeedControl::Clean()
{
    lineGroup.clear();
    karaokeGroup.clear();
    displayWidget->clear();
    posAnimations.clear();
}

void LyricsPanelSpeedControl::SetTimeChange(int ms)
{
    if (!sentences.isEmpty()) {
        const int span = sentences.last().endMs - sentences.first().startMs;
        if (ms > span)
            ms = span - 1;
    }
    playFrom(ms);
}

void LyricsPanelSpeedControl::playFrom(int ms)
{
    // Started before the seek, because starting a stopped group puts it back to 0.
    if (hidden) {
        run();
    } else {
        startGroup(karaokeGroup);
        startGroup(lineGroup);
    }
    lineGroup.setCurrentTime(ms);
    karaokeGroup.setCurrentTime(ms);
    // The seek already set the position, so only time from now on may be added at the next show.
    if (hidden)
        heldFor.start();
}

void LyricsPanelSpeedControl::currentSpeedChanged()
{
    if (currentRow >= sentences.size())
        return;
    // A cleared group has no current animation, which gives -1 here.
    const int index = posAnimations.indexOf(lineGroup.currentAnimation());
    if (index < 0 || index >= sentences.size())
        return;
    currentRow = index;
    displayWidget->setCurrentRow(index);
    SetLineLyrc();
}

void LyricsPanelSpeedControl::SetLineLyrc()
{
    if (karaOK && currentRow < sentences.size())
        highLightWidget->setText(sentences.at(currentRow).text);
    placeOverlay();
}

void LyricsPanelSpeedControl::placeOverlay()
{
    // The overlay is a child of the line painter: the top of the current
    // line's band, so it travels with the lines.
    const int tw = highLightWidget->getTextWidth(highLightWidget->text());
    // Row 3 at pitch 40 puts the overlay at y 135, in the line painter's own coordinates.
    highLightWidget->move((width() - tw) / 2, currentRow * pitch() + 15);
}

int LyricsPanelSpeedControl::DragTime() const
{
    // Without lines there is no time to pick.
    if (sentences.isEmpty())
        return 0;
    const int p = pitch();
    // The distance scrolled past the centre line. With height 300, pitch 40 and the painter at y
    // 90 it is 60: row 1, half way through. After a first line of 4000 ms and a second of 3000,
    // that gives 5500.
    const int d = qMax(0, height() / 2 - displayWidget->y());
    const int row = qMin(d / p, sentences.size() - 1);
    qint64 before = 0;
    for (int i = 0; i < row; ++i)
        before += sentences.at(i).durationMs;
    return int(before + double(d % p) / p * sentences.at(row).durationMs);
}

void LyricsPanelSpeedControl::mousePressEvent(QMouseEvent *event)
{
    lastMousePos = event->pos();
    // Running groups would keep moving the painter against the drag.
    halt();
    timeLine->show();
    setCursor(Qt::ClosedHandCursor);
}

void LyricsPanelSpeedControl::mouseMoveEvent(QMouseEvent *event)
{
    const int half = height() / 2;
    int y = displayWidget->y() + (event->pos().y() - lastMousePos.y());
    if (y > half)
        y = half; // the start of the first line
    else if (y <= half - displayWidget->height())
        y = half - displayWidget->height() + 15; // the end of the last line
    displayWidget->move(0, y);
    lastMousePos = event->pos();
}

void LyricsPanelSpeedControl::mouseReleaseEvent(QMouseEvent *)
{
    timeLine->hide();
    setCursor(Qt::OpenHandCursor);
    if (sentences.isEmpty())
        return;
    const int t = DragTime();
    // Plays on from the picked time even if the panel was paused before the press.
    playFrom(t);
    emit TimeChange(t);
}

void LyricsPanelSpeedControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize can arrive before init has set the widgets.
    if (!displayWidget)
        return;
    const int w = width();
    const int h = height();
    const int p = pitch();
    // The lines' movement re-targeted to the new middle.
    for (int i = 0; i < posAnimations.size(); ++i) {
        auto *move = static_cast<QPropertyAnimation *>(posAnimations.at(i));
        move->setStartValue(QPoint(0, h / 2 - i * p));
        move->setEndValue(QPoint(0, h / 2 - (i + 1) * p));
    }
    displayWidget->resize(w, displayWidget->height());
    bottomLabel->move(0, h - bottomLabel->height());
    timeLine->move(0, h / 2);
    messageLabel->setGeometry(0, (h - p) / 2, w, p);
    placeOverlay();
}
