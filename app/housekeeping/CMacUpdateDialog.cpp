/*
 * Drives one update run as a chain of asynchronous steps, each started by a signal from the one
 * before. The constructor requests the description; once it is parsed and the versions are
 * compared, an accepted offer leads either to a streamed download or to a package already stored.
 * Both routes meet in the signature check, which leads to the install question and the installer.
 * The reply being waited for is held in m_Reply, and the handlers clear it before they go on.
 * Message boxes return control only after other events have run, so code behind a box asks
 * stillRunning() before it touches the object.
 */
#include "app/housekeeping/CMacUpdateDialog.h"

#include "app/core/AppPaths.h"
#include "app/core/InstallationConfig.h"
#include "app/core/ReplyEndsOnce.h"
#include "app/core/SafeFileName.h"
#include "app/core/SettingsStore.h"
#include "app/dialogs/QuestionBox.h"
#include "app/housekeeping/UpdateDescription.h"
#include "app/housekeeping/UpdateDialogs.h"
#include "app/core/AppVersion.h"
#include "platform/update/Installer.h"
#include "platform/update/PackageVerifier.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>

#include <limits>

QString CMacUpdateDialog::m_CurrentVersion = Harmovo::versionText();
int CMacUpdateDialog::s_requestTimeoutMs = 30000;

namespace {

const char kDescriptionPath[] = "/update/Mac/update.ini";
const char kPartSuffix[] = ".part";
const char kSignatureSuffix[] = ".sig";

// Applied to the announced address and again to each redirect target, so neither can lead the
// download to another scheme such as file or ftp.
bool isWebUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// Requests are sent with the manual redirect policy, so a 3xx answer arrives as an ordinary
// finished reply and has to be recognised here. A reply without an HTTP status, such as a failed
// connection, reads as 0 and counts as no redirect.
bool isRedirect(QNetworkReply *reply)
{
    switch (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()) {
    case 301: case 302: case 303: case 307: case 308:
        return true;
    default:
        return false;
    }
}

// The Location header as text up to its first NUL byte.
QByteArray location(QNetworkReply *reply)
{
    QByteArray value = reply->rawHeader("Location");
    const int nul = value.indexOf('\0');
    return nul < 0 ? value : value.left(nul);
}

// Takes the pointer by reference so that the caller's member is null afterwards; a null pointer
// may be passed. The overload below is chosen for the download window.
template<typename Dialog>
void release(Dialog *&dialog)
{
    // Deferred: a dialog may be inside one of its own handlers when the
    // run ends.
    if (dialog) {
        dialog->hide();
        dialog->deleteLater();
    }
    dialog = nullptr;
}

// The download window may be inside its quit question, whose event loop
// the run's end comes from: the question is closed first, and the window
// goes once the question has returned.
void release(UpdateProgressDlg *&dialog)
{
    if (dialog) {
        dialog->closeQuestion();
        dialog->dismiss();
    }
    dialog = nullptr;
}

} // namespace

CMacUpdateDialog::CMacUpdateDialog(QWidget *parent, bool interactive)
    : QObject(parent)
    , m_Manager(new QNetworkAccessManager(this))
    , m_Interactive(interactive)
{
    // This only sends the request. Its outcome comes through the event loop, which leaves the
    // owner time to connect endUpdate() after construction.
    UpdateiniDownload();
}

CMacUpdateDialog::~CMacUpdateDialog()
{
    // The reply goes first, so that no more data arrives for the part file which the next step
    // closes and removes.
    dropReply();
    discardPart();
    CloseDialog();
}

void CMacUpdateDialog::abandon()
{
    if (m_Abandoned)
        return;
    m_Abandoned = true;
    // Whatever is still on its way to us must not reach the owner.
    disconnect(this, &CMacUpdateDialog::endUpdate, nullptr, nullptr);
    // The dialogs are cut off before they are closed, because a signal sent while closing would
    // otherwise start the next step or end the run again. They are of different classes, hence the
    // casts to one common pointer type.
    for (QObject *dialog : {static_cast<QObject *>(m_AutoUpdateDlg), static_cast<QObject *>(m_ProgressDlg),
                            static_cast<QObject *>(m_VersionMatchDlg)})
        if (dialog)
            disconnect(dialog, nullptr, this, nullptr);
    dropReply();
    discardPart();
    // Closing the box lets its nested event loop return into the function that opened it.
    // m_Abandoned is already set by then, so that function stops at stillRunning().
    if (m_Box)
        m_Box->done(0);
    CloseDialog();
}

