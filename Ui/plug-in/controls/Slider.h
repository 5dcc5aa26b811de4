#pragma once

// The play-progress bar of the full-size skin: a 5-pixel track (a
// VolumeWidget, whose back label shows the downloaded part) and the
// blinking handle, which the user can drag. Clicks on the track are the
// track's own and pass through as this slider's signals.

#include "ui_Slider.h"

#include <QWidget>

class Slider : public QWidget, public Ui::Slider
{
    Q_OBJECT
public:
    static constexpr int HandleWidth = 24;
    static constexpr int TrackHeight = 5;
    static constexpr int TrackInset = 10;   // the track starts 10 pixels in; handle x is not offset by it

    explicit Slider(QWidget *parent = nullptr);

    void SetBackGround(const QString &back, const QString &front);
    void SetBackGroundValue(int percent);
    void SetValue(qreal fraction);

public slots:
    void movie(bool animate);

signals:
    void value(qreal fraction);
    void MouseEvent(bool released);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void revValue(qreal fraction);

private:
    struct HandlePlace {
        int x;
        qreal fraction;
        bool inside;
    };
    HandlePlace placeFor(int x) const;
    int handleXFor(qreal fraction) const;
    void layOut();

    bool m_dragging = false;
};
