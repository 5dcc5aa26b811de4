/*
 * Carries a login attempt from the typed password to the saved account. Login fills m_current and
 * starts the request; the request's signals return to the slots here, which complete m_current,
 * write it to the store and pass the outcome on. The same record answers questions about the
 * current account, and the store answers for other names. CLogin forwards its calls to the shared
 * controller and relays four of its signals.
 */
#include "app/online/LoginCtroller.h"

#include "app/core/DesBase64.h"
#include "app/online/CommLogin.h"
#include "app/online/UserLoginModel.h"
#include "app/playlists/FavoriteListModelMgr.h"

LoginCtroller *LoginCtroller::s_instence = nullptr;

LoginCtroller *LoginCtroller::GetLoginCtrIns()
{
    if (!s_instence)
        s_instence = new LoginCtroller(nullptr);
    return s_instence;
}

LoginCtroller::LoginCtroller(QObject *parent)
    : QObject(parent)
    , m_store(new UserLoginModel)
    , m_request(new CommLogin)
{
    Login::registerMetaTypes();
    m_current.loginTime = QDateTime::currentDateTime();
    m_names = m_store->GetUsrNameList();
    m_favMgr = FavoriteListModelMgr::GetInsCollModMgr();

    connect(m_request, &CommLogin::LoginSucc, this, &LoginCtroller::LgnSuc);
    connect(m_request, &CommLogin::LoginFail, this, &LoginCtroller::LgnFail);
    // CommLogin has two signals named UserData, so QOverload has to pick one by its argument
    // types.
    connect(m_request, QOverload<QString, QString, QByteArray>::of(&CommLogin::UserData), this,
            &LoginCtroller::SetUserData);
    connect(m_request, QOverload<Login::UserInfo>::of(&CommLogin::UserData), this, &LoginCtroller::SlotUserData);
    connect(m_request, &CommLogin::PasswdErr, this, &LoginCtroller::S_PasswdErr);
}

LoginCtroller::~LoginCtroller()
{
    // Both were created without a parent, so no QObject tree deletes them.
    delete m_request;
    delete m_store;
    // The constructor is public, so the object ending here need not be the shared one. Only the
    // shared one clears the pointer, and the next GetLoginCtrIns then creates a new controller.
    if (s_instence == this)
        s_instence = nullptr;
}

void LoginCtroller::Login(const QString &loginName, const QString &password, bool savePass, bool autoLogin)
{
    // From here on the password is held only as cipher text: the request, the store and LoginData
    // get this form, and GetPasswd turns it back.
    const QString cipher = CrytionPasswd(password);
    m_current.loginName = loginName;
    m_current.password = cipher;
    m_current.savePass = savePass;
    m_current.autoLogin = autoLogin;
    emit Logining();
    // Started last, because the slots that handle the reply compare, change and save m_current.
    m_request->Login(loginName, cipher);
}

void LoginCtroller::loadCurrentUser()
{
    // Loads only while no name is set, so the stored default cannot overwrite the data of an
    // attempt.
    if (m_current.loginName.isEmpty())
        m_current = m_store->GetDefUser();
}

// The reference may point to m_lookedUp, which the next lookup of another account overwrites.
// Callers should read or copy what they need at once, as those below do.
const Login::UserInfo &LoginCtroller::accountRecord(const QString &loginName)
{
    loadCurrentUser();
    if (loginName == m_current.loginName)
        return m_current;
    // Asked afresh each time: a login may have saved the account since.
    m_lookedUp = m_store->GetUsrInfo(loginName);
    return m_lookedUp;
}

QString LoginCtroller::GetDafualtLogin()
{
    loadCurrentUser();
    // The store's: every answered attempt saves its user as the default,
    // and a removed default account is gone from it.
    return m_store->GetDefUser().loginName;
}

QString LoginCtroller::GetPasswd(const QString &loginName)
{
    const QString cipher = accountRecord(loginName).password;
    return cipher.isEmpty() ? QString() : DecrytionPasswd(cipher);
}

bool LoginCtroller::IsRemberAccount(const QString &loginName)
{
    // Asked first because DelUserFromList leaves m_current alone: a removed account could
    // otherwise still answer with the current record's savePass.
    if (!m_names.contains(loginName))
        return false;
    return accountRecord(loginName).savePass;
}

bool LoginCtroller::IsAutoLogin(const QString &loginName)
{
    return accountRecord(loginName).autoLogin;
}