// The caller must create the QPointer before it opens the box: the pointer turns null if the
// object is deleted meanwhile, and it is tested before the flag is read through it.
bool CMacUpdateDialog::stillRunning(const QPointer<CMacUpdateDialog> &self) const
{
    return self && !self->m_Abandoned;
}

QNetworkReply *CMacUpdateDialog::get(const QUrl &url)
{
    QNetworkRequest request(url);
    // GetPkg() follows redirects itself, because each hop is counted, has its scheme checked and
    // may give the package another file name.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(s_requestTimeoutMs);
    return ReplyEndsOnce::guard(m_Manager->get(request));
}

void CMacUpdateDialog::dropReply()
{
    if (!m_Reply)
        return;
    // The disconnect must precede abort(), which can emit finished at once and would otherwise run
    // the handler of a request that is being given up.
    disconnect(m_Reply, nullptr, this, nullptr);
    m_Reply->abort();
    m_Reply->deleteLater();
    m_Reply = nullptr;
}

// A download cut short leaves no part file behind.
void CMacUpdateDialog::discardPart()
{
    // The part file is open only between UpdatePkgDownload() and GetPkg(), so an open file means
    // that the download was cut short.
    if (m_PartFile.isOpen()) {
        m_PartFile.close();
        m_PartFile.remove();
    }
}

// ---------------------------------------------------------------------------
// The description

void CMacUpdateDialog::UpdateiniDownload()
{
    // The setting "HOST" takes precedence over the installation's own host. The path is appended
    // as plain text and begins with a slash, so the value has to carry the scheme and no trailing
    // slash.
    const QString host = SettingsStore::open()
                             .value(QStringLiteral("HOST"), InstallationConfig::instance().serviceHost())
                             .toString();
    QNetworkReply *reply = get(QUrl(host + QLatin1String(kDescriptionPath)));
    m_Reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { GetIni(reply); });
}

void CMacUpdateDialog::GetIni(QNetworkReply *reply)
{
    reply->deleteLater();
    // Cleared before errNet(), which may open a box: a run abandoned during that box must not find
    // the finished reply still in m_Reply.
    if (reply == m_Reply)
        m_Reply = nullptr;
    UpdateDescription description;
    if (reply->error() != QNetworkReply::NoError || !UpdateDescription::parse(reply->readAll(), &description)) {
        errNet();
        return;
    }
    m_Version = description.version;
    m_PkgUrl = description.url;
    m_Description = description.description;
    VersionCompare();
}

void CMacUpdateDialog::VersionCompare()
{
    if (isNewerVersion(m_Version, m_CurrentVersion))
        updateInit();
    else if (m_Interactive)
        VersionMatchDialog();
}

// The window has no parent, so this run has to release it. Releasing the previous one first keeps
// at most one offer window tracked.
void CMacUpdateDialog::updateInit()
{
    release(m_AutoUpdateDlg);
    m_AutoUpdateDlg = new AutoUpdateDlg(nullptr, m_Description);
    connect(m_AutoUpdateDlg, &AutoUpdateDlg::decided, this, [this] { pkgSelect(); });
    connect(m_AutoUpdateDlg, &AutoUpdateDlg::cancel, this, &CMacUpdateDialog::endUpdate);
    m_AutoUpdateDlg->show();
}

void CMacUpdateDialog::VersionMatchDialog()
{
    release(m_VersionMatchDlg);
    m_VersionMatchDlg = new UpdateVersionMatchDlg(nullptr);
    m_VersionMatchDlg->raise();
    m_VersionMatchDlg->show();
    connect(m_VersionMatchDlg, &UpdateVersionMatchDlg::clicked, this, &CMacUpdateDialog::endUpdate);
}

