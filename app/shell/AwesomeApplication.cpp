#include "app/shell/AwesomeApplication.h"

#include "app/shell/QuzoPlyer.h"

#include <QFileOpenEvent>

AwesomeApplication::AwesomeApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

void AwesomeApplication::SetMainWindowPointer(QMainWindow *window)
{
    m_pMainWindow = window;
}

void AwesomeApplication::OpenNewFile(const QString &path)
{
    if (auto *outer = qobject_cast<QuzoPlyer *>(m_pMainWindow))
        outer->OpenNewFile(path);
}

bool AwesomeApplication::event(QEvent *e)
{
    if (e->type() == QEvent::FileOpen)
        OpenNewFile(static_cast<QFileOpenEvent *>(e)->file());
    return QApplication::event(e);
}
