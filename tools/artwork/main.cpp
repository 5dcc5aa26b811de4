// The artwork generator: paints every picture of the manifest into the
// staged bundle or into the resource folders that the plug-ins compile in,
// and writes one resource file (<group>.qrc) per group.
//
//   harmovo-artwork --manifest <file> --stage <Contents folder>
//                   --resources <folder> [--sheet <png>] [--stamp <file>]

#include "tools/artwork/ArtworkManifest.h"
#include "tools/artwork/ArtworkPainter.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace {

// Creates the target's folder, then writes through QSaveFile, so an existing file is replaced only
// once all the new bytes are down. On failure it returns false with the file's name in *error,
// which must not be null; on success *error stays as it was.
bool writeFile(const QString &fileName, const QByteArray &bytes, QString *error)
{
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath())) {
        *error = QStringLiteral("cannot make the folder of ") + fileName;
        return false;
    }
    QSaveFile file(fileName);
    // The order matters: open, write, commit. A short write counts as a failure, and a QSaveFile
    // that is never committed leaves the old target in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = fileName + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

// Encodes in memory, so that writeFile can replace the target in one go and the contact sheet can
// take the same route.
QByteArray png(const QImage &image, const char *format = "PNG")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no transparency: the picture goes onto white first.
    if (qstrcmp(format, "JPEG") == 0) {
        // A new QImage holds undefined pixels, hence the fill. The painter is a temporary that
        // ends with its own statement, so the image is no longer being painted on when it is
        // saved.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, image);
        flat.save(&buffer, format, 92);
    } else {
        image.save(&buffer, format);
    }
    return bytes;
}

// The alias is the name the program uses below ":/"; the element's text is where rcc finds the
// file, relative to the .qrc. Group G with main/a.png gives the alias main/a.png and the file
// G/main/a.png. Both are escaped, because a path may hold characters that XML reserves.
QByteArray resourceFile(const Artwork::Manifest &manifest, const QString &group)
{
    QByteArray text = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    for (const Artwork::Picture &picture : manifest.pictures) {
        if (picture.destination != Artwork::Picture::Resource || picture.root != group)
            continue;
        text += "    <file alias=\"" + picture.path.toHtmlEscaped().toUtf8() + "\">"
            + (group + QLatin1Char('/') + picture.path).toHtmlEscaped().toUtf8() + "</file>\n";
    }
    text += "</qresource>\n</RCC>\n";
    return text;
}

