// The service's web pages. They speak to the program only through the
// bridge object "Vantor" that the program puts into its pages; every action
// is a named function (tests call them by name) and every result goes into
// the document. ES5 only: the page engine is QtWebKit.

#include "tests/service/ServiceProtocol.h"

#include "app/core/DesBase64.h"

#include <QByteArray>
#include <QString>

#include <cstdio>

namespace HarmovoService {

namespace {

// Leaves only letters, digits and "-._~" as they are. A ":" becomes "%3A" and a space "%20", so
// neither can be mistaken for the separators between fields and between items.
std::string percent(const std::string &text)
{
    return QByteArray::fromStdString(text).toPercentEncoding().toStdString();
}

// The prefix is encoded along with the cipher text, so its own colon arrives as "%3A" and does not
// split the field.
std::string cipherPart(const std::string &text)
{
    const QString cipher = DesBase64::PlainText2CipherText(QString::fromStdString(text));
    return percent("MURL:" + cipher.toStdString());
}

const char *const kPageStyle =
    "body{font-family:sans-serif;font-size:12px;margin:8px;color:#333;background:#fbf7f2}"
    "h1{font-size:14px;margin:0 0 6px}"
    "li{margin:3px 0}"
    "a{color:#a45a3b;margin-left:6px}"
    "#result{color:#777;margin-top:6px}";

// Shared by the pages: the bridge as the page sees it, and the place where
// results are written.
const char *const kPageScript =
    "function bridge(){return typeof Vantor=='object'?Vantor:null;}\n"
    "function report(text){document.getElementById('result').innerHTML='';"
    "document.getElementById('result').appendChild(document.createTextNode(text));}\n";

// Only the title is escaped here. Script, body and onload go in as they stand, so callers must
// escape request and song text first, and onload may hold no double quote. The shared script comes
// before the page's own, and the "result" element that report() writes to is added to every page
// built here.
std::string htmlPage(const std::string &title, const std::string &script, const std::string &body,
                     const std::string &onload = std::string())
{
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + ServiceProtocol::escape(title)
        + "</title>\n<style>" + kPageStyle + "</style>\n<script>\n" + kPageScript + script
        + "</script></head>\n<body" + (onload.empty() ? std::string() : " onload=\"" + onload + "\"") + ">\n"
        + body + "<div id=\"result\"></div>\n</body></html>\n";
}

// The charset is named because the pages hold Chinese text as UTF-8.
Reply htmlReply(const std::string &html)
{
    Reply reply;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = html;
    return reply;
}

} // namespace

std::string ServiceProtocol::jsString(const std::string &text)
{
    std::string out = "\"";
    // Unsigned, since a signed char would make UTF-8 bytes negative and catch them in the test for
    // control characters.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\' || c == '<' || c == '>' || c == '&' || c == '\'' || c < 0x20) {
            // An escape is six characters plus the closing zero, so eight are enough.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// Nine fields with ":" between them: address, library id, title, artist, album, seconds, an empty
// one, the song's address under "/lib/" and the play flag. The library id goes in unencoded and so
// must hold neither ":" nor a space. Whole seconds are cut, not rounded: 183999 ms gives 183.
std::string ServiceProtocol::songDescriptor(const Song &song, const std::string &baseUrl, bool playNow)
{
    return cipherPart(song.src) + ":" + song.libId + ":" + percent(song.title) + ":" + percent(song.artist) + ":"
        + percent(song.album) + ":" + std::to_string(song.lengthMs / 1000) + "::"
        + percent(baseUrl + "/lib/" + song.libId) + ":" + (playNow ? "T" : "");
}

// A download item as the download manager reads it: address, library id,
// title, artist, album, length, lyrics address, size and one extra header,
// the address "MURL:"-enciphered.
static std::string downloadItem(const Song &song)
{
    // The ending "::0:" stands for an empty lyrics address, a size of 0 and an empty header.
    return cipherPart(song.src) + ":" + song.libId + ":" + percent(song.title) + ":" + percent(song.artist) + ":"
        + percent(song.album) + ":" + std::to_string(song.lengthMs / 1000) + "::0:";
}

// Builds a script array and a visible list side by side; the number in each link is the song's
// index in the array, so both must keep the same order. It takes no lock, as the page methods
// calling it with m_songs already hold the mutex. The fixed element ids allow one list per page.
std::string ServiceProtocol::songListHtml(const std::vector<Song> &songs) const
{
    const std::string base = m_service.baseUrl();
    std::string script = "var songs=[";
    std::string list = "<ul id=\"songs\">\n";
    for (size_t i = 0; i < songs.size(); ++i) {
        const Song &song = songs[i];
        const std::string n = std::to_string(i);
        // The two descriptors differ only in the last field, so "add" and "play" call the same
        // AddSong and the trailing "T" makes the difference.
        script += std::string(i ? "," : "") + "{add:" + jsString(songDescriptor(song, base, false))
            + ",play:" + jsString(songDescriptor(song, base, true)) + ",title:" + jsString(song.title)
            + ",mv:" + jsString(base + Paths::mvPage + "?id=" + percent(song.libId))
            + ",dl:" + jsString(downloadItem(song)) + "}";
        // The same text needs escape() here in the markup but jsString() in the array above.
        list += "<li class=\"song\">" + escape(song.title) + " - " + escape(song.artist)
            + "<a href=\"javascript:addSong(" + n + ")\">添加</a><a href=\"javascript:playSong(" + n
            + ")\">播放</a><a href=\"javascript:downloadSong(" + n + ")\">下载</a><a href=\"javascript:openMv(" + n
            + ")\">MV</a></li>\n";
    }
    // Without the bridge each function reports "no bridge" and stops. The "all" functions join the
    // items with one space into a single call, which works because spaces inside the items are
    // encoded. Downloads report by the value DownloadSong returns and hand it on to the caller;
    // AddSong's result is not looked at.
    script += "];\n"
              "function addSong(i){var b=bridge();if(!b){report('no bridge');return;}"
              "b.AddSong(songs[i].add);report('added '+songs[i].title);}\n"
              "function playSong(i){var b=bridge();if(!b){report('no bridge');return;}"
              "b.AddSong(songs[i].play);report('playing '+songs[i].title);}\n"
              "function addAll(){var b=bridge();if(!b){report('no bridge');return;}var d=[];"
              "for(var i=0;i<songs.length;++i){d.push(songs[i].add);}b.AddSong(d.join(' '));"
              "report('added '+songs.length);}\n"
              "function downloadSong(i){var b=bridge();if(!b){report('no bridge');return false;}"
              "var ok=b.DownloadSong(songs[i].dl);report(ok?'downloading '+songs[i].title:'no download');return ok;}\n"
              "function downloadAll(){var b=bridge();if(!b){report('no bridge');return false;}var d=[];"
              "for(var i=0;i<songs.length;++i){d.push(songs[i].dl);}var ok=b.DownloadSong(d.join(' '));"
              "report(ok?'downloading '+songs.length:'no download');return ok;}\n"
              "function openMv(i){var b=bridge();if(!b){report('no bridge');return;}"
              "b.QUZO_OpenMVWindow(songs[i].title,songs[i].mv,{cx:480,cy:270},{},{});report('mv '+songs[i].title);}\n";
    list += "</ul>\n<a id=\"addall\" href=\"javascript:addAll()\">全部添加</a> "
            "<a id=\"downloadall\" href=\"javascript:downloadAll()\">全部下载</a>\n";
    return "<script>\n" + script + "</script>\n" + list;
}

Reply ServiceProtocol::answerSearchPage(const RequestRecord &rec)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string type = rec.param("sp.type");
    const std::string word = rec.param("sp.word");
    std::vector<Song> found;
    for (const Song &song : m_songs) {
        // "singer" and "album" search just their own field, "all" searches title, artist and
        // album, and any other type, an empty one included, searches titles only. An empty word
        // matches every song. The comparison is by bytes, so case counts.
        const bool matches = word.empty()
            || (type != "singer" && type != "album" && song.title.find(word) != std::string::npos)
            || ((type == "singer" || type == "all") && song.artist.find(word) != std::string::npos)
            || ((type == "album" || type == "all") && song.album.find(word) != std::string::npos);
        if (matches)
            found.push_back(song);
    }
    // A search without hits shows the whole library, so the list is empty only when the library
    // is.
    if (found.empty())
        found = m_songs;
    // Type and word are repeated in elements of their own, where a test can read what the program
    // sent.
    const std::string body = "<h1>搜索 <span id=\"type\">" + escape(type) + "</span>: <span id=\"word\">"
        + escape(word) + "</span></h1>\n" + songListHtml(found);
    return htmlReply(htmlPage("搜索结果", std::string(), body));
}

// The names shown come from the request, not from the library, so they appear even when no song
// has the id and the list below is empty.
Reply ServiceProtocol::answerRingPage(const RequestRecord &rec)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Song> found;
    for (const Song &song : m_songs) {
        if (song.libId == rec.param("songid"))
            found.push_back(song);
    }
    const std::string body = "<h1>彩铃 <span id=\"songid\">" + escape(rec.param("songid"))
        + "</span></h1>\n<p><span id=\"musicName\">" + escape(rec.param("musicName"))
        + "</span> - <span id=\"personName\">" + escape(rec.param("personName"))
        + "</span> - <span id=\"albumsName\">" + escape(rec.param("albumsName")) + "</span></p>\n"
        + songListHtml(found);
    return htmlReply(htmlPage("彩铃", std::string(), body));
}

