// The factory contract of a widget plug-in, checked on the test plug-ins
// loaded straight with Qt's plug-in loader.

#include "interfaces/QuzoPlayerUibaseClass.h"
#include "tests/common/TestSupport.h"
#include "tests/seam/SeamPlugins.h"

#include <QDomDocument>
#include <QPluginLoader>

#include <memory>

namespace {

// The described widget: the root of Qt's default description, or the
// widget inside a full form.
QDomElement widgetElement(const QDomDocument &form)
{
    const QDomElement root = form.documentElement();
    return root.tagName() == QLatin1String("widget") ? root : root.firstChildElement(QStringLiteral("widget"));
}

} // namespace

class TestPluginFactory : public QObject
{
    Q_OBJECT
private slots:
    // First: nothing in this process has initialised the factory yet.
    void initializeSetsTheFlagOnce()
    {
        QDesignerCustomWidgetInterface *factory = SeamPlugins::factory(QStringLiteral("SeamTestSkin"));
        QVERIFY(factory);
        QVERIFY(!factory->isInitialized());
        factory->initialize(nullptr);
        QVERIFY(factory->isInitialized());
        factory->initialize(nullptr);
        QVERIFY(factory->isInitialized());
        QCOMPARE(factory->name(), QStringLiteral("SeamTestSkin"));
    }

    void oneRootObjectPerFile()
    {
        QObject *first = SeamPlugins::rootObject(QStringLiteral("SeamTestSkin"));
        QObject *second = SeamPlugins::rootObject(QStringLiteral("SeamTestSkin"));
        QVERIFY(first);
        QCOMPARE(first, second);
        QVERIFY(!first->parent());
        QVERIFY(first != SeamPlugins::rootObject(QStringLiteral("SeamStranger")));
        // Qt 5's identifier of the Designer widget interface answers the cast.
        QVERIFY(first->qt_metacast("org.qt-project.QDesignerCustomWidgetInterface"));
    }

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
        QCOMPARE(factory->toolTip(), QString());
        QCOMPARE(factory->whatsThis(), QString());
        QCOMPARE(factory->includeFile(), includeFile);
        QVERIFY(factory->icon().isNull());
        QVERIFY(!factory->isContainer());
        QCOMPARE(factory->codeTemplate(), QString());

        QDomDocument form;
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
        const QDomElement rect = widget.firstChildElement(QStringLiteral("property")).firstChildElement(QStringLiteral("rect"));
        QCOMPARE(rect.firstChildElement(QStringLiteral("width")).text(), QStringLiteral("340"));
        QCOMPARE(rect.firstChildElement(QStringLiteral("height")).text(), QStringLiteral("40"));
    }

    void createWidgetWithAndWithoutParent()
    {
        QDesignerCustomWidgetInterface *factory = SeamPlugins::factory(QStringLiteral("SeamTestSkin"));
        QVERIFY(factory);

        std::unique_ptr<QWidget> alone(factory->createWidget(nullptr));
        QVERIFY(alone);
        QVERIFY(!alone->parentWidget());
        QVERIFY(alone->isWindow());
        QCOMPARE(alone->metaObject()->className(), "SeamTestSkin");

        QWidget host;
        QWidget *child = factory->createWidget(&host);
        QVERIFY(child);
        QCOMPARE(child->parentWidget(), &host);
        QVERIFY(!child->isWindow());

        // Every call builds a fresh widget; the factory keeps none of them.
        std::unique_ptr<QWidget> another(factory->createWidget(nullptr));
        QVERIFY(another.get() != alone.get());
        alone.reset();
        delete child;
        QVERIFY(another->inherits("QuzoPlayerUibaseClass"));
    }
};

HARMOVO_TEST_MAIN(TestPluginFactory)
#include "tst_pluginfactory.moc"
