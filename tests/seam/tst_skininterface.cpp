// The contract of the plug-in interfaces: signal and slot signatures in
// their fixed order, one meta-object shared by the program and the
// plug-ins, virtual operations reaching a plug-in's skin in table order,
// the interface defaults, and the records registered for queued delivery.

#include "interfaces/DeskLyricsToolbarWidgetInterface.h"
#include "interfaces/LRCSentenceNode.h"
#include "interfaces/MiniPortBaseClass.h"
#include "interfaces/QuzoPlayerUibaseClass.h"
#include "interfaces/settinginterface.h"
#include "tests/common/TestSupport.h"
#include "tests/seam/SeamPlugins.h"

#include <QMetaMethod>
#include <QSignalSpy>

#include <memory>
#include <vector>

// The "meta" column of the signature table goes through QVariant, so addColumn and QFETCH compile
// only when this pointer type is declared as a meta-type.
Q_DECLARE_METATYPE(const QMetaObject *)

namespace {

// Counting from methodOffset() leaves out what the base classes declare. The signatures come back
// normalized and in meta-object order.
QStringList ownMethods(const QMetaObject &meta, QMetaMethod::MethodType type)
{
    QStringList result;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        if (meta.method(i).methodType() == type)
            result << QString::fromLatin1(meta.method(i).methodSignature());
    }
    return result;
}

// Spies on every signal of the skin interface.
struct InterfaceSignalSpies
{
    // The signal list is read from the interface's own meta-object, not from the skin's class, so
    // signals a plug-in adds for itself are not counted.
    explicit InterfaceSignalSpies(QObject *skin)
    {
        const QMetaObject &meta = QuzoPlayerUibaseClass::staticMetaObject;
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            const QMetaMethod method = meta.method(i);
            // The "2" is the code that SIGNAL() puts before a signature. QSignalSpy's string
            // constructor refuses a name without it and stays invalid.
            if (method.methodType() == QMetaMethod::Signal)
                spies.emplace_back(new QSignalSpy(skin, "2" + method.methodSignature()));
        }
    }
    // Zero means that no interface signal fired since the spies were built, as each spy counts
    // only from its own connection on.
    int total() const
    {
        int sum = 0;
        for (const auto &spy : spies)
            sum += spy->count();
        return sum;
    }
    // QSignalSpy is a QObject and can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
};

// Overrides nothing, so creating one compiles only while every virtual of the toolbar interface
// has a default body.
class QuietToolbar : public DeskLyricsToolbarWidgetInterface
{
};

} // namespace

class TestSkinInterface : public QObject
{
    Q_OBJECT
private:
    // Returns null when the plug-in is not found or its widget is not of the interface type, so
    // callers check before use. qobject_cast compares meta-objects by address and works only while
    // plug-in and program share one. With no parent the caller owns the skin.
    QuzoPlayerUibaseClass *makeSkin(QWidget *parent = nullptr)
    {
        QDesignerCustomWidgetInterface *factory = SeamPlugins::factory(QStringLiteral("SeamTestSkin"));
        if (!factory)
            return nullptr;
        return qobject_cast<QuzoPlayerUibaseClass *>(factory->createWidget(parent));
    }

    // Reads the skin's call log by property name, so the test needs no definition of the plug-in's
    // class.
    static QStringList calls(QObject *skin) { return skin->property("calls").toStringList(); }

private slots:
    // QtTest runs this once before the first test. The queued lyrics call and the lookups by name
    // depend on these registrations.
    void initTestCase() { Harmovo::registerInterfaceMetaTypes(); }

    // Both lists follow declaration order and are joined by the test, so a signal added to an
    // interface also moves the place of each slot behind it.
    void signaturesStandInTheirFixedOrder_data()
    {
        QTest::addColumn<const QMetaObject *>("meta");
        QTest::addColumn<QStringList>("signalList");
        QTest::addColumn<QStringList>("slotList");

        // With 18 signals in front, SetLyrcs is expected at place 18 and SetVolume at 22. SetPix,
        // init and the other virtuals that are no slots must not appear.
        QTest::newRow("QuzoPlayerUibaseClass")
            << &QuzoPlayerUibaseClass::staticMetaObject
            << QStringList{"tick(qint64)", "LoginOut()", "NextMusic()", "PreMusic()", "Lyrics()",
                           "Skin()", "Musiclib()", "PlayPause(bool)", "VolumeChange(qreal)", "Menu()",
                           "Minimize()", "Mini()", "Close()", "Search(QString)", "Release()",
                           "openViewList()", "resetSize(QSize)", "SignalActiveWidow()"}
            << QStringList{"SetLyrcs(QList<LRCSentenceNode>)", "setTotalTime(qint64)",
                           "SetCurrentTime(qint64)", "SetDownLoadValue(int)", "SetVolume(qreal)"};
        QTest::newRow("MiniPortBaseClass")
            << &MiniPortBaseClass::staticMetaObject
            << QStringList{"currentPageChange(MiniPort::PAGE)", "sendClose()", "SignalActiveWidow()",
                           "webAction(MiniPort::WebAction)"}
            << QStringList{"respBack()", "respGo()", "respRefresh()", "SLOT_NetwkErr()",
                           "SLOT_NetwkOK()", "SLOT_loadProgress(int)"};
        // The empty slot list is a check as well: a slot added to this interface fails the count.
        QTest::newRow("settinginterface")
            << &settinginterface::staticMetaObject
            << QStringList{"settingsChanged(int)"}
            << QStringList{};
    }

