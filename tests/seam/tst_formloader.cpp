// The one form loader against the test bundle's plug-in folder: one holder
// for every user, exact class names, the interface check, and the plug-in
// folder found from the executable, not from the working directory.

#include "app/core/BundlePaths.h"
#include "app/shell/QuzoUiLoader.h"
#include "interfaces/MiniPortBaseClass.h"
#include "interfaces/QuzoPlayerUibaseClass.h"
#include "interfaces/settinginterface.h"
#include "tests/common/TestSupport.h"
#include "tests/seam/SeamPlugins.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUiLoader>

#include <memory>

namespace {

// Checks the form loader in two ways: inside this process, and through a separate probe program
// whose printed lines are compared. The in-process tests share one loader for the whole run and
// judge ownership by counting widgets that are still alive, so a widget leaked by one test can
// fail a later one. The probe covers what a running process cannot change about itself, namely its
// working directory and the place of its executable.
int livingWidgetsOf(const char *className)
{
    // The count covers hidden and parentless widgets too, and compares the exact class name, so
    // subclasses are not counted.
    int count = 0;
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        if (qstrcmp(widget->metaObject()->className(), className) == 0)
            ++count;
    }
    return count;
}

// The probe is expected beside the test executable, so it belongs to the same bundle and finds the
// same plug-in folder.
QString probePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/seam_probe");
}

// Runs the probe from the given folder; its output lines, or a failure text.
QStringList runProbe(const QString &program, const QString &workingDir, const QStringList &names)
{
    QProcess probe;
    probe.setWorkingDirectory(workingDir);
    // Errors go straight to the test's own stderr, which keeps them out of the output that is
    // compared line by line.
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(program, names);
    // waitForFinished() is also false when the program could not start. The failure comes back as
    // a list entry, so the caller's comparison fails and shows the reason.
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return {QStringLiteral("probe failed: ") + probe.errorString()};
    // The probe ends every line with a newline, so a plain split would leave an empty last entry.
    return QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool copyFile(const QString &from, const QString &to)
{
    // QFile::copy() does not create folders and refuses to overwrite, so the target folder is made
    // first and the target file must not exist yet. The copied probe needs its execute permission
    // to be started.
    QDir().mkpath(QFileInfo(to).absolutePath());
    return QFile::copy(from, to)
        && QFile::setPermissions(to, QFile::permissions(from));
}

} // namespace

class TestFormLoader : public QObject
{
    Q_OBJECT
private slots:
    // The loader is a child of the application object, which ends its life; users of the loader
    // must not delete it.
    void oneHolderAndOneLoaderForEveryUser()
    {
        QuzoUiLoader *holder = QuzoUiLoader::instance();
        QVERIFY(holder);
        QCOMPARE(QuzoUiLoader::instance(), holder);
        QUiLoader *loader = holder->getLoader();
        QVERIFY(loader);
        QCOMPARE(QuzoUiLoader::loader(), loader);
        QCOMPARE(loader->parent(), QCoreApplication::instance());
    }

    void onlyTheBundlesPluginFolderIsScanned()
    {
        QCOMPARE(QuzoUiLoader::loader()->pluginPaths(), QStringList{BundlePaths::pluginDir()});
        // cleanPath() folds the "..", so an executable in Contents/bin gives the prefix Contents,
        // and a plain text comparison is enough.
        QVERIFY(BundlePaths::pluginDir().startsWith(QDir::cleanPath(QCoreApplication::applicationDirPath() + "/..")));

        // No Designer plug-in from Qt's own folders came into the process.
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        // The maps file lists every library mapped into this process. Finding the skin's library
        // in the same text shows that the bundle's plug-ins were loaded, so the missing foreign
        // path is not just the result of an empty scan.
        const QByteArray mapped = maps.readAll();
        QVERIFY2(!mapped.contains("/plugins/designer/"), "a foreign Designer plug-in was loaded");
        QVERIFY(mapped.contains("libSeamTestSkin.so"));
    }

