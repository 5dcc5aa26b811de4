/*
 * Turns a text that lists pictures with their size, kind and glyph into a flat list of Picture
 * entries and a set of named palettes. load reads the file and hands its text to parse, which
 * takes it line by line. A palette has to stand above the section header that names it; the header
 * sets destination, root and palette for the picture lines below it. One picture line may stand
 * for several files, which expand spells out before each is checked and added. The first error in
 * the text ends the reading with its line number.
 */
#include "tools/artwork/ArtworkManifest.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace Artwork {

// A stage picture lies below its section's folder, so root "Common" and path "bg.png" give
// "Common/bg.png". A resource's root is a group name and no part of the path.
QString Picture::relativePath() const
{
    return destination == Stage ? root + QLatin1Char('/') + path : path;
}

QStringList Manifest::resourceGroups() const
{
    QStringList groups;
    for (const Picture &picture : pictures) {
        if (picture.destination == Picture::Resource && !groups.contains(picture.root))
            groups << picture.root;
    }
    return groups;
}

// parse refuses a kind that is not in this list, so a new kind has to be entered here before a
// manifest can use it.
const QStringList &kinds()
{
    static const QStringList list{
        QStringLiteral("blank"),   QStringLiteral("button"),  QStringLiteral("round"),
        QStringLiteral("disc"),    QStringLiteral("glyph"),   QStringLiteral("icon"),
        QStringLiteral("field"),   QStringLiteral("frame"),   QStringLiteral("panel"),
        QStringLiteral("panel-left"), QStringLiteral("panel-right"), QStringLiteral("track"),
        QStringLiteral("fill"),    QStringLiteral("cap-left"), QStringLiteral("cap-right"),
        QStringLiteral("knob"),    QStringLiteral("dot"),     QStringLiteral("dot-pressed"),
        QStringLiteral("shadow-big"), QStringLiteral("shadow-small"), QStringLiteral("cover"),
        QStringLiteral("backdrop"), QStringLiteral("window"), QStringLiteral("prompt"), QStringLiteral("form"), QStringLiteral("glass"),
        QStringLiteral("grip"),    QStringLiteral("highlight"), QStringLiteral("hairline"),
        QStringLiteral("row-playing"), QStringLiteral("row-hover"), QStringLiteral("line"),
        QStringLiteral("card"),    QStringLiteral("caption"), QStringLiteral("text-caption"),
        QStringLiteral("text-label"),
        QStringLiteral("swatch"),  QStringLiteral("swatch-chosen"), QStringLiteral("separator"),
        QStringLiteral("bar-frame"), QStringLiteral("hover-frame"), QStringLiteral("label"),
        QStringLiteral("colour-panel"), QStringLiteral("nine-frame"), QStringLiteral("about"),
        QStringLiteral("login"),
    };
    return list;
}

const QStringList &glyphs()
{
    static const QStringList list{
        QStringLiteral("play"),     QStringLiteral("pause"),   QStringLiteral("prev"),
        QStringLiteral("next"),     QStringLiteral("close"),   QStringLiteral("minimize"),
        QStringLiteral("mini"),     QStringLiteral("normal"),  QStringLiteral("menu"),
        QStringLiteral("settings"), QStringLiteral("skin"),    QStringLiteral("equalizer"),
        QStringLiteral("spectrum"), QStringLiteral("lyrics"),  QStringLiteral("library"),
        QStringLiteral("search"),   QStringLiteral("sound"),   QStringLiteral("mute"),
        QStringLiteral("soundmax"), QStringLiteral("list"),    QStringLiteral("flag"),
        QStringLiteral("pin"),     QStringLiteral("pinned"),  QStringLiteral("desktop"),
        QStringLiteral("logo"),     QStringLiteral("check"),   QStringLiteral("right"),
        QStringLiteral("up"),       QStringLiteral("down"),
        QStringLiteral("plus"),    QStringLiteral("move"),
        QStringLiteral("bell"),     QStringLiteral("user"),    QStringLiteral("warn"),
        QStringLiteral("lock"),     QStringLiteral("panel-back"), QStringLiteral("back-half"),
        QStringLiteral("forward-half"), QStringLiteral("larger"), QStringLiteral("smaller"),
        QStringLiteral("karaoke"),  QStringLiteral("purple"),  QStringLiteral("pink"),
        QStringLiteral("yellow"),   QStringLiteral("grey"),    QStringLiteral("green"),
        QStringLiteral("done"),     QStringLiteral("error"),   QStringLiteral("wait"),
        QStringLiteral("download"),
    };
    return list;
}

