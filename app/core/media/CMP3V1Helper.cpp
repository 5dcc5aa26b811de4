/*
 * Loads the end of the file into a local buffer and copies it to the caller's record only after a
 * full read, so a failed seek or short read changes nothing.
 */
#include "app/core/media/CMP3V1Helper.h"

#include <QFile>

#include <cstring>

bool CMP3V1Helper::AnalysisID3V1Info(const char *path, TAGdata &data)
{
    QFile file(QFile::decodeName(path));
    if (file.open(QIODevice::ReadOnly))
        AnalysisID3V1Info(file, data);
    return true;
}

bool CMP3V1Helper::AnalysisID3V1Info(QIODevice &in, TAGdata &data)
{
    const qint64 size = in.size();
    char tag[sizeof(TAGdata)];
    if (size >= qint64(sizeof tag) && in.seek(size - qint64(sizeof tag))
        && in.read(tag, sizeof tag) == qint64(sizeof tag))
        std::memcpy(&data, tag, sizeof tag);
    return true;
}