Reply ServiceProtocol::answerMvPage(const RequestRecord &rec)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string id = rec.param("id");
    // Stays as the title when the id is unknown, so the page is served in any case.
    std::string title = "MV " + id;
    for (const Song &song : m_songs) {
        if (song.libId == id)
            title = song.title + " - " + song.artist;
    }
    // showVideo() runs on load: it sizes the window, sets its title and fills the history. Adding,
    // deleting and clearing each list the history again from the bridge, so the page shows what
    // the program holds and keeps no copy. listHistory() returns the count for callers by name.
    const std::string script =
        "var title=" + jsString(title) + ";\n"
        "function showVideo(){var b=bridge();if(!b){report('no bridge');return;}"
        "b.QUZO_ResizeMVWindow({cx:640,cy:360});b.QUZO_SetMVWindowTitle(title);listHistory();}\n"
        "function addHistory(text){bridge().QUZO_AddMVData(text);listHistory();}\n"
        "function deleteHistory(i){bridge().QUZO_DeleteMVData(i);listHistory();}\n"
        "function clearHistory(){bridge().QUZO_ClearMVData();listHistory();}\n"
        "function listHistory(){var b=bridge(),list=document.getElementById('history'),n=b.QUZO_GetMVDataCount();"
        "list.innerHTML='';for(var i=0;i<n;++i){var li=document.createElement('li');"
        "li.appendChild(document.createTextNode(b.QUZO_GetMVData(i)));list.appendChild(li);}"
        "report('历史记录 '+n+' 条');return n;}\n";
    const std::string body = "<div id=\"screen\" style=\"width:620px;height:180px;background:#222;color:#ddd;"
                             "padding:10px\"><h1 id=\"title\">"
        + escape(title) + "</h1></div>\n<h1>历史</h1><ol id=\"history\"></ol>\n";
    // The title is escaped by htmlPage() for the head; the body and the script above each needed
    // their own form of it.
    return htmlReply(htmlPage(title, script, body, "showVideo()"));
}

