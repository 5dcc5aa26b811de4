#pragma once

#include <QSaveFile>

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
