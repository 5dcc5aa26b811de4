#pragma once

// The desktop-lyrics page's preview: two sample phrases in one or two
// lines, aligned, in the colour style's gradients (the sung phrase in the
// second gradient when karaoke is on), at the chosen height and text
// transparency. The frame beneath it shows the background.

#include <QFont>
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
