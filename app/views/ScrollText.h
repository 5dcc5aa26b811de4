#pragma once

// A one-line text for song titles. A text that fits stands still at the
// left edge; a wider one slides left until its end shows and back again,
// without end, until another text is set.

#include <QColor>
#include <QString>
#include <QTimeLine>
#include <QWidget>

class QLabel;

class ScrollText : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QColor color READ color WRITE setColor)

public:
    ScrollText(QWidget *parent, int pointSize, QColor color);

    QString text() const { return m_text; }
    void setText(const QString &text);

    QColor color() const { return m_color; }
    void setColor(QColor color);

    // The moving part and its clock, for tests.
    QLabel *label() const { return m_label; }
    QTimeLine *timeLine() { return &m_timeLine; }
    int textWidth() const { return m_textWidth; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void scrollSongName(qreal value);

private:
    QLabel *m_label;
    QTimeLine m_timeLine;
    QString m_text;
    QColor m_color;
    int m_pointSize;
    int m_textWidth = 0;
};
