#include "app/lyrics/DeskLyrics.h"

#include "app/lyrics/LyricSettings.h"
#include "app/lyrics/LyricsShowWidet.h"

#include <QResizeEvent>
#include <QTimer>

namespace {

// A first sentence that starts this early gets no lead-in.
const int kNoLeadInMs = 100;

QTimer *preciseTimer(QObject *parent)
{
    // A coarse timer may fire 5 % off: 150 ms on a 3 s sentence.
    auto *timer = new QTimer(parent);
    timer->setTimerType(Qt::PreciseTimer);
    return timer;
}

} // namespace

QString DeskLyrics::placeholderText()
{
    return QStringLiteral("苇音音乐，好音乐随心听");
}

DeskLyrics::DeskLyrics(QWidget *parent)
    : QWidget(parent)
{
    settings = LyricSettings::newStore(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    sentenceTimer = preciseTimer(this);
    delayTimer = preciseTimer(this);
    setWindowTitle(QStringLiteral("歌词面板"));
    setAttribute(Qt::WA_StaticContents);

    lyricsContainer.setParent(this);
    firstLine = new LyricsShowWidet(&lyricsContainer);
    firstLine->setAttribute(Qt::WA_TranslucentBackground);
    firstLine->move(0, 50);
    firstLine->raise();
    firstLine->show();
    currentIndex = 0;

    connect(sentenceTimer, &QTimer::timeout, this, &DeskLyrics::ChangeSentence);
    connect(delayTimer, &QTimer::timeout, this, &DeskLyrics::DelayTime);

    SetShowFlag(LyricSettings::value(*settings, QStringLiteral("UI_DeskLyrics/ShowFlag")).toBool());
    savedColor = LyricSettings::value(*settings, QStringLiteral("UI_DeskLyrics/color")).toInt();
    firstLine->raise();
}

DeskLyrics::~DeskLyrics() = default;

void DeskLyrics::SetShowFlag(bool one)
{
    oneLine = one;
    if (one) {
        if (secondLine)
            secondLine->deleteLater();
        secondLine = nullptr;
    } else {
        if (!secondLine)
            secondLine = new LyricsShowWidet(&lyricsContainer);
        secondLine->setAttribute(Qt::WA_TranslucentBackground);
        secondLine->show();
        secondLine->SetColor(LyricSettings::value(*settings, QStringLiteral("UI_DeskLyrics/color")).toInt());
        if (!sentences.isEmpty())
            secondLine->SetTheCurrentLyrics(sentences.first());
    }
    settings->setValue(QStringLiteral("UI_DeskLyrics/ShowFlag"), one);
}

void DeskLyrics::UpdateColor()
{
    SetColor(savedColor);
}

void DeskLyrics::SetColor(int scheme)
{
    if (scheme < 1 || scheme > 5)
        return;
    firstLine->SetColor(scheme);
    if (!oneLine && secondLine)
        secondLine->SetColor(scheme);
    settings->setValue(QStringLiteral("UI_DeskLyrics/color"), scheme);
}

void DeskLyrics::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int a = qMax(1, oneLine ? h - 90 : (h - 90) / 2);
    QFont lineFont = font();
    lineFont.setPixelSize(a);
    setFont(lineFont);
    firstLine->setFont(lineFont);
    if (secondLine)
        secondLine->setFont(lineFont);
    firstLine->resize(qMax(w, firstLine->MiniWidth()), a);
    if (!oneLine && secondLine) {
        secondLine->setGeometry(secondLine->x(), 50 + a, firstLine->width(), a);
        secondLine->ResizeInit();
    }
    firstLine->ResizeInit();
    resetLines();
    // The lines were laid out against the container's previous width; they
    // take the new one at their next layout.
    lyricsContainer.resize(w - 28, h);
    lyricsContainer.move(14, 0);
}

void DeskLyrics::resetLines()
{
    firstLine->ResetTextPath();
    if (secondLine)
        secondLine->ResetTextPath();
}

LyricsShowWidet *DeskLyrics::lineOf(int index) const
{
    if (oneLine || !secondLine)
        return firstLine;
    return index % 2 == 0 ? firstLine : secondLine;
}

LyricsShowWidet *DeskLyrics::otherLine(int index) const
{
    return lineOf(index) == firstLine && secondLine && !oneLine ? secondLine : firstLine;
}

void DeskLyrics::SetLyrics(const QList<LRCSentenceNode> &lyrics)
{
    // With nothing to show, the placeholder (a list without sentence 0
    // would be read past its end).
    if (lyrics.isEmpty()) {
        InitInfo();
        return;
    }
    firstStart = qMax(0, lyrics.first().startMs);
    currentIndex = 0;
    if (firstStart <= kNoLeadInMs)
        sentenceTimer->start(lyrics.first().durationMs);
    else
        delayTimer->start(firstStart);
    sentences = lyrics;
    firstLine->SetTheCurrentLyrics(sentences.first());
    if (!oneLine && secondLine && sentences.size() > 1)
        secondLine->SetTheCurrentLyrics(sentences.at(1));
    lyricsLoaded = true;
    sentenceTimer->start(sentences.at(currentIndex).durationMs);
}

void DeskLyrics::DelayTime()
{
    sentenceTimer->start(sentences.value(currentIndex).durationMs);
    firstLine->Start();
    delayTimer->stop();
}

void DeskLyrics::ChangeSentence()
{
    ++currentIndex;
    if (currentIndex < sentences.size()) {
        sentenceTimer->start(sentences.at(currentIndex).durationMs);
        SetTheCurrentLyrics(sentences.at(currentIndex));
    } else {
        sentenceTimer->stop();
    }
}

