// The update check against the local service: the description, the
// version comparison, the download with its redirects, the signature check
// and the hand-over to the installer, with every box answered here.

#include "app/core/AppPaths.h"
#include "app/dialogs/PromptProvider.h"
#include "app/housekeeping/CMacUpdateDialog.h"
#include "app/housekeeping/UpdateDescription.h"
#include "app/housekeeping/UpdateDialogs.h"
#include "platform/update/PackageVerifier.h"
#include "tests/common/TestSupport.h"
#include "tests/service/TestService.h"
#include "tests/update/SigningKey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <memory>

using HarmovoService::Reply;
using HarmovoService::TestService;

namespace {

// What a test can check of a box after it has gone. message() leaves the title null; runModal()
// stores the informative text when there is one and the main text otherwise.
struct Box
{
    QString title;
    QString text;
};

// Records every box and answers it with the button whose text the test
// chose ("是", "否", "确认", "OK"); a hook may act while the box is open.
// The box with the text nestedText runs a real nested event loop, as a
// box before a user does, until something closes it or, failing that, the
// answer comes after kNestedAnswerMs.
class ScriptedPrompts : public PromptProvider
{
public:
    // Longer than the 300 and 400 ms after which the tests expect a nested question to be closed
    // from outside. If this answer fires, nothing closed the box in time, and nestedAnswered
    // records that.
    static constexpr int kNestedAnswerMs = 4000;
    QList<Box> boxes;
    QString answer = QStringLiteral("是");
    std::function<void()> whileOpen;
    // While this is empty no box runs an event loop: runModal() clicks the answer directly and
    // returns.
    QString nestedText;
    bool nestedAnswered = false;

    void message(QWidget *, const QString &text) override { boxes << Box{QString(), text}; }
    // The box is recorded before anything else happens, so a hook or a nested loop already sees it
    // in boxes. On the ordinary path the dialog is never executed; clicking its button is enough
    // to answer it. A dialog that is not a QMessageBox fails the test and returns without an
    // answer.
    void runModal(QDialog *dialog) override
    {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        QVERIFY(box);
        boxes << Box{box->windowTitle(), box->informativeText().isEmpty() ? box->text() : box->informativeText()};
        if (whileOpen) {
            // Running the hook from a local keeps the callable alive even if the hook sets
            // whileOpen anew.
            auto hook = std::move(whileOpen);
            hook();
        }
        if (!nestedText.isEmpty() && boxes.last().text == nestedText) {
            // The box is the timer's context object, so destroying the box also cancels the
            // pending answer and the lambda cannot touch a dead pointer.
            QTimer::singleShot(kNestedAnswerMs, box, [this, box] {
                nestedAnswered = true;
                click(box);
            });
            box->exec();
            return;
        }
        click(box);
    }
    void click(QMessageBox *box) const
    {
        // text() returns a copy, so removing the mnemonic mark leaves the button itself unchanged:
        // "&OK" matches the answer "OK". When no button matches, nothing is clicked and the box
        // returns unanswered.
        for (QAbstractButton *button : box->buttons())
            if (button->text().remove(QLatin1Char('&')) == answer)
                button->click();
    }
    QStringList titles() const
    {
        QStringList list;
        for (const Box &b : boxes)
            list << b.title;
        return list;
    }
    QStringList texts() const
    {
        QStringList list;
        for (const Box &b : boxes)
            list << b.text;
        return list;
    }
};

// A window of that class, shown or not, that has not been deleted.
template<typename T>
T *anyWindow()
{
    // topLevelWidgets() lists hidden windows too, so a null result means that the window is really
    // gone and not just closed.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<T *>(widget))
            return window;
    return nullptr;
}

// Returns null while no such window is visible, so tests wait for it with QTRY_VERIFY before they
// use the pointer.
template<typename T>
T *shownWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<T *>(widget))
            if (window->isVisible())
                return window;
    return nullptr;
}

QByteArray description(const QString &version, const QString &url, const QString &text = QStringLiteral("新功能"))
{
    return (QStringLiteral("version=") + version + QStringLiteral("\r\nminimumversion=1.0\r\nurl=") + url
            + QStringLiteral("\r\ndescription=") + text + QStringLiteral("\r\n"))
        .toUtf8();
}

// Byte i is i * 31 mod 251, so the contents run 0, 31, 62 and reach 28 at i = 9. The result is the
// same in each run, which lets tests compare sizes and signatures without a fixture file.
QByteArray packageBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 200000; ++i)
        bytes.append(char(i * 31 % 251));
    return bytes;
}

} // namespace

// Runs the real update dialog against a service in this process. A test first publishes a
// description and a package, then constructs a run, accepts its offer and checks the boxes, the
// requests, the files in the update directory and the installer's log. Publishing has to come
// before the start, because construction alone sets the run going.
class TestUpdate : public QObject
{
    Q_OBJECT

