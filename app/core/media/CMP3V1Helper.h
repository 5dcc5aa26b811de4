#pragma once

// Reads the ID3v1 tag, the last 128 bytes of a file.

class QIODevice;

// Laid out as the published ID3v1 tag.
struct TAGdata
{
    char tag[3];  // "TAG"
    char title[30];
    char artist[30];
    char album[30];
    char year[4];
    char comment[30];
    unsigned char genre;
};
static_assert(sizeof(TAGdata) == 128, "an ID3v1 tag is 128 bytes");

class CMP3V1Helper
{
public:
    CMP3V1Helper() {}

    // Copies the file's last 128 bytes into `data`; the marker is not
    // checked. A file that cannot be opened or is shorter than 128 bytes
    // leaves `data` unchanged. Always returns true.
    static bool AnalysisID3V1Info(const char *path, TAGdata &data);
    // The same over an open random-access device.
    static bool AnalysisID3V1Info(QIODevice &in, TAGdata &data);
};
