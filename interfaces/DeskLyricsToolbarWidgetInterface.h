#pragma once

// The desktop-lyrics toolbar, a plain Qt plug-in that the desktop-lyrics
// window loads with QPluginLoader. Its root object is the toolbar widget,
// which also implements this interface. The operations are not pure; the
// host calls them through the table of virtual functions in this order.
//
// The toolbar reports every click as signalWidgetAction(QAction): the
// action's text names the control ("pushButton_play", "volumeChanged" …),
// and for the volume its data holds the new volume as a double.

#include "interfaces/HarmovoInterfacesExport.h"

#include <QtPlugin>

class QWidget;

class HARMOVO_INTERFACES_EXPORT DeskLyricsToolbarWidgetInterface
{
public:
    virtual ~DeskLyricsToolbarWidgetInterface();
    // The toolbar widget itself.
    virtual QWidget *widget();
    // 1 playing gives the pause look; any other status the play look.
    virtual void respPlayPause(int status);
    virtual void respVolumeChanged(double volume);
    virtual void respSetSilence(bool muted);
    // Colour codes 1 to 5; others change nothing.
    virtual void setColor(int code);
};

#define DeskLyricsToolbarWidgetInterface_iid "Harmovo.LyricsBarPlugin"
Q_DECLARE_INTERFACE(DeskLyricsToolbarWidgetInterface, DeskLyricsToolbarWidgetInterface_iid)
