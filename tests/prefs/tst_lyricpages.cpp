// The settings window's lyric look pages: what each reads, corrects and
// writes, the restore button, the colour dialogs and the previews' pixels.

#include "Ui/plug-in/PrefsPane1/ColorSelectBt.h"
#include "Ui/plug-in/PrefsPane1/DeskLRCPage.h"
#include "Ui/plug-in/PrefsPane1/LyricPanePage.h"
#include "Ui/plug-in/PrefsPane1/LyricsSettingWidget.h"
#include "Ui/plug-in/PrefsPane1/LyricsViewWidget.h"
#include "app/dialogs/MacSlider.h"
#include "app/lyrics/LyricSettings.h"
#include "tests/common/TestSupport.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QWheelEvent>

namespace {

// The object is returned as a temporary, so each call opens the same organisation and application
// pair afresh. QSettings objects on one file share their contents within the process, so a value
// set through one is seen at once by the next.
QSettings store()
{
    return QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
}

// A key that is absent gives an invalid QVariant, which value<QColor>() or toInt() turns into a
// default-constructed value; a test that needs to tell "absent" from "default" asks contains() or
// allKeys() instead.
QVariant stored(const char *key)
{
    return store().value(QLatin1String(key));
}

// The temporary is destroyed at the end of the statement, which also flushes it, so the settings
// file on disk already holds the value when the caller goes on. The test that compares the file's
// bytes depends on this.
void put(const char *key, const QVariant &value)
{
    store().setValue(QLatin1String(key), value);
}

// Answers the next colour dialog: picks colour (when valid) and accepts,
// or cancels.
void answerColorDialog(const QColor &colour)
{
    // Must be called before the dialog is opened: showing it blocks in its own event loop, and the
    // zero timer fires only once that loop runs. By then the dialog is the active modal widget.
    QTimer::singleShot(0, [colour] {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        if (colour.isValid()) {
            dialog->setCurrentColor(colour);
            dialog->accept();
        } else {
            // Moving to another colour first gives a page that follows the dialog live something
            // to undo; a cancel without it would prove nothing.
            dialog->setCurrentColor(Qt::magenta); // browsing, then cancelling
            dialog->reject();
        }
    });
}

QFont testFont(int pointSize)
{
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPointSize(pointSize);
    return font;
}

// Counts exact matches only, so the blended pixels on the edges of antialiased glyphs are left out
// and callers compare with a low threshold. QRect's bottom() and right() are the last row and
// column inside it, hence the inclusive bounds. The area has to lie within the image.
int countColour(const QImage &image, const QColor &colour, const QRect &area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

} // namespace

// The private slots are the test cases, and a slot whose name ends in _data supplies the rows for
// the one without the ending. The cases share no page: each builds its own after filling the
// store. LyricPanePage takes its values while it is constructed, DeskLRCPage is loaded here
// through setSettingsForUi(), and saveSettings() stands for Apply on both.
class TestLyricPages : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each case and before each data row, so no row sees keys that an
    // earlier one stored, and "nothing stored" really means an empty store.
    void init() { store().clear(); }

    // ---- the wheel slider ----------------------------------------------------

