#pragma once

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

// Finishes an atomic write; every file the program rewrites ends here. Qt 5's QSaveFile::commit() reports success
// after a short write (full disk, file-size limit) and installs the
// truncated file; an explicit flush sees the error, and the old file stays.
inline bool commitChecked(QSaveFile &file, bool written)
{
    if (!written || !file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}

// Keeps a damaged file's bytes beside it (<path>.broken, or .broken.2, ...)
// before a new document takes its place; the new path, or empty when the
// file could not be moved.
inline QString moveAside(const QString &path)
{
    QString candidate = path + QStringLiteral(".broken");
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = path + QStringLiteral(".broken.") + QString::number(n);
    return QFile::rename(path, candidate) ? candidate : QString();
}
