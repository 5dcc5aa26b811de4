#pragma once

// The live widget over one row of a song table: compact (25 px) under the
// pointer, with the row number, a sliding title and five action buttons, or
// expanded (44 px) on the playing row, with a play or pause button, a larger
// title, the artist and the duration. The widget picks its layout from its
// own height and reports every action with its row.

#include <QString>
#include <QTime>
#include <QWidget>

class QLabel;
class QPushButton;
class ScrollText;

class CPlayListDelegateUi : public QWidget
{
    Q_OBJECT

public:
    // List frames, from the list type.
    enum Frame { NoFrame = -1, LocalFrame = 20, FavouritesFrame = 21, FreeListenFrame = 22 };

    static constexpr int CompactHeight = 25;
    static constexpr int ExpandedHeight = 44;

    CPlayListDelegateUi(int row, QString pictureFolder, QWidget *parent);

    void setRowNum(QString text);
    void setSongName(QString text);
    void setSingerName(QString text);
    void setTotalTime(QString text);
    void setTotalTime(QTime time);
    void setSongInfo(QString rowNumber, QString song, QString singer, QString time);
    void setSongInfo(QString rowNumber, QString song, QString singer, QTime time);
    void setBGPic(QString folder);
    void setPlayPauseState(bool paused);
    void setRowNumWidth(int width);
    // The table keeps one hover widget and moves it from row to row: it
    // starts each row blank and compact, as a widget made for that row.
    void resetForRow(int row);

    QString getRowNum() const;
    QString getSingerName() const;
    QString getSongName() const;

    int row() const { return m_row; }
    int listFrame() const { return m_listFrame; }
    bool isCompact() const { return m_compact; }

public slots:
    void slotPlayState(int row, bool paused);
    void slotSetList(int type);
    void slotResizeParent(QSize size);
    void slotSongInfo(QString rowNumber, QString song, QString singer, QString time);
    void slotSongInfo(QString rowNumber, QString song, QString singer, QTime time);
    void slotChangeSongName(QString text);
    void slotChangeSingerName(QString text);
    void slotChangeTotalTime(QString text);

signals:
    void sendPlayPause(int row, int type);
    void sendDel(int row);
    void sendOrderRing(int row);
    void sendSearch(int row);
    void sendAddTo(int row);
    void sendMoveTo(int row);
    void sendBigSize(int row, bool big = false);
    void sendEntered(int row);
    void sendLeave(int row);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private slots:
    void slotPlayBtn();
    void slotPauseBtn();
    void slotDelBtn();
    void slotOrderRingBtn();
    void slotSearchBtn();
    void slotAddToBtn();
    void slotMoveToBtn();

private:
    QPushButton *makeButton(const QString &tooltip, QSize size);
    QList<QPushButton *> actionButtons() const;
    void placeActionButtons(int y);
    void restoreLayout();
    void doubleClickedLayout();
    void layoutAccordingList();
    void showPlayButton(bool paused);
    QString picture(const QString &name) const;

    int m_row;
    QString m_picFolder;
    int m_listFrame = NoFrame;
    bool m_compact = true;
    bool m_paused = true;

    QLabel *m_compactBg;
    QLabel *m_expandedBg;
    QLabel *m_rowNum;
    ScrollText *m_compactTitle;
    ScrollText *m_expandedTitle;
    QLabel *m_singer;
    QLabel *m_time;
    QPushButton *m_play;
    QPushButton *m_pause;
    QPushButton *m_del;
    QPushButton *m_orderRing;
    QPushButton *m_search;
    QPushButton *m_addTo;
    QPushButton *m_moveTo;
};
