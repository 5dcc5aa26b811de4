/*
 * Turns a list of timed sentences into a sequence of slides on one label, so that the time of
 * m_lyricGroup can be set straight from the song position. setDynamicLyric() builds that sequence,
 * or a looping slide of the title text when there are no sentences, so for a new song
 * setSongName() has to come first. respTimeDot() seeks the group and respPausePlay() halts or
 * resumes it, with m_held told of seeks and pauses. A click swaps the visible label and reports
 * the result through sendHideLyric().
 */
#include "Ui/plug-in/compactcontrols/TickerLyric.h"

#include "Ui/plug-in/compactcontrols/HeldWhileHidden.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>

QString TickerLyric::defaultText()
{
    return QStringLiteral("苇音音乐");
}

TickerLyric::TickerLyric(Variant variant, QWidget *parent)
    : DynamicLyric(parent)
    , m_variant(variant)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DynamicLyric"));
    const bool skinA = variant == CompactSkinA;
    resize(skinA ? QSize(320, 240) : QSize(600, 400));

    // The CompactSkinA form stacks the lyric label over the title label;
    // the BaseToolBar form creates them the other way round and raises them.
    auto makeLabel = [this](const char *name) {
        auto *label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setGeometry(0, 0, 100, kRowHeight);
        return label;
    };
    if (skinA) {
        m_title = makeLabel("songname_label");
        m_lyric = makeLabel("dynamiclyric_label");
    } else {
        m_lyric = makeLabel("dynamiclyric_label");
        m_title = makeLabel("songname_label");
        m_title->raise();
        m_lyric->raise();
    }
    retranslate();

    // The title slides out to the left again and again.
    connect(&m_titleGroup, &QAbstractAnimation::finished, &m_titleGroup, [this] { m_titleGroup.start(); });
    m_held = new HeldWhileHidden(this, {&m_lyricGroup, &m_titleGroup});

    resize(skinA ? QSize(100, 25) : QSize(110, 25));
    restoreInitState();
}

TickerLyric::~TickerLyric() = default;

void TickerLyric::retranslate()
{
    if (m_variant == CompactSkinA) {
        setWindowTitle(QStringLiteral("Form"));
        m_title->setText(defaultText());
        m_lyric->setText(defaultText() + QStringLiteral(" "));
    } else {
        setWindowTitle(QStringLiteral("DynamicLyric"));
        m_title->setText(QString());
        m_lyric->setText(defaultText() + QStringLiteral("  "));
    }
}

int TickerLyric::textWidth(const QString &text) const
{
    return fontMetrics().horizontalAdvance(text);
}

int TickerLyric::rowY(const QLabel *label) const
{
    if (m_variant == CompactSkinA)
        return label->y();
    // A strip 61 high gives (61 - 25) / 2 = 18; one lower than a row gives 0 instead of a negative
    // top.
    return qMax(0, (height() - kRowHeight) / 2);
}

void TickerLyric::addSlide(int durationMs, const QRect &from, const QRect &to)
{
    auto *slide = new QPropertyAnimation(m_lyric, "geometry");
    // Qt refuses a negative duration and would keep its default of 250 ms, shifting the slides
    // that follow; zero leaves them in step.
    slide->setDuration(qMax(0, durationMs));
    slide->setStartValue(from);
    slide->setEndValue(to);
    // The group takes ownership of the slide, and its clear() deletes it.
    m_lyricGroup.addAnimation(slide);
}

// Tells the title loop from real lyrics by comparing texts: setDynamicLyric() without sentences
// and restoreInitState() copy the title into the lyric label.
bool TickerLyric::lyricShowsTitle() const
{
    return m_lyric->text() == m_title->text();
}

// Only the loop's restart is cut: the hold while hidden watches the group too.
void TickerLyric::clearLyricGroup()
{
    if (m_lyricGroup.state() != QAbstractAnimation::Stopped)
        m_lyricGroup.stop();
    m_lyricGroup.clear();
    disconnect(&m_lyricGroup, &QAbstractAnimation::finished, &m_lyricGroup, nullptr);
}

