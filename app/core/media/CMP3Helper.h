#pragma once

// Reads the frames of an ID3v2 tag held in memory into a record of texts.

#include <QString>

struct SMp3Info
{
    QString title;           // TIT2
    QString subtitle;        // TIT3
    QString album;           // TALB
    QString artist;          // TPE1
    QString lengthText;      // TLEN
    QString lyrics;          // USLT
    QString recordingTime;   // TDRC
    QString genre;           // TCON
    QString track;           // TRCK
    QString position;        // POSS
    QString comment;         // COMM
    QString privateData;     // PRIV
    QString taggingTime;     // TDTG
    QString composer;        // TCOM
    QString userText;        // TXXX
    QString cdIdentifier;    // MCDI
    QString fileIdentifier;  // UFID
    quint32 length = 0;      // TLEN as a number
};

class CMP3Helper
{
public:
    CMP3Helper() {}

    // The tag size after the 10-byte header ("ID3" in any letter case), or
    // -1 when `data` (of `size` bytes) holds no ID3v2 header.
    static int GetID3HeaderSize(const char *data, int size);

    // Fills `info` from the tag at `data`. Frames are read only inside both
    // the tag that the header announces and the `size` bytes given. Always
    // returns true.
    static bool AnalysisMp3ID3Info(const char *data, int size, SMp3Info *info);
};
