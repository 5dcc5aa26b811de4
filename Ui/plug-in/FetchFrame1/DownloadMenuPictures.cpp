// The download panel's build of the menu toolkit takes every picture from
// the plug-in's own resources, whatever folder its owner or a node names.
#include "app/menus/MenuPictures.h"

namespace MenuPictures {

namespace {
QString resource(const char *name)
{
    return QStringLiteral(":/downloadMenu/Resource/") + QLatin1String(name);
}
} // namespace

QString strip(const QString &) { return resource("cylinder_bg.png"); }
QString background(const QString &) { return resource("mainmenu_bg.png"); }
QString line(const QString &) { return resource("menu_line.png"); }
QString separator(const QString &) { return resource("menu_line.png"); }
QString nextLevelArrow(const QString &) { return resource("menu_nextlevel.png"); }
QString upArrow(const QString &) { return resource("bup.png"); }
QString upBackground(const QString &) { return resource("bgup.png"); }
QString downArrow(const QString &) { return resource("bdown.png"); }
QString downBackground(const QString &) { return resource("bgdown.png"); }
QString selectedRow(const QString &) { return resource("menu_selected.png"); }

} // namespace MenuPictures
