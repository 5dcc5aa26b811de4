#pragma once

// The application object. Besides being the Qt application it turns files
// opened from outside (QFileOpenEvents) into a request to add and play them.
// Files that arrive together (one hand-over, or events already queued) make
// one request: the songs join the list as one batch.

#include <QApplication>
#include <QStringList>

class QMainWindow;

class AwesomeApplication : public QApplication
{
    Q_OBJECT
public:
    AwesomeApplication(int &argc, char **argv);

    // The outer window that receives the opened files; not owned.
    void SetMainWindowPointer(QMainWindow *window);

    void OpenNewFile(const QString &path);
    void OpenNewFiles(const QStringList &paths);

protected:
    bool event(QEvent *e) override;

private:
    QMainWindow *m_pMainWindow = nullptr;
    // Files opened since the last request, and whether the event that makes
    // it is on its way.
    QStringList m_openedFiles;
    bool m_batchPosted = false;
};