namespace {

// What the last section header said, kept from line to line. open stays false until the first
// header, so a picture before it is refused.
struct Section
{
    bool open = false;
    Picture::Destination destination = Picture::Stage;
    QString root;
    QString palette;
};

// Returns false so that parse can leave in one statement. what goes in last, so a percent sign in
// it is not taken for a place marker. error must not be null.
bool fail(QString *error, int line, const QString &what)
{
    *error = QStringLiteral("line %1: %2").arg(line).arg(what);
    return false;
}

// A relative path of plain components: no "..", no leading "/", no "\\".
bool isSafePath(const QString &path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')))
        return false;
    const QStringList parts = path.split(QLatin1Char('/'));
    // split keeps empty parts, so "a//b" and "a/" are refused as well.
    for (const QString &part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

// A .png file, or a PNG file whose name has no suffix at all (the bundle's
// icon "dicon").
bool isPictureName(const QString &path)
{
    // Lets .jpg through as well. Suffixes are matched by case: "a.PNG" has a dot in its name but
    // neither suffix, and is refused. Only the last component counts for the dot, so "v1.0/dicon"
    // passes.
    return path.endsWith(QLatin1String(".png")) || path.endsWith(QLatin1String(".jpg"))
        || !path.section(QLatin1Char('/'), -1).contains(QLatin1Char('.'));
}

// One file that a pattern stands for; frame is 0 outside a frame range and otherwise counts from
// 1.
struct Expansion
{
    QString path;
    State state = State::Normal;
    int frame = 0;
};

// Appends to out what the pattern stands for: a {...} set gives one file for each state named, a
// [first-last] range one for each frame, and a plain path just itself. frameCount is 0 unless
// there is a range. On false, what holds the reason.
bool expand(const QString &pattern, QList<Expansion> *out, int *frameCount, QString *what)
{
    static const QRegularExpression states(QStringLiteral("\\{([^{}]*)\\}"));
    static const QRegularExpression frames(QStringLiteral("\\[(\\d+)-(\\d+)\\]"));
    const QRegularExpressionMatch stateSet = states.match(pattern);
    const QRegularExpressionMatch frameRange = frames.match(pattern);
    *frameCount = 0;
    if (stateSet.hasMatch() && frameRange.hasMatch()) {
        *what = QStringLiteral("a path holds either states or frames, not both");
        return false;
    }
    if (stateSet.hasMatch()) {
        const QStringList spellings = stateSet.captured(1).split(QLatin1Char(','));
        if (spellings.size() > 3) {
            *what = QStringLiteral("at most three states (normal, over, click)");
            return false;
        }
        // The position in the set decides the state, and "-" leaves one out without moving the
        // rest: "b{,-,_click}.png" gives "b.png" with state 0 and "b_click.png" with state 2.
        for (int i = 0; i < spellings.size(); ++i) {
            if (spellings[i] == QLatin1String("-"))
                continue;
            QString path = pattern;
            path.replace(stateSet.capturedStart(), stateSet.capturedLength(), spellings[i]);
            out->append({path, static_cast<State>(i), 0});
        }
        return true;
    }
    if (frameRange.hasMatch()) {
        const QString firstText = frameRange.captured(1);
        const int first = firstText.toInt();
        const int last = frameRange.captured(2).toInt();
        if (last < first) {
            *what = QStringLiteral("an empty frame range");
            return false;
        }
        for (int n = first; n <= last; ++n) {
            QString path = pattern;
            // The first number's width sets the padding: "[08-10]" gives 08, 09, 10 and "[8-10]"
            // gives 8, 9, 10. Frames count from 1 whatever the first number, so both runs have
            // frames 1 to 3.
            path.replace(frameRange.capturedStart(), frameRange.capturedLength(),
                         QStringLiteral("%1").arg(n, firstText.size(), 10, QLatin1Char('0')));
            out->append({path, State::Normal, n - first + 1});
        }
        *frameCount = last - first + 1;
        return true;
    }
    out->append({pattern, State::Normal, 0});
    return true;
}

} // namespace

// The manifest is emptied at the start and keeps the entries read before an error, so it is
// complete only when the result is true. Neither pointer may be null.
bool parse(const QString &text, Manifest *manifest, QString *error)
{
    *manifest = Manifest();
    static const QRegularExpression sizePattern(QStringLiteral("^(\\d+)x(\\d+)$"));
    Section section;
    QSet<QString> seen;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        const int lineNumber = n + 1;
        // A path in double quotes may hold blanks ("desk lyric/01.png").
        QString line = lines[n].trimmed();
        QString quotedPath;
        if (line.startsWith(QLatin1Char('"'))) {
            const int end = line.indexOf(QLatin1Char('"'), 1);
            if (end < 0)
                return fail(error, lineNumber, QStringLiteral("a quoted path without its closing quote"));
            quotedPath = line.mid(1, end - 1);
            // Splitting at blanks would break a quoted path, so it is set aside and an empty pair
            // of quotes keeps its place as the first word. The line "desk lyric/01.png" 20x20 icon
            // is split as "" 20x20 icon, and the path goes back in afterwards.
            line = QStringLiteral("\"\"") + line.mid(end + 1);
        }
        QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty() || words[0].startsWith(QLatin1Char('#')))
            continue;
        if (!quotedPath.isNull())
            words[0] = quotedPath;

        if (words[0] == QLatin1String("palette")) {
            if (words.size() < 3)
                return fail(error, lineNumber, QStringLiteral("a palette needs a name and colours"));
            Palette palette;
            for (int i = 2; i < words.size(); ++i) {
                const int eq = words[i].indexOf(QLatin1Char('='));
                // A name is required before the "=": with eq at 0 or -1 the colour stays invalid
                // and the line is refused, as it is for an unknown colour.
                const QColor colour = eq > 0 ? QColor(words[i].mid(eq + 1)) : QColor();
                if (!colour.isValid())
                    return fail(error, lineNumber, QStringLiteral("not a colour: ") + words[i]);
                palette.insert(words[i].left(eq), colour);
            }
            manifest->palettes.insert(words[1], palette);
            continue;
        }

        if (words[0].startsWith(QLatin1Char('['))) {
            // The words are joined again because a quoted folder may hold blanks; a run of blanks
            // comes out as one.
            const QString head = words.join(QLatin1Char(' '));
            static const QRegularExpression sectionPattern(QStringLiteral("^\\[(stage|qrc) (\"[^\"]+\"|\\S+) (\\S+)\\]$"));
            const QRegularExpressionMatch match = sectionPattern.match(head);
            if (!match.hasMatch())
                return fail(error, lineNumber, QStringLiteral("a section is [stage <folder> <palette>] or [qrc <group> <palette>]"));
            section.open = true;
            section.destination = match.captured(1) == QLatin1String("stage") ? Picture::Stage : Picture::Resource;
            section.root = match.captured(2);
            if (section.root.startsWith(QLatin1Char('"')))
                section.root = section.root.mid(1, section.root.size() - 2);
            section.palette = match.captured(3);
            if (!manifest->palettes.contains(section.palette))
                return fail(error, lineNumber, QStringLiteral("unknown palette ") + section.palette);
            if (section.destination == Picture::Stage ? !isSafePath(section.root)
                                                      : section.root.contains(QLatin1Char('/')))
                return fail(error, lineNumber, QStringLiteral("not a plain folder or group name: ") + section.root);
            continue;
        }

        if (!section.open)
            return fail(error, lineNumber, QStringLiteral("a picture outside a section"));
        if (words.size() < 3 || words.size() > 4)
            return fail(error, lineNumber, QStringLiteral("a picture is <path> <width>x<height> <kind> [<glyph>]"));
        const QRegularExpressionMatch size = sizePattern.match(words[1]);
        // Sides run from 1 to 2048. A number too large for int reads as 0 and is refused with the
        // rest.
        if (!size.hasMatch() || size.captured(1).toInt() < 1 || size.captured(2).toInt() < 1
            || size.captured(1).toInt() > 2048 || size.captured(2).toInt() > 2048)
            return fail(error, lineNumber, QStringLiteral("not a size: ") + words[1]);
        if (!kinds().contains(words[2]))
            return fail(error, lineNumber, QStringLiteral("unknown kind ") + words[2]);
        const QStringList glyphList = words.size() == 4 ? words[3].split(QLatin1Char(',')) : QStringList();
        // A label's or a caption's "glyph" is the text it shows, the about
        // face's the version.
        const bool isText = words[2] == QLatin1String("label") || words[2] == QLatin1String("caption")
            || words[2].startsWith(QLatin1String("text-")) || words[2] == QLatin1String("about");
        for (const QString &glyph : glyphList) {
            if (!isText && !glyphs().contains(glyph))
                return fail(error, lineNumber, QStringLiteral("unknown glyph ") + glyph);
        }

        QList<Expansion> expanded;
        int frameCount = 0;
        QString what;
        if (!expand(words[0], &expanded, &frameCount, &what))
            return fail(error, lineNumber, what);
        for (const Expansion &item : expanded) {
            // Checked after the expansion, since the spellings of a set can bring in slashes or
            // "..", as in "{a,..}/x.png".
            if (!isSafePath(item.path) || !isPictureName(item.path))
                return fail(error, lineNumber, QStringLiteral("not a relative .png path: ") + item.path);
            Picture picture;
            picture.destination = section.destination;
            picture.root = section.root;
            picture.palette = section.palette;
            picture.path = item.path;
            picture.size = QSize(size.captured(1).toInt(), size.captured(2).toInt());
            picture.kind = words[2];
            const int stateIndex = static_cast<int>(item.state);
            // One glyph for each state, the last one standing in for those not given: "play,pause"
            // gives play for state 0 and pause for states 1 and 2. Frames are all in the normal
            // state and take the first.
            picture.glyph = glyphList.isEmpty() ? QString()
                                                : glyphList.value(stateIndex, glyphList.constLast());
            picture.state = item.state;
            picture.frame = item.frame;
            picture.frameCount = frameCount;
            picture.line = lineNumber;
            // A stage path already holds its folder, while a resource path needs the group in the
            // key: the same path may appear in two groups, but not twice in one.
            const QString key = (picture.destination == Picture::Stage ? QStringLiteral("stage:")
                                                                       : QStringLiteral("qrc:") + picture.root + QLatin1Char(':'))
                + picture.relativePath();
            if (seen.contains(key))
                return fail(error, lineNumber, QStringLiteral("named twice: ") + picture.relativePath());
            seen.insert(key);
            manifest->pictures.append(picture);
        }
    }
    return true;
}

// A file that cannot be opened leaves the manifest as it was. That message begins with the file's
// name, whereas one from parse has the line number only.
bool load(const QString &fileName, Manifest *manifest, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = fileName + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return parse(QString::fromUtf8(file.readAll()), manifest, error);
}

} // namespace Artwork
