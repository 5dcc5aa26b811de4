/*
 * Turns a song's URL into a cache file name by hashing it and leaves the file work to MusicFileIO
 * under one lock. IsExist and LoadMusic take the lock separately, so a load can fail after a
 * positive IsExist and its own result must be tested.
 */
#include "app/core/engine/MusicCacheMgr.h"

#include "app/core/MD5.h"
#include "app/core/engine/MusicFileIO.h"

#include <QMutexLocker>

#include <mutex>

MusicCacheMgr *MusicCacheMgr::pInstance = nullptr;

MusicCacheMgr *MusicCacheMgr::getMusCacheMgrPtr()
{
    // Concurrent first calls wait here until the one instance exists.
    static std::once_flag created;
    std::call_once(created, [] { pInstance = new MusicCacheMgr; });
    return pInstance;
}

QByteArray MusicCacheMgr::cryptFileName(const QString &url)
{
    const QByteArray bytes = url.toUtf8();
    return QByteArray::fromStdString(MD5(bytes.constData(), size_t(bytes.size())).toString());
}

bool MusicCacheMgr::IsExist(const QString &url)
{
    QMutexLocker lock(&m_lock);
    return MusicFileIO::IsExist(QString::fromLatin1(cryptFileName(url)));
}

bool MusicCacheMgr::LoadMusic(const QString &url, QByteArray &out)
{
    QMutexLocker lock(&m_lock);
    return MusicFileIO::loadMusic(QString::fromLatin1(cryptFileName(url)), out);
}

bool MusicCacheMgr::SavaMusic(const QString &url, const QByteArray &data)
{
    // Tested before locking, so a call with nothing to store never waits.
    if (url.isEmpty() || data.isEmpty())
        return false;
    QMutexLocker lock(&m_lock);
    return MusicFileIO::saveMusic(QString::fromLatin1(cryptFileName(url)), data);
}
