#pragma once

// The artwork manifest: every picture the code names, with where it goes,
// its size, what it shows and its state, and the palettes of the skin
// folders. The generator paints from it; the size-check test reads it.
//
// Format, one statement a line; a line starting with "#" is a comment:
//   palette <name> <role>=#[aa]rrggbb ...
//   [stage <folder below Contents> <palette>]   pictures staged into the bundle
//   [qrc <group> <palette>]                     pictures compiled into a plug-in
//   <path> <width>x<height> <kind> [<glyph>[,<glyph>...]]
// A path names a .png file, a .jpg file (written as JPEG), or a PNG file
// without a suffix; a path or a stage folder with blanks is written in
// double quotes. A "label" picture's glyph is the text it shows (an "about"
// face's the version).
// A path may hold one {…} set with the spellings of the normal, over and
// click states, in that order ("-" skips a state; an empty spelling is
// allowed), or one [first-last] range of numbered frames ("[01-13]"). A
// glyph list gives one glyph per state. A "text-caption" or "text-label"
// shows its text at the dialogs' text size, whatever its height.

#include <QColor>
#include <QHash>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

namespace Artwork {

enum class State { Normal, Over, Click };

struct Picture
{
    enum Destination { Stage, Resource };
    Destination destination = Stage;
    QString root;       // folder below Contents/, or the resource group
    QString palette;
    QString path;       // below root
    QSize size;
    QString kind;
    QString glyph;
    State state = State::Normal;
    int frame = 0;      // 1-based place in a frame range, 0 outside one
    int frameCount = 0;
    int line = 0;       // in the manifest

    // Below Contents/ for the stage, below the resource root for a group.
    QString relativePath() const;
};

using Palette = QHash<QString, QColor>;

struct Manifest
{
    QHash<QString, Palette> palettes;
    QList<Picture> pictures;

    // The groups compiled into plug-ins, in manifest order.
    QStringList resourceGroups() const;
};

// Parses a manifest. On a fault returns false with "line N: what" in error
// and leaves manifest unspecified.
bool parse(const QString &text, Manifest *manifest, QString *error);
bool load(const QString &fileName, Manifest *manifest, QString *error);

// The kinds and glyphs the painter knows.
const QStringList &kinds();
const QStringList &glyphs();

} // namespace Artwork
