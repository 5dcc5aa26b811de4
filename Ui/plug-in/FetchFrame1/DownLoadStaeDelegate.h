#pragma once

// Paints the download table's state column (one picture per state) and its
// progress column (a three-piece bar with the percentage, or the text of a
// failed or finished task). Other columns are painted the standard way.

#include <QItemDelegate>
#include <QPixmap>

class DownLoadStaeDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit DownLoadStaeDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    void drawStatus(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void drawProgress(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    enum Picture { Completed, Pause, Waiting, Loading, Error, BarLeft, BarMiddle, BarRight, BarEmpty, Pictures };
    const QPixmap &picture(Picture which) const { return m_pictures[which]; }

private:
    QPixmap m_pictures[Pictures];
};
