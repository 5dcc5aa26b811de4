// The settings window's lyric look pages: what each reads, corrects and
// writes, the restore button, the colour dialogs and the previews' pixels.

#include "Ui/plug-in/PrefsPane1/ColorSelectBt.h"
#include "Ui/plug-in/PrefsPane1/DeskLRCPage.h"
#include "Ui/plug-in/PrefsPane1/LyricPanePage.h"
#include "Ui/plug-in/PrefsPane1/LyricsSettingWidget.h"
#include "Ui/plug-in/PrefsPane1/LyricsViewWidget.h"
#include "app/dialogs/MacSlider.h"
#include "tests/common/TestSupport.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QWheelEvent>

namespace {

QSettings store()
{
    return QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
}

QVariant stored(const char *key)
{
    return store().value(QLatin1String(key));
}

void put(const char *key, const QVariant &value)
{
    store().setValue(QLatin1String(key), value);
}

// Answers the next colour dialog: picks colour (when valid) and accepts,
// or cancels.
void answerColorDialog(const QColor &colour)
{
    QTimer::singleShot(0, [colour] {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        if (colour.isValid()) {
            dialog->setCurrentColor(colour);
            dialog->accept();
        } else {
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

int countColour(const QImage &image, const QColor &colour, const QRect &area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

} // namespace

class TestLyricPages : public QObject
{
    Q_OBJECT

private slots:
    void init() { store().clear(); }

    // ---- the wheel slider ----------------------------------------------------

    void wheelSteps_data()
    {
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<QPoint>("angle");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("after");
        QTest::newRow("vertical up") << Qt::Vertical << QPoint(0, 120) << 50 << 55;
        QTest::newRow("vertical big delta") << Qt::Vertical << QPoint(0, 960) << 50 << 55;
        QTest::newRow("vertical down") << Qt::Vertical << QPoint(0, -15) << 50 << 45;
        QTest::newRow("horizontal left raises") << Qt::Horizontal << QPoint(-120, 0) << 50 << 55;
        QTest::newRow("horizontal right lowers") << Qt::Horizontal << QPoint(120, 0) << 50 << 45;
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
        QWheelEvent event(QPointF(2, 2), QPointF(2, 2), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&slider, &event);
        QCOMPARE(slider.value(), after);
    }

    // ---- the lyric panel page ------------------------------------------------

    void panelFontOutOfRangeIsCorrectedAtOnce()
    {
        put("LyricsWidget/font", testFont(30));
        LyricPanePage page;
        QCOMPARE(page.sizeBox()->currentText(), QStringLiteral("12"));
        QCOMPARE(stored("LyricsWidget/font").value<QFont>().pointSize(), 12);
    }

    void panelFamilyWithoutEntryIsKept()
    {
        QFont font(QStringLiteral("Lucida Fax"));
        font.setPointSize(15);
        put("LyricsWidget/font", font);
        LyricPanePage page;
        QCOMPARE(page.familyBox()->currentIndex(), 0);
        page.saveSettings();
        QCOMPARE(stored("LyricsWidget/font").value<QFont>().family(), QStringLiteral("Lucida Fax"));
        QCOMPARE(stored("LyricsWidget/font").value<QFont>().pointSize(), 15);
    }

    void panelPicksFamilyAndSizeTogether()
    {
        put("LyricsWidget/font", testFont(16));
        LyricPanePage page;
        page.familyBox()->setCurrentIndex(3);
        emit page.familyBox()->activated(page.familyBox()->currentText());
        QCOMPARE(page.heldFont().family(), QStringLiteral("华文楷体"));
        QCOMPARE(page.heldFont().pointSize(), 16);
    }

    void panelRestoreShowsTheDefaultsAndStoresNothing()
    {
        put("LyricsWidget/TextColor", QColor(Qt::black));
        put("LyricsWidget/HighLightColor", QColor(Qt::red));
        put("LyricsWidget/BackGrouandColor", QColor(Qt::yellow));
        LyricPanePage page;
        page.findChild<QPushButton *>(QStringLiteral("restore"))->click();
        QCOMPARE(page.textSwatch()->color(), QColor(50, 150, 255));
        QCOMPARE(page.sizeBox()->currentText(), QStringLiteral("14"));
        QCOMPARE(stored("LyricsWidget/TextColor").value<QColor>(), QColor(Qt::black));

        // The preview: text colour and the swept part of the middle line on
        // white (measured with a font of known size).
        LyricsViewWidget *preview = page.preview();
        preview->setFont(testFont(14));
        const QImage shot = preview->grab().toImage();
        const QFontMetrics metrics(preview->font());
        const int h = metrics.height();
        const int top = int(metrics.ascent() + (preview->height() - 3 * h) * 0.5);
        const int x = int((preview->width() - metrics.horizontalAdvance(LyricsViewWidget::sampleLine())) * 0.5);
        const int sweptWidth = metrics.horizontalAdvance(LyricsViewWidget::productName());
        const QRect firstLine(x, top - metrics.ascent(), sweptWidth, h);
        const QRect middleSwept = firstLine.translated(0, h);
        QVERIFY(countColour(shot, QColor(50, 150, 255), firstLine) > 20);
        QCOMPARE(countColour(shot, QColor(36, 100, 175), firstLine), 0);
        QVERIFY(countColour(shot, QColor(36, 100, 175), middleSwept) > 20);
        QVERIFY(countColour(shot, Qt::white, QRect(4, 6, 10, 10)) > 90);
    }

    void panelColourDialog()
    {
        LyricPanePage page;
        answerColorDialog(QColor());
        page.textSwatch()->showColorDialog();
        QCOMPARE(page.textSwatch()->color(), QColor(50, 150, 255));
        answerColorDialog(QColor(10, 20, 30));
        page.textSwatch()->showColorDialog();
        QCOMPARE(page.textSwatch()->color(), QColor(10, 20, 30));
        QVERIFY(!store().contains(QStringLiteral("LyricsWidget/TextColor")));
        page.karaokeBox()->setChecked(false);
        page.saveSettings();
        QCOMPARE(stored("LyricsWidget/TextColor").value<QColor>(), QColor(10, 20, 30));
        QCOMPARE(stored("LyricsWidget/KaraOK").toBool(), false);
    }

    // ---- the desktop-lyrics page ---------------------------------------------

    void deskCorrectionsWhenShown_data()
    {
        QTest::addColumn<bool>("oneLine");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("storedAlignment");
        QTest::addColumn<QString>("shownAlignment");
        QTest::newRow("104, one line") << true << 104 << 103 << QStringLiteral("右对齐");
        QTest::newRow("104, two lines") << false << 104 << 104 << QStringLiteral("左右分散");
        QTest::newRow("below the range") << true << 50 << 50 << QString();
    }
    void deskCorrectionsWhenShown()
    {
        QFETCH(bool, oneLine);
        QFETCH(int, alignment);
        QFETCH(int, storedAlignment);
        QFETCH(QString, shownAlignment);
        put("UI_DeskLyrics/ShowFlag", oneLine);
        put("UI_DeskLyrics/Alignment", alignment);
        put("UI_DeskLyrics/color", 9);
        DeskLRCPage page;
        page.setSettingsForUi();
        QCOMPARE(stored("UI_DeskLyrics/Alignment").toInt(), storedAlignment);
        QCOMPARE(page.alignBox()->currentText(), shownAlignment);
        QCOMPARE(stored("UI_DeskLyrics/color").toInt(), 5);
        QCOMPARE(page.styleBox()->currentText(), QStringLiteral("清新绿"));
        // Apply never writes a value outside the range.
        page.saveSettings();
        QVERIFY(stored("UI_DeskLyrics/Alignment").toInt() >= 101);
    }

    void deskHeights_data()
    {
        QTest::addColumn<bool>("oneLine");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QSize>("storedAtShow");
        QTest::newRow("one line") << true << QSize(900, 150) << "60" << QSize(900, 150);
        QTest::newRow("two lines") << false << QSize(900, 150) << "30" << QSize(900, 150);
        QTest::newRow("too tall") << true << QSize(900, 300) << "" << QSize(900, 90);
    }
    void deskHeights()
    {
        QFETCH(bool, oneLine);
        QFETCH(QSize, size);
        QFETCH(QString, shown);
        QFETCH(QSize, storedAtShow);
        put("UI_DeskLyrics/ShowFlag", oneLine);
        put("UI_DeskLyrics/size", size);
        DeskLRCPage page;
        page.setSettingsForUi();
        QCOMPARE(page.heightBox()->currentIndex() < 0 ? QString() : page.heightBox()->currentText(), shown);
        QCOMPARE(stored("UI_DeskLyrics/size").toSize(), storedAtShow);
        page.saveSettings();
        // No height chosen writes the default window height, not 90.
        QCOMPARE(stored("UI_DeskLyrics/size").toSize().height(), shown.isEmpty() ? 150 : size.height());
    }

    void deskApplyEncodesTheHeight()
    {
        put("UI_DeskLyrics/ShowFlag", false);
        DeskLRCPage page;
        page.setSettingsForUi();
        page.heightBox()->setCurrentText(QStringLiteral("56"));
        page.saveSettings();
        QCOMPARE(stored("UI_DeskLyrics/size").toSize(), QSize(900, 202));
    }

    void deskOpacityRoundTrips()
    {
        DeskLRCPage page;
        page.setSettingsForUi();
        page.textAlphaSlider()->setValue(100);
        page.saveSettings();
        QCOMPARE(stored("UI_DeskLyrics/Opaque").toDouble(), 0.609375);
        for (int shows = 0; shows < 3; ++shows) {
            page.setSettingsForUi();
            QCOMPARE(page.textAlphaSlider()->value(), 100);
            page.saveSettings();
        }
        page.textAlphaSlider()->setValue(203);
        page.saveSettings();
        QCOMPARE(stored("UI_DeskLyrics/Opaque").toDouble(), 0.20703125);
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

    void deskFontFamily()
    {
        put("UI_DeskLyrics/font", QStringLiteral("华文楷体,26,-1,5,50,0,0,0,0,0"));
        DeskLRCPage page;
        page.setSettingsForUi();
        QCOMPARE(page.familyBox()->currentText(), QStringLiteral("华文楷体"));
        page.saveSettings();
        QCOMPARE(stored("UI_DeskLyrics/font").value<QFont>().family(), QStringLiteral("华文楷体"));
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
        QCOMPARE(a.first().second, aTop);
        QCOMPARE(b.at(1).second, bMiddle);
        QCOMPARE(preview.gradientA()->spread(), QGradient::RepeatSpread);
        QCOMPARE(preview.gradientB()->finalStop().y(), qreal(QFontMetrics(preview.drawingFont()).height()));
        preview.SetColor(7);
        QVERIFY(preview.gradientA()->stops().size() <= 2); // Qt's own two defaults at most
    }
};

HARMOVO_TEST_MAIN(TestLyricPages)
#include "tst_lyricpages.moc"
