/*
 * Gathers the paths of file-open events in m_openedFiles and passes them to the main window in one
 * call, once the single batch event posted for them comes back through event().
 */
#include "app/shell/AwesomeApplication.h"

#include "app/shell/QuzoPlyer.h"

#include <QFileOpenEvent>

namespace {

// Posted behind the file-open events already queued (a lower priority
// than theirs), so that it finds them all handled.
const QEvent::Type kOpenBatch = QEvent::Type(QEvent::registerEventType());

} // namespace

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
    OpenNewFiles({path});
}

void AwesomeApplication::OpenNewFiles(const QStringList &paths)
{
    // With no window set, or one of another class, the cast gives null and the paths are dropped.
    if (auto *outer = qobject_cast<QuzoPlyer *>(m_pMainWindow))
        outer->OpenNewFiles(paths);
}

bool AwesomeApplication::event(QEvent *e)
{
    if (e->type() == QEvent::FileOpen) {
        m_openedFiles << static_cast<QFileOpenEvent *>(e)->file();
        if (!m_batchPosted) {
            m_batchPosted = true;
            postEvent(this, new QEvent(kOpenBatch), Qt::LowEventPriority);
        }
    } else if (e->type() == kOpenBatch) {
        // Flag and list are reset before the hand-over, so a file-open event handled while
        // OpenNewFiles runs starts a batch of its own.
        m_batchPosted = false;
        QStringList files;
        files.swap(m_openedFiles);
        OpenNewFiles(files);
        return true;
    }
    return QApplication::event(e);
}
