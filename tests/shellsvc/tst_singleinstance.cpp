#include "app/shell/SingleInstance.h"
#include "tests/common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

// The guard of one instance per user, both sides in one process: the
// running instance listens, a later start hands its files over.
class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void handedOverFilesArriveOnceInOrderOnlyRegularFiles();
};

namespace {

// Existing files, folders and missing names mixed, in that order; the files
// in the order they were named.
QStringList mixedPaths(const QString &folder, int count, QStringList *files)
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = folder + QStringLiteral("/%1.mp3").arg(i, 4, 10, QLatin1Char('0'));
        switch (i % 3) {
        case 0: {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write("x");
            *files << path;
            break;
        }
        case 1:
            QDir().mkpath(path);
            break;
        default:
            break;  // missing
        }
        paths << path;
    }
    return paths;
}

} // namespace

void TestSingleInstance::handedOverFilesArriveOnceInOrderOnlyRegularFiles()
{
    SingleInstance running;
    QCOMPARE(running.acquire(), SingleInstance::Acquired);
    QVERIFY(running.listen());
    QSignalSpy received(&running, &SingleInstance::filesReceived);

    QStringList files;
    const QStringList paths = mixedPaths(HarmovoTest::scratchDir(QStringLiteral("handed")), 300, &files);
    SingleInstance later;
    QCOMPARE(later.acquire(), SingleInstance::AnotherInstance);
    QVERIFY(later.handOver(paths));

    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(received.first().first().toStringList(), files);
    QTest::qWait(100);
    QCOMPARE(received.count(), 1);
}

HARMOVO_TEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
