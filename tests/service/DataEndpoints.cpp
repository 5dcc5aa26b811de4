// The data requests: lyrics, artist pictures and the free-listen list.

#include "tests/service/ServiceProtocol.h"

#include <QByteArray>

#include <cstdlib>

namespace HarmovoService {

std::string ServiceProtocol::lyricsDocument(const std::string &lrc)
{
    const QByteArray base64 = QByteArray::fromStdString(lrc).toBase64();
    return "<result>\n <lyric>" + base64.toStdString() + "</lyric>\n</result>\n";
}

namespace {

std::string beforeRootEnd(const std::string &document, const std::string &insert)
{
    const size_t end = document.rfind("</");
    return end == std::string::npos ? document + insert : document.substr(0, end) + insert + document.substr(end);
}

} // namespace

std::string ServiceProtocol::deepened(const std::string &document, int depth)
{
    std::string branch;
    branch.reserve(size_t(depth) * 7);
    for (int i = 0; i < depth; ++i)
        branch += "<n>";
    for (int i = 0; i < depth; ++i)
        branch += "</n>";
    return beforeRootEnd(document, branch);
}

std::string ServiceProtocol::padded(const std::string &document, size_t bytes)
{
    const size_t frame = document.size() + 7; // "<!--" and "-->"
    return beforeRootEnd(document, "<!--" + std::string(bytes > frame ? bytes - frame : 0, 'x') + "-->");
}

std::string ServiceProtocol::songsDocument(const std::vector<Song> &songs)
{
    std::string doc = "<playlist>\n <songs>\n";
    for (const Song &song : songs) {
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
    const long wanted = std::strtol(rec.param("num").c_str(), nullptr, 10);
    std::vector<Song> chosen;
    for (const Song &song : m_songs) {
        if (static_cast<long>(chosen.size()) >= wanted)
            break;
        if (genre.empty() || song.genre.empty() || song.genre == genre)
            chosen.push_back(song);
    }
    return xmlReply(songsDocument(chosen));
}

} // namespace HarmovoService
