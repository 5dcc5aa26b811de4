/*
 * Checks where the program keeps and finds its files: the user's data folders, the folders of the
 * bundle, the installation file and the names made from free text. AppPaths builds on the home
 * folder that the tests provide, BundlePaths on the executable's folder or on a contents folder
 * set for testing, which applies to the whole process. SafeFileName turns a name into one path
 * component, either replacing characters for good or encoding them so that they can be read back,
 * and pathInside joins a name to a folder.
 */
#include "app/core/AppPaths.h"
#include "app/core/BundlePaths.h"
#include "app/core/InstallationConfig.h"
#include "app/core/SafeFileName.h"
#include "tests/common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

class TestPaths : public QObject
{
    Q_OBJECT
private slots:
    void dataFoldersLiveInThePrivateHome()
    {
        const QString home = HarmovoTest::homeDir();
        QCOMPARE(AppPaths::dataDir(), home + QStringLiteral("/.local/share/Harmovo/"));
        QCOMPARE(AppPaths::playlistDir(), home + QStringLiteral("/.local/share/Harmovo/playlist/"));
        // Not the same as the "download" folder inside dataDir(), which ensureFolders creates as
        // well.
        QCOMPARE(AppPaths::downloadDir(), home + QStringLiteral("/Music/QuzoDownload/"));

        QVERIFY(AppPaths::ensureFolders());
        // The folder names are appended directly, which relies on the closing slash of dataDir().
        for (const char *sub : {"cache", "download", "LRC", "PIC", "User", "db", "playlist", "update"})
            QVERIFY2(QFileInfo(AppPaths::dataDir() + sub).isDir(), sub);
        QVERIFY(QFileInfo(AppPaths::downloadDir()).isDir());
        QVERIFY(AppPaths::ensureFolders());  // again: nothing to do, still true
    }

    void bundlePathsFollowTheExecutable()
    {
        const QString contents = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/..");
        QCOMPARE(BundlePaths::contentsDir(), contents);
        QCOMPARE(BundlePaths::pluginDir(), contents + "/Resources/3rd/dylib/plugin");
        QCOMPARE(BundlePaths::lyricsBarPluginDir(), contents + "/Resources/3rd/Lyrics/LyricsPanl");
        // "Resource" and "Resources" are two folders: skins lie in the first, plug-ins in the
        // second.
        QCOMPARE(BundlePaths::skinResourceDir(), contents + "/Resource");
    }

    void caseVariantsResolveToTheExistingFolder()
    {
        const QString contents = HarmovoTest::scratchDir("bundle/Contents");
        QDir().mkpath(contents + "/Resources/3rd/pic");
        QDir().mkpath(contents + "/Resource/pottery");
        BundlePaths::setContentsDirForTesting(contents);
        // Parts are matched against what exists, whatever their case, and what is not found is
        // kept as given: "resources" becomes "Resources", while "missing/x.png" stays.
        QCOMPARE(BundlePaths::path("resources/3rd/PIC"), contents + "/Resources/3rd/pic");
        QCOMPARE(BundlePaths::path("Resource/pottery/a.png"), contents + "/Resource/pottery/a.png");
        QCOMPARE(BundlePaths::path("resources/missing/x.png"), contents + "/Resources/missing/x.png");
        BundlePaths::setContentsDirForTesting(QString());
    }

