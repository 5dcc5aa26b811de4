#pragma once

// Reads title, author, album and year of a WMA file from its ASF header.

#include <QtGlobal>

class QIODevice;

// The WMA tag record; the caller passes it zeroed. The bytes are the file's
// UTF-16LE text as stored, a terminating zero character included when the
// file has one. A text that is not found keeps length 0.
struct _FTag_
{
    char title[256];
    char artist[256];
    char album[256];
    char year[8];
    quint32 titleLength;
    quint32 artistLength;
    quint32 albumLength;
    quint32 yearLength;
};

class CWMAHelper
{
public:
    CWMAHelper() {}

    enum Result { Read = 0, Unreadable = 1, NotAsf = 2 };

    // 0 when the header was read (with or without tags), 1 when the file
    // cannot be opened or is shorter than 16 bytes, 2 when it is no ASF file.
    static int ReadWMAID3(const char *path, _FTag_ *tag);
    // The same over an open device, read from its current position.
    static int ReadWMAID3(QIODevice &in, _FTag_ *tag);
};
