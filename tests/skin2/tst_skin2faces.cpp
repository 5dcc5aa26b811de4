// What every face of the second skin set owes the program: its plug-in file
// offers it under its widget name, and its operations only change the
// display; setting the play state asks for no PlayPause, setting the
// position for no tick.

#include "tests/common/TestSupport.h"
#include "tests/compact/CompactTestSupport.h"
#include "tests/skin2/Skin2TestSupport.h"

#include <QAbstractButton>
#include <QPluginLoader>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

using namespace Skin2Test;

namespace {

// The full-size face lives in a host window, a compact face is a window.
bool isFullSize(const QString &className)
{
    return className == QLatin1String("DivirEvozov2");
}

} // namespace

// The cases are table driven: a _data slot with the same name fills the rows and QtTest runs the
// case once for a row. The value in a row is the widget name that the loading helpers take, which
// for the two compact faces is not the class name, so a new face needs its widget name here as
// well as its class name.
class TestSkin2Faces : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        setUpFaces();
        useDesktop(QRect(0, 0, 1024, 768));
    }

    void faces_data()
    {
        QTest::addColumn<QString>("className");
        QTest::newRow("DivirEvozov2") << "DivirEvozov2";
        // The row tag is the class name, for readable failure output, while the value is the
        // widget name that createSkin() is given.
        QTest::newRow("BaseToolBar") << "QuzoMiniModule";
        QTest::newRow("CompactSkinA") << "QuzoMiniFirst";
    }

    void factoryRows_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("includeFile");
        QTest::addColumn<QString>("widgetClass");
        QTest::addColumn<QString>("designerName"); // empty: the form editor's default
        QTest::newRow("libPlayerSkin2") << "libPlayerSkin2.so" << "DivirEvozov2" << "divirevozov2.h"
                                        << "DivirEvozov2" << "";
        QTest::newRow("libCompactToolBar") << "libCompactToolBar.so" << "QuzoMiniModule" << "basetoolbar.h"
                                           << "BaseToolBar" << "m_BaseToolBar";
        QTest::newRow("libCompactSkinA") << "libCompactSkinA.so" << "QuzoMiniFirst" << "compactskina.h"
                                         << "CompactSkinA" << "m_CompactSkinA";
    }
    void factoryRows()
    {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QFETCH(QString, includeFile);
        QFETCH(QString, widgetClass);
        QFETCH(QString, designerName);
        // The loader is handed a full path, so the plug-in of the test bundle is opened and not
        // one found along a library search path.
        QPluginLoader loader(BundlePaths::pluginDir() + QLatin1Char('/') + file);
        // instance() loads the library and gives null when that fails. The cast passes null on and
        // also gives null for a plug-in without the interface, so one check covers both and prints
        // the loader's error text.
        auto *factory = qobject_cast<QDesignerCustomWidgetInterface *>(loader.instance());
        QVERIFY2(factory, qPrintable(loader.errorString()));
        QCOMPARE(factory->name(), name);
        QCOMPARE(factory->includeFile(), includeFile);
        QCOMPARE(factory->group(), QStringLiteral("Quzo"));
        QVERIFY(!factory->isContainer());
        QVERIFY(factory->toolTip().isEmpty());
        // For libPlayerSkin2 the column is empty and the XML is not looked at. For the compact
        // tool bar the text looked for is class="BaseToolBar" name="m_BaseToolBar".
        if (!designerName.isEmpty()) {
            const QString xml = factory->domXml();
            QVERIFY(xml.contains(QStringLiteral("class=\"%1\" name=\"%2\"").arg(widgetClass, designerName)));
            QVERIFY(xml.contains(QStringLiteral("<width>340</width><height>40</height>")));
        }
        // The factory makes a fresh widget of its class for every call.
        std::unique_ptr<QWidget> alone(factory->createWidget(nullptr));
        // The class is read from the meta object because the plug-in's header is not included
        // here. It differs from the factory's name for the compact faces: QuzoMiniModule makes a
        // BaseToolBar.
        QCOMPARE(QString::fromLatin1(alone->metaObject()->className()), widgetClass);
        QVERIFY(alone->isWindow());
        // The parentless widget belongs to the unique_ptr, the second one to this host, which
        // deletes it at the end of the scope. Giving the child an owner of its own would delete it
        // twice.
        QWidget host;
        QWidget *child = factory->createWidget(&host);
        QCOMPARE(child->parentWidget(), &host);
        QVERIFY(child != alone.get());
    }

    void namesMatchExactly_data()
    {
        QTest::addColumn<QString>("className");
        // Each row is a near miss: a wrong case or the class name in place of the widget name. A
        // lookup that ignored case or fell back on class names would make a widget here.
        QTest::newRow("lower case") << "divirevozov2";
        QTest::newRow("class name, not widget name") << "BaseToolBar";
        QTest::newRow("CompactSkinA's class name") << "CompactSkinA";
        QTest::newRow("upper case") << "QUZOMINIFIRST";
    }
    void namesMatchExactly()
    {
        QFETCH(QString, className);
        // The expected warning has to be announced before the call that prints it. QtTest also
        // fails the case when the warning does not come, so this checks the message as well as
        // silencing it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unable to create a widget")));
        QVERIFY(!QuzoUiLoader::createWidget(className, nullptr, "QuzoPlayerUibaseClass"));
    }

    // Every operation, with the values the program may send at its edges,
    // changes only the display.
    void operationsOnlyShow_data() { faces_data(); }
    void operationsOnlyShow()
    {
        QFETCH(QString, className);
        QWidget host;
        // The face is declared after the host and so is destroyed before it; in the other order
        // the host would delete its child first and leave the holder with a dangling pointer.
        Skin skin(createSkin(className, isFullSize(className) ? &host : nullptr));
        QVERIFY(skin);
        if (isFullSize(className))
            host.show();
        else
            skin->show();
        // The watch starts once the face is shown, so what the face emits while it is built and
        // laid out does not count against the operations.
        SignalWatch watch(skin.get());

        skin->SetPix(QPixmap());
        skin->SetPix(QPixmap(55, 55));
        skin->SetSongName(QString());
        skin->SetSongName(QStringLiteral("   "));
        skin->SetSongName(QStringLiteral("晴天 - 周杰伦 - 叶惠美 - 2003 年的专辑"));
        skin->SetUserName(QString());
        skin->SetUserName(QStringLiteral("陶陶"));
        skin->SetLyrcs({});
        skin->SetLyrcs(CompactTest::sentences(12000, {{QStringLiteral("故事的小黄花"), 4000},
                                                      {QStringLiteral("从出生那年就飘着"), 4000}}));
        // A length of zero with a position of 5000 comes first: a face that works out the share
        // played as position by length must not divide by zero.
        skin->setTotalTime(0);
        skin->SetCurrentTime(5000);
        skin->setTotalTime(200000);
        skin->SetDownLoadValue(100);
        // With a length of 200000 these are the start, a middle position of 1:05, the exact end, a
        // position past the end and a negative one.
        for (qint64 ms : {qint64(0), qint64(65000), qint64(200000), qint64(500000), qint64(-1)})
            skin->SetCurrentTime(ms);
        skin->SetDownLoadValue(0);
        // The state goes on, off and on again, so both directions of the change are covered and
        // neither may come back as a PlayPause request.
        skin->SetPlayPause(true);
        skin->SetPlayPause(false);
        skin->SetPlayPause(true);
        skin->SetVolume(0.7);
        skin->SetVolume(0);
        skin->SetVolume(1);
        skin->ShowLyrics(true);
        skin->ShowLyrics(false);
        skin->SetExternalWidget(nullptr);
        skin->SetExternalWidget(&host);
        skin->init();
        // Comparing with an empty list, rather than checking a count, makes a failure print the
        // names of the requests that were emitted.
        QCOMPARE(watch.requests(), QStringList());
    }

    // Only DivirEvozov2 has a skin control; no face emits the signals that
    // belong to other faces or to nobody.
    void onlyTheirOwnSignals_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QStringList>("possible");
        const QStringList common{"NextMusic", "PreMusic", "Lyrics", "PlayPause", "VolumeChange",
                                 "Menu",      "Minimize", "Mini",   "Close"};
        QTest::newRow("DivirEvozov2") << "DivirEvozov2"
                                      << (common + QStringList{"Skin", "Musiclib", "Search", "tick"});
        QTest::newRow("BaseToolBar") << "QuzoMiniModule" << (common + QStringList{"SignalActiveWidow"});
        QTest::newRow("CompactSkinA") << "QuzoMiniFirst" << (common + QStringList{"SignalActiveWidow"});
    }
    void onlyTheirOwnSignals()
    {
        QFETCH(QString, className);
        QFETCH(QStringList, possible);
        QWidget host;
        Skin skin(createSkin(className, isFullSize(className) ? &host : nullptr));
        if (isFullSize(className))
            host.show();
        else
            skin->show();
        // Length and download state are set before the watch exists, so signals that follow from
        // this preparation are not recorded.
        skin->setTotalTime(200000);
        skin->SetDownLoadValue(100);
        SignalWatch watch(skin.get());
        // Every button of the face, and of its pop-up, clicked once.
        for (QAbstractButton *button : skin->findChildren<QAbstractButton *>())
            button->click();
        // The table says what a face may emit, not what it must: a listed signal that stays away
        // passes, an unlisted one fails and is named.
        for (const QString &name : watch.names())
            QVERIFY2(possible.contains(name), qPrintable(name));
        // This one is checked in both directions: the full-size face must have emitted Skin, and a
        // compact face must not have.
        QCOMPARE(watch.names().contains(QStringLiteral("Skin")), isFullSize(className));
        // The compact faces must have emitted VolumeChange from a click, which also shows that
        // buttons were found there. For the full-size face the line passes either way.
        QVERIFY(watch.names().contains(QStringLiteral("VolumeChange")) || isFullSize(className));
    }
};

HARMOVO_TEST_MAIN(TestSkin2Faces)
#include "tst_skin2faces.moc"
