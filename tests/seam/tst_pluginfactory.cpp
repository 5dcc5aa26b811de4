// The factory contract of a widget plug-in, checked on the test plug-ins
// loaded straight with Qt's plug-in loader.

#include "interfaces/QuzoPlayerUibaseClass.h"
#include "tests/common/TestSupport.h"
#include "tests/seam/SeamPlugins.h"

#include <QDir>
#include <QDomDocument>
#include <QPluginLoader>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

// The described widget: the root of Qt's default description, or the
// widget inside a full form.
QDomElement widgetElement(const QDomDocument &form)
{
    // If neither case matches, the result is a null element, whose attributes read as empty text,
    // so the callers' comparisons fail instead of crashing.
    const QDomElement root = form.documentElement();
    return root.tagName() == QLatin1String("widget") ? root : root.firstChildElement(QStringLiteral("widget"));
}

} // namespace

// Qt Test runs the slots in the order they are declared, and a plug-in's root object is shared by
// the whole process. State set on a factory in one test is therefore still there in the next,
// which is why the initialisation test must stay at the top.
class TestPluginFactory : public QObject
{
    Q_OBJECT
private slots:
    // First: nothing in this process has initialised the factory yet.
    void initializeSetsTheFlagOnce()
    {
        QDesignerCustomWidgetInterface *factory = SeamPlugins::factory(QStringLiteral("SeamTestSkin"));
        QVERIFY(factory);
        // This holds only while no earlier code in the process has called initialize() on the
        // shared root object.
        QVERIFY(!factory->isInitialized());
        factory->initialize(nullptr);
        QVERIFY(factory->isInitialized());
        // A repeated call must be harmless and leave the flag set.
        factory->initialize(nullptr);
        QVERIFY(factory->isInitialized());
        QCOMPARE(factory->name(), QStringLiteral("SeamTestSkin"));
    }

    void oneRootObjectPerFile()
    {
        // Each call uses its own short-lived QPluginLoader. Destroying a loader does not unload
        // the library, and Qt keeps one instance per file, so both calls return the same object.
        QObject *first = SeamPlugins::rootObject(QStringLiteral("SeamTestSkin"));
        QObject *second = SeamPlugins::rootObject(QStringLiteral("SeamTestSkin"));
        QVERIFY(first);
        QCOMPARE(first, second);
        QVERIFY(!first->parent());
        QVERIFY(first != SeamPlugins::rootObject(QStringLiteral("SeamStranger")));
        // Qt 5's identifier of the Designer widget interface answers the cast.
        QVERIFY(first->qt_metacast("org.qt-project.QDesignerCustomWidgetInterface"));
    }

