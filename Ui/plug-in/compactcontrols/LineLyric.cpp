/*
 * Shows either the song title or one long label of joined sentences, which the sentence animations
 * push leftwards across the strip's centre. setDynamicLyric() builds one animation per sentence,
 * and respTimeDot() seeks the whole group to the song's position. A title too wide for the strip
 * swings on a time line of its own. m_lyricsMode holds the wish for title or lyrics and survives a
 * song without lyrics, where the title is shown in either mode.
 */
#include "Ui/plug-in/compactcontrols/LineLyric.h"

#include "Ui/plug-in/compactcontrols/HeldWhileHidden.h"
#include "ui_LineLyric.h"

#include <QEasingCurve>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>

LineLyric::LineLyric(QWidget *parent)
    : DynamicLyric(parent)
    , ui(new Ui::DynamicLyric)
{
    ui->setupUi(this);
    resize(110, 60);
    ui->icon_label->hide();

    // Creates m_line, which the other methods use without a null check.
    restoreInitState();

    m_titleTimeLine.setDuration(kSwingMs);
    m_titleTimeLine.setUpdateInterval(100);
    // The sine curve runs from 0 to 1 and back to 0 within one duration, and loop count 0 repeats
    // it forever, so the title swings out and returns without a jump.
    m_titleTimeLine.setEasingCurve(QEasingCurve::SineCurve);
    m_titleTimeLine.setLoopCount(0);
    connect(&m_titleTimeLine, &QTimeLine::valueChanged, this, &LineLyric::SongNameScroll);
    m_held = new HeldWhileHidden(this, {&m_sentenceGroup});
}

LineLyric::~LineLyric()
{
    delete ui;
}

void LineLyric::restoreInitState()
{
    m_line = new QLabel(this);
    m_line->setObjectName(QStringLiteral("line_label"));
    // Sentence widths are measured with the strip's font metrics, so the label needs the same font
    // for the text to match its animations.
    m_line->setFont(font());
    m_lyricsMode = true;
    ui->songname_label->setText(QString());
}

QLabel *LineLyric::titleLabel() const
{
    return ui->songname_label;
}

void LineLyric::setSongName(const QString &name)
{
    QLabel *title = ui->songname_label;
    m_titleTimeLine.stop();
    title->setText(name);

    m_titleWidth = fontMetrics().horizontalAdvance(name) + 5;
    title->setGeometry(0, title->y(), m_titleWidth, title->height());

    if (width() < m_titleWidth) {
        title->move(0, title->y());
        // One swing takes longer the more the title overhangs the strip.
        m_titleTimeLine.setDuration(m_titleWidth * kSwingMs / qMax(1, width()));
        m_titleTimeLine.setCurrentTime(0);
        m_titleTimeLine.start();
        title->setAlignment(Qt::AlignCenter);
    } else {
        title->move((width() - m_titleWidth) / 2, title->y());
    }
}

void LineLyric::SongNameScroll(qreal value)
{
    QLabel *title = ui->songname_label;
    // The difference is negative for a title that overhangs. With a strip of 110 and a title of
    // 220, value 0.5 gives x -55 and value 1 gives x -110, where the title's right end meets the
    // strip's right edge.
    title->move(int((width() - m_titleWidth) * value), title->y());
}

void LineLyric::respSongNameFinished()
{
}

QString LineLyric::joinedPiece(const LRCSentenceNode &sentence)
{
    // The same piece is measured and shown; a gap added in only one of the two would shift each
    // later sentence further from its animation.
    return sentence.text + QStringLiteral("  ");
}

int LineLyric::layOutSentence(QPropertyAnimation *animation, int i, int acc) const
{
    // acc is the width of all sentences before this one. In a strip 300 wide, with acc 80 and a
    // piece of 60, the label moves from x 70 to x 10: the sentence's left edge starts at the
    // centre and its right edge ends there. The returned 140 makes the next sentence start exactly
    // where this one stopped.
    const LRCSentenceNode &sentence = m_sentences.at(i);
    const double centre = width() * 0.5;
    animation->setObjectName(QString::number(i));
    animation->setDuration(qMax(0, sentence.durationMs));
    animation->setStartValue(QPoint(int(centre - acc), kLineY));
    acc += fontMetrics().horizontalAdvance(joinedPiece(sentence));
    animation->setEndValue(QPoint(int(centre - acc), kLineY));
    return acc;
}