QStringList LoginCtroller::GetUserNameList() const
{
    // Refreshes the cached names, which IsRemberAccount and DelUserFromList consult; the member is
    // mutable for this const method.
    m_names = m_store->GetUsrNameList();
    return m_names;
}

void LoginCtroller::DelUserFromList(const QString &loginName)
{
    // removeAll returns how many names it removed, so the store is left alone for a name that was
    // not on the list.
    if (m_names.removeAll(loginName) > 0)
        m_store->DelFile(loginName);
}

void LoginCtroller::AddToUserNameList(const QString &loginName)
{
    if (!m_names.isEmpty() && m_names.first() == loginName)
        return;
    // Removing before prepending moves a known name without duplicating it: a, b, c with c added
    // becomes c, a, b.
    m_names.removeAll(loginName);
    m_names.prepend(loginName);
}

QString LoginCtroller::CrytionPasswd(const QString &text)
{
    return DesBase64::PlainText2CipherText(text);
}

QString LoginCtroller::DecrytionPasswd(const QString &text)
{
    return DesBase64::CipherText2PlainText(text);
}

void LoginCtroller::SlotUserData(const Login::UserInfo &info)
{
    m_current.userId = info.userId;
}

void LoginCtroller::SetUserData(const QString &loginName, const QString &nickName, const QByteArray &body)
{
    m_current.nickName = nickName;
    // A reply for another name than the latest attempt's neither loads lists nor announces
    // LoginData.
    if (loginName != m_current.loginName)
        return;
    // The user's lists are loaded before anyone hears of the login.
    m_favMgr->SetUserInfo(m_current);
    emit LoginData(loginName, nickName, m_current.password, body);
}

void LoginCtroller::LgnSuc(const QString &name)
{
    // Saved before the signals, so a listener that asks for the default login already gets this
    // account.
    m_store->SaveDefUsr(m_current);
    m_store->SaveUsrInfo(m_current);
    emit LoginSucc(name);
    emit sendHideWindow();
}

void LoginCtroller::S_PasswdErr()
{
    // Switched off before saving, so the stored default no longer asks for an automatic login with
    // a refused password.
    m_current.autoLogin = false;
    m_store->SaveDefUsr(m_current);
    m_store->DelFile();
    emit PasswdErr();
    emit PasswordError(m_current.loginName);
}

void LoginCtroller::LgnFail(const QString &text)
{
    // Both choices are dropped and saved before the kind of failure is known. A refusal by empty
    // reply therefore reaches S_PasswdErr with savePass already false, while one reported by
    // PasswdErr keeps it as chosen.
    m_current.autoLogin = false;
    m_current.savePass = false;
    m_store->SaveDefUsr(m_current);
    // An empty reply (reported as "Unknown error") is a refusal.
    if (m_request->IsEmptyReply()) {
        S_PasswdErr();
        // The refusal has been announced by S_PasswdErr, so LoginFail is not emitted as well.
        return;
    }
    emit LoginFail(text);
}

CLogin::CLogin()
    : m_ctrl(LoginCtroller::GetLoginCtrIns())
{
    // Every CLogin connects to the same controller and so also hears the outcome of a login
    // started through another one.
    connect(m_ctrl, &LoginCtroller::LoginSucc, this, &CLogin::LoginSucc);
    connect(m_ctrl, &LoginCtroller::LoginFail, this, &CLogin::LoginFail);
    connect(m_ctrl, &LoginCtroller::PasswordError, this, &CLogin::PasswordError);
    connect(m_ctrl, &LoginCtroller::sendHideWindow, this, &CLogin::sendHideLoginUi);
}

void CLogin::Login(const QString &loginName, const QString &password, bool savePass, bool autoLogin)
{
    m_ctrl->Login(loginName, password, savePass, autoLogin);
}

QStringList CLogin::GetUsrLst() { return m_ctrl->GetUserNameList(); }
QString CLogin::GetDafualtLogin() { return m_ctrl->GetDafualtLogin(); }
QString CLogin::GetPasswd(const QString &loginName) { return m_ctrl->GetPasswd(loginName); }
bool CLogin::IsRemberAccount(const QString &loginName) { return m_ctrl->IsRemberAccount(loginName); }
bool CLogin::IsAutoLogin(const QString &loginName) { return m_ctrl->IsAutoLogin(loginName); }
void CLogin::RemoveUser(const QString &loginName) { m_ctrl->DelUserFromList(loginName); }
