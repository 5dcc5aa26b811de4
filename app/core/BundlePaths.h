#pragma once

// Every path inside the application's bundle tree, resolved from the
// executable's folder (Contents/bin). No other code joins bundle paths.

#include <QString>

class BundlePaths
{
public:
    // Contents/ of the running program's bundle.
    static QString contentsDir();

    // A path below Contents/; components that differ only in case
    // ("resources" for "Resources") resolve to the folder that exists.
    static QString path(const QString &relativeToContents);

    static QString resourcesDir();        // Contents/Resources
    static QString thirdPartyDir();       // Contents/Resources/3rd
    static QString pluginDir();           // Contents/Resources/3rd/dylib/plugin
    static QString lyricsBarPluginDir();  // Contents/Resources/3rd/Lyrics/LyricsPanl
    static QString skinResourceDir();     // Contents/Resource (skin folders, icon)
    static QString installationFile();    // Contents/Resources/installation.ini

    // A skin folder as the widgets are given it: a folder that exists, a
    // path relative to the executable's folder ("/../Resource/deepgray", as
    // the skin setting stores it), or a bare folder name of Contents/Resource
    // ("pottery"). Never relative to the working directory.
    static QString skinFolder(const QString &skin);

    // Tests point the resolver at a bundle of their own; an empty path
    // returns to the executable's bundle.
    static void setContentsDirForTesting(const QString &contents);
};
