// The update package's signature check and its download from the local
// service, each beside a floor: OpenSSL's own command verifying the same
// file, and a bare QNetworkAccessManager download into a file.
//
// The package is 100 MB; the check and the floor read it from the page
// cache after the first run.

#include "app/core/AppPaths.h"
#include "app/dialogs/PromptProvider.h"
#include "app/housekeeping/CMacUpdateDialog.h"
#include "app/housekeeping/UpdateDialogs.h"
#include "platform/update/PackageVerifier.h"
#include "tests/service/TestService.h"
#include "tests/update/SigningKey.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

// A hundred million bytes, decimal megabytes. The fixture writes this many bytes, and the
// benchmarks multiply it by their iteration count for throughput, so the reported rates hold only
// while both use this constant.
constexpr int kPackageBytes = 100 * 1000 * 1000;

// Everything the benchmarks share: the package and its signature on disk, the key that made the
// signature, and the service that hands both out. Members are destroyed in reverse order, so the
// service goes before the temporary directory that holds the file it was given.
struct Fixture
{
    QTemporaryDir dir;
    SigningKey key;
    QString package;
    QString signature;
    QString publicKeyPem;
    QByteArray signatureBytes;
    HarmovoService::TestService service;

    Fixture()
    {
        package = dir.filePath(QStringLiteral("package.bin"));
        QByteArray bytes(kPackageBytes, '\0');
        // Fills the package with a fixed pattern, so it has the same content in each run. The
        // product wraps at 32 bits and the shift keeps its top byte: i = 1 gives 0x9E, i = 2 gives
        // 0x3C.
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 2654435761u) >> 24);
        QFile file(package);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        // Closing flushes QFile's buffer. The verifier, the openssl command and the service are
        // given only the path, so the bytes have to be on disk before any of them opens it.
        file.close();
        // The signature is kept twice: as bytes for PackageVerifier and the service, and as a file
        // because the openssl command takes it by path.
        signatureBytes = key.sign(bytes);
        signature = dir.filePath(QStringLiteral("package.sig"));
        QFile sig(signature);
        sig.open(QIODevice::WriteOnly);
        sig.write(signatureBytes);
        sig.close();
        // The same key as PEM, for the command-line floor.
        const QByteArray der = QByteArray::fromHex("302a300506032b6570032100")
            + QByteArray::fromBase64(key.publicKeyBase64().toLatin1());
        // The PEM body is the base64 of twelve fixed bytes followed by the decoded key bytes. It
        // comes from the same key the verifier gets, so both checks answer the same question.
        publicKeyPem = dir.filePath(QStringLiteral("key.pem"));
        QFile pem(publicKeyPem);
        pem.open(QIODevice::WriteOnly);
        pem.write("-----BEGIN PUBLIC KEY-----\n" + der.toBase64() + "\n-----END PUBLIC KEY-----\n");
        pem.close();
        // Two routes are set here: the package goes out from its file, the signature from memory
        // under the package's path plus ".sig". BM_DownloadAndCheckPackage adds the update.ini
        // route itself.
        service.start();
        service.serveFile("/pkg/package.bin", package.toStdString());
        service.serveBytes("/pkg/package.bin.sig", signatureBytes.toStdString());
    }
};