void TickerLyric::setSongName(const QString &name)
{
    if (name.trimmed().isEmpty()) {
        m_title->setText(defaultText());
        m_title->resize(textWidth(defaultText()), m_title->height());
    } else {
        m_title->setText(name);
    }

    if (m_titleGroup.state() != QAbstractAnimation::Stopped)
        m_titleGroup.stop();
    m_titleGroup.clear();

    // Short titles still get 100 pixels: from x 0, a text 60 wide slides to -100 and one 240 wide
    // to -240, both in kLoopMs.
    const int w = qMax(100, textWidth(m_title->text()));
    const int h = m_title->height();
    m_title->resize(w, h);
    const int y = rowY(m_title);
    const int startX = m_variant == CompactSkinA ? 0 : m_title->x();
    const int startHeight = m_variant == CompactSkinA ? h : kRowHeight;

    auto *slide = new QPropertyAnimation(m_title, "geometry");
    slide->setDuration(kLoopMs);
    slide->setStartValue(QRect(startX, y, w, startHeight));
    slide->setEndValue(QRect(m_title->x() - w, y, w, kRowHeight));
    m_titleGroup.addAnimation(slide);
    m_titleGroup.start();
}

void TickerLyric::setDynamicLyric(QList<LRCSentenceNode> sentences)
{
    if (m_variant == BaseToolBar)
        m_sentences = sentences;

    const int y = rowY(m_lyric);
    // The slides below take the label's position as their origin, so it has to be back at 0 before
    // they are built; an interrupted slide leaves it further left.
    m_lyric->move(0, y);
    m_lyric->resize(width(), m_lyric->height());

    if (m_lyricGroup.state() != QAbstractAnimation::Stopped) {
        m_lyricGroup.stop();
        disconnect(&m_lyricGroup, &QAbstractAnimation::finished, &m_lyricGroup, nullptr);
    }
    m_lyricGroup.clear();

    m_lyric->setText(defaultText());
    m_lyric->resize(textWidth(defaultText()), m_lyric->height());
    if (m_lyric->width() < width())
        m_lyric->resize(size());

    if (!sentences.isEmpty()) {
        // The lead-in lasts until sentence 0 begins, so the group's time is
        // the song position; sentence 0 slides out during both.
        const LRCSentenceNode &first = sentences.first();
        m_lyric->setText(first.text);
        const int w0 = textWidth(first.text);
        m_lyric->resize(w0, kRowHeight);
        const QRect from(m_lyric->x(), y, w0, kRowHeight);
        const QRect to(-w0, y, w0, kRowHeight);
        // With startMs 2000, durationMs 3000 and a width of 120, the label goes from 0 to -120 in
        // the first 2 seconds, then starts again at 0 and reaches -120 at 5000 ms, where the next
        // slide begins.
        addSlide(first.startMs, from, to);
        addSlide(first.durationMs, from, to);
        // The last sentence only closes the one before it.
        for (int i = 1; i < sentences.size() - 1; ++i)
            setLyricSentence(sentences.at(i).text, sentences.at(i).durationMs);
        m_lyricGroup.start();
        return;
    }

    if (!m_title->text().trimmed().isEmpty()) {
        // Equal texts are what lyricShowsTitle() looks for, so respPausePlay() lets this slide run
        // on through a pause.
        m_lyric->setText(m_title->text());
        m_lyric->resize(textWidth(m_lyric->text()), m_lyric->height());
        if (m_lyric->width() < width())
            m_lyric->resize(size());
    }
    const int w = m_lyric->width();
    const QPoint at = m_lyric->pos();
    addSlide(kLoopMs, QRect(at.x(), at.y(), w, kRowHeight), QRect(at.x() - w, at.y(), w, kRowHeight));
    connect(&m_lyricGroup, &QAbstractAnimation::finished, &m_lyricGroup, [this] { m_lyricGroup.start(); });
    m_lyricGroup.start();
}

// Measures the joined text before and after. If the label grows from 120 to 200 pixels at x 0, the
// slide runs from -120 to -200: the sentence's first character is at the left edge when the slide
// begins, and its end is there when it finishes. The group must not be running yet, because the
// label's current position is the origin.
void TickerLyric::setLyricSentence(const QString &text, int durationMs)
{
    const int old = m_lyric->width();
    m_lyric->setText(m_lyric->text() + text);
    const int w = textWidth(m_lyric->text());
    m_lyric->resize(w, kRowHeight);
    const QPoint at = m_lyric->pos();
    addSlide(durationMs, QRect(at.x() - old, at.y(), w, kRowHeight), QRect(at.x() - w, at.y(), w, kRowHeight));
}