    SigningKey m_key;
    // Makes signatures that are well formed but do not match the public key in the installation
    // file, which belongs to m_key.
    SigningKey m_otherKey;
    TestService m_service;
    ScriptedPrompts m_prompts;
    QString m_installerLog;
    QByteArray m_package = packageBytes();
    // Owns the current run. Code that ends a run from inside one of its own calls must release()
    // it and use deleteLater(), since a reset() there would destroy an object still on the stack.
    std::unique_ptr<CMacUpdateDialog> m_update;
    // Paths registered through handle(); cleanup() walks this list to take the handlers away
    // before the next test.
    std::vector<std::string> m_handled;

    // An endpoint for this test only.
    void handle(const std::string &path, TestService::Handler handler)
    {
        m_service.handle("GET", path, std::move(handler));
        m_handled.push_back(path);
    }
    static TestService::Handler status(int code, const std::string &location = std::string())
    {
        // Captures by value, because the handler runs long after this call has returned. The
        // Location header is set just for redirects; the body is a single "-", so an error reply
        // is not mistaken for the empty body case.
        return [code, location](const HarmovoService::RequestRecord &) {
            Reply reply;
            reply.status = code;
            if (!location.empty())
                reply.headers["Location"] = location;
            reply.body = "-";
            return reply;
        };
    }