// Built on the first call and reused afterwards. That first call is in main, which needs the
// public key for the installation file, so writing and signing the package is never part of a
// measurement.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_VerifyPackage(benchmark::State &state)
{
    Fixture &f = fixture();
    // Constructed outside the loop, so only verifyFile is timed.
    const PackageVerifier verifier(f.key.publicKeyBase64());
    for (auto _ : state)
        if (!verifier.verifyFile(f.package, f.signatureBytes))
            state.SkipWithError("signature refused");
    // The cast comes before the product to keep it in 64 bits: 22 iterations already make
    // 2,200,000,000 bytes, more than a 32-bit int holds.
    state.SetBytesProcessed(int64_t(state.iterations()) * kPackageBytes);
}
BENCHMARK(BM_VerifyPackage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VerifyFloorOpensslCommand(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        QProcess openssl;
        // A new process for each iteration, so the figure includes starting the command as well as
        // the verification. -rawin tells pkeyutl that the input is the message itself and not a
        // digest of it.
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("pkeyutl"), QStringLiteral("-verify"), QStringLiteral("-pubin"),
                       QStringLiteral("-inkey"), f.publicKeyPem, QStringLiteral("-rawin"), QStringLiteral("-in"),
                       f.package, QStringLiteral("-sigfile"), f.signature});
        // A timeout after 60 seconds or a command that cannot be started counts the same as a
        // non-zero exit code.
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            state.SkipWithError("openssl refused the signature");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kPackageBytes);
}
// Real time matters here: the work happens in a child process, which this thread's CPU time does
// not include.
BENCHMARK(BM_VerifyFloorOpensslCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// Answers the install question "否", so each run ends after the check.
class DeclineInstall : public PromptProvider
{
public:
    // The dialog is never shown or run; clicking the button gives the answer directly. The label
    // must match exactly, and a dialog that is not a QMessageBox is left untouched.
    void runModal(QDialog *dialog) override
    {
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            for (QAbstractButton *button : box->buttons())
                if (button->text() == QStringLiteral("否"))
                    button->click();
    }
};

void BM_DownloadAndCheckPackage(benchmark::State &state)
{
    Fixture &f = fixture();
    DeclineInstall prompts;
    // Registers a pointer to a local object, so it has to be withdrawn before this function
    // returns.
    PromptProvider::setCurrent(&prompts);
    const std::string url = f.service.baseUrl() + "/pkg/package.bin";
    f.service.serveBytes("/update/Mac/update.ini",
                         "version=9\nminimumversion=1\nurl=" + url + "\ndescription=x\n");
    // The settings land in the temporary XDG_CONFIG_HOME that main sets, not in the user's own
    // configuration.
    QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"))
        .setValue(QStringLiteral("HOST"), QString::fromStdString(f.service.baseUrl()));
    for (auto _ : state) {
        state.PauseTiming();
        // Clears what the previous iteration downloaded, outside the timing, so each iteration
        // starts with no package in the update folder.
        QDir(AppPaths::updateDir()).removeRecursively();
        state.ResumeTiming();
        CMacUpdateDialog update(nullptr, false);
        QEventLoop loop;
        // endUpdate is what ends the iteration: loop.exec() below returns only when it arrives.
        QObject::connect(&update, &CMacUpdateDialog::endUpdate, &loop, &QEventLoop::quit);
        // The offer comes up; accept it at once.
        QMetaObject::Connection offered;
        QTimer poll;
        // Looks for a visible offer among the top-level windows every millisecond, which adds
        // little to a download of this size. The timer stops before the click, so a later tick
        // cannot accept the same offer again.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *offer = qobject_cast<AutoUpdateDlg *>(w))
                    if (offer->isVisible()) {
                        poll.stop();
                        offer->findChild<QPushButton *>(QStringLiteral("pBdecide"))->click();
                    }
        });
        poll.start(1);
        loop.exec();
    }
    PromptProvider::setCurrent(nullptr);
    state.SetBytesProcessed(int64_t(state.iterations()) * kPackageBytes);
}
// A fixed count, since each iteration moves the whole package: three make 300,000,000 bytes.
BENCHMARK(BM_DownloadAndCheckPackage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_DownloadFloorBareManager(benchmark::State &state)
{
    Fixture &f = fixture();
    QNetworkAccessManager manager;
    const QString target = f.dir.filePath(QStringLiteral("floor.bin"));
    for (auto _ : state) {
        QFile out(target);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QNetworkReply *reply =
            manager.get(QNetworkRequest(QUrl(QString::fromStdString(f.service.baseUrl() + "/pkg/package.bin"))));
        // Writes each chunk as it arrives, so the package is not collected in memory first. The
        // readAll() after the loop takes whatever is still buffered when finished is signalled.
        QObject::connect(reply, &QNetworkReply::readyRead, [&] { out.write(reply->readAll()); });
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        out.write(reply->readAll());
        reply->deleteLater();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kPackageBytes);
}
BENCHMARK(BM_DownloadFloorBareManager)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    // The environment is set before QApplication is constructed, because the platform plugin is
    // chosen there and the paths must already point into the temporary home.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // An installation whose key signed the fixture's package.
    const QString ini = home.filePath(QStringLiteral("installation.ini"));
    QFile config(ini);
    config.open(QIODevice::WriteOnly);
    // fixture() is called for the first time here, so the package is written and signed at this
    // point, before any benchmark starts.
    config.write("[Cipher]\nKeyText=\"{3F2504E0-4F89-11D3-9A0C-0305E82C3301}\"\n[Update]\nPublicKey="
                 + fixture().key.publicKeyBase64().toLatin1() + "\n");
    config.close();
    qputenv("HARMOVO_INSTALLATION", QFile::encodeName(ini));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
