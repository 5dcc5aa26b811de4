// The member requests: login and the favourites upload and download.

#include "tests/service/ServiceProtocol.h"

#include <QDateTime>

#include <regex>

namespace HarmovoService {

namespace {

// The document with `uploadtime` on its root element when that is a
// "playlists" element without one; any other document as it stands.
std::string withUploadTime(const std::string &doc, const std::string &time)
{
    // The root's start tag: the first tag that is no declaration, comment
    // or document type.
    std::size_t start = doc.find('<');
    // A comment is skipped to its "-->", because a ">" may stand inside it. If the end is missing,
    // start becomes npos and the document is returned unchanged.
    while (start != std::string::npos && start + 1 < doc.size() && (doc[start + 1] == '?' || doc[start + 1] == '!')) {
        const bool comment = doc.compare(start, 4, "<!--") == 0;
        const std::size_t end = comment ? doc.find("-->", start) : doc.find('>', start);
        start = end == std::string::npos ? end : doc.find('<', end);
    }
    if (start == std::string::npos)
        return doc;
    // The name is compared over its full length, so "playlist" or "playlistsX" is left alone.
    const std::size_t nameEnd = doc.find_first_of(" \t\r\n/>", start + 1);
    const std::size_t tagEnd = doc.find('>', start);
    if (nameEnd == std::string::npos || tagEnd == std::string::npos
        || doc.compare(start + 1, nameEnd - start - 1, "playlists") != 0)
        return doc;
    // The leading white space makes it a whole attribute name: "xuploadtime=" does not count.
    // Static, so the pattern is compiled once.
    static const std::regex uploadTime("\\suploadtime\\s*=");
    // Only the root's start tag is searched; the same attribute on an inner element does not stop
    // the insertion.
    if (std::regex_search(doc.begin() + static_cast<long>(nameEnd), doc.begin() + static_cast<long>(tagEnd), uploadTime))
        return doc;
    return doc.substr(0, nameEnd) + " uploadtime=\"" + time + "\"" + doc.substr(nameEnd);
}

} // namespace

// The user block is written only for an accepted login with a name or an id, so a refused one
// never carries user data. The error code depends only on being non-empty.
std::string ServiceProtocol::loginDocument(bool accepted, const std::string &nickName, const std::string &userId,
                                           const std::string &errorCode)
{
    std::string doc = "<result>\n <login>" + std::string(accepted ? "true" : "false") + "</login>\n";
    if (!errorCode.empty())
        doc += " <errorcode>" + escape(errorCode) + "</errorcode>\n";
    if (accepted && (!nickName.empty() || !userId.empty())) {
        doc += " <userInfo>\n";
        if (!nickName.empty())
            doc += "  <nickname>" + escape(nickName) + "</nickname>\n";
        if (!userId.empty())
            doc += "  <id>" + escape(userId) + "</id>\n";
        doc += " </userInfo>\n";
    }
    return doc + "</result>\n";
}

// The account is looked up and read under the lock. std::mutex is not recursive, so findAccount
// must not lock it again.
Reply ServiceProtocol::answerLogin(const RequestRecord &rec)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const Account *account = findAccount(rec, "name");
    if (!account)
        return xmlReply(loginDocument(false, std::string(), std::string(), "2"));
    return xmlReply(loginDocument(true, account->nickName, account->userId));
}

Reply ServiceProtocol::answerUpload(const RequestRecord &rec)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!findAccount(rec, "name"))
        return xmlReply("<result><errorcode>2</errorcode></result>\n", 403);
    // One document per name: a new upload replaces the old one, and the body is kept as received.
    m_favourites[rec.param("name")] = rec.body;
    // Seventeen digits from year to millisecond, in local time; "hh" counts 24 hours as the format
    // has no am/pm mark.
    m_uploadTimes[rec.param("name")] =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")).toStdString();
    return xmlReply("<result>ok</result>\n");
}

Reply ServiceProtocol::answerDownload(const RequestRecord &rec)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!findAccount(rec, "name"))
        return xmlReply("<result><errorcode>2</errorcode></result>\n", 403);
    const auto it = m_favourites.find(rec.param("name"));
    // A known member who has uploaded nothing gets an empty body, not an error.
    if (it == m_favourites.end())
        return xmlReply(std::string());
    const auto uploaded = m_uploadTimes.find(it->first);
    // The time is put into the answer only, so the stored upload stays as it was sent.
    return xmlReply(uploaded == m_uploadTimes.end() ? it->second : withUploadTime(it->second, uploaded->second));
}

} // namespace HarmovoService