    QString packageUrl(const QString &path = QStringLiteral("/pkg/harmovo-2.1.0.deb")) const
    {
        return QString::fromStdString(m_service.baseUrl()) + path;
    }
    QString storedPackage(const QString &name = QStringLiteral("harmovo-2.1.0.deb")) const
    {
        // The name is the last path segment of the address the package finally comes from. A
        // description that points at /r/1 and is redirected to /pkg/harmovo-2.1.0.deb still ends
        // in harmovo-2.1.0.deb here.
        return QDir(AppPaths::updateDir()).filePath(name);
    }
    void announce(const QString &version, const QString &url)
    {
        m_service.serveBytes("/update/Mac/update.ini", description(version, url).toStdString(), "text/plain");
    }
    // Bytes and signature come separately so that a test can change one after signing. The
    // signature is served raw, not as base64, at the package path with ".sig" added.
    void servePackage(const QByteArray &bytes, const QByteArray &signature,
                      const std::string &path = "/pkg/harmovo-2.1.0.deb")
    {
        m_service.serveBytes(path, bytes.toStdString());
        m_service.serveBytes(path + ".sig", signature.toStdString());
    }
    int requestsFor(const std::string &path) const
    {
        // Compares the path without its query; the comparison yields 0 or 1, which is added to the
        // count.
        int count = 0;
        for (const auto &request : m_service.requests())
            count += request.path == path;
        return count;
    }
    void start(bool interactive)
    {
        // The new run is constructed before reset() destroys the previous one, so for a moment
        // both exist.
        m_update.reset(new CMacUpdateDialog(nullptr, interactive));
    }
    // As the program's owner does: a run that ends is deleted later.
    void startOwned(bool interactive)
    {
        start(interactive);
        CMacUpdateDialog *run = m_update.get();
        connect(run, &CMacUpdateDialog::endUpdate, this, [this, run] {
            // A run that was already replaced must not release its successor, hence the
            // comparison. Deletion is deferred because this lambda is called from the run's own
            // signal.
            if (m_update.get() == run)
                m_update.release();
            run->deleteLater();
        });
    }
    // The offer arrives; the user accepts it.
    void accept()
    {
        // On a timeout this returns from accept() alone, with the test marked as failed; the
        // caller goes on to its next line.
        QTRY_VERIFY(shownWindow<AutoUpdateDlg>());
        shownWindow<AutoUpdateDlg>()->findChild<QPushButton *>(QStringLiteral("pBdecide"))->click();
    }
    QStringList installerRuns() const
    {
        // The log has one line per installer argument, so a run given just the package path yields
        // a list with one entry, and a second run would add another. A missing log means that no
        // installer has written yet and gives an empty list.
        QFile log(m_installerLog);
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_service.start());
        // This run's installation: its own key and an installer that notes
        // its arguments.
        const QString dir = HarmovoTest::scratchDir(QStringLiteral("installation"));
        m_installerLog = dir + QStringLiteral("/installer.log");
        const QString installer = dir + QStringLiteral("/installer.sh");
        QFile script(installer);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The pause of 0.2 s makes the script write after the run that started it may have been
        // destroyed, so the log shows that the installer survives it. Tests that expect no
        // installer must wait longer than this pause before they look.
        script.write(("#!/bin/sh\nsleep 0.2\nfor a in \"$@\"; do echo \"$a\" >> '" + m_installerLog.toUtf8() + "'; done\n"));
        script.close();
        // The script is started as a program, so its owner needs the execute bit.
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString ini = dir + QStringLiteral("/installation.ini");
        QFile config(ini);
        QVERIFY(config.open(QIODevice::WriteOnly));
        // The installation carries the public half of m_key. A package signed with m_key passes,
        // and one signed with m_otherKey is refused.
        config.write("[Cipher]\nKeyText=\"{3F2504E0-4F89-11D3-9A0C-0305E82C3301}\"\n[Update]\nPublicKey="
                     + m_key.publicKeyBase64().toLatin1() + "\nInstaller=" + installer.toUtf8() + "\n");
        config.close();
        qputenv("HARMOVO_INSTALLATION", QFile::encodeName(ini));
        // Points the update check at the local service, where announce() publishes the
        // description.
        QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"))
            .setValue(QStringLiteral("HOST"), QString::fromStdString(m_service.baseUrl()));
        // A static value shared by the runs; visibleRuns() lowers it for one case and sets it back
        // to this one.
        CMacUpdateDialog::s_requestTimeoutMs = 2000;
    }

    void init()
    {
        // Assigning a fresh object drops the recorded boxes, the hook and the nested text, and
        // puts the answer back to "是".
        m_prompts = ScriptedPrompts();
        PromptProvider::setCurrent(&m_prompts);
        m_service.clearRequests();
        m_service.clearFaults();
        QFile::remove(m_installerLog);
        // Removes the directory itself, so a test that wants a package already stored has to
        // create the path first.
        QDir(AppPaths::updateDir()).removeRecursively();
    }

    void cleanup()
    {
        // The run goes before its endpoints and windows, so it cannot react to their removal. The
        // prompt provider is detached last, so a question raised while windows close still reaches
        // m_prompts.
        m_update.reset();
        for (const std::string &path : m_handled)
            m_service.handle("GET", path, nullptr);
        m_handled.clear();
        for (QWidget *widget : QApplication::topLevelWidgets())
            widget->close();
        // Objects handed to deleteLater() would otherwise wait for an event loop and could live on
        // into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PromptProvider::setCurrent(nullptr);
    }

    // ---- the description and the versions ---------------------------------

    void descriptionGrammar_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("good");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("text");
        // The blanks around the url are trimmed.
        QTest::newRow("whole") << QByteArray("version=2.1\nminimumversion=1.0\nurl= http://h/p.deb \ndescription=Fixes\n")
                               << true << "2.1" << "http://h/p.deb" << "Fixes";
        // The description loses its outer white space but keeps inner line breaks and indents: "\n
        // a\n b\n" becomes "a\n b".
        QTest::newRow("many lines kept") << QByteArray("version=3\nminimumversion=1\nurl=u\ndescription=\n a\n b\n")
                                         << true << "3" << "u" << "a\n b";
        // Keys are found without line breaks between them, and the description bytes, which are
        // not valid UTF-8, still decode to the expected text.
        QTest::newRow("gb18030") << QByteArray("version=3minimumversion=1url=udescription=\xd0\xc2\xb0\xe6")
                                 << true << "3" << "u" << QStringLiteral("新版");
        QTest::newRow("starts with description") << QByteArray("description=x version=2 minimumversion=1 url=u")
                                                 << false << "" << "" << "";
        QTest::newRow("no minimumversion") << QByteArray("version=2\nurl=u\ndescription=x") << false << "" << ""
                                           << "";
        // The keys must come in a fixed order; swapping the first two is enough for a refusal.
        QTest::newRow("minimumversion first") << QByteArray("minimumversion=1\nversion=2\nurl=u\ndescription=x")
                                              << false << "" << "" << "";
        QTest::newRow("capital key") << QByteArray("Version=2\nminimumversion=1\nurl=u\ndescription=x") << false
                                     << "" << "" << "";
        QTest::newRow("no url") << QByteArray("version=2\nminimumversion=1\ndescription=x") << false << "" << ""
                                << "";
        QTest::newRow("empty") << QByteArray() << false << "" << "" << "";
    }
    void descriptionGrammar()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, good);
        UpdateDescription parsed;
        QCOMPARE(UpdateDescription::parse(body, &parsed), good);
        // Rows that must be refused carry empty placeholders in the other columns, so those are
        // read and compared for accepted bodies alone.
        if (good) {
            QFETCH(QString, version);
            QFETCH(QString, url);
            QFETCH(QString, text);
            QCOMPARE(parsed.version, version);
            QCOMPARE(parsed.url, url);
            QCOMPARE(parsed.description, text);
        }
    }

    void versions_data()
    {
        QTest::addColumn<QString>("announced");
        QTest::addColumn<bool>("newer");
        QTest::newRow("equal") << "2.0.1" << false;
        QTest::newRow("older") << "2.0" << false;
        QTest::newRow("2.0.10") << "2.0.10" << true;
        QTest::newRow("2.1") << "2.1" << true;
        // Compared as text, "10.0" would sort before "2.0.1"; compared by number, 10 is greater
        // than 2.
        QTest::newRow("10.0 by number") << "10.0" << true;
        QTest::newRow("text against number") << "2.0.1b" << true;
        QTest::newRow("text older") << "1.x" << false;
        QTest::newRow("trailing zero") << "2.0.1.0" << false;
    }
    void versions()
    {
        QFETCH(QString, announced);
        QFETCH(bool, newer);
        QCOMPARE(isNewerVersion(announced, QStringLiteral("2.0.1")), newer);
    }

    void signatures_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("tamper"); // 0 none, 1 flipped byte, 2 short signature, 3 other key
        QTest::addColumn<bool>("good");
        const QString key = m_key.publicKeyBase64();
        QTest::newRow("good") << key << 0 << true;
        QTest::newRow("flipped byte") << key << 1 << false;
        QTest::newRow("short signature") << key << 2 << false;
        QTest::newRow("other key") << key << 3 << false;
        // From here on the message and its signature are intact (tamper 0), so the refusal comes
        // from the key alone.
        QTest::newRow("empty key") << QString() << 0 << false;
        QTest::newRow("malformed key") << QStringLiteral("not base64!") << 0 << false;
        // Valid base64, but it decodes to 16 bytes where an Ed25519 public key has 32.
        QTest::newRow("short key") << QString::fromLatin1(QByteArray(16, 'k').toBase64()) << 0 << false;
    }
    void signatures()
    {
        QFETCH(QString, key);
        QFETCH(int, tamper);
        QFETCH(bool, good);
        QByteArray message = m_package;
        // The signature is made over the untouched message. The flip below has to come afterwards,
        // or the signature would cover the changed bytes and verify.
        QByteArray signature = (tamper == 3 ? m_otherKey : m_key).sign(message);
        if (tamper == 1)
            message[1000] = char(message[1000] ^ 1);
        if (tamper == 2)
            signature.chop(1);
        const QString path = HarmovoTest::scratchDir(QStringLiteral("sig")) + QStringLiteral("/p");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(message);
        // Closing flushes the contents, which the verifier then reads through the path.
        file.close();
        QCOMPARE(PackageVerifier(key).verifyFile(path, signature), good);
    }

    // ---- runs against the service ------------------------------------------

    void goodPackageGoesToTheInstallerOnce()
    {
        announce(QStringLiteral("2.1"), packageUrl());
        servePackage(m_package, m_key.sign(m_package));
        start(true);
        QSignalSpy ended(m_update.get(), &CMacUpdateDialog::endUpdate);
        accept();
        QTRY_COMPARE(m_prompts.titles(), QStringList{QStringLiteral("提示")});
        QCOMPARE(m_prompts.boxes.first().text, QStringLiteral("程序下载完毕,是否安装程序？"));
        // The installer outlives the run.
        m_update.reset();
        // Polls, since the script writes its line only after its pause. The one entry also shows
        // that the package path was the sole argument.
        QTRY_COMPARE(installerRuns(), QStringList{storedPackage()});
        QCOMPARE(QFileInfo(storedPackage()).size(), qint64(m_package.size()));
        QVERIFY(!QFile::exists(storedPackage() + QStringLiteral(".part")));
        // Handing over to the installer ends the work without endUpdate; refusing the installation
        // does emit it, as storedPackageSkipsTheDownloadNotTheSignature() shows.
        QCOMPARE(ended.count(), 0);
        QCOMPARE(requestsFor("/pkg/harmovo-2.1.0.deb"), 1);
    }

    // The box title tells the failures apart: "错误" for a package or signature that is refused,
    // "网络错误" for a failed transfer and "升级失败" for an empty package.
    void refusedPackages_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("box");
        QTest::newRow("flipped byte") << 0 << QStringLiteral("错误");
        QTest::newRow("other key") << 1 << QStringLiteral("错误");
        QTest::newRow("short signature") << 2 << QStringLiteral("错误");
        QTest::newRow("no signature") << 3 << QStringLiteral("错误");
        // The bytes and the signature are right here; the package is refused because a chunked
        // reply does not announce its length.
        QTest::newRow("chunked, no total") << 4 << QStringLiteral("错误");
        QTest::newRow("cut short") << 5 << QStringLiteral("网络错误");
        QTest::newRow("empty body") << 6 << QStringLiteral("升级失败");
        QTest::newRow("not found") << 7 << QStringLiteral("网络错误");
    }
    void refusedPackages()
    {
        QFETCH(int, kind);
        QFETCH(QString, box);
        announce(QStringLiteral("2.1"), packageUrl());
        QByteArray bytes = m_package;
        // Signed before the byte is flipped, so kind 0 serves a signature that fits the original
        // bytes and not the served ones.
        QByteArray signature = m_key.sign(bytes);
        if (kind == 0)
            bytes[5] = char(bytes[5] ^ 0x40);
        if (kind == 1)
            signature = m_otherKey.sign(bytes);
        if (kind == 2)
            signature.truncate(40);
        servePackage(bytes, signature);
        // These overrides come after servePackage(), which registers the same paths and would
        // otherwise replace them.
        if (kind == 3)
            handle("/pkg/harmovo-2.1.0.deb.sig", status(404));
        if (kind == 4)
            handle("/pkg/harmovo-2.1.0.deb", [bytes](const HarmovoService::RequestRecord &) {
                Reply reply;
                reply.body = bytes.toStdString();
                reply.chunked = true;
                return reply;
            });
        if (kind == 5) {
            HarmovoService::Fault cut;
            // The reply stops after 1000 of the 200000 bytes.
            cut.truncateAfter = 1000;
            m_service.setFault("/pkg/harmovo-2.1.0.deb", cut);
        }
        if (kind == 6)
            m_service.serveBytes("/pkg/harmovo-2.1.0.deb", std::string());
        if (kind == 7)
            handle("/pkg/harmovo-2.1.0.deb", status(404));

        // Even a silent run shows its offer when the version is newer, and reports failures once
        // the user has accepted.
        start(false);
        QSignalSpy ended(m_update.get(), &CMacUpdateDialog::endUpdate);
        accept();
        QTRY_VERIFY(!m_prompts.boxes.isEmpty());
        // A body cut short ends as a network error, or, when the transport
        // takes the close for the end, as an incomplete package.
        if (kind == 5 && m_prompts.titles() == QStringList{QStringLiteral("错误")})
            box = QStringLiteral("错误");
        QCOMPARE(m_prompts.titles(), QStringList{box});
        // A refused package is never kept, and the run ends with no signal;
        // network failures end it with one.
        QVERIFY(!QFile::exists(storedPackage()));
        QVERIFY(!QFile::exists(storedPackage() + QStringLiteral(".part")));
        // Longer than the installer's pause of 200 ms, so one started by mistake would have left
        // its line in the log by now.
        QTest::qWait(300);
        QVERIFY(installerRuns().isEmpty());
        QCOMPARE(ended.count(), box == QStringLiteral("错误") ? 0 : 1);
    }

    void redirects_data()
    {
        QTest::addColumn<int>("hops");
        QTest::addColumn<QString>("last");   // where the last hop points
        QTest::addColumn<bool>("installs");
        QTest::newRow("three, absolute") << 3 << packageUrl() << true;
        // Resolved against /r/1, this leads to /pkg/harmovo-2.1.0.deb.
        QTest::newRow("one, relative") << 1 << QStringLiteral("../pkg/harmovo-2.1.0.deb") << true;
        QTest::newRow("six") << 6 << packageUrl() << false;
        // The address redirects to itself, so the run has to give up by its own rule instead of
        // following for ever.
        QTest::newRow("loop") << 1 << QStringLiteral("/r/1") << false;
        QTest::newRow("to a file") << 1 << QStringLiteral("file:///etc/passwd") << false;
    }
    void redirects()
    {
        QFETCH(int, hops);
        QFETCH(QString, last);
        QFETCH(bool, installs);
        servePackage(m_package, m_key.sign(m_package));
        for (int hop = 1; hop <= hops; ++hop) {
            // With three hops /r/1 leads to /r/2, /r/2 to /r/3 and /r/3 to the last address; with
            // one hop /r/1 goes there directly.
            const std::string target = hop == hops ? last.toStdString() : "/r/" + std::to_string(hop + 1);
            handle("/r/" + std::to_string(hop), status(302, target));
        }
        announce(QStringLiteral("2.1"), packageUrl(QStringLiteral("/r/1")));
        start(true);
        QSignalSpy ended(m_update.get(), &CMacUpdateDialog::endUpdate);
        accept();
        QTRY_VERIFY(!m_prompts.boxes.isEmpty());
        QCOMPARE(m_prompts.titles(), QStringList{installs ? QStringLiteral("提示") : QStringLiteral("升级失败")});
        if (installs) {
            QTRY_COMPARE(installerRuns(), QStringList{storedPackage()});
        } else {
            QCOMPARE(ended.count(), 1);
            QVERIFY(QDir(AppPaths::updateDir()).entryList(QDir::Files).isEmpty());
        }
    }

    void storedPackageSkipsTheDownloadNotTheSignature()
    {
        QDir().mkpath(AppPaths::updateDir());
        QFile stored(storedPackage());
        QVERIFY(stored.open(QIODevice::WriteOnly));
        stored.write(m_package);
        stored.close();
        servePackage(m_package, m_key.sign(m_package));
        // The announced address has no package name of its own. The run has to follow the redirect
        // before it can find the stored file, and may do so without fetching the package, which
        // the zero requests below confirm.
        handle("/r/1", status(301, packageUrl().toStdString()));
        announce(QStringLiteral("2.1"), packageUrl(QStringLiteral("/r/1")));
        m_prompts.answer = QStringLiteral("否");
        start(true);
        QSignalSpy ended(m_update.get(), &CMacUpdateDialog::endUpdate);
        accept();
        QTRY_COMPARE(ended.count(), 1);
        QCOMPARE(m_prompts.titles(), QStringList{QStringLiteral("提示")});
        QCOMPARE(requestsFor("/pkg/harmovo-2.1.0.deb"), 0);
        QCOMPARE(requestsFor("/pkg/harmovo-2.1.0.deb.sig"), 1);
        // "否" keeps the package for the next run.
        QVERIFY(QFile::exists(storedPackage()));
    }

    void storedPackageWithABadSignatureGoes()
    {
        QDir().mkpath(AppPaths::updateDir());
        QFile stored(storedPackage());
        QVERIFY(stored.open(QIODevice::WriteOnly));
        stored.write("not the package");
        stored.close();
        // The service offers a good copy, yet this run deletes the stored file and ends; it does
        // not fetch the package in its place.
        announce(QStringLiteral("2.1"), packageUrl());
        servePackage(m_package, m_key.sign(m_package));
        start(false);
        accept();
        QTRY_COMPARE(m_prompts.titles(), QStringList{QStringLiteral("错误")});
        QVERIFY(!QFile::exists(storedPackage()));
        QCOMPARE(requestsFor("/pkg/harmovo-2.1.0.deb"), 0);
    }

    // Packages that cannot be fetched or stored: once the offer is
    // accepted, even a silent run ends with the failure box.
    void unusablePackagesFail_data()
    {
        QTest::addColumn<QString>("url"); // a path on the service, or a whole URL
        QTest::newRow("no name") << QStringLiteral("/pkg/");
        QTest::newRow("dot dot") << QStringLiteral("/pkg/..");
        // 296 letters and ".deb" make a name of 300 bytes, above the usual limit of 255 for a file
        // name.
        QTest::newRow("300 bytes") << QStringLiteral("/pkg/") + QString(296, QLatin1Char('a')) + QStringLiteral(".deb");
        QTest::newRow("a file") << QStringLiteral("file:///tmp/harmovo-2.1.0.deb");
        QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/harmovo-2.1.0.deb");
    }
    void unusablePackagesFail()
    {
        QFETCH(QString, url);
        // The long name is really served, so that row fails on storing the package and not on a
        // missing address.
        m_service.serveBytes("/pkg/" + std::string(296, 'a') + ".deb", m_package.toStdString());
        announce(QStringLiteral("2.1"), url.startsWith(QLatin1Char('/')) ? packageUrl(url) : url);
        start(false);
        QSignalSpy ended(m_update.get(), &CMacUpdateDialog::endUpdate);
        accept();
        QTRY_COMPARE(ended.count(), 1);
        QCOMPARE(m_prompts.titles(), QStringList{QStringLiteral("升级失败")});
        QVERIFY(!shownWindow<UpdateProgressDlg>());
        QVERIFY(QDir(AppPaths::updateDir()).entryList(QDir::Files).isEmpty());
    }

    // The signature lies beside the package: ".sig" goes on the path, not
    // after the query.
    void aPackageWithAQueryFindsItsSignature()
    {
        announce(QStringLiteral("2.1"), packageUrl(QStringLiteral("/pkg/harmovo-2.1.0.deb?channel=beta&n=1")));
        servePackage(m_package, m_key.sign(m_package));
        start(true);
        accept();
        QTRY_COMPARE(m_prompts.titles(), QStringList{QStringLiteral("提示")});
        QTRY_COMPARE(installerRuns(), QStringList{storedPackage()});
        QCOMPARE(requestsFor("/pkg/harmovo-2.1.0.deb.sig"), 1);
        bool queryKept = false;
        // target includes the query, whereas the path counted above does not, so the two checks
        // together show where ".sig" was inserted.
        for (const auto &request : m_service.requests())
            queryKept |= request.target == "/pkg/harmovo-2.1.0.deb.sig?channel=beta&n=1";
        QVERIFY(queryKept);
    }

    void silentRuns()
    {
        // Nothing newer: nothing shown, nothing sent.
        announce(QStringLiteral("2.0.1"), packageUrl());
        start(false);
        QSignalSpy ended(m_update.get(), &CMacUpdateDialog::endUpdate);
        // The request is seen before its reply has been handled; the further 200 ms give a wrong
        // window time to appear.
        QTRY_COMPARE(requestsFor("/update/Mac/update.ini"), 1);
        QTest::qWait(200);
        QVERIFY(!shownWindow<AutoUpdateDlg>() && !shownWindow<UpdateVersionMatchDlg>());
        QCOMPARE(ended.count(), 0);

        // A failing description: no box, the run just ends.
        handle("/update/Mac/update.ini", status(500));
        start(false);
        QSignalSpy failed(m_update.get(), &CMacUpdateDialog::endUpdate);
        QTRY_COMPARE(failed.count(), 1);
        QVERIFY(m_prompts.boxes.isEmpty());
    }

    void visibleRuns()
    {
        announce(QStringLiteral("2.0.1"), packageUrl());
        start(true);
        QSignalSpy ended(m_update.get(), &CMacUpdateDialog::endUpdate);
        QTRY_VERIFY(shownWindow<UpdateVersionMatchDlg>());
        shownWindow<UpdateVersionMatchDlg>()->findChild<QPushButton *>(QStringLiteral("pBcancel"))->click();
        // The signal is emitted within the click, so no waiting is needed.
        QCOMPARE(ended.count(), 1);

        // A description that never comes times out as a network failure.
        HarmovoService::Fault hang;
        hang.hang = true;
        m_service.setFault("/update/Mac/update.ini", hang);
        // Has to be lowered before the run starts. Being static, it is put back ahead of the
        // comparisons below, so that later tests keep the longer limit.
        CMacUpdateDialog::s_requestTimeoutMs = 300;
        start(true);
        QSignalSpy failed(m_update.get(), &CMacUpdateDialog::endUpdate);
        QTRY_COMPARE(failed.count(), 1);
        CMacUpdateDialog::s_requestTimeoutMs = 2000;
        QCOMPARE(m_prompts.titles(), QStringList{QStringLiteral("升级失败")});
        QCOMPARE(m_prompts.boxes.first().text, QStringLiteral("由于网络原因，本次升级失败"));
    }

    void aRunReplacedWhileItsBoxIsOpenNeverActsAgain()
    {
        announce(QStringLiteral("2.1"), packageUrl());
        servePackage(m_package, m_key.sign(m_package));
        start(true);
        QPointer<CMacUpdateDialog> first(m_update.get());
        QSignalSpy ended(first.data(), &CMacUpdateDialog::endUpdate);
        // The owner's replacement, while the install question is open.
        m_prompts.whileOpen = [&] {
            CMacUpdateDialog *old = m_update.release();
            old->abandon();
            old->deleteLater();
            m_update.reset(new CMacUpdateDialog(nullptr, true));
        };
        accept();
        QTRY_VERIFY(first.isNull());
        QCOMPARE(ended.count(), 0);
        // Twice the installer's pause, so a hand-over by the abandoned run would show in the log.
        QTest::qWait(400);
        QVERIFY(installerRuns().isEmpty());
        // The new run goes on by itself.
        QTRY_VERIFY(shownWindow<AutoUpdateDlg>());
    }

    // The download window's quit question runs an event loop of its own;
    // the run may end inside it, and the window outlives its question.
    void theRunEndsWhileTheQuitQuestionIsOpen_data()
    {
        QTest::addColumn<int>("ending"); // 0 download complete, 1 download failed, 2 run replaced
        QTest::addColumn<QStringList>("texts");
        const QString quit = QStringLiteral("是否退出升级程序？");
        QTest::newRow("download completes") << 0 << QStringList{quit, QStringLiteral("程序下载完毕,是否安装程序？")};
        QTest::newRow("download fails") << 1 << QStringList{quit, QStringLiteral("请检查网络！")};
        QTest::newRow("run replaced") << 2 << QStringList{quit};
    }
    void theRunEndsWhileTheQuitQuestionIsOpen()
    {
        QFETCH(int, ending);
        QFETCH(QStringList, texts);
        announce(QStringLiteral("2.1"), packageUrl());
        servePackage(m_package, m_key.sign(m_package));
        if (ending == 1)
            handle("/pkg/harmovo-2.1.0.deb", status(404));
        HarmovoService::Fault slow;
        // Holds the reply back for 400 ms, which leaves time to open the quit question before the
        // download ends. For the replaced run the reply never comes, so the replacement is what
        // ends it.
        slow.delayMs = 400;
        slow.hang = ending == 2;
        m_service.setFault("/pkg/harmovo-2.1.0.deb", slow);
        // Left open, the question would be answered "是", which leaves the
        // update: the run's end has to close it first.
        m_prompts.nestedText = texts.first();
        startOwned(true);
        QPointer<CMacUpdateDialog> run(m_update.get());
        QSignalSpy ended(run.data(), &CMacUpdateDialog::endUpdate);
        accept();
        QTRY_VERIFY(shownWindow<UpdateProgressDlg>());
        QPointer<UpdateProgressDlg> window(shownWindow<UpdateProgressDlg>());
        QSignalSpy finished(window.data(), &UpdateProgressDlg::finish);
        if (ending == 2) {
            // The owner replaces the run while the question is open.
            QTimer::singleShot(300, this, [this] {
                CMacUpdateDialog *old = m_update.release();
                old->abandon();
                old->deleteLater();
                startOwned(true);
            });
        }
        window->closeButton()->click();

        // Waits until the window is deleted, not merely hidden. It may go only after the
        // question's loop has returned, because the click handler is still running in it.
        QTRY_VERIFY(!anyWindow<UpdateProgressDlg>());
        // Together these show that the run's end closed the question: the timed answer did not
        // fire, and the window did not report that the user left.
        QVERIFY(!m_prompts.nestedAnswered);
        QCOMPARE(finished.count(), 0);
        QTRY_COMPARE(m_prompts.texts().size(), texts.size());
        if (ending == 0) {
            QTRY_COMPARE(installerRuns(), QStringList{storedPackage()});
            QCOMPARE(ended.count(), 0);
        } else {
            QTRY_VERIFY(run.isNull());
        }
        if (ending == 1)
            QCOMPARE(ended.count(), 1);
        if (ending == 2)
            QTRY_VERIFY(shownWindow<AutoUpdateDlg>());
        // Repeated after the other waits, so that a box appearing late is caught as well.
        QCOMPARE(m_prompts.texts(), texts);
    }

    // ---- the dialogs ---------------------------------------------------------

    void offerDialog()
    {
        AutoUpdateDlg offer(nullptr, QString());
        // The tip keeps its general wording although a version is set.
        offer.setQTVersion(QStringLiteral("9.9"));
        QCOMPARE(offer.findChild<QLabel *>(QStringLiteral("lbtip"))->text(), QStringLiteral("检测到新版本，请点确定继续\n"));
        QVERIFY(offer.findChild<QTextEdit *>(QStringLiteral("tEinfo"))->toPlainText().isEmpty());
        QCOMPARE(offer.size(), QSize(509, 329));
        QSignalSpy decided(&offer, &AutoUpdateDlg::decided);
        QSignalSpy cancelled(&offer, &AutoUpdateDlg::cancel);
        offer.findChild<QPushButton *>(QStringLiteral("pBdecide"))->click();
        offer.findChild<QPushButton *>(QStringLiteral("pBcancel"))->click();
        QCOMPARE(decided.count(), 1);
        QCOMPARE(cancelled.count(), 1);
    }

    void draggingByTheTitleBand()
    {
        AutoUpdateDlg offer(nullptr, QString());
        offer.move(200, 200);
        offer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&offer));
        // Read after the window is exposed, as the window system may have moved it from the
        // requested place.
        const QPoint start = offer.pos();
        // Below the band: no drag.
        QTest::mousePress(&offer, Qt::LeftButton, {}, QPoint(100, 40));
        // Built by hand to fix the global position and the held button: for a move, the changed
        // button is none and the pressed buttons include the left one.
        QMouseEvent below(QEvent::MouseMove, QPoint(130, 60), offer.mapToGlobal(QPoint(130, 60)), Qt::NoButton,
                          Qt::LeftButton, {});
        QApplication::sendEvent(&offer, &below);
        QTest::mouseRelease(&offer, Qt::LeftButton, {}, QPoint(130, 60));
        QCOMPARE(offer.pos(), start);
        // In the band: the window follows, its top edge stops at 19.
        QTest::mousePress(&offer, Qt::LeftButton, {}, QPoint(100, 10));
        // The pointer goes 50 to the right and 500 up from the press. From (200, 200) the window
        // would land at (250, -300), and the limit puts it at (250, 19).
        const QPoint high = offer.mapToGlobal(QPoint(150, 10)) - QPoint(0, 500);
        QMouseEvent up(QEvent::MouseMove, offer.mapFromGlobal(high), high, Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&offer, &up);
        QCOMPARE(offer.pos(), QPoint(start.x() + 50, 19));
    }

    void leavingTheDownloadAsksFirst()
    {
        UpdateProgressDlg progress(nullptr, QString());
        QVERIFY(progress.isVisible());
        QSignalSpy finished(&progress, &UpdateProgressDlg::finish);
        // With nestedText empty the question is answered within the click, so the window's state
        // can be checked on the next line.
        m_prompts.answer = QStringLiteral("否");
        progress.closeButton()->click();
        QVERIFY(progress.isVisible());
        QCOMPARE(finished.count(), 0);
        m_prompts.answer = QStringLiteral("是");
        progress.closeButton()->click();
        QVERIFY(!progress.isVisible());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(m_prompts.boxes.last().text, QStringLiteral("是否退出升级程序？"));
    }
};

// The class declares Q_OBJECT in a .cpp file, so its generated .moc has to be included after the
// definition.
HARMOVO_TEST_MAIN(TestUpdate)
#include "tst_update.moc"
