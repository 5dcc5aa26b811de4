// The skin host with the shipped skins of both skin sets, created from the
// staged plug-in folder: each pair loads, attaches to the engine, shows a
// playing song and follows volume and stop; a skin change replaces both.

#include "app/core/AppPaths.h"
#include "app/core/BundlePaths.h"
#include "app/core/playerbe/MusicPlayBE.h"
#include "app/shell/MusicPlayUiControl.h"
#include "app/shell/MusicPlayUiLoader.h"
#include "tests/skinhost/SkinHostTestSupport.h"

#include <QApplication>

#include <memory>

// Drives the real back-end, control and skins as one chain. The back-end and the control are made
// once, and two passes of a loop load a full-size and a compact skin into that same control, so
// the second pass replaces the skins of the first while everything else lives on. initTestCase has
// to point BundlePaths at the staged folder before the first skin is loaded.
class RealSkinsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(qEnvironmentVariableIsSet("HARMOVO_STAGE_DIR"));
        BundlePaths::setContentsDirForTesting(qEnvironmentVariable("HARMOVO_STAGE_DIR"));
        QVERIFY(AppPaths::ensureFolders());
    }

    void bothSkinSetsPlayAndChange()
    {
        QWidget window;
        window.resize(320, 545);
        MusicPlayBE playBE;
        auto control = std::make_unique<MusicPlayUiControl>(&playBE);
        const QList<QPair<QString, QString>> sets{{QStringLiteral("QuzoPlayerUi"), QStringLiteral("CompactSkinB")},
                                                 {QStringLiteral("DivirEvozov2"), QStringLiteral("QuzoMiniModule")}};
        for (const auto &set : sets) {
            QWidget *full = control->LoadUi(set.first, &window);
            QWidget *mini = control->LoadMiniUi(set.second, nullptr);
            QVERIFY(full->inherits("QuzoPlayerUibaseClass"));
            QVERIFY(mini->inherits("QuzoPlayerUibaseClass"));
            QCOMPARE(full->parentWidget(), &window);
            QVERIFY(mini->isWindow());

            MusicInfoNode song;
            song.src = SkinHostTest::tone(3.0);
            song.Title = QStringLiteral("晴天");
            song.Artist = QStringLiteral("周杰伦");
            playBE.SetCurSongNode(song, MusicPlayBE::Playing);
            QCOMPARE(control->engine()->state(), PlayingState);
            control->PlusMinusVolume(false);
            playBE.SlotVolumeSilence(true);
            playBE.SlotVolumeSilence(false);
            // Invoked by name, so one position update happens now instead of whenever the loader's
            // timer fires.
            QMetaObject::invokeMethod(control->uiLoader(), "GetMusicTime");
            QCoreApplication::processEvents();
            playBE.CleanPlayLabel();
            QCOMPARE(control->engine()->state(), StoppedState);
            // processEvents does not carry out deferred deletes, so they are delivered explicitly;
            // a replaced skin could otherwise still exist when the windows are counted.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // Full-size skins are children of the window, so just compact ones are top-level: 2 here
        // would mean that the first pair's compact skin survived.
        int compactWindows = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            compactWindows += w->inherits("QuzoPlayerUibaseClass") ? 1 : 0;
        QCOMPARE(compactWindows, 1);
        control.reset();
    }
};

HARMOVO_TEST_MAIN(RealSkinsTest)
#include "tst_realskins.moc"