    void wheelSteps_data()
    {
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<QPoint>("angle");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("after");
        // One wheel event moves the slider by 5 whatever the size of its delta: 120 and 960 both
        // lead from 50 to 55, and a mere -15 leads to 45. Only the sign counts.
        QTest::newRow("vertical up") << Qt::Vertical << QPoint(0, 120) << 50 << 55;
        QTest::newRow("vertical big delta") << Qt::Vertical << QPoint(0, 960) << 50 << 55;
        QTest::newRow("vertical down") << Qt::Vertical << QPoint(0, -15) << 50 << 45;
        // Sideways the sign is reversed: a negative x raises the value and a positive one lowers
        // it.
        QTest::newRow("horizontal left raises") << Qt::Horizontal << QPoint(-120, 0) << 50 << 55;
        QTest::newRow("horizontal right lowers") << Qt::Horizontal << QPoint(120, 0) << 50 << 45;
        // 78 + 5 would be 83; the range set in the test ends at 80, so the value stops there.
        QTest::newRow("stops at the top") << Qt::Vertical << QPoint(0, 120) << 78 << 80;
        QTest::newRow("zero delta") << Qt::Vertical << QPoint(0, 0) << 50 << 50;
    }
    void wheelSteps()
    {
        QFETCH(QPoint, angle);
        QFETCH(int, start);
        QFETCH(int, after);
        MacSlider slider;
        slider.setRange(0, 80);
        slider.setValue(start);
        // The pixel delta is left null, so the angle delta is the only movement the slider can
        // read. sendEvent() delivers the event before it returns, and the value can be compared
        // straight away.
        QWheelEvent event(QPointF(2, 2), QPointF(2, 2), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&slider, &event);
        QCOMPARE(slider.value(), after);
    }

    // ---- the lyric panel page ------------------------------------------------