    void signaturesStandInTheirFixedOrder()
    {
        QFETCH(const QMetaObject *, meta);
        QFETCH(QStringList, signalList);
        QFETCH(QStringList, slotList);
        // The meta-object numbers the signals first, then the slots; a
        // connection by name finds each at its place ("qint64" and
        // "qlonglong" name the same type there).
        const QStringList expected = signalList + slotList;
        // The loop below looks only for expected names, so the two counts are what catches an
        // additional method.
        QCOMPARE(ownMethods(*meta, QMetaMethod::Signal).size(), signalList.size());
        QCOMPARE(ownMethods(*meta, QMetaMethod::Slot).size(), slotList.size());
        for (int i = 0; i < expected.size(); ++i) {
            const QByteArray signature = QMetaObject::normalizedSignature(expected[i].toLatin1().constData());
            // An unknown signature gives -1 and an inherited one lies below the offset. Both
            // differences are negative and can never equal i.
            QCOMPARE(meta->indexOfMethod(signature.constData()) - meta->methodOffset(), i);
            QCOMPARE(meta->method(meta->methodOffset() + i).methodType(),
                     i < signalList.size() ? QMetaMethod::Signal : QMetaMethod::Slot);
        }
    }

    void pluginSkinSharesTheProgramsMetaObject()
    {
        std::unique_ptr<QuzoPlayerUibaseClass> skin(makeSkin());
        QVERIFY(skin);
        QVERIFY(skin->inherits("QuzoPlayerUibaseClass"));
        // inherits() above compares names only. This compares addresses, so it fails if the
        // plug-in carries its own copy of the interface, and also if a class stands between
        // interface and skin.
        QCOMPARE(skin->metaObject()->superClass(), &QuzoPlayerUibaseClass::staticMetaObject);
        QCOMPARE(skin->metaObject()->className(), "SeamTestSkin");
    }

    // The calls go through the base pointer and the log is compared as a whole, so two exchanged
    // virtuals would show up as a wrong name at a known place.
    void operationsReachTheSkinInTableOrder()
    {
        std::unique_ptr<QuzoPlayerUibaseClass> skin(makeSkin());
        QVERIFY(skin);
        InterfaceSignalSpies spies(skin.get());
        QuzoPlayerUibaseClass *face = skin.get();

        LRCSentenceNode line;
        line.text = QStringLiteral("第一句");
        line.startMs = 1200;
        // The log writes text, start and duration, here "第一句@1200+800"; index and endMs do not
        // appear in it.
        line.durationMs = 800;

        face->SetPix(QPixmap(55, 55));
        face->SetPlayPause(true);
        face->SetSongName(QStringLiteral("歌名"));
        face->init();
        face->SetLyrcs({line});
        face->setTotalTime(183000);
        // Deliberately past the total of 183000: the value must reach the skin as given, not cut
        // to the length.
        face->SetCurrentTime(250000);
        face->SetDownLoadValue(100);
        face->SetVolume(0);

        QCOMPARE(calls(face), (QStringList{"SetPix 55x55", "SetPlayPause 1", "SetSongName 歌名", "init",
                                           "SetLyrcs 第一句@1200+800", "setTotalTime 183000",
                                           "SetCurrentTime 250000", "SetDownLoadValue 100",
                                           "SetVolume 0"}));
        // Setting a state must not echo as a user action; SetVolume, for one, may not fire
        // VolumeChange.
        QCOMPARE(spies.total(), 0);
    }

    void interfaceDefaultsDoNothing()
    {
        std::unique_ptr<QuzoPlayerUibaseClass> skin(makeSkin());
        QVERIFY(skin);
        InterfaceSignalSpies spies(skin.get());
        QWidget list;

        skin->ShowLyrics(true);
        skin->SetUserName(QStringLiteral("someone"));
        skin->SetExternalWidget(&list);

        QVERIFY(calls(skin.get()).isEmpty());
        QCOMPARE(spies.total(), 0);
        // A default that took the widget in would have made it a child of the skin.
        QVERIFY(!list.parentWidget());
    }

