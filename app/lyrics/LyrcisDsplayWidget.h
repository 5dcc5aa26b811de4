#pragma once

// The column of lyric lines in the lyrics panel: every line centred on its
// own band, the others slightly transparent, the current one larger and
// opaque. A repaint draws the bands it reaches, from lines laid out once per
// text and font. The scroller moves the whole column and says which row is
// current; the karaoke overlay, a child of it, paints over the current line.

#include <QStringList>
#include <QTextLayout>
#include <QWidget>

#include <memory>
#include <vector>

class LyrcisDsplayWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LyrcisDsplayWidget(QWidget *parent = nullptr);

    // One line per "\n"-separated part, empty parts kept on bands of their own.
    void setText(const QString &text);
    void clear();
    // Takes effect at the next repaint, which the scroller's move brings.
    void setCurrentRow(int row);
    int currentLine() const { return currentRow; }
    QStringList lineTexts() const { return lines; }

    // The panel's fonts: the lines' font and the current line's, 1.6 times
    // as large (shared with the karaoke overlay).
    static QFont bigFont(const QFont &font);
    // The distance between two lines' bands.
    static int linePitch(const QFont &font);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // A line shaped once, with its width, in the normal or the big font.
    struct LaidOut
    {
        std::unique_ptr<QTextLayout> layout;
        int width = 0;
        qreal ascent = 0;
        qreal descent = 0;
    };
    void forgetLayouts();
    const LaidOut &laidOut(int row, bool big);
    int baseline(int row, bool big) const;
    bool reaches(int row, bool big, const QRect &area);
    void drawLine(QPainter &painter, int row, bool big);
    void drawCurrentLyrics(QPainter &painter);

    QStringList lines;
    int currentRow = 0;
    std::vector<LaidOut> normalLines;
    std::vector<LaidOut> bigLines;
};