    void skinFoldersResolveInsideTheBundle_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QString>("below");
        QTest::newRow("bare folder name") << "pottery" << "/Resource/pottery";
        // Begins with a slash, yet it is read from the executable's folder and not as an absolute
        // path.
        QTest::newRow("from the executable's folder") << "/../Resource/deepgray" << "/Resource/deepgray";
        QTest::newRow("an existing folder") << "%1/Resource/deepgray" << "/Resource/deepgray";
    }

    void skinFoldersResolveInsideTheBundle()
    {
        QFETCH(QString, skin);
        QFETCH(QString, below);
        const QString contents = HarmovoTest::scratchDir("skins/Contents");
        QDir().mkpath(contents + "/Resource/deepgray");
        BundlePaths::setContentsDirForTesting(contents);
        // The working directory plays no part.
        const QString before = QDir::currentPath();
        QDir::setCurrent(HarmovoTest::scratchDir("elsewhere"));
        // A folder of the same name in the working directory, which must not be chosen. The one in
        // the bundle is not created here, so a bare name resolves without an existing folder.
        QDir().mkpath("pottery");
        QCOMPARE(BundlePaths::skinFolder(skin.arg(contents)), contents + below);
        QDir::setCurrent(before);
        BundlePaths::setContentsDirForTesting(QString());
    }

    void installationValues()
    {
        const InstallationConfig &config = InstallationConfig::instance();
        QVERIFY(config.isLoaded());
        QCOMPARE(config.cipherKeyText(), QStringLiteral("{3F2504E0-4F89-11D3-9A0C-0305E82C3301}"));
        QCOMPARE(config.serviceHost(), QStringLiteral("http://127.0.0.1:18081"));
        QCOMPARE(config.memberSite(), QStringLiteral("http://127.0.0.1:18081/member"));

        const InstallationConfig missing(HarmovoTest::homeDir() + "/none.ini");
        QVERIFY(!missing.isLoaded());
        QVERIFY(missing.cipherKeyText().isEmpty());
    }

    void shippedInstallationFileHasAKeyText()
    {
        // The build stages the bundle before the tests run.
        const QString stage = qEnvironmentVariable("HARMOVO_STAGE_DIR");
        QVERIFY2(!stage.isEmpty(), "HARMOVO_STAGE_DIR is not set");
        const QString shipped = stage + "/Resources/installation.ini";
        QVERIFY2(QFileInfo::exists(shipped), qPrintable(shipped));
        const InstallationConfig config(shipped);
        QVERIFY(config.isLoaded());
        QVERIFY(config.problem().isEmpty());
        // Braces around groups of 8, 4, 4, 4 and 12 hex digits in either case, anchored at both
        // ends so that a key text with more before or after it fails.
        QVERIFY(QRegularExpression("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$",
                                   QRegularExpression::CaseInsensitiveOption)
                    .match(config.cipherKeyText()).hasMatch());
        QVERIFY(config.serviceHost().startsWith("http://127.0.0.1:"));
    }

    void brokenInstallations_data()
    {
        QTest::addColumn<QByteArray>("content");  // empty: no file at all
        QTest::addColumn<QString>("named");       // what the problem names, beside the file
        QTest::newRow("sound") << QByteArray("[Cipher]\nKeyText=\"{3F2504E0-4F89-11D3-9A0C-0305E82C3301}\"\n")
                               << QString();
        QTest::newRow("no file") << QByteArray() << "找不到";
        QTest::newRow("no key") << QByteArray("[Service]\nHost=http://127.0.0.1:1\n") << "KeyText";
        QTest::newRow("empty key") << QByteArray("[Cipher]\nKeyText=\n") << "KeyText";
        QTest::newRow("no braces") << QByteArray("[Cipher]\nKeyText=3F2504E0-4F89-11D3-9A0C-0305E82C3301\n")
                                   << "KeyText";
        // The last group has 11 digits where 12 are needed; the row after this one keeps the 12
        // but uses letters outside A to F.
        QTest::newRow("short group") << QByteArray("[Cipher]\nKeyText=\"{3F2504E0-4F89-11D3-9A0C-0305E82C330}\"\n")
                                     << "KeyText";
        QTest::newRow("not hexadecimal")
            << QByteArray("[Cipher]\nKeyText=\"{3F2504E0-4F89-11D3-9A0C-0305E82C33XZ}\"\n") << "KeyText";
    }
    void brokenInstallations()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, named);
        const QString file = HarmovoTest::scratchDir("installations") + "/" + QTest::currentDataTag() + ".ini";
        // A file left by an earlier run would turn the "no file" row into another case.
        QFile::remove(file);
        if (!content.isEmpty()) {
            // The file is closed at the end of this block, so the bytes are on disk before
            // InstallationConfig reads them.
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        const QString problem = InstallationConfig(file).problem();
        if (named.isEmpty()) {
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            return;
        }
        QVERIFY(problem.contains(file));
        QVERIFY2(problem.contains(named), qPrintable(problem));
    }

    // Several names can give the same component, since separators and control characters become
    // "_"; encodeComponent is the one to use when the name must be read back. The dots of "." and
    // ".." are replaced, while those in longer names stay, and an empty name still yields "_".
    void safeComponents_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("component");
        QTest::newRow("plain") << "我的最爱" << "我的最爱";
        QTest::newRow("slashes") << "a/b\\c" << "a_b_c";
        QTest::newRow("parent") << ".." << "__";
        QTest::newRow("dot") << "." << "_";
        QTest::newRow("escape") << "../../etc/passwd" << ".._.._etc_passwd";
        QTest::newRow("control") << QString("a") + QChar(0) + "b\nc\x7f" << "a_b_c_";
        QTest::newRow("empty") << "" << "_";
        QTest::newRow("dots inside stay") << "a..b" << "a..b";
    }
    void safeComponents()
    {
        QFETCH(QString, name);
        QFETCH(QString, component);
        QCOMPARE(SafeFileName::component(name), component);
    }

    void longNamesAreCutOnCharacterBoundaries()
    {
        const QString name(200, QChar(0x6B4C));  // 歌: three bytes each
        const QString cut = SafeFileName::component(name);
        // 255 bytes hold 85 characters of three bytes; the 200 given would take 600.
        QCOMPARE(cut.toUtf8().size(), 255);
        QCOMPARE(cut.size(), 85);
        // After 130 bytes of "a", 125 are left, room for 31 characters of four bytes. Such a
        // character is a surrogate pair in the QString, and the cut must not part its two halves.
        const QString astral = QString(130, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5\U0001F3B5");
        const QString cutAstral = SafeFileName::component(astral);
        QVERIFY(cutAstral.toUtf8().size() <= 255);
        QVERIFY(!cutAstral.at(cutAstral.size() - 1).isHighSurrogate());

        // The ending is kept whole, so its four bytes are set aside first: 251 remain, and 83
        // characters take 249 of them.
        const QString withEnding = SafeFileName::component(name, ".lrc");
        QCOMPARE(withEnding.toUtf8().size(), 253);  // 83 whole characters and the ending
        QVERIFY(withEnding.endsWith(".lrc"));
        QCOMPARE(SafeFileName::component("a/b", ".lrc"), QString("a_b.lrc"));
    }

    void reversibleNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("chinese") << "我的最爱";
        QTest::newRow("slash") << "rock/pop";
        QTest::newRow("parent") << "..";
        QTest::newRow("hidden") << ".config";
        QTest::newRow("percent") << "100%";
        QTest::newRow("backslash and newline") << "a\\b\nc";
    }
    // The encoded name must not contain a slash or start with a dot, and it must decode to the
    // very same text, "100%" included.
    void reversibleNames()
    {
        QFETCH(QString, name);
        const QString file = SafeFileName::encodeComponent(name);
        QVERIFY(!file.contains('/'));
        QVERIFY(!file.startsWith('.'));
        QCOMPARE(SafeFileName::decodeComponent(file), name);
        const QString folder = HarmovoTest::scratchDir("lists");
        QVERIFY(!SafeFileName::pathInside(folder, file + ".xml").isEmpty());
    }

    void pathsOutsideTheFolderAreRefused()
    {
        const QString folder = HarmovoTest::scratchDir("lists");
        QVERIFY(SafeFileName::pathInside(folder, "../x.xml").isEmpty());
        // pathInside reads an absolute path as one below the folder, while isInside takes it as it
        // is and refuses it.
        QCOMPARE(SafeFileName::pathInside(folder, "/etc/passwd"), folder + "/etc/passwd");
        QVERIFY(!SafeFileName::isInside(folder, "/etc/passwd"));
        // An empty path and "." name the folder itself, not something in it.
        QVERIFY(SafeFileName::pathInside(folder, "").isEmpty());
        QVERIFY(SafeFileName::pathInside(folder, ".").isEmpty());
        QCOMPARE(SafeFileName::pathInside(folder, "user/a.xml"), folder + "/user/a.xml");
        QVERIFY(SafeFileName::encodeComponent(QString()).isEmpty());
        // Too long a name is refused and not cut as component() does, since a shortened one could
        // not be decoded to the original.
        QVERIFY(SafeFileName::encodeComponent(QString(300, 'a')).isEmpty());
    }
};

HARMOVO_TEST_MAIN_CORE(TestPaths)
#include "tst_paths.moc"
