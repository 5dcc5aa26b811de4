/*
 * Answers a set of URL paths on a TestService with replies made from state that a test has put in
 * beforehand. The constructor ties one answer method to a path and HTTP method; when a request
 * comes in, a reply fixed for its path is returned if there is one, and otherwise that method
 * runs. Setters run on the test's thread and answers on the service's workers, so the shared maps
 * and lists are accessed under one mutex.
 */
#include "tests/service/ServiceProtocol.h"

namespace HarmovoService {

namespace Paths {
// These strings serve twice: as the exact path a handler is installed under and as the key that
// setReply and clearReply expect.
const char *const login = "/miniportal2_member/login.action";
const char *const favouritesUpload = "/miniportal2_member/addPlayListAction.action";
const char *const favouritesDownload = "/miniportal2_member/downloadPlayListAction.action";
const char *const lyrics = "/miniportal2/getLyricAction!getLyric.action";
const char *const artistPicture = "/miniportal2/getPersonPhotoAction!getPersonPhoto.action";
const char *const freeListen = "/miniportal2/anyListenAction!obtainAnyListen.action";
const char *const searchPage = "/miniportal2/pcsearchAction!searchMainResult.action";
const char *const ringPage = "/miniportal2/ringAction!detail.action";
const char *const mvPage = "/miniportal2/mv/play.html";
const char *const startPage = "/miniportal2/default/index.html";
const char *const userFrame = "/miniportal2/default/user.html";
const char *const bannerPage = "/clientad/ad/adflash.htm";
const char *const adInfo = "/clientad/adinfo.ini";
const char *const secondBanner = "/clientad/ad/second.htm";
const char *const logUpload = "/PCClientLog/log.html";
} // namespace Paths

ServiceProtocol::ServiceProtocol(TestService &service)
    : m_service(service)
{
    install("GET", Paths::login, &ServiceProtocol::answerLogin);
    install("POST", Paths::favouritesUpload, &ServiceProtocol::answerUpload);
    install("GET", Paths::favouritesDownload, &ServiceProtocol::answerDownload);
    install("GET", Paths::lyrics, &ServiceProtocol::answerLyrics);
    install("GET", Paths::artistPicture, &ServiceProtocol::answerPicture);
    install("GET", Paths::freeListen, &ServiceProtocol::answerFreeListen);
    install("GET", Paths::searchPage, &ServiceProtocol::answerSearchPage);
    install("GET", Paths::ringPage, &ServiceProtocol::answerRingPage);
    install("GET", Paths::mvPage, &ServiceProtocol::answerMvPage);
    install("GET", Paths::startPage, &ServiceProtocol::answerStartPage);
    install("GET", Paths::userFrame, &ServiceProtocol::answerUserFrame);
    install("GET", Paths::bannerPage, &ServiceProtocol::answerBanner);
    // Both banner paths share one answer method, yet a reply can be fixed for one without changing
    // the other, because fixed replies are looked up by path.
    install("GET", Paths::secondBanner, &ServiceProtocol::answerBanner);
    install("GET", Paths::adInfo, &ServiceProtocol::answerAdInfo);
    install("POST", Paths::logUpload, &ServiceProtocol::answerLogUpload);
}

void ServiceProtocol::install(const std::string &method, const std::string &path,
                              Reply (ServiceProtocol::*answer)(const RequestRecord &))
{
    // The handler keeps a pointer to this object, so the object has to live for as long as the
    // service may answer requests.
    m_service.handle(method, path, [this, path, answer](const RequestRecord &rec) {
        {
            // The lock covers only the lookup and the copy of the fixed reply. It is released
            // before the answer method runs, because std::mutex is not recursive and that method
            // may need to lock it itself.
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto fixed = m_fixed.find(path);
            if (fixed != m_fixed.end())
                return fixed->second;
        }
        return (this->*answer)(rec);
    });
}

void ServiceProtocol::addAccount(const Account &account)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Duplicates are not checked; findAccount returns the first match in the order of adding.
    m_accounts.push_back(account);
}

void ServiceProtocol::setFavourites(const std::string &loginName, const std::string &document)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_favourites[loginName] = document;
    // A time left from an earlier upload would otherwise be taken for the time of this document.
    m_uploadTimes.erase(loginName);
}

std::string ServiceProtocol::favourites(const std::string &loginName) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_favourites.find(loginName);
    // An unknown login and a stored empty document both give an empty string.
    return it == m_favourites.end() ? std::string() : it->second;
}

void ServiceProtocol::addLyrics(const std::string &singer, const std::string &title, const std::string &lrc)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lyrics[{singer, title}] = lrc;
}

void ServiceProtocol::addPicture(const std::string &singer, const std::string &bytes, const std::string &contentType)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pictures[singer] = Picture{bytes, contentType};
}

void ServiceProtocol::setSongs(const std::vector<Song> &songs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_songs = songs;
}

void ServiceProtocol::setReply(const std::string &path, const Reply &reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The map is consulted on each request, so this takes effect on endpoints that are already
    // installed.
    m_fixed[path] = reply;
}

void ServiceProtocol::clearReply(const std::string &path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fixed.erase(path);
}

// Callers hold m_mutex.
const Account *ServiceProtocol::findAccount(const RequestRecord &rec, const char *nameKey) const
{
    // The result points into m_accounts and is valid only under the lock, since addAccount may
    // move the elements. A parameter missing from the request compares as an empty string.
    for (const Account &account : m_accounts) {
        if (account.loginName == rec.param(nameKey) && account.passwordCipher == rec.param("password"))
            return &account;
    }
    return nullptr;
}

Reply ServiceProtocol::xmlReply(const std::string &document, int status)
{
    Reply reply;
    reply.status = status;
    reply.contentType = "text/xml; charset=utf-8";
    reply.body = document;
    return reply;
}

std::string ServiceProtocol::escape(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    // One pass over the input keeps the ampersands of inserted entities from being escaped again:
    // R&B becomes R&amp;B.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace HarmovoService
