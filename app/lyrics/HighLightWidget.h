#pragma once

// The karaoke overlay of the lyrics panel: the current line in the
// highlight colour and the big font, shown only as far as its animated
// width reaches, so it covers exactly the part already sung.
//
// The line is filled once into a picture, made again only when its text,
// font or colour changes; the wipe then copies only the columns it adds.

#include <QColor>
#include <QImage>
#include <QWidget>

class HighLightWidget : public QWidget
{
    Q_OBJECT

public:
    explicit HighLightWidget(QWidget *parent = nullptr);

    // None of these repaint; the next change of size repaints the whole
    // overlay (any other only the columns it adds).
    void setText(const QString &text);
    QString text() const { return m_text; }
    void clear() { setText(QString()); }
    void setColor(const QColor &color);
    QColor color() const { return m_color; }

    // The big font's line height: the panel sizes the overlay to it.
    int getHeight() const;
    int getTextWidth(const QString &text) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void renderLine();

    QColor m_color;
    QString m_text;

    // The filled line and what it was filled with.
    QImage m_line;
    QPoint m_lineOrigin;
    QString m_lineText;
    QString m_lineFont;
    QRgb m_lineColor = 0;
    qreal m_lineRatio = 0;
    bool m_lineMade = false;
    // The text or colour changed since the last change of size.
    bool m_changed = false;
};