void TickerLyric::restoreInitState()
{
    const int y = m_variant == CompactSkinA ? 0 : rowY(m_title);
    m_title->move(0, y);
    m_lyric->move(0, y);
    m_title->resize(size());
    m_title->raise();
    m_title->hide();

    // Sets the default text and the size that the lines below copy to the lyric label and, for
    // BaseToolBar, to the strip itself, so it has to run before them.
    setSongName(QString());

    resize(m_variant == CompactSkinA ? QSize(100, 25) : m_title->size());
    m_lyric->resize(m_title->size());
    m_lyric->setText(m_title->text());
    m_lyric->show();

    clearLyricGroup();

    m_titleMode = true;
    m_dragged = false;
    m_pressed = false;
}

// Positions outside the group's span are dropped, not clamped: with a total of 9000 ms, 9001
// changes nothing. A cleared group has a total of 0 and takes no seek.
void TickerLyric::respTimeDot(int ms)
{
    const int total = m_lyricGroup.totalDuration();
    if (total >= 1 && ms >= 0 && ms <= total) {
        m_lyricGroup.setCurrentTime(ms);
        m_held->seeked(m_lyricGroup);
    }
}

void TickerLyric::respPausePlay(bool pause)
{
    if (m_lyricGroup.animationCount() < 1)
        return;
    if (pause) {
        // Without lyrics the title slides in the lyric label and keeps going.
        if (!lyricShowsTitle())
            m_held->pause(m_lyricGroup);
    } else if (m_lyricGroup.state() == QAbstractAnimation::Paused) {
        m_lyricGroup.resume();
    }
}

// Passing true hides the lyrics and shows the title. The groups are left as they are, and unlike a
// click this emits no sendHideLyric().
void TickerLyric::respHideDynamicLyric(bool showTitle)
{
    m_titleMode = showTitle;
    QLabel *shown = showTitle ? m_title : m_lyric;
    QLabel *hidden = showTitle ? m_lyric : m_title;
    shown->show();
    hidden->hide();
    shown->raise();
    update();
}

void TickerLyric::respChangeColor(const QColor &color)
{
    m_lyric->setStyleSheet(QStringLiteral("background-color:rgba(255,255,255,0);color:rgb(%1,%2,%3);")
                               .arg(color.red())
                               .arg(color.green())
                               .arg(color.blue()));
}

// Every mouse event also goes to the widget's default handling, which hands
// it on to the skin, so the skin's window can be dragged by the strip.
void TickerLyric::mousePressEvent(QMouseEvent *event)
{
    setCursor(Qt::PointingHandCursor);
    m_pressed = true;
    DynamicLyric::mousePressEvent(event);
}

void TickerLyric::mouseMoveEvent(QMouseEvent *event)
{
    // There is no minimum distance: one move between press and release makes it a drag, and the
    // release then does not swap the labels.
    if (m_pressed) {
        m_dragged = true;
        setCursor(Qt::OpenHandCursor);
    }
    DynamicLyric::mouseMoveEvent(event);
}

void TickerLyric::mouseReleaseEvent(QMouseEvent *event)
{
    setCursor(Qt::ArrowCursor);
    const bool click = !m_dragged;
    m_dragged = false;
    m_pressed = false;
    if (!click) {
        DynamicLyric::mouseReleaseEvent(event);
        return;
    }

    m_titleMode = !m_titleMode;
    if (!m_titleMode) {
        if (lyricShowsTitle() && m_lyricGroup.state() == QAbstractAnimation::Paused)
            m_lyricGroup.resume();
        m_title->hide();
        m_lyric->show();
    } else {
        m_title->show();
        m_lyric->hide();
        // Passing the title its own text rebuilds its slide and starts it anew.
        setSongName(m_title->text());
    }
    DynamicLyric::mouseReleaseEvent(event);
    emit sendHideLyric(m_titleMode);
}

void TickerLyric::resizeEvent(QResizeEvent *event)
{
    DynamicLyric::resizeEvent(event);
    if (m_variant != BaseToolBar)
        return;
    m_title->setGeometry(m_title->x(), rowY(m_title), width(), m_title->height());
    m_lyric->resize(width(), m_lyric->height());
    // Row position and label widths depend on the strip's size, so the slides are rebuilt. The new
    // group starts at 0, and the next respTimeDot() within its span moves it to the song position.
    setDynamicLyric(m_sentences);
    respHideDynamicLyric(m_titleMode);
}

void TickerLyric::changeEvent(QEvent *event)
{
    DynamicLyric::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}
