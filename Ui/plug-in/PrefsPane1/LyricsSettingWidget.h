#pragma once

// The desktop-lyrics page's preview: two sample phrases in one or two
// lines, aligned, in the colour style's gradients (the sung phrase in the
// second gradient when karaoke is on), at the chosen height (smaller when
// the phrases would not fit the preview) and text transparency. The frame
// beneath it shows the background.

#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QLinearGradient>
#include <QWidget>

#include <memory>

class LyricsSettingWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LyricsSettingWidget(QWidget *parent = nullptr);

    int lines() const { return m_lines; }
    int align() const { return m_align; }
    int fontHeight() const { return m_height; }
    int style() const { return m_style; }
    bool karaoke() const { return m_karaoke; }
    int textAlpha() const { return m_textAlpha; }
    QFont drawingFont() const { return m_font; }
    // The pixel size the phrases are drawn at: the chosen height when they
    // fit the preview whole, else the largest that fits.
    int drawnHeight() const;

    // Builds the style's two gradients for the preview font's line height.
    void SetColor(int style);
    const QLinearGradient *gradientA() const { return m_gradientA.get(); }
    const QLinearGradient *gradientB() const { return m_gradientB.get(); }

    static QString firstPhrase();
    static QString secondPhrase();

public slots:
    void setLines(int lines);
    void setAlign(int align);
    void setFont(const QString &description);
    void setHeight(int pixels);
    void setStyle(int entry);
    void setKaraoke(int state);
    void setTextAlpha(int value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // One phrase as drawn: its rectangle, horizontal alignment (centred
    // vertically), text, and whether it is the sung one.
    struct Draw
    {
        QRect area;
        Qt::Alignment horizontal;
        QString text;
        bool sung;
    };
    // The draws of the lines and alignment for the font of these metrics.
    QList<Draw> draws(const QFontMetrics &metrics) const;

    int m_lines = 1;
    int m_align = 0;
    QFont m_font;
    int m_height = 16;
    int m_style = 1;
    bool m_karaoke = false;
    int m_textAlpha = 255;
    std::unique_ptr<QLinearGradient> m_gradientA;
    std::unique_ptr<QLinearGradient> m_gradientB;
};
