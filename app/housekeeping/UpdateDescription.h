#pragma once

// The service's update description, "update.ini": a GB18030 text of the
// form "version=<v> minimumversion=<m> url=<package> description=<text>".
// There is no line structure: each key is found by its first occurrence,
// case-sensitively, and the description runs to the end of the body.

#include <QByteArray>
#include <QString>

struct UpdateDescription
{
    QString version;
    QString url;
    QString description;

    // False when a key is missing or out of place; out is then unspecified.
    static bool parse(const QByteArray &body, UpdateDescription *out);
};

// Whether the announced version is newer than the running one: by number,
// component by component, when both read whole as dotted numbers; by text
// otherwise.
bool isNewerVersion(const QString &announced, const QString &running);