    void signalsConnectBySignature()
    {
        std::unique_ptr<QuzoPlayerUibaseClass> skin(makeSkin());
        QVERIFY(skin);
        QSignalSpy volume(skin.get(), SIGNAL(VolumeChange(qreal)));
        QSignalSpy search(skin.get(), SIGNAL(Search(QString)));
        QSignalSpy size(skin.get(), SIGNAL(resetSize(QSize)));
        // A signature that does not resolve only prints a warning and leaves the spy invalid; this
        // turns it into a failure.
        QVERIFY(volume.isValid() && search.isValid() && size.isValid());

        emit skin->VolumeChange(0.25);
        emit skin->Search(QStringLiteral("周杰伦"));
        emit skin->resetSize(QSize(350, 63));
        // value(0) on an empty spy gives an empty list instead of asserting, so a lost signal
        // fails here as 0 against 0.25.
        QCOMPARE(volume.value(0).value(0).toReal(), 0.25);
        QCOMPARE(search.value(0).value(0).toString(), QStringLiteral("周杰伦"));
        QCOMPARE(size.value(0).value(0).toSize(), QSize(350, 63));
    }

    void lyricsArriveWholeThroughAQueuedCall()
    {
        std::unique_ptr<QuzoPlayerUibaseClass> skin(makeSkin());
        QVERIFY(skin);
        QList<LRCSentenceNode> lines;
        for (int i = 0; i < 3; ++i) {
            LRCSentenceNode line;
            line.index = i;
            line.text = QStringLiteral("line %1").arg(i);
            line.startMs = i * 1000;
            line.endMs = (i + 1) * 1000;
            line.durationMs = 1000;
            lines << line;
        }
        // The argument's type name must match the slot's parameter, and a queued call copies the
        // list by its registered meta-type. If either fails, invokeMethod returns false.
        QVERIFY(QMetaObject::invokeMethod(skin.get(), "SetLyrcs", Qt::QueuedConnection,
                                          Q_ARG(QList<LRCSentenceNode>, lines)));
        // Still empty before the event loop runs, which shows that the call was queued and not
        // made directly.
        QVERIFY(calls(skin.get()).isEmpty());
        // Runs the event loop until the log matches or time is up. A single entry with "|" between
        // the lines proves that the list came in one call.
        QTRY_COMPARE(calls(skin.get()),
                     QStringList{"SetLyrcs line 0@0+1000|line 1@1000+1000|line 2@2000+1000"});
    }

    // The ids come from the C++ types and the names from plain strings, so each row ties a
    // spelling to its type.
    void recordsAreRegisteredByName_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("id");
        QTest::newRow("LRCSentenceNode") << QByteArray("LRCSentenceNode") << qMetaTypeId<LRCSentenceNode>();
        QTest::newRow("QList<LRCSentenceNode>") << QByteArray("QList<LRCSentenceNode>") << qMetaTypeId<QList<LRCSentenceNode>>();
        QTest::newRow("LRCWordNode") << QByteArray("LRCWordNode") << qMetaTypeId<LRCWordNode>();
        QTest::newRow("MiniPort::PAGE") << QByteArray("MiniPort::PAGE") << qMetaTypeId<MiniPort::PAGE>();
        QTest::newRow("MiniPort::WebAction") << QByteArray("MiniPort::WebAction") << qMetaTypeId<MiniPort::WebAction>();
        QTest::newRow("EWidgetFlag") << QByteArray("EWidgetFlag") << qMetaTypeId<EWidgetFlag>();
    }

    void recordsAreRegisteredByName()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, id);
        // An unregistered name gives QMetaType::UnknownType, which matches no id in the table.
        QCOMPARE(QMetaType::type(name.constData()), id);
    }

    void toolbarInterfaceHasItsIdentifierAndQuietDefaults()
    {
        // Plug-ins are matched to the interface by this text, so changing it would cut off those
        // built with the old one.
        QCOMPARE(qobject_interface_iid<DeskLyricsToolbarWidgetInterface *>(), "Harmovo.LyricsBarPlugin");
        QuietToolbar toolbar;
        DeskLyricsToolbarWidgetInterface *bar = &toolbar;
        QCOMPARE(bar->widget(), static_cast<QWidget *>(nullptr));
        // These defaults have no result to compare; the test asks only that they can be called
        // through the interface.
        bar->respPlayPause(1);
        bar->respVolumeChanged(0.5);
        bar->respSetSilence(true);
        bar->setColor(3);
    }
};

HARMOVO_TEST_MAIN(TestSkinInterface)
#include "tst_skininterface.moc"
