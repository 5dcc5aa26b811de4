#pragma once

// The download panel's task table: whole-row selection, a right-button
// press asks for the menu, a double-click becomes one task action by the
// task's state. Every answer is read from the model when it is asked.

#include "interfaces/DownLoadBaseClass.h"

#include <QTableView>

class CDownLoadTableView : public QTableView
{
    Q_OBJECT
public:
    explicit CDownLoadTableView(QWidget *parent = nullptr);

    // Rows with a selected cell, each once, in the order of the selection.
    QList<int> getSelectRows() const;
    // Removes the rows through the model, the highest first.
    void delMusics(QList<int> rows);
    int getDownLoadSpeet() const;
    // Rows in state 1.
    int downloadNum() const;

    static const int kColumnWidths[5];

signals:
    void showMenu();
    void downLoadAction(int row, DLACTION action);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void slotDoubleCliced(const QModelIndex &index);

private:
    bool m_pressed = false;
};
