#pragma once

// Small helpers shared by the song-list tests: songs, parsed documents and
// a file-size limit that makes writes fail the way a full disk does.

#include "app/core/MusicRecords.h"
#include "tests/common/FileSizeLimit.h"

#include <QDomDocument>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

namespace PlayListTest {

inline MB::MusicInfor song(const QString &title, const QString &src, const QString &type = QString())
{
    MB::MusicInfor s;
    s.Title = title;
    s.src = src;
    s.type = type;
    s.createTime = QStringLiteral("20240102030405006");
    s.length = 180000;
    return s;
}

// The titles of songs, joined.
inline QString titlesOf(const QList<MB::MusicInfor> &songs, QChar separator)
{
    QStringList names;
    for (const MB::MusicInfor &s : songs)
        names << s.Title;
    return names.join(separator);
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The attributes of an element by name; Qt writes them in hash order, so a
// document is compared through these, never byte by byte.
inline QMap<QString, QString> attributesOf(const QDomElement &element)
{
    QMap<QString, QString> out;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i)
        out.insert(map.item(i).toAttr().name(), map.item(i).toAttr().value());
    return out;
}

inline QDomDocument parse(const QByteArray &bytes)
{
    QDomDocument document;
    document.setContent(bytes);
    return document;
}

using HarmovoTest::FileSizeLimit;

} // namespace PlayListTest
