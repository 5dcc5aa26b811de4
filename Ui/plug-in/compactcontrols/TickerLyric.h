#pragma once

#include "Ui/plug-in/compactcontrols/DynamicLyric.h"

#include <QColor>
#include <QSequentialAnimationGroup>

class HeldWhileHidden;
class QLabel;

// The ticker strip of CompactSkinA and BaseToolBar: a title label and a
// lyric label stacked on each other, each moved by a group of "geometry"
// animations. All sentences are joined into the lyric label, which slides
// left so that each sentence passes the left edge during its own span of
// the song; the title slides out to the left every 3 seconds.
class TickerLyric : public DynamicLyric
{
    Q_OBJECT
public:
    enum Variant { CompactSkinA, BaseToolBar };

    // The fixed product line shown where a title is missing.
    static QString defaultText();

    explicit TickerLyric(Variant variant, QWidget *parent = nullptr);
    ~TickerLyric() override;

    void setSongName(const QString &name) override;
    void setDynamicLyric(QList<LRCSentenceNode> sentences) override;
    void restoreInitState() override;
    // Appends one sentence to the lyric label and its animation to the group.
    void setLyricSentence(const QString &text, int durationMs);

    bool isTitleMode() const { return m_titleMode; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *lyricLabel() const { return m_lyric; }
    const QSequentialAnimationGroup &lyricGroup() const { return m_lyricGroup; }
    const QSequentialAnimationGroup &titleGroup() const { return m_titleGroup; }

public slots:
    void respTimeDot(int ms) override;
    void respPausePlay(bool pause = false) override;
    void respHideDynamicLyric(bool showTitle = false) override;
    void respChangeColor(const QColor &color);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    static constexpr int kRowHeight = 25;
    static constexpr int kLoopMs = 3000;

    void retranslate();
    int textWidth(const QString &text) const;
    // Top of the two rows: the label's own y in the CompactSkinA strip; the
    // BaseToolBar strip centres its rows in whatever height the bar gives it.
    int rowY(const QLabel *label) const;
    void addSlide(int durationMs, const QRect &from, const QRect &to);
    bool lyricShowsTitle() const;
    void clearLyricGroup();

    const Variant m_variant;
    QLabel *m_title = nullptr;
    QLabel *m_lyric = nullptr;
    bool m_titleMode = true;
    bool m_dragged = false;
    bool m_pressed = false;
    QSequentialAnimationGroup m_lyricGroup;
    QSequentialAnimationGroup m_titleGroup;
    HeldWhileHidden *m_held = nullptr;
    // The BaseToolBar strip lays its lyrics out again when it is resized.
    QList<LRCSentenceNode> m_sentences;
};
