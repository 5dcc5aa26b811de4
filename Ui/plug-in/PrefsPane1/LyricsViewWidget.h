#pragma once

// The lyric panel page's preview: three sample lines in the chosen font and
// text colour on the chosen background, the first four characters of the
// middle line in the highlight colour, as the karaoke sweep shows them.

#include <QColor>
#include <QPixmap>
#include <QWidget>

class LyricsViewWidget : public QWidget
{
    Q_OBJECT
public:
    explicit LyricsViewWidget(QWidget *parent = nullptr);

    void setColor(const QColor &highlight, const QColor &text, const QColor &background);
    void setSkin(const QString &prefix);

    static QString productName();
    static QString sampleLine();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_highlight;
    QColor m_text;
    QColor m_background;
    QPixmap m_picture;
};
