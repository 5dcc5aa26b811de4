/*
 * Reads a fixed window from the start of an MP3 file and turns its ID3v2.3 or 2.4 frames into a
 * song record. Control runs from CovertMP3PathToMusicNode through read_id3v2, which checks the tag
 * header and finds the first frame, to v2_34_read, which picks a reader by frame identifier. Text
 * and comment bodies are decoded and passed to ID3V2Mapping, which sets the matching field of the
 * shared _ID3 record; a picture goes to a file instead. A frame that its reader rejects ends the
 * walk, and whatever earlier frames stored is kept.
 */
#include "app/core/media/QtUTF16ID3.h"

#include "app/core/media/TagText.h"
#include "app/core/AtomicWrite.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

using namespace Harmovo;

// The position is the genre number that a tag refers to, so entries must not be moved or inserted
// in between: "(17)" has to find "Rock" at index 17.
const char *const QtUTF16ID3::genre_table[QtUTF16ID3::kGenreCount] = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop",
    "Jazz", "Metal", "New Age", "Oldies", "Other", "Pop", "R&B", "Rap",
    "Reggae", "Rock", "Techno", "Industrial", "Alternative", "Ska", "Death Metal", "Pranks",
    "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop", "Vocal", "Jazz+Funk", "Fusion", "Trance",
    "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip", "Gospel", "Noise",
    "AlternRock", "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop",
    "Instrumental Rock", "Ethnic", "Gothic", "Darkwave", "Techno-Industrial", "Electronic",
    "Pop-Folk", "Eurodance", "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40",
    "Christian Rap", "Pop/Funk", "Jungle", "Native American", "Cabaret", "New Wave",
    "Psychadelic", "Rave", "Showtunes", "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz",
    "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock",
    // Winamp's extensions
    "Folk", "Folk-Rock", "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin", "Revival",
    "Celtic", "Bluegrass", "Avantgarde", "Gothic Rock", "Progressive Rock", "Psychedelic Rock",
    "Symphonic Rock", "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic", "Humour",
    "Speech", "Chanson", "Opera", "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus",
    "Porn Groove", "Satire", "Slow Jam", "Club", "Tango", "Samba", "Folklore", "Ballad",
    "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock", "Drum Solo", "A capella",
    "Euro-House", "Dance Hall", "Goa", "Drum & Bass", "Club-House", "Hardcore", "Terror",
    "Indie", "BritPop",
    "Afro-Punk",  // published under a slur; renamed as other tag libraries do
    "Polsk Punk", "Beat", "Christian Gangsta Rap", "Heavy Metal", "Black Metal", "Crossover",
    "Contemporary Christian", "Christian Rock", "Merengue", "Salsa", "Thrash Metal", "Anime",
    "JPop", "SynthPop",
};

