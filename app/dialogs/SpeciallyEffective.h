#pragma once

// The turning transition of the playlist panel's tabs: for 500 ms the
// outgoing picture turns away about the vertical axis while the incoming
// one turns in beside it, like two faces of a rotating box; then finish().

#include <QImage>
#include <QTimeLine>
#include <QWidget>

class QPainter;

class SpeciallyEffective : public QWidget
{
    Q_OBJECT

public:
    static const int DurationMs = 500;

    explicit SpeciallyEffective(QWidget *parent);

    // The incoming picture's width is the width both faces share.
    void setImage(QImage incoming, QImage outgoing);
    // Starts the transition from the beginning, also while one runs.
    void start();

    qreal progress() const { return m_progress; }
    QTimeLine *timeLine() { return &m_timeLine; }
    // Paints the frame at progress t, as the widget shows it.
    void paintFrame(QPainter *painter, qreal t) const;

signals:
    void finish();

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void revTimeLine(qreal value);

private:
    void solidRotate(QPainter *painter, qreal t) const;

    QTimeLine m_timeLine;
    QImage m_incoming;
    QImage m_outgoing;
    qreal m_progress = 0;
    int m_referenceWidth = 0;
};
