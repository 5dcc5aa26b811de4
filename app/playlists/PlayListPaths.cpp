/*
 * Builds each path from the play-list folder and either a fixed file name or an encoded login or
 * list name. A login name becomes a folder in userFolder, and favouriteListPath hands that folder
 * to listFileIn. An empty string passed up this chain means that no usable path exists, so callers
 * must test for it. listNameOf goes the other way, from file to list name.
 */
#include "app/playlists/PlayListPaths.h"

#include "app/core/AppPaths.h"
#include "app/core/SafeFileName.h"

#include <QFileInfo>

const QString &PlayListPaths::suffix()
{
    static const QString xml = QStringLiteral(".xml");
    return xml;
}

QString PlayListPaths::folder()
{
    return AppPaths::playlistDir();
}

QString PlayListPaths::localListPath()
{
    return folder() + QStringLiteral("def.xml");
}

QString PlayListPaths::webListPath()
{
    return folder() + QStringLiteral("web.xml");
}

QString PlayListPaths::userFolder(const QString &loginName)
{
    const QString name = SafeFileName::encodeComponent(loginName);
    if (name.isEmpty())
        return QString();
    const QString path = SafeFileName::pathInside(folder(), name);
    return path.isEmpty() ? QString() : path + QLatin1Char('/');
}

QString PlayListPaths::favouriteListPath(const QString &loginName, const QString &listName)
{
    const QString user = userFolder(loginName);
    return user.isEmpty() ? QString() : listFileIn(user, listName);
}

QString PlayListPaths::listFileIn(const QString &listFolder, const QString &listName)
{
    // The suffix is encoded with the name so the whole file name respects
    // the length limit.
    const QString name = SafeFileName::encodeComponent(listName + suffix());
    // The suffix keeps the joined text from being empty, so the list name is tested itself.
    if (listName.isEmpty() || name.isEmpty())
        return QString();
    const QString path = SafeFileName::pathInside(listFolder, name);
    // The caller chooses listFolder, so lying inside it is not enough.
    if (path.isEmpty() || !SafeFileName::isInside(folder(), path))
        return QString();
    return path;
}

QString PlayListPaths::listNameOf(const QString &filePath)
{
    QString name = QFileInfo(filePath).fileName();
    if (name.endsWith(suffix()))
        name.chop(suffix().size());
    return SafeFileName::decodeComponent(name);
}
