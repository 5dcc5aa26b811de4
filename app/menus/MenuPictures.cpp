#include "app/menus/MenuPictures.h"

namespace MenuPictures {

QString strip(const QString &folder)
{
    return folder + QStringLiteral("/Playlist/menu/cylinder_bg.png");
}

QString background(const QString &folder)
{
    return folder + QStringLiteral("/Playlist/menu/mainmenu_bg.png");
}

QString line(const QString &folder)
{
    return folder + QStringLiteral("/Playlist/menu/menu_line.png");
}

QString separator(const QString &nodeFolder)
{
    return nodeFolder + QStringLiteral("/out/line.png");
}

QString nextLevelArrow(const QString &folder)
{
    return folder + QStringLiteral("/out/right.png");
}

QString upArrow(const QString &folder)
{
    return folder + QStringLiteral("/out/bup.png");
}

QString upBackground(const QString &folder)
{
    return folder + QStringLiteral("/out/bgup.png");
}

QString downArrow(const QString &folder)
{
    return folder + QStringLiteral("/out/bdown.png");
}

QString downBackground(const QString &folder)
{
    return folder + QStringLiteral("/out/bgdown.png");
}

// The owners pass the bundle's Resources/3rd folder; the row's picture is
// named from the folder two levels up, which is the same folder again.
QString selectedRow(const QString &folder)
{
    return folder + QStringLiteral("/../../Resources/3rd/Playlist/menu/menu_selected.png");
}

} // namespace MenuPictures
