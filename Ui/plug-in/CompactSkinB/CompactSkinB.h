#pragma once

#include "interfaces/QuzoPlayerUibaseClass.h"

#include <QPoint>
#include <QSize>

namespace Ui {
class CompactSkinB;
}

// The compact player face paired with the full-size skin QuzoPlayerUi: a
// frameless, translucent strip of 350 x 63 that the user drags by any free
// area and widens with the grip in its bottom-right corner. It shows the
// title or the current lyric line, carries the transport, list, volume and
// window buttons, and shows the program's compact play list directly below
// itself, moving and widening it along with the strip.
class CompactSkinB : public QuzoPlayerUibaseClass
{
    Q_OBJECT
public:
    explicit CompactSkinB(QWidget *parent = nullptr);
    ~CompactSkinB() override;

    void SetPix(const QPixmap &picture) override;
    void SetPlayPause(bool playing) override;
    void SetSongName(const QString &title) override;
    void init() override;
    void ShowLyrics(bool shown) override;
    void SetExternalWidget(QWidget *widget) override;

public slots:
    void SetLyrcs(const QList<LRCSentenceNode> &sentences) override;
    void setTotalTime(qint64 ms) override;
    void SetCurrentTime(qint64 ms) override;
    void SetDownLoadValue(int percent) override;
    void SetVolume(qreal volume) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void slotClose();
    void slotNormal();
    void slotMin();
    void slotPre();
    void slotPlay();
    void slotPause();
    void slotNext();
    void slotList();
    void slotSilence();
    void slotMaxVoice();
    void slotDelExternalWidget();

private:
    // The x offsets of one layout; the controls on the right are placed
    // from the strip's right edge.
    struct Layout;

    void connectSignals();
    void smallLayout();
    void bigLayout();
    void applyLayout(const Layout &layout);
    // The width left between the five fixed background pieces.
    int middleWidth(int stripWidth) const;

    Ui::CompactSkinB *ui;
    bool m_resizing = false;
    bool m_dragging = false;
    QPoint m_pressPos;
    QSize m_sizeAtPress;
    QWidget *m_external = nullptr;
};