// The login state as the pages show it: the user's name from the bridge,
// refreshed whenever the program says it changed.
static const char *const kLoginScript =
    "var loginChanges=0;\n"
    "function userName(){var b=bridge();if(!b){return '';}var u=b.QUZO_GetLoginUserInfo();"
    "return u&&u.UserName?u.UserName:'';}\n"
    "function showUser(){var n=userName();document.getElementById('user').innerHTML='';"
    "document.getElementById('user').appendChild(document.createTextNode(n?n:'未登录'));"
    "var i=document.getElementById('login'),o=document.getElementById('logout');"
    "if(i&&o){i.style.display=n?'none':'';o.style.display=n?'':'none';}}\n"
    "function OnSoftLoginStatChanged(){++loginChanges;showUser();}\n";

Reply ServiceProtocol::answerStartPage(const RequestRecord &)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string base = m_service.baseUrl();
    // A login changes the page only when the program calls OnSoftLoginStatChanged(), while
    // logout() also refreshes it at once.
    const std::string script = std::string(kLoginScript)
        + "function login(){var b=bridge();if(b){b.QUZO_BeginLogin();}}\n"
          "function logout(){var b=bridge();if(b){b.QUZO_Logout();showUser();}}\n"
          "function openWindow(){window.open(" + jsString(base + "/miniportal2/default/popup.html") + ");}\n";
    // The markup starts in the logged-out state. showUser() then finds "user", "login" and
    // "logout" by id and shows one of the two links.
    std::string body =
        "<h1>曲库</h1>\n<p>用户: <b id=\"user\">未登录</b> "
        "<a id=\"login\" href=\"javascript:login()\">登录</a> <a id=\"logout\" href=\"javascript:logout()\" "
        "style=\"display:none\">退出</a></p>\n";
    // The clip plays the first song, so an empty library gets no player element.
    if (!m_songs.empty())
        body += "<p id=\"clip\"><object id=\"player\" type=\"audio/x-pn-realaudio-plugin\" data=\""
            + escape(m_songs.front().src) + "\" width=\"172\" height=\"55\"></object> "
            + escape(m_songs.front().title) + "</p>\n";
    body += songListHtml(m_songs);
    // The page offers two ways to a new window, a link with target "_blank" and window.open() from
    // script. The frame's address is a path only and resolves against this page.
    body += "<p><a id=\"blank\" target=\"_blank\" href=\"" + escape(base) + "/miniportal2/default/more.html\">更多</a> "
            "<a id=\"popup\" href=\"javascript:openWindow()\">新窗口</a></p>\n"
            "<iframe name=\"user\" src=\"" + std::string(Paths::userFrame) + "\" width=\"300\" height=\"40\" "
            "frameborder=\"0\"></iframe>\n";
    return htmlReply(htmlPage("Harmovo 曲库", script, body, "showUser()"));
}