// Every picture at 1x and 2x on a checkered ground that shows transparency;
// each section on a band edged in its palette's panel colour.
QImage contactSheet(const Artwork::Manifest &manifest, const QList<QImage> &images)
{
    const int gap = 6;
    // Each row holds indexes into manifest.pictures. A row starts whenever the root differs from
    // the previous picture's, so neighbouring sections with the same root share a row, and a root
    // that returns later gets a new one.
    QList<QList<int>> rows;
    QString current;
    for (int i = 0; i < manifest.pictures.size(); ++i) {
        const Artwork::Picture &picture = manifest.pictures[i];
        const QString section = picture.root;
        if (rows.isEmpty() || section != current)
            rows.append(QList<int>());
        current = section;
        rows.last().append(i);
    }
    const int maxWidth = 1400;
    int width = maxWidth;
    // Doubles as the running y position during layout and as the sheet's final height. That height
    // is known only after the last row, so places and bands are recorded first and painted
    // afterwards.
    int height = gap;
    struct Placed { int index; QPoint at; int scale; };
    QList<Placed> placed;
    QList<QPair<QRect, QColor>> bands;
    for (const QList<int> &row : rows) {
        const int top = height;
        for (int scale : {1, 2}) {
            int x = gap;
            int lineHeight = 0;
            for (int index : row) {
                const QSize size = images[index].size() * scale;
                // Wraps to a new line when the picture and its gap would pass the right edge.
                // Pictures 100 wide start at 6, 112, 218 and so on; the 13th starts at 1278 and
                // ends with its gap at 1384, and the 14th wraps.
                if (x + size.width() + gap > maxWidth) {
                    x = gap;
                    height += lineHeight + gap;
                    lineHeight = 0;
                }
                placed.append({index, QPoint(x, height), scale});
                x += size.width() + gap;
                lineHeight = qMax(lineHeight, size.height());
            }
            height += lineHeight + gap;
        }
        // A row is never empty, since an index is appended as soon as the row exists. The first
        // picture's palette colours the whole band.
        const Artwork::Picture &first = manifest.pictures[row.first()];
        // The band starts 3 pixels above its pictures and stops 3 above the current height. With
        // the gap added below, 6 white pixels stay between two bands.
        bands.append({QRect(0, top - gap / 2, width, height - top), manifest.palettes[first.palette].value(QStringLiteral("panel"))});
        height += gap;
    }
    QImage sheet(width, height, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    // One tile of the ground: two lighter 8-pixel squares on a diagonal over darker grey. As a
    // brush it repeats across the band.
    QImage checker(16, 16, QImage::Format_ARGB32_Premultiplied);
    checker.fill(QColor(0x9a, 0x9a, 0x9a));
    QPainter(&checker).fillRect(0, 0, 8, 8, QColor(0xb4, 0xb4, 0xb4));
    QPainter(&checker).fillRect(8, 8, 8, 8, QColor(0xb4, 0xb4, 0xb4));
    for (const auto &band : bands) {
        painter.fillRect(band.first, band.second);
        // Shrinking the rectangle by 3 on each side leaves the panel colour showing as a 3-pixel
        // frame.
        painter.fillRect(band.first.adjusted(3, 3, -3, -3), QBrush(checker));
    }
    // Pictures come after all the bands, which would otherwise cover them.
    for (const Placed &item : placed) {
        const QImage &image = images[item.index];
        painter.drawImage(QRect(item.at, image.size() * item.scale), image);
    }
    return sheet;
}

int failWith(const QString &message)
{
    std::fprintf(stderr, "harmovo-artwork: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Labels draw text, which needs the font database of a GUI application;
    // the build has no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plug-in is chosen while this object is constructed, so the variable has to be
    // set before it.
    QGuiApplication app(argc, argv);
    QCommandLineParser options;
    options.addOption({QStringLiteral("manifest"), QStringLiteral("The manifest."), QStringLiteral("file")});
    options.addOption({QStringLiteral("stage"), QStringLiteral("The staged Contents folder."), QStringLiteral("folder")});
    options.addOption({QStringLiteral("resources"), QStringLiteral("Folder of the resource groups."), QStringLiteral("folder")});
    options.addOption({QStringLiteral("sheet"), QStringLiteral("Also write a contact sheet."), QStringLiteral("png")});
    options.addOption({QStringLiteral("stamp"), QStringLiteral("Touch this file when done."), QStringLiteral("file")});
    // Ends the program itself on an unknown option or a missing value; the check below handles
    // only options that were left out.
    options.process(app);
    if (!options.isSet(QStringLiteral("manifest")) || !options.isSet(QStringLiteral("stage"))
        || !options.isSet(QStringLiteral("resources")))
        return failWith(QStringLiteral("--manifest, --stage and --resources are required"));

    Artwork::Manifest manifest;
    QString error;
    const QString manifestFile = options.value(QStringLiteral("manifest"));
    if (!Artwork::load(manifestFile, &manifest, &error))
        return failWith(manifestFile + QStringLiteral(": ") + error);
    // Checks every palette, used or not, before the first file is written.
    for (auto palette = manifest.palettes.cbegin(); palette != manifest.palettes.cend(); ++palette) {
        for (const QString &role : Artwork::paletteRoles()) {
            if (!palette.value().contains(role))
                return failWith(QStringLiteral("palette %1 has no colour %2").arg(palette.key(), role));
        }
    }

    const QString stage = options.value(QStringLiteral("stage"));
    const QString resources = options.value(QStringLiteral("resources"));
    // Kept in manifest order, because contactSheet looks images up by picture index.
    QList<QImage> images;
    for (const Artwork::Picture &picture : manifest.pictures) {
        const QImage image = Artwork::paint(picture, manifest.palettes.value(picture.palette));
        images.append(image);
        // The resource target has to agree with the group/path text that resourceFile writes.
        const QString target = picture.destination == Artwork::Picture::Stage
            ? stage + QLatin1Char('/') + picture.relativePath()
            : resources + QLatin1Char('/') + picture.root + QLatin1Char('/') + picture.path;
        if (!writeFile(target, png(image, target.endsWith(QLatin1String(".jpg")) ? "JPEG" : "PNG"), &error))
            return failWith(error);
    }
    const QStringList groups = manifest.resourceGroups();
    for (const QString &group : groups) {
        // Placed beside the group's folder, so the relative names inside it resolve.
        if (!writeFile(resources + QLatin1Char('/') + group + QStringLiteral(".qrc"), resourceFile(manifest, group), &error))
            return failWith(error);
    }
    if (options.isSet(QStringLiteral("sheet"))
        && !writeFile(options.value(QStringLiteral("sheet")), png(contactSheet(manifest, images)), &error))
        return failWith(error);
    // Comes last: any earlier failure returns first, so the stamp is renewed only after everything
    // else was written.
    if (options.isSet(QStringLiteral("stamp"))
        && !writeFile(options.value(QStringLiteral("stamp")), QByteArray::number(manifest.pictures.size()) + '\n', &error))
        return failWith(error);

    QTextStream(stdout) << "harmovo-artwork: " << manifest.pictures.size() << " pictures, "
                        << groups.size() << " resource groups\n";
    return 0;
}
