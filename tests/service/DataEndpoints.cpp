// The data requests: lyrics, artist pictures and the free-listen list.

#include "tests/service/ServiceProtocol.h"

#include <QByteArray>

#include <algorithm>
#include <cstdlib>

namespace HarmovoService {

// Base64 keeps line breaks and markup in the lyrics from touching the XML: "abc" is sent as
// "YWJj". Empty lyrics give an empty element.
std::string ServiceProtocol::lyricsDocument(const std::string &lrc)
{
    const QByteArray base64 = QByteArray::fromStdString(lrc).toBase64();
    return "<result>\n <lyric>" + base64.toStdString() + "</lyric>\n</result>\n";
}

namespace {

// Takes the last "</" as the root's end tag: "<a><b/></a>" with "x" becomes "<a><b/>x</a>".
// Without an end tag the text goes at the end.
std::string beforeRootEnd(const std::string &document, const std::string &insert)
{
    const size_t end = document.rfind("</");
    return end == std::string::npos ? document + insert : document.substr(0, end) + insert + document.substr(end);
}

} // namespace

std::string ServiceProtocol::deepened(const std::string &document, int depth)
{
    std::string branch;
    // Seven characters a level, three for "<n>" and four for "</n>".
    branch.reserve(size_t(depth) * 7);
    for (int i = 0; i < depth; ++i)
        branch += "<n>";
    for (int i = 0; i < depth; ++i)
        branch += "</n>";
    return beforeRootEnd(document, branch);
}

std::string ServiceProtocol::padded(const std::string &document, size_t bytes)
{
    // In comments of 64 KiB, so that only the size is past a limit.
    const size_t run = 64 * 1024;
    // A document already at or above the wanted size gets no padding; otherwise the result is
    // exactly `bytes` long.
    size_t left = bytes > document.size() ? bytes - document.size() : 0;
    std::string padding;
    padding.reserve(left);
    while (left > 0) {
        const size_t size = std::min(run, left);
        // Seven is the length of "<!--" and "-->" together. A shorter rest is filled with spaces,
        // so 65540 missing bytes become one comment of 65536 and four spaces.
        padding += size >= 7 ? "<!--" + std::string(size - 7, 'x') + "-->" : std::string(size, ' ');
        left -= size;
    }
    return beforeRootEnd(document, padding);
}

namespace {

// Inserts attributes into the start tag of the root element.
std::string intoRootTag(const std::string &document, const std::string &attributes)
{
    size_t at = 0;
    while ((at = document.find('<', at)) != std::string::npos
           && (document.compare(at, 2, "<?") == 0 || document.compare(at, 2, "<!") == 0))
        ++at;
    if (at == std::string::npos)
        return document;
    // The attributes go straight behind the element name, before those already there: "<result>"
    // becomes "<result a0="1">".
    const size_t nameEnd = document.find_first_of(" \t\r\n/>", at + 1);
    return document.substr(0, nameEnd) + attributes + document.substr(nameEnd);
}

} // namespace

// Numbered names keep the document well-formed, since XML forbids the same attribute twice in a
// tag.
std::string ServiceProtocol::widened(const std::string &document, int attributes)
{
    std::string inserted;
    // An attribute takes six characters plus its digits, so twelve suffice up to a999999.
    inserted.reserve(size_t(attributes) * 12);
    for (int i = 0; i < attributes; ++i)
        inserted += " a" + std::to_string(i) + "=\"1\"";
    return intoRootTag(document, inserted);
}

// Here a single value grows, where widened() grows the number of attributes.
std::string ServiceProtocol::stretched(const std::string &document, size_t valueBytes)
{
    return intoRootTag(document, " long=\"" + std::string(valueBytes, 'v') + "\"");
}

std::string ServiceProtocol::songsDocument(const std::vector<Song> &songs)
{
    std::string doc = "<playlist>\n <songs>\n";
    for (const Song &song : songs) {
        // The length stays in milliseconds, unlike the whole seconds of songDescriptor().
        doc += "  <song libID=\"" + escape(song.libId) + "\" src=\"" + escape(song.src) + "\" length=\""
            + std::to_string(song.lengthMs) + "\" type=\"LIB\">\n";
        doc += "   <info Title=\"" + escape(song.title) + "\" Artist=\"" + escape(song.artist) + "\" Album=\""
            + escape(song.album) + "\"/>\n  </song>\n";
    }
    return doc + " </songs>\n</playlist>\n";
}

Reply ServiceProtocol::answerLyrics(const RequestRecord &rec)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_lyrics.find({rec.param("personName"), rec.param("musicName")});
    // Unknown lyrics are answered with an empty result element, whereas a missing picture is a
    // 404.
    if (it == m_lyrics.end())
        return xmlReply("<result/>\n");
    return xmlReply(lyricsDocument(it->second));
}

Reply ServiceProtocol::answerPicture(const RequestRecord &rec)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_pictures.find(rec.param("personName"));
    if (it == m_pictures.end()) {
        Reply missing;
        missing.status = 404;
        missing.body = "no picture";
        return missing;
    }
    Reply reply;
    reply.contentType = it->second.contentType;
    reply.body = it->second.bytes;
    return reply;
}

Reply ServiceProtocol::answerFreeListen(const RequestRecord &rec)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string genre = rec.param("color");
    // Text that is no number gives 0, and the check before each push then leaves the list empty.
    // The signed comparison does the same for negative counts.
    const long wanted = std::strtol(rec.param("num").c_str(), nullptr, 10);
    std::vector<Song> chosen;
    for (const Song &song : m_songs) {
        if (static_cast<long>(chosen.size()) >= wanted)
            break;
        // An empty "color" takes every song, and a song without a genre fits any "color".
        if (genre.empty() || song.genre.empty() || song.genre == genre)
            chosen.push_back(song);
    }
    return xmlReply(songsDocument(chosen));
}

} // namespace HarmovoService
