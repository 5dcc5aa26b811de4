// The artwork: every picture of the manifest was painted at its stated size,
// captions drawn as text are legible and whole, every picture the code
// names is in the manifest and every name in the
// resources is compiled in beside its user, the plug-ins' resource files
// hold their groups, and faults in the manifest are reported with their
// line.

#include "tests/common/TestSupport.h"
#include "tools/artwork/ArtworkManifest.h"

#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>

namespace {

QString sourceDir()
{
    return qEnvironmentVariable("HARMOVO_SOURCE_DIR");
}

// Mirrors the target paths that the generator's main builds; a change to either layout has to be
// made in both.
QString outputPath(const Artwork::Picture &picture)
{
    return picture.destination == Artwork::Picture::Stage
        ? qEnvironmentVariable("HARMOVO_STAGE_DIR") + QLatin1Char('/') + picture.relativePath()
        : qEnvironmentVariable("HARMOVO_ARTWORK_DIR") + QLatin1Char('/') + picture.root + QLatin1Char('/') + picture.path;
}

// The picture names written in the program's sources and forms: runs of
// path characters ending in ".png" that stand alone (a run glued to "%1" or
// "+" is a name built at run time, which the manifest lists by hand).
QStringList namedPictures(const QString &text)
{
    // The class includes colon, slash and dot, so ":/main/a.png" is one run, prefix and all. It
    // has no blank, so a name with blanks yields only its last part, which inManifest allows for.
    static const QRegularExpression run(QStringLiteral("[A-Za-z0-9_./:-]*\\.png\\b"));
    QStringList names;
    QRegularExpressionMatchIterator it = run.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const int start = match.capturedStart();
        // A run at the very start of the text counts as following a blank. Otherwise the character
        // before it must be a blank, a quote or one of the listed signs, or the run is taken as
        // part of a longer, built name.
        const QChar before = start > 0 ? text.at(start - 1) : QChar(QLatin1Char(' '));
        if (!before.isSpace() && !QStringLiteral("\"'(=,>;").contains(before))
            continue;
        QString name = match.captured();
        // Strips prefixes one at a time until none is left: ":/main/a.png" loses the colon and
        // then the slash, and "../../x/a.png" loses "../" twice. What remains can be compared with
        // the end of a manifest path.
        while (name.startsWith(QLatin1Char(':')) || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1String("../")))
            name = name.mid(name.startsWith(QLatin1String("../")) ? 3 : 1);
        // Four characters are just the extension ".png". Names that still begin with a dot are
        // dropped too.
        if (name.size() > 4 && !name.startsWith(QLatin1Char('.')))
            names << name;
    }
    return names;
}

// True as soon as one pixel is not fully transparent. A picture without an alpha channel converts
// to opaque pixels and so counts as painted; a null image has no pixels and gives false.
bool hasPaint(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(argb.pixel(x, y)) != 0)
                return true;
        }
    }
    return false;
}

// Accepts a name that is the whole path or its tail. The tail must begin after a slash or a blank,
// so "a.png" does not match "ba.png". Case is ignored for the folders but not for the file name:
// "resource/main/a.png" finds "Resource/main/a.png", while "Resource/main/A.png" does not. The
// sizes are compared before the character in front of the tail is read, which keeps that index
// from going below zero.
bool inManifest(const Artwork::Manifest &manifest, const QString &name)
{
    // Folders may be spelt in another case ("resources"); the bundle resolves them.
    for (const Artwork::Picture &picture : manifest.pictures) {
        const QString path = picture.relativePath();
        // A name found after a blank may be the tail of a name with blanks.
        if (path.endsWith(name, Qt::CaseInsensitive)
            && (path.size() == name.size() || path.at(path.size() - name.size() - 1) == QLatin1Char('/')
                || path.at(path.size() - name.size() - 1) == QLatin1Char(' '))
            && path.endsWith(name.section(QLatin1Char('/'), -1)))
            return true;
    }
    return false;
}

