// The staged program's silent update check at start against the local
// service: the offer comes up, accepting installs the checked package once
// through the installation's installer, and a package that fails its
// signature gets the bad-package box and is not kept.

#include "tests/common/TestSupport.h"
#include "tests/program/ProgramProcess.h"
#include "tests/service/TestService.h"
#include "tests/update/SigningKey.h"

#include <QDir>
#include <QFile>

// Runs the program as a separate process against a local service and follows an update from the
// offer to the installer through the lines the program reports. Each test takes its own home,
// publishes a package with announce(), writes the configuration with installation(), and clicks
// the offer through acceptTheOffer(). All tests share one key, one service and the same package
// paths, so a fault set in one test has to be cleared before the next. The service must be running
// before either helper is used, because its base URL goes into both the configuration and the
// announcement.
class TestUpdateProgram : public QObject
{
    Q_OBJECT

    SigningKey m_key;
    HarmovoService::TestService m_service;

    // An installation of the program pointed at the local service, with this
    // run's key and an installer that notes its argument.
    QString installation(const ProgramHome &home, const QString &installerLog)
    {
        const QString installer = home.path() + QStringLiteral("/installer.sh");
        QFile script(installer);
        if (!script.open(QIODevice::WriteOnly))
            return QString();
        // Appends one line per argument, so the log also shows repeated runs: a second start would
        // add a second line and fail the comparison in aCheckedPackageIsInstalledOnce().
        script.write("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" + installerLog.toUtf8() + "'; done\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile fixture(HarmovoTest::fixturesDir() + QStringLiteral("/installation.ini"));
        if (!fixture.open(QIODevice::ReadOnly))
            return QString();
        QString text = QString::fromUtf8(fixture.readAll());
        // QString::replace() changes nothing when the text is absent, so the fixture must contain
        // exactly this address and the key line below.
        text.replace(QStringLiteral("http://127.0.0.1:18081"), QString::fromStdString(m_service.baseUrl()));
        // The installer line is slipped in right behind the key. Whatever follows "PublicKey=" in
        // the fixture ends up after the installer path, so the fixture's value has to be empty.
        text.replace(QStringLiteral("PublicKey="), QStringLiteral("PublicKey=") + m_key.publicKeyBase64()
                                                       + QStringLiteral("\nInstaller=") + installer);
        const QString path = home.path() + QStringLiteral("/installation.ini");
        QFile ini(path);
        if (!ini.open(QIODevice::WriteOnly))
            return QString();
        ini.write(text.toUtf8());
        return path;
    }

    // Package and signature are passed separately so that a test can publish a pair that does not
    // match. The signature is served under the package's path with ".sig" added.
    void announce(const QByteArray &package, const QByteArray &signature)
    {
        const std::string url = m_service.baseUrl() + "/pkg/harmovo-2.1.0.tar";
        m_service.serveBytes("/update/Mac/update.ini",
                             "version=2.1\nminimumversion=2.0\nurl=" + url + "\ndescription=Faster start\n");
        m_service.serveBytes("/pkg/harmovo-2.1.0.tar", package.toStdString());
        m_service.serveBytes("/pkg/harmovo-2.1.0.tar.sig", signature.toStdString());
    }

    // The program at its offer, which the user accepts.
    static bool acceptTheOffer(ProgramProcess &program)
    {
        // The chain stops at the first step that fails, and the click is sent only after the
        // dialog has been reported as shown.
        return program.startAndWaitReady() && program.waitForReport(QStringLiteral("shown AutoUpdateDlg"))
            && program.command(QStringLiteral("click AutoUpdateDlg/pBdecide"), 20000);
    }

private slots:
    void initTestCase() { QVERIFY(m_service.start()); }

    void aCheckedPackageIsInstalledOnce()
    {
        ProgramHome home;
        const QString log = home.path() + QStringLiteral("/installer.log");
        const QByteArray package(300000, 'p');
        announce(package, m_key.sign(package));
        QProcessEnvironment env;
        env.insert(QStringLiteral("HARMOVO_INSTALLATION"), installation(home, log));
        // Of the three tests, only this one sets an answer, and only this one expects the
        // installer to run.
        env.insert(QStringLiteral("HARMOVO_TEST_ANSWER"), QStringLiteral("是"));
        ProgramProcess program(home, {}, env);
        QVERIFY(acceptTheOffer(program));
        QVERIFY(program.waitForReport(QStringLiteral("text \"程序下载完毕,是否安装程序？\"")));
        const QString stored = home.dataDir() + QStringLiteral("/update/harmovo-2.1.0.tar");
        // The installer is a process of its own and may write its log well after the question was
        // reported, so the test polls for up to ten seconds.
        QTRY_COMPARE_WITH_TIMEOUT(QFile::exists(log), true, 10000);
        QFile written(log);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(written.readAll()).trimmed(), QDir::cleanPath(stored));
        QCOMPARE(QFileInfo(stored).size(), qint64(package.size()));
        QVERIFY(program.quit());
    }

