// Creates the widgets named on the command line through the program's form
// loader and prints, one line each, the class name asked and the class of
// the widget made ("null" for none). The loader tests run it from other
// folders and from copies of the bundle.

#include "app/shell/QuzoUiLoader.h"
#include "tests/common/TestSupport.h"

#include <QApplication>
#include <QTextStream>
#include <QUiLoader>
#include <QWidget>

int main(int argc, char **argv)
{
    HarmovoTest::prepareEnvironment();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList names = QCoreApplication::arguments().mid(1);
    for (const QString &name : names) {
        QWidget *widget = QuzoUiLoader::loader()->createWidget(name, nullptr, QString());
        out << name << ' ' << (widget ? widget->metaObject()->className() : "null") << '\n';
        delete widget;
    }
    return 0;
}