// The program's sources and forms: each file's path below the source folder
// and its text.
QList<QPair<QString, QString>> programSources()
{
    QList<QPair<QString, QString>> sources;
    for (const char *folder : {"app", "Ui", "interfaces", "platform"}) {
        QDirIterator files(sourceDir() + QLatin1Char('/') + QLatin1String(folder),
                           {"*.cpp", "*.h", "*.ui", "*.qss"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            // The source folder and its slash are cut off, leaving paths such as
            // "app/menus/GlobalMenuItem.ui". The placeholder list and the search for a
            // CMakeLists.txt both rely on this form.
            if (file.open(QIODevice::ReadOnly))
                sources.append({files.filePath().mid(sourceDir().size() + 1), QString::fromUtf8(file.readAll())});
        }
    }
    return sources;
}

} // namespace

// Some tests compare the real manifest with the generator's output and the program's sources, so
// the generator must have run and the three HARMOVO_ folder variables must be set. The others feed
// short manifests to the parser or text to the helpers above.
class TestArtwork : public QObject
{
    Q_OBJECT
private:
    // Filled once by initTestCase and only read afterwards; qAsConst keeps the loops from
    // detaching the shared list.
    Artwork::Manifest m_manifest;

private slots:
    // Qt Test calls this before the other tests and skips them all if it fails. The check for an
    // empty list matters because the loops below would pass without looking at anything.
    void initTestCase()
    {
        QString error;
        QVERIFY2(Artwork::load(sourceDir() + QStringLiteral("/tools/artwork/manifest.txt"), &m_manifest, &error),
                 qPrintable(error));
        QVERIFY(!m_manifest.pictures.isEmpty());
    }