// ---------------------------------------------------------------------------
// The package

bool CMacUpdateDialog::IsExistFile()
{
    // The file name of the URL's path, made safe; names that stand for no
    // file cannot be stored, nor names too long for the download's part
    // file beside the package.
    const QString name = QUrl(m_PkgUrl).path(QUrl::FullyDecoded).section(QLatin1Char('/'), -1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    const QString safeName = SafeFileName::component(name);
    // sizeof counts the terminating NUL, so the suffix adds 6 - 1 = 5 bytes: a name of 11 bytes is
    // tested as 16. The size is taken in UTF-8 because the limit is in bytes, and one character
    // may need several.
    if (safeName.toUtf8().size() + int(sizeof(kPartSuffix)) - 1 > SafeFileName::kMaxBytes)
        return false;
    const QString folder = AppPaths::updateDir();
    const QString path = SafeFileName::pathInside(folder, safeName);
    if (path.isEmpty())
        return false;
    // The file name set here is a second result. Callers clear it beforehand, so false with an
    // empty name means the package cannot be stored, while false with a name means it has yet to
    // be downloaded.
    m_PkgFile.setFileName(path);
    // The folder is made now because the part file will be opened in it; a folder that was missing
    // cannot hold the package yet.
    if (!QFileInfo(folder).isDir()) {
        QDir().mkpath(folder);
        return false;
    }
    return QFileInfo(path).isFile();
}

void CMacUpdateDialog::pkgSelect(bool)
{
    m_PkgFile.setFileName(QString());
    // For an address that is not a web one IsExistFile() is not called, so the name stays empty
    // and the failure branch below is taken.
    const bool stored = isWebUrl(QUrl(m_PkgUrl)) && IsExistFile();
    if (m_PkgFile.fileName().isEmpty()) {
        // A package that cannot be fetched or stored: the user, who has
        // just accepted the offer, hears that the update failed, also in a
        // silent run.
        release(m_AutoUpdateDlg);
        failWithBox();
        return;
    }
    if (stored) {
        // A stored package saves the download but not the signature check.
        release(m_AutoUpdateDlg);
        CheckSignature(m_PkgFile.fileName());
        return;
    }
    release(m_ProgressDlg);
    m_ProgressDlg = new UpdateProgressDlg(nullptr, m_Description);
    connect(m_ProgressDlg, &UpdateProgressDlg::finish, this, &CMacUpdateDialog::endUpdate);
    release(m_AutoUpdateDlg);
    // Reset here and not in UpdatePkgDownload(), which runs again for each redirect and would keep
    // the count from ever reaching its limit.
    m_Redirects = 0;
    UpdatePkgDownload(m_PkgUrl);
}

// Starts one hop of the download, so the counters and flags of the previous hop are cleared first.
// m_PkgFile must already carry the package's name, since the part file's name is derived from it.
void CMacUpdateDialog::UpdatePkgDownload(const QString &url)
{
    m_TotalSize = 0;
    m_Written = 0;
    m_WriteFailed = false;
    m_Oversize = false;
    // The body streams into <package>.part, which becomes the package only
    // once it is complete and its signature checks out.
    m_PartFile.close();
    m_PartFile.setFileName(m_PkgFile.fileName() + QLatin1String(kPartSuffix));
    // Truncate discards whatever an earlier attempt left under this name; a download starts from
    // its first byte.
    if (!m_PartFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        emit endUpdate();
        return;
    }
    QNetworkReply *reply = get(QUrl(url));
    m_Reply = reply;
    connect(reply, &QNetworkReply::readyRead, this, &CMacUpdateDialog::writeArrived);
    connect(reply, &QNetworkReply::downloadProgress, this, &CMacUpdateDialog::SlotDownloadProgress);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { GetPkg(reply); });
}

