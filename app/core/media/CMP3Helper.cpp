/*
 * Checks for an ID3v2 header, then walks the frames behind it and fills one text of SMp3Info for
 * each identifier listed in kFields. AnalysisMp3ID3Info drives the walk, takes the tag's length
 * from GetID3HeaderSize and leaves the decoding of a body to decodeContent. Reading a further
 * frame means a new row in kFields, with code only where its body has a layout of its own.
 */
#include "app/core/media/CMP3Helper.h"

#include "app/core/media/TagText.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

using namespace Harmovo;

namespace {

const int kHeaderSize = 10;

struct FrameField { const char *id; QString SMp3Info::*field; int skip; };

// Frames with a text encoding byte skip it; USLT also skips its language
// and two more bytes.
const FrameField kFields[] = {
    {"tit2", &SMp3Info::title, 1},         {"tit3", &SMp3Info::subtitle, 1},
    {"talb", &SMp3Info::album, 1},         {"tpe1", &SMp3Info::artist, 1},
    {"tlen", &SMp3Info::lengthText, 1},    {"uslt", &SMp3Info::lyrics, 6},
    {"tdrc", &SMp3Info::recordingTime, 1}, {"tcon", &SMp3Info::genre, 1},
    {"trck", &SMp3Info::track, 1},         {"poss", &SMp3Info::position, 0},
    {"comm", &SMp3Info::comment, 1},       {"priv", &SMp3Info::privateData, 1},
    {"tdtg", &SMp3Info::taggingTime, 1},   {"tcom", &SMp3Info::composer, 1},
    {"txxx", &SMp3Info::userText, 1},      {"mcdi", &SMp3Info::cdIdentifier, 0},
    {"ufid", &SMp3Info::fileIdentifier, 0},
};

bool isId3Marker(const char *data)
{
    return QByteArray(data, 3).toLower() == "id3";
}

QString wideText(const char *p, qint64 length)
{
    return TagText::fromUtf16(p, length, false);
}

QString decodeContent(const FrameField &frame, const char *content, qint64 length)
{
    if (std::strcmp(frame.id, "poss") == 0) {
        // One byte is passed over and the next four are read most significant first: 00 00 01 2C
        // gives "300".
        if (length < 5)
            return QString();
        const auto *p = reinterpret_cast<const uchar *>(content + 1);
        return QString::number(quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]);
    }
    if (std::strcmp(frame.id, "uslt") == 0) {
        // The lyrics follow the description's zero character.
        for (qint64 i = 0; i + 1 < length; i += 2) {
            if (content[i] == 0 && content[i + 1] == 0)
                return wideText(content + i + 2, length - i - 2);
        }
        return QString();
    }
    // The mark in the body picks the encoding, since the encoding byte was skipped unread. Without
    // the casts a signed char holding FF would compare as -1 and never match.
    if (length >= 2 && uchar(content[0]) == 0xFF && uchar(content[1]) == 0xFE)
        return wideText(content + 2, length - 2);
    return TagText::fromGb18030(content, length);
}

} // namespace

int CMP3Helper::GetID3HeaderSize(const char *data, int size)
{
    if (!data || size < kHeaderSize || !isId3Marker(data))
        return -1;
    const auto *p = reinterpret_cast<const uchar *>(data + 6);
    // Seven bits of each byte count: 00 00 02 01 gives 2 * 128 + 1 = 257. The largest result is
    // 2^28 - 1, so an int holds it.
    return (p[0] & 0x7F) << 21 | (p[1] & 0x7F) << 14 | (p[2] & 0x7F) << 7 | (p[3] & 0x7F);
}

bool CMP3Helper::AnalysisMp3ID3Info(const char *data, int size, SMp3Info *info)
{
    // Reset even when there is no tag; the texts are not cleared, so a reused record keeps its old
    // ones.
    info->length = 0;
    const int tagSize = GetID3HeaderSize(data, size);
    if (tagSize < 0)
        return true;
    const qint64 end = std::min<qint64>(size, qint64(kHeaderSize) + tagSize);
    qint64 frame = kHeaderSize;
    while (frame < tagSize && frame + kHeaderSize <= end) {
        const char *header = data + frame;
        const QByteArray id = QByteArray(header, 4).toLower();
        const auto *s = reinterpret_cast<const uchar *>(header + 5);  // last three size bytes
        const qint64 bodySize = qint64(s[0]) << 16 | s[1] << 8 | s[2];
        const qint64 body = frame + kHeaderSize;
        if (bodySize > end - body)
            break;
        // Moving on before the lookup lets the continue below reach the next frame, and the ten
        // header bytes ensure progress even with an empty body.
        frame = body + bodySize;

        const auto found = std::find_if(std::begin(kFields), std::end(kFields),
                                        [&id](const FrameField &f) { return id == f.id; });
        // A body shorter than its skip would give decodeContent a negative length.
        if (found == std::end(kFields) || bodySize < found->skip)
            continue;
        const QString text = decodeContent(*found, data + body + found->skip, bodySize - found->skip);
        const QString trimmed = text.trimmed();
        // Text of blanks alone is stored untrimmed. A repeated frame replaces the earlier text.
        info->*found->field = trimmed.isEmpty() ? text : trimmed;
        if (found->field == &SMp3Info::lengthText)
            info->length = info->lengthText.toUInt();
    }
    return true;
}
