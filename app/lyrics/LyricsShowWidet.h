#pragma once

// One line of the desktop lyrics: a sentence in large gradient-filled text
// with a karaoke sweep, a second colouring of the same text that grows from
// its left end to its right end over the sentence's duration. A line wider
// than its container scrolls so that the sweep point stays at the
// container's centre until the end of the text reaches the right edge.
//
// The text is rendered once per layout into two pictures, the unsung (back)
// and the sung (front) colouring; its width and height are measured once per
// sentence and font. A sweep step repaints only the strip it newly swept,
// and only the first paint after a reset copies the whole back picture.

#include "interfaces/LRCSentenceNode.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainterPath>
#include <QWidget>

class QTimeLine;

class LyricsShowWidet : public QWidget
{
    Q_OBJECT

public:
    explicit LyricsShowWidet(QWidget *parent = nullptr);

    // Loads a sentence; its sweep restarts from nothing and waits for
    // Start() or SetCurrentTime(). A duration of 0 keeps the previous one.
    void SetTheCurrentLyrics(const LRCSentenceNode &sentence);
    // Starts the sweep from the sentence's beginning.
    void Start();
    void setPaused(bool paused);
    // Moves the sweep to ms into the sentence and lets it run on; a time at
    // or past the duration shows it fully swept.
    void SetCurrentTime(int ms);
    // Colour schemes 1 purple, 2 pink, 3 yellow, 4 white, 5 green; any
    // other code leaves gradients without stops.
    void SetColor(int scheme);
    void SetColor_purple();
    void SetColor_pink();
    void SetColor_yellow();
    void SetColor_white();
    void SetColor_green();
    // Left, right or centred; applied at the next layout.
    void SetAlignment(Qt::Alignment alignment);
    void SetKaraOKFlag(bool on);
    // Brings both pictures up to date (each is made again only when the
    // text, font, layout or colours it was made with changed) and lets the
    // next paint draw the whole back picture. The owner calls it after
    // every event that repaints the whole line.
    void ResetTextPath();
    // Lays the line out again after a change of size or font.
    void ResizeInit();
    // The width of the sentence's text in the line's font.
    int MiniWidth() const;

    const LRCSentenceNode &currentSentence() const { return sentence; }
    QTimeLine *sweepTimeLine() const { return timeLine; }
    // The swept width in pixels.
    double sweptWidth() const { return sweep - 1.0; }
    int textOffset() const { return textX; }
    bool karaOK() const { return karaokeOn; }
    const QLinearGradient &unsungGradient() const { return backGradient; }
    const QLinearGradient &sungGradient() const { return frontGradient; }
    int paintsSinceReset() const { return backPaintCount; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void TimeAnimation(qreal value);

private:
    // What a rendered picture depends on; a picture whose key still matches
    // is kept (a seek re-renders both once a second, and a long line costs
    // tens of milliseconds).
    struct RenderKey
    {
        QString text;
        QString font;
        int textX = -1;
        int height = -1;
        int colours = -1;
        bool operator==(const RenderKey &other) const
        {
            return text == other.text && font == other.font && textX == other.textX && height == other.height
                   && colours == other.colours;
        }
    };
    RenderKey renderKey() const;

    void applyScheme(int code);
    // The font's height, measured with the text's width.
    int lineHeight() const;
    void measure() const;
    void LyricX();
    QImage renderText(const QLinearGradient &gradient);
    void DrawBackImage();
    void DrawFrontImage();
    void AutoSetPos();
    int containerWidth() const;

    int textX = 0;
    double sweep = 1.0;
    Qt::Alignment alignment = Qt::AlignHCenter;
    LRCSentenceNode sentence;
    QLinearGradient backGradient;
    QLinearGradient frontGradient;
    QImage frontImage;
    QImage backImage;
    QTimeLine *timeLine;
    bool karaokeOn = true;
    int backPaintCount = 0;
    int colourChanges = 0;
    // Tw and H, measured when first asked after a change of text or font.
    mutable int textWidth = -1;
    mutable int fontHeight = 0;
    RenderKey backKey;
    RenderKey frontKey;
    // The text's outline, shared by the two pictures.
    QPainterPath textPath;
    RenderKey pathKey;
};