    // The first column is the library name without "lib" and ".so"; the second is the class name
    // that the factory must report.
    void descriptionOfTheFactory_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("includeFile");
        QTest::newRow("skin") << "SeamTestSkin" << "SeamTestSkin" << "seamtestskin.h";
        QTest::newRow("stranger") << "SeamStranger" << "SeamStranger" << "seamstranger.h";
    }

    void descriptionOfTheFactory()
    {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QFETCH(QString, includeFile);
        QDesignerCustomWidgetInterface *factory = SeamPlugins::factory(file);
        QVERIFY(factory);
        QCOMPARE(factory->name(), name);
        QCOMPARE(factory->group(), QStringLiteral("Quzo"));
        // The skin's plug-in passes a tool tip and a longer text to designerDomXml(), so they
        // belong to its form description; the factory's own toolTip() and whatsThis() stay empty
        // for both plug-ins.
        QCOMPARE(factory->toolTip(), QString());
        QCOMPARE(factory->whatsThis(), QString());
        QCOMPARE(factory->includeFile(), includeFile);
        QVERIFY(factory->icon().isNull());
        QVERIFY(!factory->isContainer());
        QCOMPARE(factory->codeTemplate(), QString());

        QDomDocument form;
        // On a parse error the whole description is printed, since the test's name alone would not
        // show what was malformed.
        QVERIFY2(form.setContent(factory->domXml()), qPrintable(factory->domXml()));
        QCOMPARE(widgetElement(form).attribute(QStringLiteral("class")), name);
    }

    void formEditorDescriptionCarriesNameAndGeometry()
    {
        QDesignerCustomWidgetInterface *factory = SeamPlugins::factory(QStringLiteral("SeamTestSkin"));
        QVERIFY(factory);
        QDomDocument form;
        QVERIFY(form.setContent(factory->domXml()));
        const QDomElement widget = widgetElement(form);
        QCOMPARE(widget.attribute(QStringLiteral("name")), QStringLiteral("m_SeamTestSkin"));
        // Only the first property element is looked at, so the geometry must come first in the
        // description. The plug-in passes QRect(0, 0, 340, 40), which gives width 340 and height
        // 40.
        const QDomElement rect = widget.firstChildElement(QStringLiteral("property")).firstChildElement(QStringLiteral("rect"));
        QCOMPARE(rect.firstChildElement(QStringLiteral("width")).text(), QStringLiteral("340"));
        QCOMPARE(rect.firstChildElement(QStringLiteral("height")).text(), QStringLiteral("40"));
    }

    void createWidgetWithAndWithoutParent()
    {
        QDesignerCustomWidgetInterface *factory = SeamPlugins::factory(QStringLiteral("SeamTestSkin"));
        QVERIFY(factory);

        // A widget made without a parent belongs to the caller, hence the unique_ptr.
        std::unique_ptr<QWidget> alone(factory->createWidget(nullptr));
        QVERIFY(alone);
        QVERIFY(!alone->parentWidget());
        QVERIFY(alone->isWindow());
        QCOMPARE(alone->metaObject()->className(), "SeamTestSkin");

        QWidget host;
        QWidget *child = factory->createWidget(&host);
        QVERIFY(child);
        QCOMPARE(child->parentWidget(), &host);
        // Having a parent must make it an embedded child, not a window of its own.
        QVERIFY(!child->isWindow());

        // Every call builds a fresh widget; the factory keeps none of them.
        std::unique_ptr<QWidget> another(factory->createWidget(nullptr));
        QVERIFY(another.get() != alone.get());
        // The first two widgets are destroyed before the third is used, so the last check would
        // fail if they shared anything that dies with them. Deleting the child by hand also
        // removes it from the host, which will not delete it again.
        alone.reset();
        delete child;
        QVERIFY(another->inherits("QuzoPlayerUibaseClass"));
    }

    // The shipped plug-in folder holds only the files of the bundle table,
    // each filing its factory under its own widget name and making a widget
    // of the interface its host expects.
    void shippedPluginsFollowTheBundleTable()
    {
        // Each row ties a library file to the name its factory must report and the base class its
        // widget must have. File and class names may differ: libPlayerSkin2.so has to offer
        // "DivirEvozov2".
        struct Row { const char *file; const char *name; const char *interfaceName; };
        static const Row table[] = {
            {"libQuzoPlayerUi1.so", "QuzoPlayerUi", "QuzoPlayerUibaseClass"},
            {"libPlayerSkin2.so", "DivirEvozov2", "QuzoPlayerUibaseClass"},
            {"libCompactSkinA.so", "QuzoMiniFirst", "QuzoPlayerUibaseClass"},
            {"libCompactSkinB.so", "CompactSkinB", "QuzoPlayerUibaseClass"},
            {"libCompactToolBar.so", "QuzoMiniModule", "QuzoPlayerUibaseClass"},
            {"libPortalFrame1.so", "PortalFrame1", "MiniPortBaseClass"},
            {"libFetchFrame1.so", "FetchFrame1", "DownLoadBaseClass"},
            {"libPrefsPane1.so", "SettingsWindow1", "settinginterface"},
        };
        // If the variable is not set, the path starts at "/Resources"; with no such folder the
        // file list is empty and the check for needed files fails.
        const QDir folder(qEnvironmentVariable("HARMOVO_STAGE_DIR") + QStringLiteral("/Resources/3rd/dylib/plugin"));
        const QStringList files = folder.entryList(QDir::Files);
        // The build stages the skins that the program cannot start without.
        for (const char *needed : {"libQuzoPlayerUi1.so", "libPlayerSkin2.so", "libCompactSkinB.so", "libCompactToolBar.so"})
            QVERIFY2(files.contains(QLatin1String(needed)), needed);
        // Widgets are requested by class name, so two files offering the same name would be
        // ambiguous.
        QSet<QString> names;
        for (const QString &file : files) {
            const Row *row = std::find_if(std::begin(table), std::end(table),
                                          [&](const Row &r) { return file == QLatin1String(r.file); });
            // This check must come before any use of row, which points past the table when the
            // file is unknown.
            QVERIFY2(row != std::end(table), qPrintable(file + QStringLiteral(" is not a plug-in of the bundle")));
            QPluginLoader loader(folder.filePath(file));
            // The metadata can be read without creating the root object, so a wrong identifier is
            // reported before instance() is called.
            QCOMPARE(loader.metaData().value(QStringLiteral("IID")).toString(),
                     QStringLiteral("org.qt-project.QDesignerCustomWidgetInterface"));
            auto *factory = qobject_cast<QDesignerCustomWidgetInterface *>(loader.instance());
            // A library that fails to load gives a null instance, and the cast of null is null
            // too, so this one check covers both a load failure and a wrong type; the loader's
            // error text helps to tell them apart.
            QVERIFY2(factory, qPrintable(file + QStringLiteral(": ") + loader.errorString()));
            QCOMPARE(factory->name(), QString::fromLatin1(row->name));
            QVERIFY(!names.contains(factory->name()));
            names.insert(factory->name());
            std::unique_ptr<QWidget> widget(factory->createWidget(nullptr));
            QVERIFY(widget);
            // inherits() compares names along the whole base class chain, so the test needs no
            // header of the concrete widgets. For libFetchFrame1.so, the widget must have
            // DownLoadBaseClass among its bases.
            QVERIFY2(widget->inherits(row->interfaceName), qPrintable(file));
        }
    }
};

HARMOVO_TEST_MAIN(TestPluginFactory)
#include "tst_pluginfactory.moc"
