#pragma once

#include "Ui/plug-in/compactcontrols/DynamicLyric.h"

#include <QList>
#include <QPoint>
#include <QSequentialAnimationGroup>
#include <QTimeLine>

class HeldWhileHidden;
class QLabel;
class QPropertyAnimation;

namespace Ui {
class DynamicLyric;
}

// The line strip of CompactSkinB. The title is centred when it fits and
// otherwise swings from one end of the strip to the other under a sine
// time line. The lyrics are one label holding all sentences, moved by a
// group of "pos" animations so that each sentence's first character
// crosses the strip's centre when the sentence's animation begins.
class LineLyric : public DynamicLyric
{
    Q_OBJECT
public:
    explicit LineLyric(QWidget *parent = nullptr);
    ~LineLyric() override;

    void setSongName(const QString &name) override;
    void setDynamicLyric(QList<LRCSentenceNode> sentences) override;
    // The second half of construction; only the constructor calls it.
    void restoreInitState() override;

    bool isLyricsMode() const { return m_lyricsMode; }
    int titleWidth() const { return m_titleWidth; }
    QLabel *titleLabel() const;
    QLabel *lineLabel() const { return m_line; }
    const QSequentialAnimationGroup &sentenceGroup() const { return m_sentenceGroup; }
    const QList<QPropertyAnimation *> &sentenceAnimations() const { return m_sentenceAnimations; }
    const QTimeLine &titleTimeLine() const { return m_titleTimeLine; }

public slots:
    void respTimeDot(int ms) override;
    void respPausePlay(bool pause = false) override;
    void respHideDynamicLyric(bool showLyrics = false) override;
    void SongNameScroll(qreal value);
    void respSongNameFinished();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    static constexpr int kLineY = 18;
    static constexpr int kSwingMs = 4000;

    // Fills in the animation of sentence i, which starts after `acc` pixels
    // of joined text; returns acc advanced past the sentence.
    int layOutSentence(QPropertyAnimation *animation, int i, int acc) const;
    static QString joinedPiece(const LRCSentenceNode &sentence);

    Ui::DynamicLyric *ui;
    QLabel *m_line = nullptr;
    bool m_lyricsMode = true;
    QPoint m_pressPos;
    QList<LRCSentenceNode> m_sentences;
    QList<QPropertyAnimation *> m_sentenceAnimations;
    QSequentialAnimationGroup m_sentenceGroup;
    QTimeLine m_titleTimeLine;
    HeldWhileHidden *m_held = nullptr;
    int m_titleWidth = 0;
};
