#pragma once

// The karaoke overlay of the lyrics panel: the current line in the
// highlight colour and the big font, shown only as far as its animated
// width reaches, so it covers exactly the part already sung.

#include <QColor>
#include <QWidget>

class HighLightWidget : public QWidget
{
    Q_OBJECT

public:
    explicit HighLightWidget(QWidget *parent = nullptr);

    // None of these repaint; the next change of size does.
    void setText(const QString &text) { m_text = text; }
    QString text() const { return m_text; }
    void clear() { m_text = QString(); }
    void setColor(const QColor &color) { m_color = color; }
    QColor color() const { return m_color; }

    // The big font's line height: the panel sizes the overlay to it.
    int getHeight() const;
    int getTextWidth(const QString &text) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    QString m_text;
};
