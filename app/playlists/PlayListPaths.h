#pragma once

// Where the play-list files lie. List and login names reach the disk only
// through these functions: they are mapped reversibly to file names, and
// every resulting path is checked to stay inside the play-list folder.

#include <QString>

class PlayListPaths
{
public:
    // The play-list folder, with the trailing slash.
    static QString folder();
    // playlist/def.xml, the local list.
    static QString localListPath();
    // playlist/web.xml, the free-listen list.
    static QString webListPath();

    // playlist/<login>/ (with the trailing slash); empty when the login name
    // cannot become a folder name.
    static QString userFolder(const QString &loginName);
    // playlist/<login>/<list>.xml; empty when either name is unusable.
    static QString favouriteListPath(const QString &loginName, const QString &listName);
    // <folder>/<list>.xml for a folder inside the play-list folder; empty when
    // the name is unusable or the result would leave the play-list folder.
    static QString listFileIn(const QString &folder, const QString &listName);
    // The list name a file name stands for ("a%2Fb.xml" gives "a/b").
    static QString listNameOf(const QString &filePath);

    static const QString &suffix();
};
