#pragma once

// Where the settings window puts its controls. Positions are in the
// parent's coordinates.

#include "Ui/plug-in/PrefsPane1/SettingsPictures.h"

#include <QString>

constexpr int BACKGROUNDWIDTH = 320;
constexpr int BACKGROUNDHIGHT = 555;

constexpr int CLOSEPOSX = 14;
constexpr int CLOSEPOSY = 2;
constexpr int MINIPOSX = 46;
constexpr int MINIPOSY = 2;
constexpr int CLOSEMINIWIDTH = 32;
constexpr int CLOSEMINIHIGHT = 28;

constexpr int BASEBUTTONPOSX = 14;
constexpr int BASEBUTTONPOSY = 29;
constexpr int LYRICSBUTTONPOSX = 71;
constexpr int LYRICSBUTTONPOSY = 29;
constexpr int FAVITEBUTTONPOSX = 128;
constexpr int FAVITEBUTTONPOSY = 29;
constexpr int TOOLSBUTTONWIDTH = 60;
constexpr int TOOLSBUTTIONHIGHT = 64;

// The tab strip of each category; its page area lies directly below it.
constexpr int BASEUIPOSX = 3;
constexpr int BASEUIPOSY = 94;
constexpr int BASEUIWIDTH = 316;
constexpr int BASEUIHIGHT = 36;
constexpr int PAGEAREAHIGHT = 355;

constexpr int APPLYPOSX = 180;
constexpr int APPLYPOSY = 494;
constexpr int APPLYWIDTH = 112;
constexpr int APPLYHIGHT = 42;

constexpr int CONVENTIONPOSX = 0;
constexpr int CONVENTIONPOSY = 0;
constexpr int CONVENTIONWIDTH = 69;
constexpr int CONVENTIONHIGHT = 36;
constexpr int SOFTUPGRADEPOSX = 72;
constexpr int SOFTUPGRADEPOSY = 0;
constexpr int SOFTWAREUPGWIDTH = 88;
constexpr int SOFTWAREUPGHIGHT = 36;
constexpr int HOTKEYPOSX = 161;
constexpr int HOTKEYPOSY = 0;
constexpr int HOTKEYWIDTH = 68;
constexpr int HOTKEYHIGHT = 36;
constexpr int SYSTEMRELATEPOSX = 228;
constexpr int SYSTEMRELATEPOSY = 0;
constexpr int SYSTEMRELATEWIDTH = 86;
constexpr int SYSTEMRELATEHIGHT = 36;

constexpr int DESKLYRICSPOSX = 0;
constexpr int DESKLYRICSPOSY = 0;
constexpr int DESKLYRICSWIDTH = 94;
constexpr int DESKLYRICSHIGTH = 36;
constexpr int PANELLYRICSPOSX = 94;
constexpr int PANELLYRICSPOSY = 0;
constexpr int PANELLYRICSWIDTH = 94;
constexpr int PANELLYRICSHIGTH = 36;

// The restore buttons of the pages and where the pages without a layout
// put theirs.
constexpr int RESTOREWIDTH = 123;
constexpr int RESTOREHIGHT = 49;
constexpr int RESTOREPOSX = 16;
constexpr int RESTOREPOSY = 288;