    void aTamperedPackageIsRefusedAndGoes()
    {
        ProgramHome home;
        const QString log = home.path() + QStringLiteral("/installer.log");
        QByteArray package(300000, 'p');
        // Signed before the byte is changed. The size stays at 300000, so the content alone gives
        // the change away.
        const QByteArray signature = m_key.sign(package);
        package[123] = 'q';
        announce(package, signature);
        QProcessEnvironment env;
        env.insert(QStringLiteral("HARMOVO_INSTALLATION"), installation(home, log));
        ProgramProcess program(home, {}, env);
        QVERIFY(acceptTheOffer(program));
        QVERIFY(program.waitForReport(QStringLiteral("title \"错误\" text \"安装包错误，请重新升级！\"")));
        // The file goes once the box is answered.
        QTRY_VERIFY(QDir(home.dataDir() + QStringLiteral("/update")).entryList(QDir::Files).isEmpty());
        // Looked at only after the package has gone, when the refusal has run its course.
        QVERIFY(!QFile::exists(log));
        QVERIFY(program.quit());
    }

    // The download ends while the download window's quit question is open
    // (a real box, kept open): the question closes, the window goes, and
    // the program goes on to the install question.
    void theDownloadEndsUnderTheQuitQuestion()
    {
        ProgramHome home;
        const QString log = home.path() + QStringLiteral("/installer.log");
        const QByteArray package(300000, 'p');
        announce(package, m_key.sign(package));
        HarmovoService::Fault slow;
        // Holds the package back for four seconds, long enough to open the quit question while the
        // download is still running.
        slow.delayMs = 4000;
        m_service.setFault("/pkg/harmovo-2.1.0.tar", slow);
        QProcessEnvironment env;
        env.insert(QStringLiteral("HARMOVO_INSTALLATION"), installation(home, log));
        env.insert(QStringLiteral("HARMOVO_TEST_KEEP"), QStringLiteral("UpdateProgressDlg,QMessageBox"));
        ProgramProcess program(home, {}, env);
        QVERIFY(acceptTheOffer(program));
        QVERIFY(program.waitForReport(QStringLiteral("shown UpdateProgressDlg")));
        // Sent without waiting for its completion: the click opens a question and does not finish
        // until that closes. The "done click" report awaited further down is therefore the sign
        // that the question has gone.
        program.send(QStringLiteral("click UpdateProgressDlg/pBclose"));
        QVERIFY(program.waitForReport(QStringLiteral("text \"是否退出升级程序？\"")));
        QVERIFY(program.waitForReport(QStringLiteral("done click UpdateProgressDlg/pBclose"), 15000));
        QVERIFY(program.waitForReport(QStringLiteral("text \"程序下载完毕,是否安装程序？\"")));
        QVERIFY(program.isRunning());
        QVERIFY(program.windows().filter(QStringLiteral("UpdateProgressDlg")).isEmpty());
        QVERIFY(!QFile::exists(log));
        // The service outlives this test, so the delay would otherwise slow later downloads of the
        // same path.
        m_service.clearFaults();
        program.kill();
    }
};

HARMOVO_TEST_MAIN_CORE(TestUpdateProgram)
#include "tst_update_program.moc"