    // An empty "made" column means that no widget may come back.
    void classNamesMatchExactly_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("made");
        QTest::newRow("exact") << "SeamTestSkin" << "SeamTestSkin";
        QTest::newRow("lower case") << "seamtestskin" << "";
        QTest::newRow("upper case") << "SEAMTESTSKIN" << "";
        QTest::newRow("one letter differs in case") << "SeamTestskin" << "";
        QTest::newRow("offered by nobody") << "QuzoMiniModule" << "";
        QTest::newRow("empty") << "" << "";
    }

    void classNamesMatchExactly()
    {
        QFETCH(QString, className);
        QFETCH(QString, made);
        // Comparing the total before and after also catches a widget that was built and then left
        // behind while null was returned.
        const int before = QApplication::allWidgets().size();
        std::unique_ptr<QWidget> widget(QuzoUiLoader::loader()->createWidget(className, nullptr, QString()));
        if (made.isEmpty()) {
            QVERIFY(!widget);
            QCOMPARE(QApplication::allWidgets().size(), before);
        } else {
            QVERIFY(widget);
            QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), made);
        }
    }

    void everyRequestMakesANewWidgetWithTheGivenParent()
    {
        // The host owns both widgets and deletes them at the end of the test, so raw pointers are
        // enough here.
        QWidget host;
        QWidget *first = QuzoUiLoader::loader()->createWidget(QStringLiteral("SeamTestSkin"), &host, QString());
        QWidget *second = QuzoUiLoader::loader()->createWidget(QStringLiteral("SeamTestSkin"), &host, QString());
        QVERIFY(first && second);
        QVERIFY(first != second);
        QCOMPARE(first->parentWidget(), &host);
        QCOMPARE(second->parentWidget(), &host);
        // The empty name passed to createWidget() must stay empty and not be replaced by a
        // default.
        QVERIFY(first->objectName().isEmpty());

        // Without a parent the widget is a top-level window and belongs to the caller, hence the
        // unique_ptr.
        std::unique_ptr<QWidget> window(QuzoUiLoader::loader()->createWidget(QStringLiteral("SeamTestSkin"), nullptr, QString()));
        QVERIFY(window);
        QVERIFY(window->isWindow());
        QVERIFY(!window->parent());
    }

    // The rejected rows fail in two ways: a widget is made but lacks the interface, or, for the
    // missing class, there is no widget to check.
    void widgetsFailingTheInterfaceCheckAreDeleted_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QByteArray>("interfaceName");
        QTest::addColumn<bool>("kept");
        QTest::newRow("skin as skin") << "SeamTestSkin" << QByteArray("QuzoPlayerUibaseClass") << true;
        QTest::newRow("plain widget as skin") << "SeamStranger" << QByteArray("QuzoPlayerUibaseClass") << false;
        QTest::newRow("skin as portal") << "SeamTestSkin" << QByteArray("MiniPortBaseClass") << false;
        QTest::newRow("skin as settings window") << "SeamTestSkin" << QByteArray("settinginterface") << false;
        QTest::newRow("missing class") << "FetchFrame1" << QByteArray("DownLoadBaseClass") << false;
    }

    void widgetsFailingTheInterfaceCheckAreDeleted()
    {
        QFETCH(QString, className);
        QFETCH(QByteArray, interfaceName);
        QFETCH(bool, kept);
        QWidget host;
        QWidget *widget = QuzoUiLoader::createWidget(className, &host, interfaceName.constData());
        QCOMPARE(widget != nullptr, kept);
        // findChildren() searches the whole tree below the host, so a count of 1 also requires
        // that the kept skin has no child widgets of its own.
        QCOMPARE(host.findChildren<QWidget *>().size(), kept ? 1 : 0);
        const QByteArray madeClass = className.toLatin1();
        // The count is taken before any event loop runs, so a rejected widget must be deleted at
        // once; deleteLater() would leave it in the count.
        QCOMPARE(livingWidgetsOf(madeClass.constData()), kept ? 1 : 0);
    }

    void typedCreationReturnsTheInterface()
    {
        std::unique_ptr<QuzoPlayerUibaseClass> skin(
            QuzoUiLoader::create<QuzoPlayerUibaseClass>(QStringLiteral("SeamTestSkin"), nullptr));
        QVERIFY(skin);
        skin->SetVolume(0.5);
        // The skin records each call, so a single entry shows that the call through the interface
        // pointer reached it and that creation itself called none of the recorded methods.
        QCOMPARE(skin->property("calls").toStringList(), QStringList{"SetVolume 0.5"});

        QVERIFY(!QuzoUiLoader::create<MiniPortBaseClass>(QStringLiteral("SeamTestSkin"), nullptr));
        QVERIFY(!QuzoUiLoader::create<settinginterface>(QStringLiteral("SeamStranger"), nullptr));
        QCOMPARE(livingWidgetsOf("SeamStranger"), 0);
        // The one skin left is the one held above; the skin made for the portal request has to be
        // gone already.
        QCOMPARE(livingWidgetsOf("SeamTestSkin"), 1);
    }

    void pluginFolderFollowsTheExecutableNotTheWorkingDirectory()
    {
        // A working directory whose "../Resources/3rd/dylib/plugin" is empty.
        const QString elsewhere = HarmovoTest::scratchDir(QStringLiteral("elsewhere/Contents/bin"));
        QDir().mkpath(elsewhere + QStringLiteral("/../Resources/3rd/dylib/plugin"));
        // If the folder were resolved from the working directory, the empty one would be scanned
        // and both answers would be "null".
        QCOMPARE(runProbe(probePath(), elsewhere, {"SeamTestSkin", "SeamStranger"}),
                 (QStringList{"SeamTestSkin SeamTestSkin", "SeamStranger SeamStranger"}));
        QCOMPARE(runProbe(probePath(), QDir::rootPath(), {"SeamTestSkin"}),
                 QStringList{"SeamTestSkin SeamTestSkin"});
    }

    void aRemovedPluginFileGivesNoWidget()
    {
        // A copy of the bundle whose plug-in folder lacks the skin's file.
        const QString contents = HarmovoTest::scratchDir(QStringLiteral("copied/Contents"));
        const QString pluginDir = contents + QStringLiteral("/Resources/3rd/dylib/plugin");
        // The probe is copied as well, because the plug-in folder is derived from the executable's
        // place; the original probe would still find the full bundle.
        QVERIFY(copyFile(probePath(), contents + QStringLiteral("/bin/seam_probe")));
        QVERIFY(copyFile(SeamPlugins::filePath(QStringLiteral("SeamStranger")), pluginDir + QStringLiteral("/libSeamStranger.so")));

        QCOMPARE(runProbe(contents + QStringLiteral("/bin/seam_probe"), contents, {"SeamTestSkin", "SeamStranger"}),
                 (QStringList{"SeamTestSkin null", "SeamStranger SeamStranger"}));

        // Without the plug-in folder at all, nothing is made.
        QVERIFY(QDir(contents + QStringLiteral("/Resources")).removeRecursively());
        // The stranger turns from found to "null" although its file still exists in the original
        // bundle, so there is no fallback to another folder.
        QCOMPARE(runProbe(contents + QStringLiteral("/bin/seam_probe"), contents, {"SeamTestSkin", "SeamStranger"}),
                 (QStringList{"SeamTestSkin null", "SeamStranger null"}));
    }
};

HARMOVO_TEST_MAIN(TestFormLoader)
#include "tst_formloader.moc"
