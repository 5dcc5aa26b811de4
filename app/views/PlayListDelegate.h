#pragma once

// The item delegate of a song table's column 0: it makes the row widgets
// (CPlayListDelegateUi) with the texts the table handed it just before,
// relays their signals to the table and fans the table's notifications out
// to every widget it made.

#include <QItemDelegate>
#include <QList>
#include <QString>
#include <QTime>

class CPlayListDelegateUi;

class PlayListDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    // texts: song name, singer, total time, taken only when all three are given.
    PlayListDelegate(QString pictureFolder, QList<QString> texts, QObject *parent);

    void setBGPic(QString folder);
    void setSongName(QString text);
    void setSingerName(QString text);
    void setTotalTime(QString text);
    void setTotalTime(QTime time);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // What createEditor does to a new widget, for a widget the table keeps:
    // the row's texts and pictures, and the connections to this delegate.
    void prepare(CPlayListDelegateUi *widget, int row) const;
    void attach(CPlayListDelegateUi *widget) const;
    void detach(CPlayListDelegateUi *widget) const;

    QString pictureFolder() const { return m_picFolder; }
    int listType() const { return m_listType.toInt(); }

public slots:
    void slotSetWhichList(QString text);

signals:
    // Relayed from the row widgets.
    void sendAddTo(int row);
    void sendBigSize(int row, bool big = false);
    void sendDel(int row);
    void sendMoveTo(int row);
    void sendOrderRing(int row);
    void sendPlayPause(int row, int type);
    void sendSearch(int row);
    void sendEntered(int row);
    void sendLeave(int row);

    // Fanned out to the row widgets.
    void sigInfoState(int row, bool paused);
    void sigTotalTime(QString text);
    void sigSingerName(QString text);
    void sigSongName(QString text);
    void sigSongInfo(QString rowNumber, QString song, QString singer, QString time);
    void sigSongInfo(QString rowNumber, QString song, QString singer, QTime time);
    void sigNewSize(QSize size);
    void sigSetWhichList(int type);

private:
    QString m_picFolder;
    QString m_songName;
    QString m_singerName;
    QString m_totalTime;
    QString m_listType = QStringLiteral("1");
};
