// The desktop opener: folders and web pages handed to an opener program
// (small scripts standing in for xdg-open), a failure told to the user in
// one box naming the address, and a handler of the tests' own still taking
// the address first.

#include "app/core/WebLink.h"
#include "app/dialogs/DesktopOpener.h"
#include "tests/common/BrowserStandIn.h"
#include "tests/common/TestSupport.h"
#include "tests/dialogs/RecordingPrompts.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QUrl>

namespace {

QString script(const QString &name, const QByteArray &body)
{
    const QString path = HarmovoTest::scratchDir(QStringLiteral("openers")) + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n" + body + '\n') < 0)
        return QString();
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestDesktopOpener : public QObject
{
    Q_OBJECT

    RecordingPrompts m_prompts;
    QString m_folder;

    // Opens the address the way its callers do: a folder through
    // QDesktopServices, a web page through WebLink.
    void openAddress(const QString &kind)
    {
        if (kind == QLatin1String("folder"))
            QDesktopServices::openUrl(QUrl::fromLocalFile(m_folder));
        else
            QVERIFY(WebLink::open(QStringLiteral("http://127.0.0.1:18081/help/index.html?a=1")));
    }

private slots:
    void initTestCase()
    {
        // A folder name that a shell or a wrong encoding would break.
        m_folder = HarmovoTest::scratchDir(QStringLiteral("下载 'a b'"));
        QVERIFY(QDir(m_folder).exists());
    }

    void init() { PromptProvider::setCurrent(&m_prompts); }

    void cleanup()
    {
        PromptProvider::setCurrent(nullptr);
        m_prompts.boxes.clear();
    }

    void theAddressReachesTheOpener_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("argument");
        QTest::newRow("folder") << "folder" << "";
        QTest::newRow("web page") << "web" << "http://127.0.0.1:18081/help/index.html?a=1";
    }

    void theAddressReachesTheOpener()
    {
        QFETCH(QString, kind);
        QFETCH(QString, argument);
        const QString got = HarmovoTest::scratchDir(QStringLiteral("openers")) + QStringLiteral("/got-") + kind;
        QFile::remove(got);
        DesktopOpener opener(script(QStringLiteral("record"), "printf '%s|%s\\n' \"$1\" \"$#\" >>'" + got.toUtf8() + "'"));
        opener.install();
        openAddress(kind);
        QTRY_VERIFY(!readAll(got).isEmpty());
        QCOMPARE(readAll(got), (argument.isEmpty() ? m_folder : argument) + QStringLiteral("|1\n"));
        QTest::qWait(200);
        QCOMPARE(m_prompts.boxes, QStringList());
    }

    // An opener that is missing or ends with a failure: one box, which
    // names the address.
    void aFailureIsToldOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("opener");
        QTest::newRow("folder, no opener") << "folder" << "missing";
        QTest::newRow("folder, opener fails") << "folder" << "fails";
        QTest::newRow("web page, no opener") << "web" << "missing";
        QTest::newRow("web page, opener fails") << "web" << "fails";
        QTest::newRow("web page, opener killed") << "web" << "killed";
    }

    void aFailureIsToldOnce()
    {
        QFETCH(QString, kind);
        QFETCH(QString, opener);
        QString program = HarmovoTest::scratchDir(QStringLiteral("openers")) + QStringLiteral("/no-such-opener");
        if (opener == QLatin1String("fails"))
            program = script(QStringLiteral("fails"), "echo \"$1: not found\" >&2\nexit 3");
        else if (opener == QLatin1String("killed"))
            program = script(QStringLiteral("killed"), "kill -9 $$");
        DesktopOpener desktop(program);
        desktop.install();
        openAddress(kind);
        QTRY_COMPARE(m_prompts.boxes.size(), 1);
        QTest::qWait(300);
        QCOMPARE(m_prompts.boxes.size(), 1);
        const QString named = kind == QLatin1String("folder") ? m_folder
                                                             : QStringLiteral("http://127.0.0.1:18081/help/index.html?a=1");
        QVERIFY2(m_prompts.boxes.first().contains(named), qPrintable(m_prompts.boxes.first()));
    }

    // The opener is watched, not waited for: the call returns while the
    // program still runs, and its failure is told when it ends.
    void theOpenerIsNotWaitedFor()
    {
        const QString gate = HarmovoTest::scratchDir(QStringLiteral("openers")) + QStringLiteral("/gate");
        QFile::remove(gate);
        DesktopOpener opener(script(QStringLiteral("gated"),
                                    "while [ ! -e '" + gate.toUtf8() + "' ]; do sleep 0.02; done\nexit 1"));
        opener.install();
        openAddress(QStringLiteral("folder"));
        QTest::qWait(200);
        QCOMPARE(m_prompts.boxes.size(), 0);
        QFile(gate).open(QIODevice::WriteOnly);
        QTRY_COMPARE(m_prompts.boxes.size(), 1);
    }

    void aHandlerSetLaterTakesTheAddressFirst()
    {
        DesktopOpener opener(HarmovoTest::scratchDir(QStringLiteral("openers")) + QStringLiteral("/no-such-opener"));
        opener.install();
        HarmovoTest::Browser recorder;
        recorder.capture();
        openAddress(QStringLiteral("folder"));
        openAddress(QStringLiteral("web"));
        recorder.release();
        QCOMPARE(recorder.opened.size(), 2);
        QCOMPARE(recorder.opened.first(), QUrl::fromLocalFile(m_folder));
        QTest::qWait(200);
        QCOMPARE(m_prompts.boxes, QStringList());
    }

    // An opener gone before its program ends tells nothing.
    void aFailureAfterTheOpenerIsGoneIsDropped()
    {
        const QString gate = HarmovoTest::scratchDir(QStringLiteral("openers")) + QStringLiteral("/gate2");
        QFile::remove(gate);
        {
            DesktopOpener opener(script(QStringLiteral("gated2"),
                                        "while [ ! -e '" + gate.toUtf8() + "' ]; do sleep 0.02; done\nexit 1"));
            opener.install();
            openAddress(QStringLiteral("folder"));
        }
        QFile(gate).open(QIODevice::WriteOnly);
        QTest::qWait(400);
        QCOMPARE(m_prompts.boxes, QStringList());
    }
};

HARMOVO_TEST_MAIN(TestDesktopOpener)
#include "tst_desktopopener.moc"