void LineLyric::setDynamicLyric(QList<LRCSentenceNode> sentences)
{
    m_sentences = sentences;

    // In title mode the animations are still built, so that a later click finds the lyrics at the
    // right place.
    if (m_lyricsMode) {
        if (m_sentences.isEmpty()) {
            // The previous song's animations stay in the group; nothing shows them.
            ui->songname_label->show();
            m_line->clear();
            return;
        }
        ui->songname_label->hide();
        m_line->show();
    }

    m_sentenceGroup.stop();
    // Clearing the group deletes its animations, so the list of pointers to them has to be emptied
    // along with it.
    m_sentenceGroup.clear();
    m_sentenceAnimations.clear();

    // No lead-in: seeked with the song position, the line runs ahead of
    // the song by sentence 0's start.
    QString joined;
    int acc = 0;
    for (int i = 0; i < m_sentences.size(); ++i) {
        auto *animation = new QPropertyAnimation(m_line, "pos");
        acc = layOutSentence(animation, i, acc);
        joined += joinedPiece(m_sentences.at(i));
        m_sentenceAnimations.append(animation);
        m_sentenceGroup.addAnimation(animation);
    }
    m_line->setText(joined);
    m_line->resize(acc, 30);
    m_sentenceGroup.start();
}

void LineLyric::resizeEvent(QResizeEvent *event)
{
    DynamicLyric::resizeEvent(event);
    ui->lyricsbg_label->resize(size());
    ui->icon_label->move(int(width() * 0.5 - 15), ui->icon_label->y());
    // After a song without lyrics the old animations remain while m_sentences is empty; the
    // smaller count keeps layOutSentence() from reading past the list.
    const int n = qMin(m_sentenceAnimations.size(), m_sentences.size());
    int acc = 0;
    for (int i = 0; i < n; ++i)
        acc = layOutSentence(m_sentenceAnimations.at(i), i, acc);
}

void LineLyric::respHideDynamicLyric(bool showLyrics)
{
    m_lyricsMode = showLyrics;
    const bool lyrics = showLyrics && !m_sentences.isEmpty();
    ui->songname_label->setVisible(!lyrics);
    m_line->setVisible(lyrics);
    update();
}

void LineLyric::respTimeDot(int ms)
{
    // The animation framework keeps the time within the group's span.
    m_sentenceGroup.setCurrentTime(ms);
    // Comes after the seek so that, while the strip is hidden, the time to catch up counts from
    // the new position.
    m_held->seeked(m_sentenceGroup);
}

void LineLyric::respPausePlay(bool pause)
{
    if (pause) {
        // Pausing the group directly would leave its entry in m_held, and a hidden strip would
        // start moving again at the next show despite the pause.
        m_held->pause(m_sentenceGroup);
    } else {
        // Resumes a paused group and starts a stopped one from time 0.
        m_sentenceGroup.start();
    }
}

void LineLyric::mousePressEvent(QMouseEvent *event)
{
    setCursor(Qt::PointingHandCursor);
    // Global coordinates tell a drag from a click: when the window follows the pointer, the
    // position within the strip hardly changes. The base handlers ignore the events, which lets
    // them reach the skin behind the strip.
    m_pressPos = event->globalPos();
    DynamicLyric::mousePressEvent(event);
}

void LineLyric::mouseMoveEvent(QMouseEvent *event)
{
    DynamicLyric::mouseMoveEvent(event);
}

void LineLyric::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a click switches: a release where the press was.
    const bool click = event->globalPos() == m_pressPos;
    DynamicLyric::mouseReleaseEvent(event);
    if (!click)
        return;
    // Switches first, so that the signal carries the new mode.
    respHideDynamicLyric(!m_lyricsMode);
    emit sendHideLyric(m_lyricsMode);
}

void LineLyric::changeEvent(QEvent *event)
{
    DynamicLyric::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // retranslateUi() has just put the form's own texts back into the labels, and these are
        // not meant to show.
        ui->songname_label->clear();
        ui->icon_label->clear();
        ui->lyricsbg_label->clear();
    }
}