namespace {

const int kHeaderSize = 10;

enum Field { Title = 1, Artist, Album, Genre, Comment, Copyright, Year, Track };

struct FrameName { const char *id; Field field; };
const int kFrameNames = 8;
const FrameName id3v234_tag[kFrameNames] = {
    {"TIT2", Title}, {"TPE1", Artist}, {"TALB", Album}, {"TCON", Genre},
    {"COMM", Comment}, {"TCOP", Copyright}, {"TYER", Year}, {"TRCK", Track},
};
const FrameName id3v22_tag[kFrameNames] = {
    {"TT2", Title}, {"TP1", Artist}, {"TAL", Album}, {"TCO", Genre},
    {"COM", Comment}, {"TCR", Copyright}, {"TYE", Year}, {"TRK", Track},
};

quint32 bigEndian32(const uchar *p)
{
    // The casts come before the shifts because a byte of 0x80 or more shifted by 24 would not fit
    // a signed int.
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

// 7 bits of each byte, most significant first.
qint64 syncsafe(const uchar *p)
{
    // The top bit of each byte is dropped: 00 00 07 76 gives 7 * 128 + 118 = 1014. Results stay
    // below 2^28, which lets read_id3v2 narrow the count to int.
    return qint64(p[0] & 0x7F) << 21 | (p[1] & 0x7F) << 14 | (p[2] & 0x7F) << 7 | (p[3] & 0x7F);
}

// Whether `length` bytes from `offset` lie inside a block of `size` bytes.
bool inside(qint64 offset, qint64 length, qint64 size)
{
    // Subtracting instead of adding offset and length rules out overflow. Offset 10 and length 20
    // in a block of 25 fail, as only 15 bytes remain.
    return offset >= 0 && length >= 0 && offset <= size && length <= size - offset;
}

// Text in one of the four ID3v2 encodings; `bigEndian` names the byte
// order of encoding 1, whose mark the caller has read.
QString decode(int encoding, const uchar *p, qint64 length, bool bigEndian)
{
    const char *bytes = reinterpret_cast<const char *>(p);
    switch (encoding) {
    // Encoding 0 is Latin-1 by the standard, but Chinese tags often hold GBK under it, so it is
    // read as GB18030.
    case 0: return TagText::fromGb18030(bytes, length);
    case 1: return TagText::fromUtf16(bytes, length, bigEndian);
    case 2: return TagText::fromUtf16(bytes, length, true);
    case 3: return TagText::fromUtf8(bytes, length);
    default: return TagText::fromUtf16(bytes, length, false);  // invalid: read as UTF-16LE
    }
}

// Offset behind the zero terminator of a text that starts at `offset`:
// one zero byte for encodings 0 and 3, two at an even distance for 1 and 2.
// -1 when the terminator is not inside the body.
qint64 skipTerminated(const uchar *body, qint64 size, qint64 offset, int encoding)
{
    const bool wide = encoding == 1 || encoding == 2;
    // Wide text advances in pairs so that zeros from two neighbouring characters are not taken for
    // a terminator: in 41 00 00 4E the middle zeros belong to different characters. A terminator
    // at the very end yields an offset equal to `size`.
    for (qint64 i = offset; wide ? i + 1 < size : i < size; i += wide ? 2 : 1) {
        if (body[i] == 0 && (!wide || body[i + 1] == 0))
            return i + (wide ? 2 : 1);
    }
    return -1;
}

bool readTextFrame(const char *id, const uchar *body, qint64 size, _ID3 &tag, int version)
{
    // Needs at least one byte of body, which v2_34_read ensures by stopping at a frame of size 0.
    const int encoding = body[0];
    QString text;
    if (encoding == 1) {
        if (size <= 2)
            return false;
        const bool little = body[1] == 0xFF && body[2] == 0xFE;
        const bool big = body[1] == 0xFE && body[2] == 0xFF;
        // Encoding 1 depends on its byte order mark; without one the frame is refused, which ends
        // the walk. A body of just the encoding byte and the mark gives an empty text.
        if (!little && !big)
            return false;
        text = decode(encoding, body + 3, size - 3, big);
    } else {
        text = decode(encoding, body + 1, size - 1, false);
    }
    QtUTF16ID3::ID3V2Mapping(id, text, tag, version);
    return true;
}

bool readCommentFrame(const char *id, const uchar *body, qint64 size, _ID3 &tag, int version)
{
    if (size <= 3)
        return true;  // skipped
    const int encoding = body[0];
    if (encoding > 3)
        return false;
    // One encoding byte and three language bytes put the description at offset 4. For 00 "eng" 00
    // "Hi" the terminator is at 4, so the text starts at 5 and has 7 - 5 = 2 bytes.
    qint64 text = skipTerminated(body, size, 4, encoding);  // after encoding and language
    if (text < 0)
        return false;
    if (encoding == 1) {
        // The description and the text each carry their own mark in encoding 1. Just the
        // little-endian one is accepted here, hence the false passed to decode.
        if (!inside(text, 2, size) || body[text] != 0xFF || body[text + 1] != 0xFE)
            return false;
        text += 2;
    }
    QtUTF16ID3::ID3V2Mapping(id, decode(encoding, body + text, size - text, false), tag, version);
    return true;
}

bool readPictureFrame(const uchar *body, qint64 size, const _ID3 &tag)
{
    const int encoding = body[0];
    if (encoding > 3)
        return false;
    // The MIME type is single-byte text whatever the frame's encoding, so 0 is passed here; the
    // encoding applies to the description, which follows the picture type byte.
    const qint64 pictureType = skipTerminated(body, size, 1, 0);  // after the MIME type
    if (pictureType < 0 || pictureType >= size)
        return false;
    const qint64 picture = skipTerminated(body, size, pictureType + 1, encoding);
    if (picture < 0)
        return false;
    // With an empty path the frame's layout is still checked but nothing is written. A file that
    // cannot be opened or written does not stop the walk either.
    if (!tag.picturePath.isEmpty()) {
        // QSaveFile leaves an existing picture in place until the commit, and the length
        // comparison tells commitChecked whether all bytes were written.
        QSaveFile file(tag.picturePath);
        if (file.open(QIODevice::WriteOnly)) {
            const qint64 length = size - picture;
            commitChecked(file, file.write(reinterpret_cast<const char *>(body + picture), length) == length);
        }
    }
    return true;
}

} // namespace

MB::MusicInfor QtUTF16ID3::CovertMP3PathToMusicNode(const QString &path)
{
    MB::MusicInfor song;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return song;
    // Zero filling makes a short or failed read harmless to the parser: the missing part has no
    // "ID3" marker and no frame identifier, so parsing stops there.
    QByteArray window(kReadSize, '\0');
    file.read(window.data(), kReadSize);
    file.close();

    _ID3 tag;
    char *buffer = window.data();
    // The result is ignored on purpose of keeping partial data: fields set before a damaged frame
    // still reach the song.
    read_id3v2(buffer, tag);

    song.Title = tag.title;
    song.Artist = tag.artist;
    song.Album = tag.album;
    song.Genre = tag.genre;
    song.Comment = tag.comment;
    // Text that is not a whole number was stored as 0 by toInt, so the song's year then stays
    // empty.
    if (tag.year > 0)
        song.Year = QString::number(tag.year);
    return song;
}

bool QtUTF16ID3::read_id3v2(char *&buffer, _ID3 &tag)
{
    const auto *header = reinterpret_cast<const uchar *>(buffer);
    if (std::memcmp(header, "ID3", 3) != 0)
        return false;
    const int version = header[3];
    if (version < 2 || version > 4)
        return false;
    const int flags = header[5];
    // Bit 0x80 marks an unsynchronised tag, whose inserted bytes would have to be removed before
    // its contents could be read. Bit 0x40 means compression in 2.2 but an extended header in
    // later versions.
    if ((flags & 0x80) || (version == 2 && (flags & 0x40)))
        return false;
    const qint64 tagSize = syncsafe(header + 6);
    if (version == 2)
        return true;  // frames of 2.2 tags are not read

    qint64 start = kHeaderSize;
    qint64 count = tagSize;
    if (flags & 0x40) {
        if (tagSize <= 3)
            return false;
        if (version == 3) {
            const qint32 extended = qint32(bigEndian32(header + 10));
            if (extended < 0)
                return false;
            // In 2.3 the stated size leaves out its own four bytes. With a tag of 500 bytes and a
            // size of 6, frames start at 14 + 6 = 20 and 500 - 6 - 4 = 490 bytes remain.
            if (extended == 6 || extended == 10) {
                start = 14 + qint64(extended);
                count = tagSize - extended - 4;
            }
        } else {
            // The same tag as 2.4 with a size of 6 starts its frames at 16 and leaves 494 bytes.
            const qint64 extended = syncsafe(header + 10);  // counts its own four bytes
            start = kHeaderSize + extended;
            count = tagSize - extended;
        }
        if (count < 0)
            return false;
    }
    // Tested before the cursor is formed, so it cannot point past the window. A remainder too
    // small for a frame counts as complete, as it does in v2_34_read.
    if (start > kReadSize)
        return count <= kHeaderSize;  // the frames lie beyond the window
    char *cursor = buffer + start;
    return v2_34_read(cursor, tag, int(count), version, buffer + kReadSize);
}

bool QtUTF16ID3::v2_34_read(char *&cursor, _ID3 &tag, int count, int version, const char *end)
{
    const auto *base = reinterpret_cast<const uchar *>(cursor);
    // Two limits apply: `remaining` is what the tag announces, `available` what the window really
    // holds. Both must cover a frame before its body is read.
    const qint64 available = end - cursor;
    qint64 remaining = count;
    qint64 offset = 0;
    bool complete = false;
    for (;;) {
        if (remaining <= kHeaderSize) {
            complete = true;
            break;
        }
        if (!inside(offset, kHeaderSize, available))
            break;
        const uchar *header = base + offset;
        // The versions read the same bytes differently: 00 00 01 00 is 128 in 2.4 but 256 in 2.3.
        // A 2.3 size with its top bit set turns negative and ends the walk.
        const qint64 size = version == 4 ? syncsafe(header + 4) : qint64(qint32(bigEndian32(header + 4)));
        if (size < 0)
            break;
        remaining -= size + kHeaderSize;
        // Zero padding behind the last frame stops the walk here too, so the result is false for a
        // padded tag although its frames were stored.
        if (remaining < 0 || size == 0 || header[0] == 0)
            break;
        if (!inside(offset + kHeaderSize, size, available))
            break;

        // The terminating zero is needed by strcmp below and by strlen in ID3V2Mapping.
        const char id[5] = {char(header[0]), char(header[1]), char(header[2]), char(header[3]), 0};
        const uchar *body = header + kHeaderSize;
        bool ok = true;
        if (id[0] == 'T')
            ok = readTextFrame(id, body, size, tag, version);
        else if (std::strcmp(id, "COMM") == 0)
            ok = readCommentFrame(id, body, size, tag, version);
        else if (std::strcmp(id, "APIC") == 0)
            ok = readPictureFrame(body, size, tag);
        if (!ok)
            break;
        // Reached just for accepted or ignored frames, so on a stop the caller's cursor is left at
        // the first frame not consumed.
        offset += kHeaderSize + size;
    }
    cursor += offset;
    return complete;
}

void QtUTF16ID3::ID3V2Mapping(const char *frameId, const QString &text, _ID3 &tag, int version)
{
    const FrameName *table = version == 2 ? id3v22_tag : id3v234_tag;
    const size_t idLength = version == 2 ? 3 : 4;
    // Also turns away an identifier with a zero byte inside, which strlen sees as shorter.
    if (std::strlen(frameId) != idLength)
        return;
    const FrameName *found = std::find_if(table, table + kFrameNames, [&](const FrameName &row) {
        return std::strncmp(frameId, row.id, idLength) == 0;
    });
    if (found == table + kFrameNames)
        return;

    switch (found->field) {
    case Title: tag.title = text; break;
    case Artist: tag.artist = text; break;
    case Album: tag.album = text; break;
    case Comment: tag.comment = text; break;
    case Copyright: tag.copyright = text; break;
    case Year: tag.year = text.toInt(); break;
    case Track: tag.track = text.toInt(); break;
    case Genre:
        // "(17)" and "(17)Rock" refer to the genre list; a reference outside
        // the list leaves the genre as it was, and text that is no number
        // after "(" is kept as written.
        if (text.startsWith(QLatin1Char('(')) && text.size() > 2) {
            // Starts behind the bracket and stops at the first non-digit: for "(17)Rock" it ends
            // at 3, so mid(1, 2) yields "17".
            int digits = 1;
            while (digits < text.size() && text[digits] >= QLatin1Char('0') && text[digits] <= QLatin1Char('9'))
                ++digits;
            if (digits == 1) {
                tag.genre = text;
                break;
            }
            bool ok = false;
            const int n = text.mid(1, digits - 1).toInt(&ok);
            // A digit run too long for an int clears `ok`, and the genre then stays unchanged. The
            // bound keeps the index inside genre_table.
            if (ok && n >= 0 && n < kGenreCount)
                tag.genre = QString::fromLatin1(genre_table[n]);
        } else {
            tag.genre = text;
        }
        break;
    }
}