    void everyPictureExistsAtItsStatedSize()
    {
        // Faults are gathered and reported together, so one run names every bad picture instead of
        // stopping at the first. The other tests that walk the manifest or the sources mostly do
        // the same.
        QStringList faults;
        for (const Artwork::Picture &picture : qAsConst(m_manifest.pictures)) {
            const QString path = outputPath(picture);
            QImageReader reader(path);
            // canRead looks at the content too, so a file that is there but is no readable image
            // is also listed as missing. The size is compared before the pixels are decoded, and
            // the kind "blank" is excused from having paint.
            if (!reader.canRead())
                faults << QStringLiteral("missing: ") + path;
            else if (reader.size() != picture.size)
                faults << QStringLiteral("%1 is %2x%3, not %4x%5").arg(path).arg(reader.size().width())
                              .arg(reader.size().height()).arg(picture.size.width()).arg(picture.size.height());
            else if (picture.kind != QLatin1String("blank") && !hasPaint(reader.read()))
                faults << QStringLiteral("nothing painted: ") + path;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Captions read beside a dialog's texts: their words are as tall as
    // those texts (at least 10 pixels of ink) and whole inside the picture.
    void textCaptionsAreLegibleAndWhole()
    {
        QStringList faults;
        for (const Artwork::Picture &picture : qAsConst(m_manifest.pictures)) {
            if (picture.kind != QLatin1String("text-caption"))
                continue;
            const QImage image = QImage(outputPath(picture)).convertToFormat(QImage::Format_ARGB32);
            // Start values that no pixel can have. If no ink is found in a picture 20 high, the
            // height comes out as -1 - 20 + 1 = -20, which fails the check below, as does the 0 of
            // an image that did not load.
            int top = image.height(), bottom = -1;
            bool atSide = false;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    // Pixels less than about half opaque are not ink, so the soft edges of letters
                    // neither add to the height nor count as touching a side.
                    if (qAlpha(image.pixel(x, y)) < 128)
                        continue;
                    top = qMin(top, y);
                    bottom = qMax(bottom, y);
                    // Ink in the first or last column suggests that a word was cut off there. Only
                    // the left and right sides are tested.
                    atSide = atSide || x == 0 || x == image.width() - 1;
                }
            }
            // Both end rows count: ink from row 4 to row 13 is 10 high and passes.
            if (bottom - top + 1 < 10)
                faults << QStringLiteral("%1: words %2 pixels high").arg(picture.path).arg(bottom - top + 1);
            if (atSide)
                faults << QStringLiteral("%1: words reach its side").arg(picture.path);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void everyPictureTheCodeNamesIsInTheManifest()
    {
        // The menu row's form names pictures from the working folder; its
        // constructor drops them before the row shows.
        const QSet<QString> placeholders{QStringLiteral("app/menus/GlobalMenuItem.ui Resource/out/chose.png"),
                                         QStringLiteral("app/menus/GlobalMenuItem.ui Resource/image01/logo.png"),
                                         QStringLiteral("app/menus/GlobalMenuItem.ui Resource/out/right.png")};
        QStringList faults;
        for (const auto &source : programSources()) {
            for (const QString &name : namedPictures(source.second)) {
                // The key joins file and name, so a placeholder is excused only in the form listed
                // with it; the same name in another source is still reported.
                if (!inManifest(m_manifest, name) && !placeholders.contains(source.first + QLatin1Char(' ') + name))
                    faults << QStringLiteral("%1 names %2").arg(source.first, name);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A name in the resources (":/…") is a compiled-in picture, and where a
    // source's folder compiles groups in, one of those holds it: a picture
    // that only another library compiles in shows only while that library
    // happens to be loaded.
    void resourceNamesAreCompiledInBesideTheirUsers()
    {
        // The slash after the colon is optional and neither is captured, so ":/main/a.png" and
        // ":main/a.png" both give main/a.png, the form in which the manifest holds a path.
        static const QRegularExpression resourceName(QStringLiteral("(?:^|[\\s\"'(=,>;]):/?([A-Za-z0-9_./-]*\\.png)\\b"));
        // Captures the second argument, the group. The closing bracket must follow it, so a call
        // with further arguments is not matched.
        static const QRegularExpression groupCall(QStringLiteral("harmovo_add_artwork_resources\\(\\s*\\S+\\s+(\\w+)\\s*\\)"));
        // Maps a path to one group. This is enough as long as no path is in two groups, which
        // noResourceNameIsCompiledInTwice checks.
        QHash<QString, QString> groupOf;
        for (const Artwork::Picture &picture : qAsConst(m_manifest.pictures)) {
            if (picture.destination == Artwork::Picture::Resource)
                groupOf.insert(picture.path, picture.root);
        }
        QStringList faults;
        for (const auto &source : programSources()) {
            // Groups named by the CMakeLists.txt in the source's own folder; parent folders are
            // not searched. If there is no such file or call, the set stays empty and the names
            // only have to be in some group.
            QSet<QString> compiledHere;
            QFile lists(sourceDir() + QLatin1Char('/') + QFileInfo(source.first).path() + QStringLiteral("/CMakeLists.txt"));
            if (lists.open(QIODevice::ReadOnly)) {
                QRegularExpressionMatchIterator calls = groupCall.globalMatch(QString::fromUtf8(lists.readAll()));
                while (calls.hasNext())
                    compiledHere.insert(calls.next().captured(1));
            }
            QRegularExpressionMatchIterator it = resourceName.globalMatch(source.second);
            while (it.hasNext()) {
                const QString name = it.next().captured(1);
                // A name in no group is reported first; only a known name can then be held against
                // the groups compiled in here.
                if (!groupOf.contains(name))
                    faults << QStringLiteral("%1 names :/%2, which no group compiles in").arg(source.first, name);
                else if (!compiledHere.isEmpty() && !compiledHere.contains(groupOf.value(name)))
                    faults << QStringLiteral("%1 names :/%2 of %3, not compiled in beside it")
                                  .arg(source.first, name, groupOf.value(name));
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void resourceFilesHoldTheirGroups()
    {
        const QStringList groups = m_manifest.resourceGroups();
        // A group known to exist. Without it, an empty list of groups would let the loop pass
        // untested.
        QVERIFY(groups.contains(QStringLiteral("QuzoPlayerUi1")));
        for (const QString &group : groups) {
            QFile qrc(qEnvironmentVariable("HARMOVO_ARTWORK_DIR") + QLatin1Char('/') + group + QStringLiteral(".qrc"));
            QVERIFY2(qrc.open(QIODevice::ReadOnly), qPrintable(qrc.fileName()));
            QDomDocument document;
            QVERIFY(document.setContent(&qrc));
            // Read through an XML parser, which undoes the escaping done by resourceFile, so the
            // aliases can be compared with the plain paths.
            QSet<QString> aliases;
            const QDomNodeList files = document.elementsByTagName(QStringLiteral("file"));
            for (int i = 0; i < files.size(); ++i)
                aliases.insert(files.at(i).toElement().attribute(QStringLiteral("alias")));
            QSet<QString> expected;
            for (const Artwork::Picture &picture : qAsConst(m_manifest.pictures)) {
                if (picture.destination == Artwork::Picture::Resource && picture.root == group)
                    expected.insert(picture.path);
            }
            // Comparing whole sets catches a picture left out as well as one too many; the order
            // in the file does not matter.
            QCOMPARE(aliases, expected);
        }
    }

    // The program and its plug-ins share one resource tree once loaded: a
    // name compiled in twice would show whichever was registered last.
    void noResourceNameIsCompiledInTwice()
    {
        QHash<QString, QString> groupOf;
        QStringList faults;
        for (const Artwork::Picture &picture : qAsConst(m_manifest.pictures)) {
            if (picture.destination != Artwork::Picture::Resource)
                continue;
            // Empty when the path has not been seen yet, which is why the next line tests for that
            // before comparing groups.
            const QString other = groupOf.value(picture.path);
            if (!other.isEmpty() && other != picture.root)
                faults << QStringLiteral(":/%1 in %2 and %3").arg(picture.path, other, picture.root);
            // Overwrites the earlier group, so a path in three groups is reported twice: first
            // against second, then second against third.
            groupOf.insert(picture.path, picture.root);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The names are written as code would use them. The last row leaves out the slash after the
    // colon, which Qt also resolves from the root of the resources.
    void compiledInPicturesKeepTheirPathsAndSizes_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QSize>("size");
        QTest::newRow("button") << ":/main/setting_nor.png" << QSize(42, 24);
        QTest::newRow("typo kept") << ":/main/setting_top_l_clickr.png" << QSize(32, 28);
        QTest::newRow("play disc on") << ":/main/main_button_03_click0.png" << QSize(76, 78);
        QTest::newRow("short spelling") << ":main/progress_highlight.png" << QSize(235, 5);
    }

    void compiledInPicturesKeepTheirPathsAndSizes()
    {
        QFETCH(QString, resource);
        QFETCH(QSize, size);
        // Needs the groups linked into this test. A name that is not compiled in gives a null
        // image of size 0x0, and the comparison fails.
        QCOMPARE(QImage(resource).size(), size);
    }

    void manifestFaultsNameTheirLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        const QString head = QStringLiteral("palette p panel=#112233\n[qrc G p]\n");
        QTest::newRow("outside a section") << "a.png 1x1 blank\n" << "line 1: a picture outside a section";
        QTest::newRow("unknown palette") << "[stage Resources x]\n" << "line 1: unknown palette x";
        QTest::newRow("bad colour") << "palette p panel=blue-ish\n" << "line 1: not a colour: panel=blue-ish";
        QTest::newRow("bad size") << head + "a.png 0x4 blank\n" << "line 3: not a size: 0x4";
        QTest::newRow("unknown kind") << head + "a.png 4x4 sparkle\n" << "line 3: unknown kind sparkle";
        QTest::newRow("unknown glyph") << head + "a.png 4x4 button rocket\n" << "line 3: unknown glyph rocket";
        QTest::newRow("climbs out") << head + "../a.png 4x4 blank\n" << "line 3: not a relative .png path: ../a.png";
        QTest::newRow("not a png") << head + "a.gif 4x4 blank\n" << "line 3: not a relative .png path: a.gif";
        QTest::newRow("named twice") << head + "a{,_h}.png 4x4 blank\na_h.png 4x4 blank\n" << "line 4: named twice: a_h.png";
        QTest::newRow("four states") << head + "a{1,2,3,4}.png 4x4 blank\n" << "line 3: at most three states (normal, over, click)";
        QTest::newRow("unclosed quote") << head + "\"a b.png 4x4 blank\n" << "line 3: a quoted path without its closing quote";
        QTest::newRow("stage folder climbs out") << "palette p panel=#112233\n[stage ../x p]\n"
                                                 << "line 2: not a plain folder or group name: ../x";
    }

    void manifestFaultsNameTheirLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        Artwork::Manifest manifest;
        QString reported;
        // Parsing has to fail, and the message must match word for word, including the line
        // number, so a reworded message in the parser needs its row changed here.
        QVERIFY(!Artwork::parse(text, &manifest, &reported));
        QCOMPARE(reported, error);
    }

    void statesAndFramesExpand()
    {
        Artwork::Manifest manifest;
        QString error;
        QVERIFY2(Artwork::parse(QStringLiteral("palette p panel=#112233\n[stage R p]\n"
                                               "b_{-,over,click}.png 8x8 button sound,mute\n"
                                               "l[08-10].png 4x4 dot\n"
                                               "[stage \"R/desk lyric\" p]\n"
                                               "\"bg08 2.png\" 142x32 panel\n"),
                                &manifest, &error), qPrintable(error));
        // The "-" stands for the normal state without a picture, so the first line gives two
        // pictures; the range gives three and the quoted name one, six in all.
        QCOMPARE(manifest.pictures.size(), 6);
        QCOMPARE(manifest.pictures[0].relativePath(), QStringLiteral("R/b_over.png"));
        QCOMPARE(manifest.pictures[0].state, Artwork::State::Over);
        // Of the two glyphs, the second serves both the over and the click picture.
        QCOMPARE(manifest.pictures[0].glyph, QStringLiteral("mute"));
        QCOMPARE(manifest.pictures[1].state, Artwork::State::Click);
        QCOMPARE(manifest.pictures[1].glyph, QStringLiteral("mute"));
        // The numbers keep the leading zero of the range. Frames count from 1, so l10.png is frame
        // 3 of 3.
        QCOMPARE(manifest.pictures[2].path, QStringLiteral("l08.png"));
        QCOMPARE(manifest.pictures[4].path, QStringLiteral("l10.png"));
        QCOMPARE(manifest.pictures[4].frame, 3);
        QCOMPARE(manifest.pictures[4].frameCount, 3);
        // Quotes allow blanks in the folder as well as in the name, and relativePath joins the two
        // with a slash.
        QCOMPARE(manifest.pictures[5].relativePath(), QStringLiteral("R/desk lyric/bg08 2.png"));
        QCOMPARE(manifest.pictures[5].size, QSize(142, 32));
    }

    void theTailOfANameWithBlanksIsFound()
    {
        Artwork::Manifest manifest;
        QString error;
        QVERIFY2(Artwork::parse(QStringLiteral("palette p panel=#112233\n[stage R p]\n\"music bank/box in.png\" 4x4 blank\n"),
                                &manifest, &error), qPrintable(error));
        QCOMPARE(manifest.pictures.size(), 1);
        QCOMPARE(manifest.pictures[0].relativePath(), QStringLiteral("R/music bank/box in.png"));
        // "in.png" follows a blank in "box in.png" and is accepted. "x in.png" also ends the path,
        // but the letter "o" stands before it, so it is refused.
        QVERIFY(inManifest(manifest, QStringLiteral("in.png")));
        QVERIFY(!inManifest(manifest, QStringLiteral("x in.png")));
    }

    void namesBuiltAtRunTimeAreNotTakenForPictures()
    {
        // The runs "1.png" and "1bg07.png" each follow a percent sign and are dropped. The other
        // two follow a bracket and a quote, and lose only their prefixes.
        QCOMPARE(namedPictures(QStringLiteral("url(:/main/a.png); \"l%1.png\" QString(\"%1bg07.png\") ':Ui2/main/x.png'")),
                 (QStringList{"main/a.png", "Ui2/main/x.png"}));
    }
};

// The class with Q_OBJECT is declared in this source, not in a header, so its moc output has to be
// included here, after the class.
HARMOVO_TEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
