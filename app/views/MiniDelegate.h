/*
 * Declares a small widget with a delete button and the item delegate that creates it as a cell's
 * editor. The widget keeps the row it stands for, which the delegate renews through
 * setCurrentIndex, and the delegate repeats the widget's click report under the same signal name.
 */
#pragma once

// The compact-mode list's last column: the row under the pointer gets a
// widget with a delete button.

#include <QItemDelegate>
#include <QWidget>

class QPushButton;

class CMiniDelegateUi : public QWidget
{
    Q_OBJECT

public:
    CMiniDelegateUi(QWidget *parent, int row);

    void setCurrentIndex(int row) { m_currentIndex = row; }
    int currentIndex() const { return m_currentIndex; }
    QPushButton *deleteButton() const { return m_delButton; }

signals:
    void sendDel(int row);

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void slotDel();

private:
    QPushButton *m_delButton;
    // The row sent with sendDel. It does not follow insertions or removals in the model by itself;
    // a negative value sends nothing.
    int m_currentIndex;
};

class MiniDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    using QItemDelegate::QItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

signals:
    void sendDel(int row);
};
