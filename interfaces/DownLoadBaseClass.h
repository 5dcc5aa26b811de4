#pragma once

// The abstract download panel. It owns no data: the program hands it a
// table model whose rows are the download tasks, and the panel sends every
// action of the user back as one of the signals below.

#include "interfaces/HarmovoInterfacesExport.h"

#include <QList>
#include <QMetaType>
#include <QStringList>
#include <QWidget>

class QAbstractTableModel;
class QWebPage;

// An action on download rows.
enum DLACTION {
    DLContinue = 0,     // start or continue
    DLAddToDefault = 1, // add to the default list
    DLPause = 2,
    DLPlay = 3,
    DLRestart = 4,      // download again from the start
    DLAddToNew = 5,     // put into a new favourite list
};

// The task model's role that gives the total speed of all rows, for any
// index: the panel's table reads it without knowing the model.
constexpr int DLTotalSpeedRole = -1;

// A task's state code as the panel shows it.
enum THEDownloadState {
    DLStateNew = 0,
    DLStateDownloading = 1,
    DLStatePaused = 2,
    DLStateStopped = 3,
    DLStateFinished = 4,
    DLStateError = 5,
    DLStateWaiting = 6,
};

class HARMOVO_INTERFACES_EXPORT DownLoadBaseClass : public QWidget
{
    Q_OBJECT
public:
    explicit DownLoadBaseClass(QWidget *parent = nullptr);
    ~DownLoadBaseClass() override;

    bool isLoggedIn() const { return m_loggedIn; }

    virtual void setDownLoadPage(QWebPage *page) = 0;
    virtual void loginStatusChange(bool loggedIn) = 0;
    virtual void setDownLoadModle(QAbstractTableModel *model) = 0;
    // The favourite list names for the add-to-list submenu.
    virtual void getMusicList(QStringList names) = 0;

public slots:
    void login(bool loggedIn);

signals:
    void addToPlayList(QList<int> rows);
    void addToFavorites(QList<int> rows, QString list);
    void addToNewList(QList<int> rows);
    void downLoadAction(int row, DLACTION action);
    void downLoadAction(QList<int> rows, DLACTION action);
    void openDirPath(int row);
    // The panel is about to show its menu; the host answers with getMusicList().
    void showMenu();

private:
    bool m_loggedIn = false;
};

Q_DECLARE_METATYPE(DLACTION)
Q_DECLARE_METATYPE(THEDownloadState)
