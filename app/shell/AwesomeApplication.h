#pragma once

// The application object. Besides being the Qt application it turns a file
// opened from outside (a QFileOpenEvent) into a request to add and play it.

#include <QApplication>

class QMainWindow;

class AwesomeApplication : public QApplication
{
    Q_OBJECT
public:
    AwesomeApplication(int &argc, char **argv);

    // The outer window that receives the opened files; not owned.
    void SetMainWindowPointer(QMainWindow *window);

    void OpenNewFile(const QString &path);

protected:
    bool event(QEvent *e) override;

private:
    QMainWindow *m_pMainWindow = nullptr;
};
