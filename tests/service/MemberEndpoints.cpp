// The member requests: login and the favourites upload and download.

#include "tests/service/ServiceProtocol.h"

namespace HarmovoService {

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
    m_favourites[rec.param("name")] = rec.body;
    return xmlReply("<result>ok</result>\n");
}

Reply ServiceProtocol::answerDownload(const RequestRecord &rec)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!findAccount(rec, "name"))
        return xmlReply("<result><errorcode>2</errorcode></result>\n", 403);
    const auto it = m_favourites.find(rec.param("name"));
    return xmlReply(it == m_favourites.end() ? std::string() : it->second);
}

} // namespace HarmovoService
