#pragma once

// The card flip of the playlist panel's tabs: over 500 ms the outgoing
// picture narrows on the left while the incoming one widens on the right.

#include <QImage>
#include <QTimeLine>
#include <QWidget>

class SpeciallyEffective : public QWidget
{
    Q_OBJECT

public:
    static const int DurationMs = 500;

    explicit SpeciallyEffective(QWidget *parent);

    // The first picture's size is the drawing size.
    void setImage(QImage incoming, QImage outgoing);
    void start();

    QTimeLine *timeLine() { return &m_timeLine; }

signals:
    void finish();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_incoming;
    QImage m_outgoing;
    QTimeLine m_timeLine;
};
