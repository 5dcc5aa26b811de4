/*
 * Turns script calls into operations on the shared music-video history or into signals for the
 * window's owner. Script numbers arrive as floating point and pass through truncatedIndex before
 * they serve as an index or a size.
 */
#include "app/online/PageBridge.h"

#include "app/online/MVDataControl.h"

#include <QEvent>

#include <cmath>
#include <limits>

PageBridge::PageBridge(QObject *parent)
    : QObject(parent)
{
}

void PageBridge::scheduleDeletion()
{
    m_deletionAsked = true;
    deleteLater();
}

bool PageBridge::event(QEvent *e)
{
    // Swallowing the event keeps the object alive; scheduleDeletion sets the flag first, so its
    // own request passes.
    if (e->type() == QEvent::DeferredDelete && !m_deletionAsked) {
        e->accept();
        return true;
    }
    return QObject::event(e);
}

int PageBridge::truncatedIndex(qreal value)
{
    // NaN fails both comparisons below, and converting it or a number beyond int's range is
    // undefined, so these cases go first. 2.9 gives 2, -0.5 gives 0 and 1e12 gives the largest
    // int.
    if (std::isnan(value))
        return -1;
    if (value >= qreal(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= qreal(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(std::trunc(value));
}

QSize PageBridge::sizeOf(const QVariantMap &size)
{
    return QSize(truncatedIndex(size.value(QStringLiteral("cx")).toDouble()),
                 truncatedIndex(size.value(QStringLiteral("cy")).toDouble()));
}

void PageBridge::QUZO_AddMVData(const QString &text)
{
    MVDataControl::GetMvDataControl()->addMvData(text);
}

int PageBridge::QUZO_GetMVDataCount()
{
    return MVDataControl::GetMvDataControl()->MvCount();
}

QString PageBridge::QUZO_GetMVData(qreal index)
{
    return MVDataControl::GetMvDataControl()->MvData(truncatedIndex(index));
}

void PageBridge::QUZO_DeleteMVData(qreal index)
{
    MVDataControl::GetMvDataControl()->delMvData(truncatedIndex(index));
}

void PageBridge::QUZO_ClearMVData()
{
    MVDataControl::GetMvDataControl()->ClearMVData();
}

void PageBridge::QUZO_ResizeMVWindow(const QVariantMap &size)
{
    emit resizeMv(sizeOf(size));
}

void PageBridge::QUZO_SetMVWindowTitle(const QString &title)
{
    emit titleChange(title);
}

void PageBridge::QUZO_CloseMVWindow()
{
    emit closeMV();
}