// Runs for each readyRead and once more from GetPkg() for the remainder. The data is taken out of
// the reply even when it is then dropped, so a redirect's body or the rest after a failed write
// does not pile up in memory.
void CMacUpdateDialog::writeArrived()
{
    if (!m_Reply)
        return;
    const QByteArray data = m_Reply->readAll();
    // A redirect's own body is not the package.
    if (isRedirect(m_Reply) || m_WriteFailed || data.isEmpty())
        return;
    // The flag stays set for the rest of the hop: writing on after a failed write would leave a
    // gap in the file.
    if (m_PartFile.write(data) != data.size())
        m_WriteFailed = true;
    m_Written += data.size();
}

void CMacUpdateDialog::SlotDownloadProgress(qint64 received, qint64 total)
{
    // The progress window counts in int, so a total above 2147483647 would not survive the casts
    // below. An unknown total is reported as -1: it leaves the window untouched, and GetPkg() then
    // rejects the download because its completeness cannot be shown.
    if (total > std::numeric_limits<int>::max()) {
        // Larger than a package may be: stop fetching it.
        m_Oversize = true;
        m_TotalSize = total;
        // m_Oversize has to be set before this call, since abort() can run GetPkg() at once, and
        // that reads the flag to tell this case from a network error.
        if (m_Reply)
            m_Reply->abort();
        return;
    }
    if (m_ProgressDlg && total > 0) {
        m_ProgressDlg->setMaximum(static_cast<int>(total));
        m_ProgressDlg->setValue(static_cast<int>(received));
    }
    m_TotalSize = total;
}

// Settles one hop. The order of the tests matters: an oversized download was aborted and so also
// carries a network error, which is why m_Oversize is looked at before reply->error().
void CMacUpdateDialog::GetPkg(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply != m_Reply)
        return;
    // The download has an outcome now: asking whether to leave it is moot.
    if (m_ProgressDlg)
        m_ProgressDlg->closeQuestion();
    // Bytes may still be waiting in the reply. They must be written before m_Reply is cleared,
    // because writeArrived() reads through it, and before the part file is closed.
    writeArrived();
    m_Reply = nullptr;
    const QString part = m_PartFile.fileName();
    m_PartFile.close();

    const QByteArray target = location(reply);
    // A redirect without a Location falls through. Its body was never written, so it ends at the
    // test for an empty download at the latest.
    if (!m_Oversize && isRedirect(reply) && !target.isEmpty()) {
        QFile::remove(part);
        // Location may be relative: "c.pkg" in answer to /a/b.pkg becomes /a/c.pkg on the same
        // host.
        const QUrl next = reply->url().resolved(QUrl(QString::fromUtf8(target)));
        // The count is raised before it is compared, so with a limit of 5 the fifth redirect is
        // still followed and the sixth fails.
        if (++m_Redirects > kMaxRedirects || !isWebUrl(next)) {
            errNet();
            return;
        }
        // The new address replaces the announced one, because both the stored file name and the
        // signature's address are derived from it.
        m_PkgUrl = next.toString();
        m_PkgFile.setFileName(QString());
        const bool stored = IsExistFile();
        if (m_PkgFile.fileName().isEmpty()) {
            errNet();
        } else if (stored) {
            release(m_ProgressDlg);
            CheckSignature(m_PkgFile.fileName());
        } else {
            if (m_ProgressDlg)
                m_ProgressDlg->show();
            UpdatePkgDownload(m_PkgUrl);
        }
        return;
    }

    if (m_ProgressDlg)
        m_ProgressDlg->show();
    if (m_Oversize) {
        RejectPackage(part);
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        QFile::remove(part);
        QPointer<CMacUpdateDialog> self(this);
        QuestionBox::warn(QStringLiteral("网络错误"), QStringLiteral("请检查网络！"), &m_Box);
        if (stillRunning(self))
            emit endUpdate();
        return;
    }
    if (m_WriteFailed) {
        QFile::remove(part);
        emit endUpdate();
        return;
    }
    if (m_Written == 0) {
        QFile::remove(part);
        errNet();
        return;
    }
    // Complete only when the server announced a total and all of it
    // arrived: a body without a length (chunked) cannot be told complete.
    if (!reply->header(QNetworkRequest::ContentLengthHeader).isValid() || m_TotalSize <= 0
        || QFileInfo(part).size() != m_TotalSize) {
        RejectPackage(part);
        return;
    }
    release(m_ProgressDlg);
    // The part file is checked under its own name and takes the package's name only once the
    // signature has been accepted.
    CheckSignature(part);
}