// Reads no shared state and so takes no lock. The frame is a document of its own with its own
// loginChanges counter, and having no login or logout link it makes showUser() update the name
// alone.
Reply ServiceProtocol::answerUserFrame(const RequestRecord &)
{
    return htmlReply(htmlPage("用户", kLoginScript, "<p>欢迎 <b id=\"user\">未登录</b></p>\n", "showUser()"));
}

// The advert banner: 300 x 60 with one link. The second banner is the one
// that the advert information file names.
Reply ServiceProtocol::answerBanner(const RequestRecord &rec)
{
    // Any path but the second banner's gets the first banner.
    const bool second = rec.path == Paths::secondBanner;
    const std::string link = m_service.baseUrl() + "/miniportal2/default/more.html";
    // Written out in full instead of through htmlPage(), whose margin and "result" element would
    // not fit a banner filled edge to edge by its link.
    Reply reply = htmlReply(
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>ad</title><style>"
        "body{margin:0;width:300px;height:60px;overflow:hidden;font-family:sans-serif;"
        "background:linear-gradient(90deg,#7d3f28,#c77b59);color:#fff6ec}"
        "a{display:block;width:300px;height:60px;line-height:60px;text-align:center;color:#fff6ec;"
        "text-decoration:none;font-size:18px;font-weight:bold}</style></head><body>"
        "<a id=\"ad\" href=\"" + escape(link) + "\">" + std::string(second ? "苇音音乐 · 新歌" : "苇音音乐 · 每日推荐")
        + "</a></body></html>\n");
    return reply;
}

// Words separated by white space; the second holds "url=" mid-way.
Reply ServiceProtocol::answerAdInfo(const RequestRecord &)
{
    Reply reply;
    // The first match of "url=" lies inside "banner_adurl=", and the address runs from there to
    // the line break.
    reply.body = "[advert]\nbanner_adurl=" + m_service.baseUrl() + Paths::secondBanner + "\nshown=3\n";
    return reply;
}

} // namespace HarmovoService
