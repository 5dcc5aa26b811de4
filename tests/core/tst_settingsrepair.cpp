/*
 * Checks the repair of a settings file that holds values which cannot be read back.
 * setAsideUnreadable takes the bad lines out of the file, returns their keys as "group/key" and
 * leaves the old bytes in a copy ending in ".broken"; a sound file is not touched, and a missing
 * one is not created. The tests write raw bytes where a damaged value is needed and read the
 * result both as bytes and through QSettings.
 */
#include "app/core/SettingsRepair.h"
#include "tests/common/TestSupport.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QSettings>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY returns from the function it stands in, so on failure this helper ends while its caller
// goes on, already marked as failed.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A polygon whose stored point count asks for 2^31 points: reading it makes
// Qt allocate without limit and end the program.
const QByteArray kHugePolygon = "@Variant(\\0\\0\\0G\\x7f\\xff\\xff\\xff)";

} // namespace

class TestSettingsRepair : public QObject
{
    Q_OBJECT
private slots:
    // What the program itself stores comes through untouched, file and all.
    void storedColoursAndFontsStay()
    {
        const QString path = HarmovoTest::scratchDir("sound") + "/QtVantor.conf";
        {
            // The settings are on disk once this object is destroyed at the end of the block,
            // before the file is read.
            QSettings settings(path, QSettings::IniFormat);
            settings.setValue("LyricsWidget/TextColor", QColor(10, 20, 30));
            settings.setValue("LyricsWidget/font", QFont("Lucida Grande", 13));
            settings.setValue("UI_DeskLyrics/size", QSize(900, 300));
            // Plain text that looks like a stored value: QSettings doubles the leading "@" on
            // writing, and the repair must tell the two apart.
            settings.setValue("BE_MAIN/text", "@Variant(not a value)");
        }
        const QByteArray before = readAll(path);
        QVERIFY(before.contains("@Variant("));
        QVERIFY(SettingsRepair::setAsideUnreadable(path).isEmpty());
        QCOMPARE(readAll(path), before);
        QVERIFY(!QFile::exists(path + ".broken"));
    }

    void damagedValuesAreTakenOut_data()
    {
        // Each line sets the key "bad", which the test looks for by name. The damaged value may
        // stand bare, in quotes or as a later item of a list, so a look at the start of the value
        // is not enough.
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("a polygon of 2^31 points") << "bad=" + kHugePolygon;
        QTest::newRow("quoted") << "bad=\"" + kHugePolygon + "\"";
        QTest::newRow("inside a list") << "bad=a, " + kHugePolygon;
        QTest::newRow("a picture") << QByteArray("bad=@Variant(\\0\\0\\0\\x46\\0\\0\\0\\0\\x1)");
        QTest::newRow("a type by name") << QByteArray("bad=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\0\\x4QPen)");
    }

    // Only the damaged line goes; the rest is read as before and the file
    // as it was stays beside the store.
    void damagedValuesAreTakenOut()
    {
        QFETCH(QByteArray, line);
        const QString path = HarmovoTest::scratchDir(QTest::currentDataTag()) + "/QtVantor.conf";
        // The damaged line stands between two sound ones, with another group after it, so a loss
        // on either side would show.
        const QByteArray before = "[LyricsWidget]\nTextColor=@Variant(\\0\\0\\0\\x43\\x1\\xff\\xff\\n\\n\\x14\\x14\\x1e\\x1e\\0\\0)\n"
                                  + line + "\nKaraOK=false\n\n[MusicPlayerSettingBe]\nPlayPause=Ctrl+Right\n";
        writeAll(path, before);
        QCOMPARE(SettingsRepair::setAsideUnreadable(path), QStringList{"LyricsWidget/bad"});
        QCOMPARE(readAll(path + ".broken"), before);
        QVERIFY(!readAll(path).contains("bad="));

        // Opened after the repair, as QSettings would otherwise meet the damaged value itself.
        QSettings settings(path, QSettings::IniFormat);
        QCOMPARE(settings.value("LyricsWidget/TextColor").value<QColor>(), QColor(10, 20, 30));
        QCOMPARE(settings.value("LyricsWidget/KaraOK").toString(), QStringLiteral("false"));
        QCOMPARE(settings.value("MusicPlayerSettingBe/PlayPause").toString(), QStringLiteral("Ctrl+Right"));
        QVERIFY(!settings.contains("LyricsWidget/bad"));
        // Once taken out, there is nothing more to do.
        QVERIFY(SettingsRepair::setAsideUnreadable(path).isEmpty());
    }

    void aMissingStoreIsLeftAlone()
    {
        const QString path = HarmovoTest::scratchDir("missing") + "/QtVantor.conf";
        QVERIFY(SettingsRepair::setAsideUnreadable(path).isEmpty());
        QVERIFY(!QFile::exists(path));
    }
};

HARMOVO_TEST_MAIN(TestSettingsRepair)
#include "tst_settingsrepair.moc"