void CMacUpdateDialog::CheckSignature(const QString &packagePath)
{
    // The signature lies beside the package and is fetched for every check,
    // of a fresh download as of a stored package.
    // The signature's address: the package's, ".sig" added to its path
    // (a query stays where it is).
    QUrl signatureUrl(m_PkgUrl);
    // For example /p/a.pkg?v=2 becomes /p/a.pkg.sig?v=2. The path is taken encoded and parsed
    // again in tolerant mode, so an escape such as %2F stays an escape.
    signatureUrl.setPath(signatureUrl.path(QUrl::FullyEncoded) + QLatin1String(kSignatureSuffix), QUrl::TolerantMode);
    QNetworkReply *reply = get(signatureUrl);
    m_Reply = reply;
    // packagePath is captured by value, as the caller's string may be gone when the reply
    // finishes.
    connect(reply, &QNetworkReply::finished, this, [this, reply, packagePath] {
        reply->deleteLater();
        m_Reply = nullptr;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The status is tested as well because an unfollowed redirect reports no error: 302 / 100
        // is 3, so its body is not taken for a signature. Each failure gives an empty signature
        // and leaves the verdict to the verifier.
        const QByteArray signature = reply->error() == QNetworkReply::NoError && status / 100 == 2
            ? reply->readAll()
            : QByteArray();
        const PackageVerifier verifier(InstallationConfig::instance().updatePublicKey());
        if (!verifier.verifyFile(packagePath, signature)) {
            RejectPackage(packagePath);
            return;
        }
        const QString package = m_PkgFile.fileName();
        if (packagePath != package) {
            // QFile::rename() does not overwrite, so an older package of the same name has to go
            // first. A stored package is checked under its final name and skips this step.
            QFile::remove(package);
            if (!QFile::rename(packagePath, package)) {
                RejectPackage(packagePath);
                return;
            }
        }
        PopContinueDialog();
    });
}

// Deletes the file that failed, be it the part file or a stored package. A stored one left in
// place would be found by IsExistFile() and rejected again on the next run, instead of being
// downloaded anew.
void CMacUpdateDialog::RejectPackage(const QString &packagePath)
{
    QPointer<CMacUpdateDialog> self(this);
    QuestionBox::warn(QStringLiteral("错误"), QStringLiteral("安装包错误，请重新升级！"), &m_Box);
    if (!stillRunning(self))
        return;
    QFile::remove(packagePath);
    CloseDialog();
}

void CMacUpdateDialog::PopContinueDialog()
{
    QPointer<CMacUpdateDialog> self(this);
    // abandon() also makes this call return, so the answer counts only after stillRunning().
    const bool install = QuestionBox::ask(QStringLiteral("提示"), QStringLiteral("程序下载完毕,是否安装程序？"), &m_Box);
    if (!stillRunning(self))
        return;
    if (install)
        StartInstall();
    else
        emit endUpdate();
}

void CMacUpdateDialog::StartInstall()
{
    const Installer installer(InstallationConfig::instance().updateInstaller());
    if (!installer.start(m_PkgFile.fileName()))
        qWarning("Harmovo: the update installer could not be started");
    CloseDialog();
}

// A silent run stays silent only until the user has accepted the offer; an existing download
// window shows that this has happened.
void CMacUpdateDialog::errNet()
{
    if (m_Interactive || m_ProgressDlg)
        failWithBox();
    else
        emit endUpdate();
}

void CMacUpdateDialog::failWithBox()
{
    QPointer<CMacUpdateDialog> self(this);
    QuestionBox::notice(QStringLiteral("升级失败"), QStringLiteral("由于网络原因，本次升级失败"), &m_Box);
    if (stillRunning(self))
        emit endUpdate();
}

void CMacUpdateDialog::CloseDialog()
{
    release(m_VersionMatchDlg);
    release(m_AutoUpdateDlg);
    release(m_ProgressDlg);
}
