/*
 * Resolves names below a contents folder one component at a time, accepting a difference in case.
 * The root is the parent of the executable's folder unless an override is set; it is looked up on
 * each call, so a changed override takes effect at once. A component that is not found is kept as
 * given instead of failing, so callers must check that the result exists.
 */
#include "app/core/BundlePaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString &overrideSlot()
{
    static QString contents;
    return contents;
}

// The entry of dir whose name equals name ignoring case, or name itself.
QString matchingEntry(const QDir &dir, const QString &name)
{
    // An exact match wins before the folder is listed, so two entries differing only in case stay
    // distinct.
    if (name.isEmpty() || dir.exists(name))
        return name;
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return name;
}

} // namespace

QString BundlePaths::contentsDir()
{
    if (!overrideSlot().isEmpty())
        return overrideSlot();
    const QString binDir = QCoreApplication::applicationDirPath();
    return QDir::cleanPath(binDir + QStringLiteral("/.."));
}

QString BundlePaths::path(const QString &relativeToContents)
{
    QDir dir(contentsDir());
    QString result = dir.path();
    const QStringList parts = relativeToContents.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QString entry = matchingEntry(dir, part);
        result += QLatin1Char('/') + entry;
        // The next component is looked up inside the entry just resolved, so a corrected case
        // carries down the path.
        dir.setPath(result);
    }
    return QDir::cleanPath(result);
}

QString BundlePaths::resourcesDir() { return path(QStringLiteral("Resources")); }
QString BundlePaths::thirdPartyDir() { return path(QStringLiteral("Resources/3rd")); }
QString BundlePaths::pluginDir() { return path(QStringLiteral("Resources/3rd/dylib/plugin")); }
QString BundlePaths::lyricsBarPluginDir() { return path(QStringLiteral("Resources/3rd/Lyrics/LyricsPanl")); }
QString BundlePaths::skinResourceDir() { return path(QStringLiteral("Resource")); }
QString BundlePaths::installationFile() { return path(QStringLiteral("Resources/installation.ini")); }

QString BundlePaths::skinFolder(const QString &skin)
{
    // This test comes first because a stored "/../" path also counts as absolute on Unix; it is
    // taken as it stands only when such a folder exists.
    if (QDir::isAbsolutePath(skin) && QFileInfo(skin).isDir())
        return QDir::cleanPath(skin);
    // "/../Resource/deepgray" becomes "bin/../Resource/deepgray" and is cleaned to
    // "Resource/deepgray" before the lookup.
    if (skin.startsWith(QLatin1Char('/')))
        return path(QDir::cleanPath(QStringLiteral("bin") + skin));
    return path(QStringLiteral("Resource/") + skin);
}

void BundlePaths::setContentsDirForTesting(const QString &contents)
{
    overrideSlot() = contents.isEmpty() ? QString() : QDir::cleanPath(contents);
}
