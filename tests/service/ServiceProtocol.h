#pragma once

// The requests of the online service that the client makes, answered by
// the local service: login, favourites upload and download, lyrics, artist
// pictures, the free-listen list, the service's pages (the portal's start
// page, search, ring-tone, music video) and the advert banner, which call the program's JavaScript bridge
// "Vantor" with the songs of the pool. Each endpoint answers from the state
// set here; a test may instead fix one endpoint's reply (status, type,
// body), and TestService::setFault adds delay, hang or close per path.

#include "tests/service/TestService.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace HarmovoService {

namespace Paths {
extern const char *const login;
extern const char *const favouritesUpload;
extern const char *const favouritesDownload;
extern const char *const lyrics;
extern const char *const artistPicture;
extern const char *const freeListen;
extern const char *const searchPage;
extern const char *const ringPage;
extern const char *const mvPage;
extern const char *const startPage;
extern const char *const userFrame;
extern const char *const bannerPage;
extern const char *const adInfo;
extern const char *const secondBanner;
extern const char *const logUpload;
} // namespace Paths

struct Account
{
    std::string loginName;
    std::string passwordCipher; // what the client sends: the cipher text
    std::string nickName;       // empty: the reply carries none
    std::string userId;         // empty: the reply carries none
};

struct Song
{
    std::string libId;
    std::string title;
    std::string artist;
    std::string album;
    std::string src;
    int lengthMs = 0;
    std::string genre;          // "cn", "en", "jap"; empty belongs to every genre
};

class ServiceProtocol
{
public:
    explicit ServiceProtocol(TestService &service);
    ServiceProtocol(const ServiceProtocol &) = delete;
    ServiceProtocol &operator=(const ServiceProtocol &) = delete;

    void addAccount(const Account &account);

    // Favourites documents by login name: what uploads stored, as received,
    // and what downloads answer (an empty body when none is stored). A
    // download of an uploaded document carries the upload's local time on
    // its root, as uploadtime="yyyyMMddhhmmsszzz"; one set here is answered
    // as it stands.
    void setFavourites(const std::string &loginName, const std::string &document);
    std::string favourites(const std::string &loginName) const;

    // Lyrics by singer and title, as LRC text; the reply carries them in Base64.
    void addLyrics(const std::string &singer, const std::string &title, const std::string &lrc);
    // Picture bytes by singer.
    void addPicture(const std::string &singer, const std::string &bytes,
                    const std::string &contentType = "image/png");
    // The pool the free-listen list is drawn from, in order.
    void setSongs(const std::vector<Song> &songs);

    // One usage-log batch as the log server received it.
    struct LogPost
    {
        std::string contentType;
        std::string body;
        int status = 0;          // what it was answered with
    };
    // The statuses that the next log posts are answered with, in turn;
    // after them every post gets 200.
    void setLogStatuses(const std::vector<int> &statuses);
    std::vector<LogPost> logPosts() const;
    void clearLogPosts();

    // Fixes the reply of one endpoint until cleared.
    void setReply(const std::string &path, const Reply &reply);
    void clearReply(const std::string &path);

    // Reply builders, also for tests that fix a reply.
    static Reply xmlReply(const std::string &document, int status = 200);
    static std::string loginDocument(bool accepted, const std::string &nickName = std::string(),
                                     const std::string &userId = std::string(),
                                     const std::string &errorCode = std::string());
    static std::string lyricsDocument(const std::string &lrc);
    static std::string songsDocument(const std::vector<Song> &songs);
    // A hostile form of a document: a branch nested depth levels deep, or
    // comments that make it bytes long, put before the root's end tag; so
    // many attributes, or one attribute value so long, on the root element.
    static std::string deepened(const std::string &document, int depth);
    static std::string padded(const std::string &document, size_t bytes);
    static std::string widened(const std::string &document, int attributes);
    static std::string stretched(const std::string &document, size_t valueBytes);
    static std::string escape(const std::string &text);
    // A JavaScript string literal (double-quoted) that is safe inside a
    // <script> element.
    static std::string jsString(const std::string &text);
    // The song descriptor that the pages hand to Vantor.AddSong: nine
    // ":"-separated parts, each text part percent-encoded, the song's
    // address "MURL:"-enciphered; playNow sets the last part to "T".
    static std::string songDescriptor(const Song &song, const std::string &baseUrl, bool playNow);

private:
    // Installs one endpoint; a fixed reply of its path takes precedence.
    void install(const std::string &method, const std::string &path,
                 Reply (ServiceProtocol::*answer)(const RequestRecord &));
    const Account *findAccount(const RequestRecord &rec, const char *nameKey) const;

    Reply answerLogin(const RequestRecord &rec);
    Reply answerUpload(const RequestRecord &rec);
    Reply answerDownload(const RequestRecord &rec);
    Reply answerLyrics(const RequestRecord &rec);
    Reply answerPicture(const RequestRecord &rec);
    Reply answerFreeListen(const RequestRecord &rec);
    Reply answerSearchPage(const RequestRecord &rec);
    Reply answerRingPage(const RequestRecord &rec);
    Reply answerMvPage(const RequestRecord &rec);
    Reply answerStartPage(const RequestRecord &rec);
    Reply answerUserFrame(const RequestRecord &rec);
    Reply answerBanner(const RequestRecord &rec);
    Reply answerAdInfo(const RequestRecord &rec);
    Reply answerLogUpload(const RequestRecord &rec);
    // The list of songs with their add, play and music-video calls.
    std::string songListHtml(const std::vector<Song> &songs) const;

    struct Picture
    {
        std::string bytes;
        std::string contentType;
    };

    TestService &m_service;
    mutable std::mutex m_mutex;
    std::vector<Account> m_accounts;
    std::map<std::string, std::string> m_favourites;
    // When each login's stored document was uploaded; none for set ones.
    std::map<std::string, std::string> m_uploadTimes;
    std::map<std::pair<std::string, std::string>, std::string> m_lyrics;
    std::map<std::string, Picture> m_pictures;
    std::vector<Song> m_songs;
    std::map<std::string, Reply> m_fixed;
    std::vector<int> m_logStatuses;
    std::vector<LogPost> m_logPosts;
};

} // namespace HarmovoService
