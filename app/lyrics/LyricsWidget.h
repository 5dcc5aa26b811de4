#pragma once

// The lyrics panel: a frameless, translucent window beside the player that
// snaps to it. Its header holds the close, desktop-lyrics and always-on-top
// buttons; below, the scroller moves the song's lines with the song and
// sweeps the karaoke overlay over the sung line. The panel maps the song's
// position onto the scroller's timeline, which begins at the first line,
// and waits out the time before the first line with a timer of its own.

#include "interfaces/LRCSentenceNode.h"

#include <QPixmap>
#include <QWidget>

class HighLightWidget;
class LyricsBE;
class QLabel;
class QSettings;
class QTimer;
class Ui_LyricsWidget;

class LyricsWidget : public QWidget
{
    Q_OBJECT

public:
    LyricsWidget(LyricsBE *lyricsBE, QWidget *parent);
    ~LyricsWidget() override;

    // The frame's and buttons' pictures; the name does not change them.
    void SetSkin(QString skin);
    void SetFont(QFont font);
    void SetTextColor(QColor color);
    void SetHighLightColor(QColor color);
    void SetBackGrouandColor(QColor color);
    // The idle state: no lines, the slogan in the message line.
    void InitInfo();
    // Moves the panel to a point through the snapping manager.
    void BmpMove(QPoint point);
    // Keeps the system's shadow off the window.
    void removeShadow();

    Ui_LyricsWidget *form() const { return ui; }
    HighLightWidget *overlay() const { return highLight; }
    QTimer *leadInTimer() const { return delayTimer; }
    int lyricsStart() const { return lyricsStartMs; }

public slots:
    void LoadingLyric(QString text);
    void setLyric();
    void setStatus(int status);
    void SetTimeChange(int positionMs);

signals:
    void WidgetMove(QPoint delta);
    void ActiveWindow();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void TimeChange(int t);
    void DelayTime();
    void on_TopSetButton_clicked(bool checked);

private:
    void Init();
    void SetLyric(const QList<LRCSentenceNode> &lines);
    void showMessage(const QString &text);
    Qt::WindowFlags panelFlags(bool onTop) const;

    Ui_LyricsWidget *ui;
    LyricsBE *lyricsBE;
    QPixmap cornerPixmap;
    QLabel *backgroundLabel = nullptr;
    QLabel *cornerLabel = nullptr;
    HighLightWidget *highLight = nullptr;
    bool resizing = false;
    bool dragging = false;
    QPoint lastMousePos;
    QSize pressSize{-1, -1};
    QSettings *settings;
    int lyricsEndMs = 0;
    int lyricsStartMs = 0;
    bool playing = false;
    QTimer *delayTimer = nullptr;
};
