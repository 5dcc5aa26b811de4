/*
 * Supplies the shared code behind the plug-in interfaces: constructors, destructors and harmless
 * defaults for the operations that a plug-in may leave out. The download panel's login state is
 * kept here and passed on to the concrete panel. One function registers the types that the
 * interfaces' signals carry, and it has to run before such a signal is queued or spied on.
 */
#include "interfaces/DeskLyricsToolbarWidgetInterface.h"
#include "interfaces/DownLoadBaseClass.h"
#include "interfaces/LRCSentenceNode.h"
#include "interfaces/MiniPortBaseClass.h"
#include "interfaces/QuzoPlayerUibaseClass.h"
#include "interfaces/settinginterface.h"

// The one home of the interfaces' constructors, default operations and
// meta-objects: a second copy in a plug-in would make qobject_cast and
// inherits() disagree between the program and the plug-in.

QuzoPlayerUibaseClass::QuzoPlayerUibaseClass(QWidget *parent)
    : QWidget(parent)
{
}

QuzoPlayerUibaseClass::~QuzoPlayerUibaseClass() = default;

// Empty bodies rather than pure operations, so a skin without such a display need not override
// them.
void QuzoPlayerUibaseClass::ShowLyrics(bool) {}
void QuzoPlayerUibaseClass::SetUserName(const QString &) {}
void QuzoPlayerUibaseClass::SetExternalWidget(QWidget *) {}

MiniPortBaseClass::MiniPortBaseClass(QWidget *parent)
    : QWidget(parent)
{
}

MiniPortBaseClass::~MiniPortBaseClass() = default;

DownLoadBaseClass::DownLoadBaseClass(QWidget *parent)
    : QWidget(parent)
{
}

DownLoadBaseClass::~DownLoadBaseClass() = default;

void DownLoadBaseClass::login(bool loggedIn)
{
    // Stored before the virtual call, so an override that asks isLoggedIn() already sees the new
    // state. A repeated value is passed on as well.
    m_loggedIn = loggedIn;
    loginStatusChange(loggedIn);
}

settinginterface::settinginterface(QWidget *parent)
    : QMainWindow(parent)
{
}

settinginterface::~settinginterface() = default;

DeskLyricsToolbarWidgetInterface::~DeskLyricsToolbarWidgetInterface() = default;
// Null tells the host that the plug-in did not supply a widget.
QWidget *DeskLyricsToolbarWidgetInterface::widget() { return nullptr; }
void DeskLyricsToolbarWidgetInterface::respPlayPause(int) {}
void DeskLyricsToolbarWidgetInterface::respVolumeChanged(double) {}
void DeskLyricsToolbarWidgetInterface::respSetSilence(bool) {}
void DeskLyricsToolbarWidgetInterface::setColor(int) {}

namespace Harmovo {

void registerInterfaceMetaTypes()
{
    qRegisterMetaType<LRCWordNode>("LRCWordNode");
    qRegisterMetaType<LRCSentenceNode>("LRCSentenceNode");
    qRegisterMetaType<QList<LRCSentenceNode>>("QList<LRCSentenceNode>");
    // The name carries its namespace because it has to match the spelling in the signal's
    // signature, as in currentPageChange(MiniPort::PAGE).
    qRegisterMetaType<MiniPort::PAGE>("MiniPort::PAGE");
    qRegisterMetaType<MiniPort::WebAction>("MiniPort::WebAction");
    qRegisterMetaType<EWidgetFlag>("EWidgetFlag");
    qRegisterMetaType<DLACTION>("DLACTION");
    qRegisterMetaType<THEDownloadState>("THEDownloadState");
    qRegisterMetaType<QList<int>>("QList<int>");
}

} // namespace Harmovo
