#pragma once

#include <QItemDelegate>
#include <QList>
#include <QListView>
#include <QPoint>
#include <QString>

class MainLabelBE;
class QLabel;
class QStringListModel;
class SecondLevel;

// Every row of the list-name column is 26 px high.
class CListHeightDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    using QItemDelegate::QItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The column of the user's favourite list names beside the favourites
// table. Pressing a name shows that list; a right-click opens a menu that
// plays, renames, creates, deletes, uploads and downloads lists; names are
// edited in place and checked before a rename is reported, and reordered by
// dragging them within the column. Every change is reported to the
// playlist back-end; the column keeps nothing but the names it shows.
class MyFavorList : public QListView
{
    Q_OBJECT

public:
    MyFavorList(MainLabelBE *be, QWidget *parent, QList<QString> names = QList<QString>());
    ~MyFavorList() override;

    void renameItem(int row);
    void setBGPic(QString folder);
    void clear();
    int rowCount() const;
    static int rowHeight() { return 26; }

    // The pop-up menu, for the panel's screenshots and tests.
    SecondLevel *menu() const { return m_rightMenu; }
    QString nameAt(int row) const;

public slots:
    void respSetModel(const QList<QString> names);
    void respListIsNull(bool isNull = false) { m_listIsNull = isNull; }
    void respItemClicked(QString key);
    void respDeleteList(int row);
    void respSetAllMenuHide();
    void respRestoreLastSelectedList(int row);
    void respSelectionAndEditItem(int row);
    void respDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);

signals:
    void sendSwitchList(int row);
    void sendPlayCurrentList(int row);
    void sendAddNewList(QString name);
    void sendReNameList(int row, QString name);
    void sendDeleteList(int row);
    void sendUpLoadList();
    void sendDownLoadList();
    void dropTo(int from, int to);
    void sendCheckFavorNull();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;

protected slots:
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private slots:
    void respCellClicked(const QModelIndex &index);

private:
    void buildMenu();
    void dispatchChange(int row);
    void openEditor(int row);
    void markSelected(int row);
    // Writes a name back without the write being taken for an edit.
    void writeBack(int row, const QString &name);
    void placeDropLine();
    bool isForeignItemDrag(const QDropEvent *event) const;

    QStringListModel *m_model;
    QLabel *m_dropLine;
    SecondLevel *m_rightMenu = nullptr;
    MainLabelBE *m_mainLabelBE;
    int m_currentRow = -1;
    QString m_currentName;
    bool m_listIsNull = true;
    int m_pressedHere = -1;
    QPoint m_pressPos;
    int m_rowPitch = 0;
    bool m_rightPressed = false;
    bool m_ignoreNextChange = false;
    bool m_newListPending = false;
    bool m_editPending = false;
    bool m_renamePending = false;
    // The row of the open editor, and whether it committed.
    int m_editRow = -1;
    bool m_editorCommitted = false;
};
