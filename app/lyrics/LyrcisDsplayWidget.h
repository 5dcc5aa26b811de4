#pragma once

// The column of lyric lines in the lyrics panel: every line centred on its
// own band, the others slightly transparent, the current one larger and
// opaque. A repaint draws the bands it reaches. The scroller moves the whole column and says which row is
// current; the karaoke overlay, a child of it, paints over the current line.

#include <QStringList>
#include <QWidget>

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

private:
    void drawCurrentLyrics(QPainter &painter);

    QStringList lines;
    int currentRow = 0;
};
