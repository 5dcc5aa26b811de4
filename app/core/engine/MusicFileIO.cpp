#include "app/core/engine/MusicFileIO.h"

#include "app/core/AppPaths.h"
#include "app/core/AtomicWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <cstring>

const char MusicFileIO::MUSIC_EXT[] = ".qmcf";
const char MusicFileIO::HEAD_TAG[] = "QMCF";

namespace {

const int kHeaderLength = 16;
const qint32 kVersion = 1;

// Every byte inverted; the same operation stores and restores a body.
void invert(QByteArray &bytes)
{
    char *data = bytes.data();
    for (int i = 0; i < bytes.size(); ++i)
        data[i] = char(~data[i]);
}

} // namespace

QString MusicFileIO::MUSIC_DIR()
{
    static const QString dir = AppPaths::cacheDir();
    return dir;
}

QString MusicFileIO::pathOf(const QString &name)
{
    return MUSIC_DIR() + name + QLatin1String(MUSIC_EXT);
}

bool MusicFileIO::IsExist(const QString &name)
{
    return QFileInfo(pathOf(name)).isFile();
}

bool MusicFileIO::saveMusic(const QString &name, const QByteArray &data)
{
    QSaveFile file(pathOf(name));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    char header[kHeaderLength];
    std::memcpy(header, HEAD_TAG, 4);
    qToLittleEndian<qint32>(data.size(), header + 4);
    qToLittleEndian<qint32>(kHeaderLength, header + 8);
    qToLittleEndian<qint32>(kVersion, header + 12);
    QByteArray body = data;
    invert(body);
    return commitChecked(file, file.write(header, kHeaderLength) == kHeaderLength
                                   && file.write(body) == body.size());
}

bool MusicFileIO::loadMusic(const QString &name, QByteArray &out)
{
    out.clear();
    QFile file(pathOf(name));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(kHeaderLength);
    if (header.size() < kHeaderLength || std::memcmp(header.constData(), HEAD_TAG, 4) != 0)
        return false;
    // A body cut short (or grown) since it was written is no copy of the song.
    const qint32 length = qFromLittleEndian<qint32>(header.constData() + 4);
    if (length != file.size() - kHeaderLength)
        return false;
    // Read and restored in place: a song of ten megabytes is held once.
    QByteArray body = file.readAll();
    if (body.size() != length)
        return false;
    invert(body);
    out = body;
    return true;
}