void DeskLyrics::SetTheCurrentLyrics(const LRCSentenceNode &sentence)
{
    if (oneLine || !secondLine) {
        firstLine->SetTheCurrentLyrics(sentence);
        firstLine->Start();
        return;
    }
    if (currentIndex + 1 < sentences.size())
        SetSecondLyrics(sentences.at(currentIndex + 1));
    else
        lineOf(currentIndex)->Start();
}

void DeskLyrics::SetSecondLyrics(const LRCSentenceNode &next)
{
    if (currentIndex % 2 == 1) {
        firstLine->SetTheCurrentLyrics(next);
        secondLine->Start();
    } else {
        secondLine->SetTheCurrentLyrics(next);
        firstLine->Start();
    }
}

int DeskLyrics::sentenceAt(int t) const
{
    // Strictly inside: a time on the boundary of two sentences is in neither.
    for (int i = 0; i < sentences.size(); ++i) {
        if (sentences.at(i).startMs < t && t < sentences.at(i).endMs)
            return i;
    }
    return -1;
}

void DeskLyrics::SetTheCurrentTime(int t)
{
    if (!lyricsLoaded)
        return;
    if (!oneLine && secondLine) {
        SetTowLyricsTime(t);
        return;
    }
    const int n = sentences.size();
    if (t <= firstStart) {
        currentIndex = 0;
        delayTimer->start(firstStart - t);
        firstLine->SetTheCurrentLyrics(sentences.first());
        sentenceTimer->stop();
        return;
    }
    const int i = sentenceAt(t);
    if (i >= 0) {
        const LRCSentenceNode &s = sentences.at(i);
        sentenceTimer->start(s.endMs - t);
        if (i != currentIndex) {
            currentIndex = i;
            firstLine->SetTheCurrentLyrics(s);
        }
        firstLine->SetCurrentTime(t - s.startMs);
        return;
    }
    // After the last sentence, in a gap, or exactly on a boundary: the last
    // sentence, fully swept.
    currentIndex = n - 1;
    firstLine->SetTheCurrentLyrics(sentences.last());
    sentenceTimer->stop();
    firstLine->SetCurrentTime(sentences.last().durationMs - 1);
}

void DeskLyrics::SetTowLyricsTime(int t)
{
    const int n = sentences.size();
    if (t <= firstStart) {
        currentIndex = 0;
        delayTimer->start(firstStart - t);
        firstLine->SetTheCurrentLyrics(sentences.first());
        if (n > 1)
            secondLine->SetTheCurrentLyrics(sentences.at(1));
        sentenceTimer->stop();
        return;
    }
    const int i = sentenceAt(t);
    if (i >= 0) {
        const LRCSentenceNode &s = sentences.at(i);
        sentenceTimer->start(s.endMs - t);
        if (i != currentIndex) {
            currentIndex = i;
            lineOf(i)->SetTheCurrentLyrics(s);
            if (i + 1 < n)
                otherLine(i)->SetTheCurrentLyrics(sentences.at(i + 1));
            else if (i > 0)
                otherLine(i)->SetTheCurrentLyrics(sentences.at(i - 1));
        }
        lineOf(currentIndex)->SetCurrentTime(t - s.startMs);
        return;
    }
    currentIndex = n - 1;
    // The last sentence goes above for an odd last index and below for an
    // even one, its predecessor to the other line.
    LyricsShowWidet *last = (n - 1) % 2 == 1 ? firstLine : secondLine;
    LyricsShowWidet *partner = last == firstLine ? secondLine : firstLine;
    last->SetTheCurrentLyrics(sentences.last());
    if (n > 1)
        partner->SetTheCurrentLyrics(sentences.at(n - 2));
    sentenceTimer->stop();
    // The line that holds the sung last sentence shows it fully swept.
    last->SetCurrentTime(sentences.last().durationMs - 1);
}

void DeskLyrics::SetStatus(int status)
{
    if (status == 1) {
        if (delayTimer->isActive())
            return;
        sentenceTimer->start();
        firstLine->setPaused(false);
        if (!oneLine && secondLine)
            secondLine->setPaused(false);
    } else if (status == 2) {
        sentenceTimer->stop();
        firstLine->setPaused(true);
        if (!oneLine && secondLine)
            secondLine->setPaused(true);
    }
}

void DeskLyrics::InitInfo()
{
    LRCSentenceNode placeholder;
    placeholder.text = placeholderText();
    placeholder.startMs = 0;
    placeholder.endMs = 0;
    placeholder.durationMs = 1;
    SetLyrics({placeholder, placeholder});
    lyricsLoaded = false;
    SetStatus(2);
}

void DeskLyrics::respPlayPause(int)
{
}

void DeskLyrics::respVolumeChanged(double)
{
}

void DeskLyrics::respSetSilence(bool)
{
}

void DeskLyrics::LockWidget(bool lock)
{
    locked = lock;
    setAttribute(Qt::WA_TransparentForMouseEvents, lock);
}

void DeskLyrics::OpenCloseKaraOK()
{
    const bool on = !LyricSettings::value(*settings, QStringLiteral("UI_DeskLyrics/KaraOK")).toBool();
    firstLine->SetKaraOKFlag(on);
    if (secondLine)
        secondLine->SetKaraOKFlag(on);
    settings->setValue(QStringLiteral("UI_DeskLyrics/KaraOK"), on);
}

void DeskLyrics::CloseWindowShadow()
{
}

void DeskLyrics::SetSkin(QString)
{
}
