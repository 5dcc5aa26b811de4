#pragma once

// The download panel: the information bar, the left strip and the task
// table over the program's download model. Right clicks and double-clicks
// on the table, and the menu's commands, become the interface's signals.

#include "interfaces/DownLoadBaseClass.h"

#include <QStringList>

class CDownLoadTableView;
class CDownloadPopMenu;
class QTimer;
class Ui_DownLoadFrame;

class DownLoadFrame : public DownLoadBaseClass
{
    Q_OBJECT
public:
    static int refreshIntervalMs;

    explicit DownLoadFrame(QWidget *parent = nullptr);
    ~DownLoadFrame() override;

    void setDownLoadPage(QWebPage *page) override;
    void loginStatusChange(bool loggedIn) override;
    void setDownLoadModle(QAbstractTableModel *model) override;
    void getMusicList(QStringList names) override;

public slots:
    void MenuAction(int code);
    void addToFavoriteList(QString name);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_musicBt_toggled(bool checked);
    void on_downloadBt_toggled(bool checked);
    void on_localBt_toggled(bool checked);
    void popUpMenu();
    void setInfo();
    void rowsChanged();

private:
    void showPages(int page);
    void showTotals();

    QTimer *m_timer;
    QTimer *m_rowsChanged; // one bar update for a burst of row changes
    CDownloadPopMenu *m_menu;
    Ui_DownLoadFrame *ui;
    CDownLoadTableView *m_table;
};
