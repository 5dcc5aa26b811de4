#pragma once

// The holder of the process's one form loader. The player's faces and larger
// panels are Designer widget plug-ins in the bundle's plug-in folder; every
// part of the program creates them by class name through this one loader.

#include <QString>

class QUiLoader;
class QWidget;

class QuzoUiLoader
{
public:
    // The one holder, created on first use and kept until the process ends.
    static QuzoUiLoader *instance();

    // The form loader of the one holder.
    static QUiLoader *loader() { return instance()->getLoader(); }

    QUiLoader *getLoader() const { return m_loader; }

    // Whether a plug-in of the plug-in folder offers the class (no warning
    // when none does).
    static bool offers(const QString &className);

    // Creates a plug-in widget by its class name (matched exactly, case
    // included) with the given Qt parent. The widget is kept only when it
    // implements the interface named, checked by class name; one that does
    // not is deleted at once. Null when no plug-in offers the class or the
    // check fails: the caller treats both as a missing widget.
    static QWidget *createWidget(const QString &className, QWidget *parent,
                                 const char *interfaceName);

    // The same for an interface class, returned as that interface.
    template <class Interface>
    static Interface *create(const QString &className, QWidget *parent)
    {
        return static_cast<Interface *>(
            createWidget(className, parent, Interface::staticMetaObject.className()));
    }

private:
    QuzoUiLoader();
    QuzoUiLoader(const QuzoUiLoader &) = delete;
    QuzoUiLoader &operator=(const QuzoUiLoader &) = delete;

    static QuzoUiLoader *m_pQuzoLoader;

    QUiLoader *m_loader; // a Qt child of the application object
};