    // A size the page does not offer shows as 12 and is applied as 12; the
    // store keeps it until then.
    void panelFontOutOfRangeShowsTwelve_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::newRow("above") << 30;
        QTest::newRow("below") << 8;
    }
    void panelFontOutOfRangeShowsTwelve()
    {
        QFETCH(int, pointSize);
        put("LyricsWidget/font", testFont(pointSize));
        // The font must be in the store before this line, because the page reads it during
        // construction.
        LyricPanePage page;
        QCOMPARE(page.sizeBox()->currentText(), QStringLiteral("12"));
        // The box already shows 12, yet the store still has the odd size; only the saveSettings()
        // below replaces it.
        QCOMPARE(stored("LyricsWidget/font").value<QFont>().pointSize(), pointSize);
        page.saveSettings();
        QCOMPARE(stored("LyricsWidget/font").value<QFont>().pointSize(), 12);
    }

    // With nothing stored the page holds what the lyrics panel uses, not
    // the application's font: building it writes nothing, even with a
    // small desktop font, and an Apply for a colour keeps the panel's font.
    void panelStartsFromThePanelsDefaults()
    {
        // The small font is in force only while the page is built. It is put back before the first
        // check, because a failing check returns at once and would leave the 9 point font to all
        // later cases.
        const QFont desktop = QApplication::font();
        QFont small = desktop;
        small.setPointSize(9);
        QApplication::setFont(small);
        LyricPanePage page;
        QApplication::setFont(desktop);
        // This has to come before saveSettings(), while an empty store still proves that
        // construction wrote nothing.
        QVERIFY(store().allKeys().isEmpty());
        // The expected font is asked from LyricSettings instead of being spelled out, so the page
        // and the panel are held to the same source if that default changes.
        const QFont panelFont = LyricSettings::defaultValue(QStringLiteral("LyricsWidget/font")).value<QFont>();
        QCOMPARE(page.heldFont(), panelFont);
        QCOMPARE(page.sizeBox()->currentText(), QString::number(panelFont.pointSize()));
        QCOMPARE(page.karaokeBox()->isChecked(), true);
        QCOMPARE(page.highlightSwatch()->color(), QColor(36, 100, 175));
        answerColorDialog(QColor(10, 20, 30));
        page.textSwatch()->showColorDialog();
        page.saveSettings();
        // Only a colour was changed, yet Apply writes the font as well; it must be the held one,
        // not the 9 point application font that was set during construction.
        QCOMPARE(stored("LyricsWidget/font").value<QFont>(), panelFont);
        QCOMPARE(stored("LyricsWidget/TextColor").value<QColor>(), QColor(10, 20, 30));
    }

    void panelFamilyWithoutEntryIsKept()
    {
        QFont font(QStringLiteral("Lucida Fax"));
        font.setPointSize(15);
        put("LyricsWidget/font", font);
        LyricPanePage page;
        // With no matching entry the box falls back to its first one, so what it displays is not
        // the family in use. Saving has to take the held font and not the box's text.
        QCOMPARE(page.familyBox()->currentIndex(), 0);
        page.saveSettings();
        QCOMPARE(stored("LyricsWidget/font").value<QFont>().family(), QStringLiteral("Lucida Fax"));
        QCOMPARE(stored("LyricsWidget/font").value<QFont>().pointSize(), 15);
    }

    void panelPicksFamilyAndSizeTogether()
    {
        put("LyricsWidget/font", testFont(16));
        LyricPanePage page;
        // Selecting an entry from code does not emit activated(), which QComboBox keeps for
        // choices made by the user. The test emits it by hand, after the index is set, to act as a
        // user's pick.
        page.familyBox()->setCurrentIndex(3);
        emit page.familyBox()->activated(page.familyBox()->currentText());
        QCOMPARE(page.heldFont().family(), QStringLiteral("华文楷体"));
        QCOMPARE(page.heldFont().pointSize(), 16);
    }

    // A size picked alone keeps the held family: one that no entry names
    // (the panel's own default among them) is not swapped for the entry
    // the family box happens to show.
    void panelNewSizeKeepsTheFamily_data()
    {
        QTest::addColumn<QVariant>("before");
        QTest::addColumn<QString>("family");
        // The invalid QVariant means that nothing is put in the store, so the family expected here
        // is the one from the panel's default font.
        QTest::newRow("nothing stored") << QVariant() << QStringLiteral("Lucida Fax");
        QTest::newRow("a family without entry") << QVariant(QFont(QStringLiteral("Lucida Grande"), 14))
                                                << QStringLiteral("Lucida Grande");
        QTest::newRow("a family with an entry") << QVariant(QFont(QStringLiteral("华文仿宋"), 14))
                                                << QStringLiteral("华文仿宋");
    }
    void panelNewSizeKeepsTheFamily()
    {
        QFETCH(QVariant, before);
        QFETCH(QString, family);
        // Storing an invalid QVariant would still create the key, which is not the same as a store
        // without it.
        if (before.isValid())
            put("LyricsWidget/font", before);
        LyricPanePage page;
        // Entry 6 of the size box is 18, which differs from the starting size of every row, so the
        // size check cannot pass without the pick being handled.
        page.sizeBox()->setCurrentIndex(6);
        emit page.sizeBox()->activated(page.sizeBox()->currentText());
        QCOMPARE(page.heldFont().pointSize(), 18);
        QCOMPARE(page.heldFont().family(), family);
        page.saveSettings();
        QCOMPARE(stored("LyricsWidget/font").value<QFont>().family(), family);
        QCOMPARE(stored("LyricsWidget/font").value<QFont>().pointSize(), 18);
    }

    void panelRestoreShowsTheDefaultsAndStoresNothing()
    {
        // All three colours differ from the defaults, so each check after the click shows a real
        // change and not a value that was already right.
        put("LyricsWidget/TextColor", QColor(Qt::black));
        put("LyricsWidget/HighLightColor", QColor(Qt::red));
        put("LyricsWidget/BackGrouandColor", QColor(Qt::yellow));
        LyricPanePage page;
        page.findChild<QPushButton *>(QStringLiteral("restore"))->click();
        QCOMPARE(page.textSwatch()->color(), QColor(50, 150, 255));
        QCOMPARE(page.sizeBox()->currentText(), QStringLiteral("14"));
        // Restore changes what the page holds and shows, while the store keeps black until an
        // Apply.
        QCOMPARE(stored("LyricsWidget/TextColor").value<QColor>(), QColor(Qt::black));

        // The preview: text colour and the swept part of the middle line on
        // white (measured with a font of known size).
        LyricsViewWidget *preview = page.preview();
        // Set after the restore, so that the metrics computed below belong to the very font the
        // preview paints with.
        preview->setFont(testFont(14));
        const QImage shot = preview->grab().toImage();
        const QFontMetrics metrics(preview->font());
        const int h = metrics.height();
        // Baseline of the first of three lines centred as a block. With a height of 120, lines of
        // 20 and an ascent of 16 it is 16 + (120 - 60) * 0.5 = 46, so the first line covers rows
        // 30 to 49 and the middle one starts at row 50.
        const int top = int(metrics.ascent() + (preview->height() - 3 * h) * 0.5);
        const int x = int((preview->width() - metrics.horizontalAdvance(LyricsViewWidget::sampleLine())) * 0.5);
        // The sweep reaches as far as the product name does, so both areas are cut to that width.
        // In the middle line nothing to the right of it is expected in the highlight colour.
        const int sweptWidth = metrics.horizontalAdvance(LyricsViewWidget::productName());
        const QRect firstLine(x, top - metrics.ascent(), sweptWidth, h);
        const QRect middleSwept = firstLine.translated(0, h);
        QVERIFY(countColour(shot, QColor(50, 150, 255), firstLine) > 20);
        // The same columns one line higher hold no highlight at all, which shows that the sweep
        // stays in the middle line and does not spill over its neighbour.
        QCOMPARE(countColour(shot, QColor(36, 100, 175), firstLine), 0);
        QVERIFY(countColour(shot, QColor(36, 100, 175), middleSwept) > 20);
        // A corner of 10 x 10 pixels that the text does not reach: more than 90 of the 100 must be
        // white, so the yellow from the store is gone from the preview.
        QVERIFY(countColour(shot, Qt::white, QRect(4, 6, 10, 10)) > 90);
    }

    void panelColourDialog()
    {
        LyricPanePage page;
        // An invalid colour makes the helper cancel, so the swatch has to come back from magenta
        // to the default it had.
        answerColorDialog(QColor());
        page.textSwatch()->showColorDialog();
        QCOMPARE(page.textSwatch()->color(), QColor(50, 150, 255));
        answerColorDialog(QColor(10, 20, 30));
        page.textSwatch()->showColorDialog();
        QCOMPARE(page.textSwatch()->color(), QColor(10, 20, 30));
        // Accepting the dialog changes the swatch alone; the key appears in the store only with
        // saveSettings().
        QVERIFY(!store().contains(QStringLiteral("LyricsWidget/TextColor")));
        page.karaokeBox()->setChecked(false);
        page.saveSettings();
        QCOMPARE(stored("LyricsWidget/TextColor").value<QColor>(), QColor(10, 20, 30));
        QCOMPARE(stored("LyricsWidget/KaraOK").toBool(), false);
    }

    // ---- the desktop-lyrics page ---------------------------------------------

    // Values outside their ranges are corrected in the controls when the
    // page is shown and reach the store only with Apply.
    void deskCorrectionsWhenShown_data()
    {
        QTest::addColumn<bool>("oneLine");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("shownAlignment");
        QTest::addColumn<int>("appliedAlignment");
        // 104 spreads the text over two lines and has no meaning for one, so it becomes 103,
        // aligned right. With two lines the same number is valid and stays.
        QTest::newRow("104, one line") << true << 104 << QStringLiteral("右对齐") << 103;
        QTest::newRow("104, two lines") << false << 104 << QStringLiteral("左右分散") << 104;
        // 50 matches no entry, so the box shows nothing selected, and Apply then writes 102 in
        // place of the empty choice.
        QTest::newRow("below the range") << true << 50 << QString() << 102;
    }
    void deskCorrectionsWhenShown()
    {
        QFETCH(bool, oneLine);
        QFETCH(int, alignment);
        QFETCH(QString, shownAlignment);
        QFETCH(int, appliedAlignment);
        put("UI_DeskLyrics/ShowFlag", oneLine);
        put("UI_DeskLyrics/Alignment", alignment);
        // 9 is above the highest style, so the page shows the last entry and Apply stores its
        // number, 5. Until then the store keeps the 9, as the checks before saveSettings()
        // confirm.
        put("UI_DeskLyrics/color", 9);
        DeskLRCPage page;
        page.setSettingsForUi();
        QCOMPARE(page.alignBox()->currentText(), shownAlignment);
        QCOMPARE(page.styleBox()->currentText(), QStringLiteral("清新绿"));
        QCOMPARE(stored("UI_DeskLyrics/Alignment").toInt(), alignment);
        QCOMPARE(stored("UI_DeskLyrics/color").toInt(), 9);
        page.saveSettings();
        QCOMPARE(stored("UI_DeskLyrics/Alignment").toInt(), appliedAlignment);
        QCOMPARE(stored("UI_DeskLyrics/color").toInt(), 5);
    }

    void deskHeights_data()
    {
        QTest::addColumn<bool>("oneLine");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QSize>("applied");
        // The stored height is the window's: 90 plus the text height for each line. 150 therefore
        // shows as 150 - 90 = 60 with one line and as (150 - 90) / 2 = 30 with two.
        QTest::newRow("one line") << true << QSize(900, 150) << "60" << QSize(900, 150);
        QTest::newRow("two lines") << false << QSize(900, 150) << "30" << QSize(900, 150);
        // No height chosen writes the default window height, not 90.
        QTest::newRow("too tall") << true << QSize(900, 300) << "" << QSize(900, 150);
        // (100 - 90) / 2 = 5 is not offered, so nothing is selected and Apply writes a height of
        // 150. The width of 640 has nothing to do with the choice and is kept.
        QTest::newRow("too short") << false << QSize(640, 100) << "" << QSize(640, 150);
    }
    void deskHeights()
    {
        QFETCH(bool, oneLine);
        QFETCH(QSize, size);
        QFETCH(QString, shown);
        QFETCH(QSize, applied);
        put("UI_DeskLyrics/ShowFlag", oneLine);
        put("UI_DeskLyrics/size", size);
        DeskLRCPage page;
        page.setSettingsForUi();
        // A box without a selection is compared as an empty string, which is how the rows express
        // "no height chosen".
        QCOMPARE(page.heightBox()->currentIndex() < 0 ? QString() : page.heightBox()->currentText(), shown);
        QCOMPARE(stored("UI_DeskLyrics/size").toSize(), size);
        page.saveSettings();
        QCOMPARE(stored("UI_DeskLyrics/size").toSize(), applied);
    }

    // Showing the pages, however often and whatever the store holds, leaves
    // the settings file as it was.
    void showingThePagesWritesNothing_data()
    {
        QTest::addColumn<bool>("outOfRange");
        QTest::newRow("nothing stored") << false;
        QTest::newRow("values out of range") << true;
    }
    void showingThePagesWritesNothing()
    {
        QFETCH(bool, outOfRange);
        if (outOfRange) {
            // Each value is one the pages would have to correct or cannot match, so any correction
            // written back while showing would change the file.
            put("UI_DeskLyrics/Alignment", 104);
            put("UI_DeskLyrics/color", 0);
            put("UI_DeskLyrics/size", QSize(900, 300));
            put("UI_DeskLyrics/Opaque", 7.5);
            put("UI_DeskLyrics/font", QStringLiteral("no such family"));
            put("LyricsWidget/font", testFont(40));
        }
        const QString file = store().fileName();
        QFile before(file);
        // A missing file gets a marker of its own, so a file created by showing the pages counts
        // as a difference even if it is empty.
        const QByteArray bytes = before.open(QIODevice::ReadOnly) ? before.readAll() : QByteArray("<none>");
        before.close();
        {
            // The inner block destroys both pages before the file is read again, so a write made
            // during destruction would be caught too.
            LyricPanePage panel;
            DeskLRCPage desk;
            for (int shows = 0; shows < 3; ++shows) {
                desk.show();
                desk.hide();
            }
        }
        QFile after(file);
        QCOMPARE(after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray("<none>"), bytes);
    }

    void deskApplyEncodesTheHeight()
    {
        put("UI_DeskLyrics/ShowFlag", false);
        DeskLRCPage page;
        page.setSettingsForUi();
        page.heightBox()->setCurrentText(QStringLiteral("56"));
        page.saveSettings();
        // With two lines the height is 90 + 2 * 56 = 202; the width of 900 is the default, since
        // no size was stored.
        QCOMPARE(stored("UI_DeskLyrics/size").toSize(), QSize(900, 202));
    }

    void deskOpacityRoundTrips()
    {
        DeskLRCPage page;
        page.setSettingsForUi();
        page.textAlphaSlider()->setValue(100);
        page.saveSettings();
        // The slider counts transparency in steps of 1/256: 100 is stored as (256 - 100) / 256 =
        // 0.609375, and 203 below as 53 / 256 = 0.20703125.
        QCOMPARE(stored("UI_DeskLyrics/Opaque").toDouble(), 0.609375);
        // Loading and saving again must not shift the value. Multiples of 1/256 are exact in a
        // double, so a step of drift could come only from rounding in the conversion.
        for (int shows = 0; shows < 3; ++shows) {
            page.setSettingsForUi();
            QCOMPARE(page.textAlphaSlider()->value(), 100);
            page.saveSettings();
        }
        page.textAlphaSlider()->setValue(203);
        page.saveSettings();
        QCOMPARE(stored("UI_DeskLyrics/Opaque").toDouble(), 0.20703125);
        // Values outside the slider's span end at its limits: 0.0 would need position 256 and is
        // held at 203, while 1.5 would need -128 and is held at 0.
        put("UI_DeskLyrics/Opaque", 0.0);
        page.setSettingsForUi();
        QCOMPARE(page.textAlphaSlider()->value(), 203);
        put("UI_DeskLyrics/Opaque", 1.5);
        page.setSettingsForUi();
        QCOMPARE(page.textAlphaSlider()->value(), 0);
    }

    void deskSpreadComesWithTwoLines()
    {
        DeskLRCPage page;
        page.setSettingsForUi();
        QCOMPARE(page.alignBox()->count(), 3);
        page.lineBox()->setCurrentIndex(1);
        // The spread entry is appended at index 3, so the three others keep their indices, and it
        // goes away again with the change back to one line. The preview's line count follows the
        // box without an Apply.
        QCOMPARE(page.alignBox()->itemText(3), QStringLiteral("左右分散"));
        QCOMPARE(page.preview()->lines(), 2);
        page.lineBox()->setCurrentIndex(0);
        QCOMPARE(page.alignBox()->count(), 3);
        QCOMPARE(page.preview()->lines(), 1);
    }

    void deskBackgroundColour()
    {
        put("UI_DeskLyrics/backGrouandFlag", true);
        put("UI_DeskLyrics/backgroundColor", QColor(10, 20, 30, 240));
        DeskLRCPage page;
        page.setSettingsForUi();
        // The alpha is fixed at 100: the stored 240 is replaced on loading, and so is the 7 of the
        // colour picked further down. Only red, green and blue come from the store or the dialog.
        QCOMPARE(page.backgroundColor(), QColor(10, 20, 30, 100));
        QVERIFY(page.previewFrame()->styleSheet().contains(QStringLiteral("rgba(10,20,30,100)")));

        // Browsing then cancelling returns to the committed colour, even
        // after a restore (which commits the colour from before it).
        page.fetchHome();
        QCOMPARE(page.backgroundColor(), QColor(255, 255, 255, 100));
        answerColorDialog(QColor());
        page.backgroundButtonClicked();
        QCOMPARE(page.backgroundColor(), QColor(10, 20, 30, 100));
        answerColorDialog(QColor(200, 100, 50, 7));
        page.backgroundButtonClicked();
        page.saveSettings();
        QCOMPARE(stored("UI_DeskLyrics/backgroundColor").value<QColor>(), QColor(200, 100, 50, 100));
    }

    // A family that no entry names, the window's own default among them, is
    // written back as it is until the user picks one.
    void deskFontFamily_data()
    {
        QTest::addColumn<QVariant>("font");
        QTest::addColumn<int>("picked"); // -1: none, -2: restore
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("applied");
        const QString window = LyricSettings::defaultValue(QStringLiteral("UI_DeskLyrics/font")).value<QFont>().family();
        // A font stored as its text form must load like a stored QFont; its family has an entry,
        // so the box shows it.
        QTest::newRow("an entry's text form") << QVariant(QStringLiteral("华文楷体,26,-1,5,50,0,0,0,0,0")) << -1
                                              << QStringLiteral("华文楷体") << QStringLiteral("华文楷体");
        QTest::newRow("nothing stored") << QVariant() << -1 << QStringLiteral("华文黑体") << window;
        QTest::newRow("another family") << QVariant(QFont(QStringLiteral("Lucida Grande"))) << -1
                                        << QStringLiteral("华文黑体") << QStringLiteral("Lucida Grande");
        QTest::newRow("another family, then a pick") << QVariant(QFont(QStringLiteral("Lucida Grande"))) << 2
                                                     << QStringLiteral("华文仿宋") << QStringLiteral("华文仿宋");
        // The box already shows this first entry, so its index does not change and only the
        // activated() signal tells a pick from the fallback. Without it the result would be that
        // of "another family", which keeps Lucida Grande.
        QTest::newRow("another family, first entry picked") << QVariant(QFont(QStringLiteral("Lucida Grande"))) << 0
                                                            << QStringLiteral("华文黑体") << QStringLiteral("华文黑体");
        // Restore counts as a pick: the held family gives way to the first entry, unlike with an
        // empty store, where the window's own default is kept.
        QTest::newRow("another family, restored") << QVariant(QFont(QStringLiteral("Lucida Grande"))) << -2
                                                  << QStringLiteral("华文黑体") << QStringLiteral("华文黑体");
    }
    void deskFontFamily()
    {
        QFETCH(QVariant, font);
        QFETCH(int, picked);
        QFETCH(QString, shown);
        QFETCH(QString, applied);
        if (font.isValid())
            store().setValue(QStringLiteral("UI_DeskLyrics/font"), font);
        DeskLRCPage page;
        page.setSettingsForUi();
        if (picked >= 0) {
            page.familyBox()->setCurrentIndex(picked);
            emit page.familyBox()->activated(picked);
        } else if (picked == -2) {
            page.fetchHome();
        }
        QCOMPARE(page.familyBox()->currentText(), shown);
        // The preview draws with the family that Apply will write, even where the box displays a
        // different one as its fallback.
        QCOMPARE(page.preview()->drawingFont().family(), applied);
        page.saveSettings();
        QCOMPARE(stored("UI_DeskLyrics/font").value<QFont>().family(), applied);
    }

    void styleGradients_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QColor>("aTop");
        QTest::addColumn<QColor>("bMiddle");
        QTest::newRow("deep blue") << 1 << QColor(191, 148, 254) << QColor(255, 150, 0);
        QTest::newRow("pink") << 2 << QColor(255, 176, 198) << QColor(255, 181, 212);
        QTest::newRow("yellow") << 3 << QColor(255, 248, 52) << QColor(3, 227, 134);
        QTest::newRow("grey") << 4 << QColor(248, 249, 251) << QColor(0, 196, 255);
        QTest::newRow("green") << 5 << QColor(222, 255, 92) << QColor(222, 235, 7);
    }
    void styleGradients()
    {
        QFETCH(int, style);
        QFETCH(QColor, aTop);
        QFETCH(QColor, bMiddle);
        LyricsSettingWidget preview;
        preview.SetColor(style);
        const QGradientStops a = preview.gradientA()->stops();
        const QGradientStops b = preview.gradientB()->stops();
        // The first stop of one gradient and the second stop of the other are enough to tell the
        // five styles apart and to notice swapped tables.
        QCOMPARE(a.first().second, aTop);
        QCOMPARE(b.at(1).second, bMiddle);
        QCOMPARE(preview.gradientA()->spread(), QGradient::RepeatSpread);
        // The gradient ends one font height down, so its colours run once over a line of text,
        // whatever the font's size.
        QCOMPARE(preview.gradientB()->finalStop().y(), qreal(QFontMetrics(preview.drawingFont()).height()));
        // 7 is outside the styles of the rows. A gradient without stops still returns a black and
        // white pair from stops(), so a size of 2 has to be accepted here.
        preview.SetColor(7);
        QVERIFY(preview.gradientA()->stops().size() <= 2); // Qt's own two defaults at most
    }

    // The desktop-lyrics preview draws both phrases whole inside its 300 x 90:
    // at the chosen height when they fit, else smaller, never cut at an edge.
    void desktopPreviewKeepsBothPhrasesWhole_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("align");
        QTest::addColumn<bool>("karaoke");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("shrinks");
        // At 28 both phrases fit and the chosen height must be used unchanged; from 60 upwards
        // they are too wide for 300 pixels and the drawn height has to be lower than the chosen
        // one.
        QTest::newRow("one line centred, small") << 1 << 1 << false << 28 << false;
        QTest::newRow("one line centred, the default 60") << 1 << 1 << false << 60 << true;
        QTest::newRow("one line left, karaoke") << 1 << 0 << true << 60 << true;
        QTest::newRow("one line right") << 1 << 2 << false << 95 << true;
        QTest::newRow("two lines spread, karaoke") << 2 << 3 << true << 95 << true;
        QTest::newRow("two lines left, small") << 2 << 0 << false << 28 << false;
    }

    void desktopPreviewKeepsBothPhrasesWhole()
    {
        QFETCH(int, lines);
        QFETCH(int, align);
        QFETCH(bool, karaoke);
        QFETCH(int, height);
        QFETCH(bool, shrinks);
        LyricsSettingWidget preview;
        preview.resize(300, 90);
        preview.setFont(QStringLiteral("Noto Sans CJK SC"));
        preview.setLines(lines);
        preview.setAlign(align);
        preview.setKaraoke(karaoke ? 2 : 0);
        preview.setHeight(height);
        // Checked in both directions: a preview that shrinks text which would have fitted fails as
        // much as one that does not shrink at all.
        QCOMPARE(preview.drawnHeight() < height, shrinks);
        QImage shot(preview.size(), QImage::Format_ARGB32_Premultiplied);
        shot.fill(Qt::transparent);
        // Without DrawWindowBackground the widget's background is left out, so on the transparent
        // image a pixel with any alpha belongs to drawn text.
        preview.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
        const auto inked = [&](int x0, int y0, int w, int h) {
            for (int y = y0; y < y0 + h; ++y)
                for (int x = x0; x < x0 + w; ++x)
                    if (qAlpha(shot.pixel(x, y)) > 0)
                        return true;
            return false;
        };
        // An empty picture would pass the four edge checks, so there must be ink somewhere first.
        QVERIFY(inked(0, 0, 300, 90));
        // Each of the four strips is one pixel wide, at columns 0 and 299 and rows 0 and 89. A
        // glyph cut off by the border would leave ink in one of them.
        QVERIFY(!inked(0, 0, 1, 90));
        QVERIFY(!inked(299, 0, 1, 90));
        QVERIFY(!inked(0, 0, 300, 1));
        QVERIFY(!inked(0, 89, 300, 1));
    }
};

HARMOVO_TEST_MAIN(TestLyricPages)
#include "tst_lyricpages.moc"
