// The song card, measuring every character as 10 pixels: the layout mode,
// diameter and margins that its texts give it, eliding, the split of
// divString, lines that break only between words, and hiding on five
// empty texts.

#include "app/dialogs/TipInfo.h"
#include "tests/common/TestSupport.h"

#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QTest>

namespace {

QString chars(int count)
{
    return QString(count, QLatin1Char('x'));
}

// count characters in words of four letters and a blank.
QString words(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += i % 5 == 4 ? QLatin1Char(' ') : QLatin1Char('x');
    return text;
}

// A card whose texts are 10 pixels a character wide.
struct Card
{
    Card() { card.setWidthFunction([](const QString &text) { return 10 * text.size(); }); }

    void fill(const QString &title, const QString &album, const QString &added, const QString &source,
              const QString &artist = QStringLiteral("A"))
    {
        QList<QString> items{title, artist, album, added, source};
        card.respSongInfo(items);
    }

    QMargins margins() const { return card.findChild<QLayout *>(QStringLiteral("verticalLayout"))->contentsMargins(); }
    bool shown(const char *label) const { return !card.findChild<QLabel *>(QLatin1String(label))->isHidden(); }

    TipInfo card{nullptr};
};

} // namespace

class TestTipInfo : public QObject
{
    Q_OBJECT

private slots:
    // Texts that elide nothing: the card's diameter follows its radius, at
    // least 135, 162 or 189 pixels for 5, 6 or 7 lines, and the free height
    // is shared out as song width against source width.
    void freeSizeFollowsTheTexts_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("album");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("diameter");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("bottom");
        // Title 80 and album 80 against a source of 90.
        QTest::newRow("50: one line each") << words(5) << words(5) << chars(9) << 50 << 180 << 42 << 48;
        // Title 150 beyond the radius of 50; radius raised to half the title.
        QTest::newRow("61: title on two lines") << words(12) << words(5) << chars(5) << 61 << 162 << 32 << 22;
        // Album 230 beyond 1.8 times the radius of 90.
        QTest::newRow("62: album on two lines") << words(5) << words(20) << chars(9) << 62 << 180 << 33 << 39;
        // Title 180, album 250, radius 80 below half the title: raised to 90.
        QTest::newRow("70: both on two lines, small radius") << words(15) << words(22) << chars(8) << 70 << 189 << 33 << 30;
        // The same with a radius of 100 from the source.
        QTest::newRow("70: both on two lines") << words(15) << words(22) << chars(10) << 70 << 200 << 35 << 39;
    }

    void freeSizeFollowsTheTexts()
    {
        QFETCH(QString, title);
        QFETCH(QString, album);
        QFETCH(QString, source);
        QFETCH(int, mode);
        QFETCH(int, diameter);
        QFETCH(int, top);
        QFETCH(int, bottom);
        Card c;
        c.fill(title, album, QString(), source);
        QCOMPARE(c.card.mode(), mode);
        QVERIFY(c.card.isVisible());
        QCOMPARE(c.margins(), QMargins(0, top, 0, bottom));
        QCOMPARE(c.card.size(), QSize(std::min(diameter, 200), std::min(diameter, 200)));
        QCOMPARE(c.shown("lbsong2"), mode == 61 || mode == 70);
        QCOMPARE(c.shown("lbspecial2"), mode == 62 || mode == 70);
        // Split or not, every text is shown whole.
        QCOMPARE(c.card.texts(), (QStringList{QStringLiteral("歌曲:") + title, QStringLiteral("歌手:A"),
                                              QStringLiteral("专辑:") + album, QString(), source}));
    }

    // Any elided text fixes the card at 200 x 200 with its mode's margins.
    void elidedTextFixesTheSize_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("album");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("margin");
        QTest::newRow("source") << chars(5) << chars(5) << QString() << chars(12) << "A" << 50 << 55;
        QTest::newRow("added time") << chars(5) << chars(5) << chars(14) << QString() << "A" << 50 << 55;
        QTest::newRow("title") << chars(30) << chars(5) << QString() << QString() << "A" << 61 << 46;
        QTest::newRow("album") << chars(5) << chars(30) << QString() << QString() << "A" << 62 << 46;
        QTest::newRow("title, long album") << chars(30) << chars(25) << QString() << QString() << "A" << 70 << 37;
        QTest::newRow("singer") << chars(5) << chars(5) << QString() << QString() << chars(15) << 50 << 55;
    }

    void elidedTextFixesTheSize()
    {
        QFETCH(QString, title);
        QFETCH(QString, album);
        QFETCH(QString, added);
        QFETCH(QString, source);
        QFETCH(QString, artist);
        QFETCH(int, mode);
        QFETCH(int, margin);
        Card c;
        c.fill(title, album, added, source, artist);
        QCOMPARE(c.card.mode(), mode);
        QCOMPARE(c.card.size(), QSize(200, 200));
        QCOMPARE(c.card.minimumSize(), QSize(200, 200));
        QCOMPARE(c.margins(), QMargins(0, margin, 0, margin));
        // A later fill that elides nothing frees the size again.
        c.fill(chars(5), chars(5), QString(), chars(9));
        QCOMPARE(c.card.size(), QSize(180, 180));
    }

    // A text on two lines breaks where a line may break (a blank, between
    // ideographs, after its prefix), keeping the wider line narrow; a word
    // too wide for the card is elided, never broken.
    void twoLinesBreakBetweenWords_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("album");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("lines"); // lbsong, lbsong2, lbspecial, lbspecial2
        QTest::newRow("title at its blank") << "Evening Walk" << "Quay" << 61
                                            << QStringList{"歌曲:Evening ", "Walk", "专辑:Quay", ""};
        QTest::newRow("album at its blank") << "晴天" << "Harmovo Samples" << 70
                                            << QStringList{"歌曲:", "晴天", "专辑:Harmovo ", "Samples"};
        QTest::newRow("between ideographs") << "七里香的夏天" << "叶惠美" << 61
                                            << QStringList{"歌曲:七里", "香的夏天", "专辑:叶惠美", ""};
        QTest::newRow("one word: after the prefix") << chars(12) << "Quay" << 61
                                                    << QStringList{"歌曲:", chars(12), "专辑:Quay", ""};
        // 270 pixels on a card of 166.
        QTest::newRow("a word wider than the card") << "晴天" << chars(27) << 62
                                                    << QStringList{"歌曲:晴天", "", "专辑:", chars(13) + "..."};
    }

    void twoLinesBreakBetweenWords()
    {
        QFETCH(QString, title);
        QFETCH(QString, album);
        QFETCH(int, mode);
        QFETCH(QStringList, lines);
        Card c;
        c.fill(title, album, QString(), QStringLiteral("本地"));
        QCOMPARE(c.card.mode(), mode);
        QStringList shown;
        for (const char *name : {"lbsong", "lbsong2", "lbspecial", "lbspecial2"})
            shown << c.card.findChild<QLabel *>(QLatin1String(name))->text();
        QCOMPARE(shown, lines);
        for (const QString &line : shown)
            QVERIFY2(10 * line.size() <= c.card.width(), qPrintable(line));
    }

    void longTitleEndsInDotsAndCountsAs180()
    {
        Card c;
        // 33 characters, 330 pixels: cut to the 18 that fit in 180.
        c.fill(chars(30), chars(5), QString(), QString());
        const QString shown = c.card.texts().first();
        QCOMPARE(shown, QStringLiteral("歌曲:") + chars(15) + QStringLiteral("..."));
        // As 180 wide, the title takes two lines beside a radius of 100.
        QCOMPARE(c.card.mode(), 61);
        QVERIFY(!c.card.findChild<QLabel *>(QStringLiteral("lbsong2"))->text().isEmpty());
    }

    // The source's width before eliding (150) enters the radius: the title
    // of 150 then fits on one line; the elided source (110) would not do.
    void sourceWidthBeforeElidingEntersTheRadius()
    {
        Card c;
        c.fill(chars(12), chars(5), QString(), chars(15));
        QCOMPARE(c.card.texts().last(), chars(8) + QStringLiteral("..."));
        QCOMPARE(c.card.mode(), 50);
    }

    void divStringSplitsAtTheLimit_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("split");
        QTest::newRow("half too wide: shortest too-wide prefix") << 20 << 45 << 5;
        QTest::newRow("half fits: longest fitting prefix") << 20 << 155 << 15;
        QTest::newRow("exact fit") << 20 << 180 << 18;
        QTest::newRow("empty") << 0 << 10 << 0;
    }

    void divStringSplitsAtTheLimit()
    {
        QFETCH(int, length);
        QFETCH(int, limit);
        QFETCH(int, split);
        Card c;
        QCOMPARE(c.card.divString(chars(length), limit), split);
    }

    void fiveEmptyTextsHideTheCard()
    {
        Card c;
        c.fill(QString(), QString(), QString(), QStringLiteral("本地"), QString());
        QVERIFY(c.card.isVisible());
        c.fill(QString(), QString(), QString(), QString(), QString());
        QVERIFY(!c.card.isVisible());
    }

    // The card shows while the pointer crosses rows, also under an open
    // menu, which it must not close.
    void showingTheCardLeavesAMenuOpen()
    {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QMenu menu;
        menu.addAction(QStringLiteral("播放"));
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        Card c;
        c.fill(QStringLiteral("晴天"), QStringLiteral("叶惠美"), QString(), QStringLiteral("本地"));
        QVERIFY(c.card.isVisible());
        QVERIFY(menu.isVisible());
    }
};

HARMOVO_TEST_MAIN(TestTipInfo)
#include "tst_tipinfo.moc"
