// The list tool bars under the three tabs and the add-URL dialog, offscreen
// on an injected 1280 x 800 desktop, with an owner that answers the bars'
// list-state questions inside the emission, as the playlist panel does.

#include "app/dialogs/AddUrl.h"
#include "app/dialogs/PromptProvider.h"
#include "app/menus/ButtonMenu.h"
#include "app/menus/CMyLoveMenus.h"
#include "app/menus/FourButtonMenu.h"
#include "app/menus/GlobalMenuItem.h"
#include "app/menus/NewPushButton.h"
#include "app/menus/SecondLevel.h"
#include "app/menus/ThreeButtonMenu.h"
#include "tests/common/TestSupport.h"
#include "tests/menus/PopupPlacement.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// Answers the file dialogs and records every box that would be shown.
class ScriptedPrompts : public PromptProvider
{
public:
    // Returned by openFiles() as it stands; left empty it plays the part of a cancelled dialog.
    QStringList files;
    QString folder;
    // One entry per prompt in the order they came up: a file dialog adds its title alone, a
    // warning adds title and text joined by a colon. Tests compare the whole list, so an extra
    // prompt fails them as surely as a missing one.
    QStringList asked;
    void warning(QWidget *, const QString &title, const QString &text) override { asked << title + ':' + text; }
    QStringList openFiles(QWidget *, const QString &title, const QString &, const QString &) override
    {
        asked << title;
        return files;
    }
    QString openFolder(QWidget *, const QString &title, const QString &) override
    {
        asked << title;
        return folder;
    }
};

// The list state the owner reports when a bar asks.
struct ListState
{
    // The defaults describe a list of several songs with a selection, which is what leaves rows
    // enabled. Tests fill the struct by position, so the order of these six members matters.
    bool empty = false;
    bool noneSelected = false;
    bool oneSong = false;
    bool answerDelInfo = false;
    bool hasDuplicates = false;
    bool hasErrors = false;

    // The lambdas keep this object's address and read its members at each emission, so the state
    // must live as long as the bar may ask and may be changed between clicks. The bar is the
    // context object, so the connections end with it. Sender and receiver share a thread, so the
    // answers are in before the emission returns.
    void answer(FourButtonMenu &bar)
    {
        QObject::connect(&bar, &FourButtonMenu::sendSelectedItems, &bar, [this, &bar] {
            bar.listIsNull(empty);
            bar.selectedNull(noneSelected);
            bar.onlyOneSong(oneSong);
        });
        // With answerDelInfo left false the question goes unanswered, and the rows keep what the
        // list-state answers alone gave them.
        QObject::connect(&bar, &FourButtonMenu::sendDelInfo, &bar, [this, &bar] {
            if (answerDelInfo)
                bar.setCurrentListDelInfo(hasDuplicates, hasErrors);
        });
    }
};

// The helpers below use the result without a null check, so an id has to be one the panel really
// has.
GlobalMenuItem *item(SecondLevel *panel, const char *id)
{
    return panel->getItem(QString::fromLatin1(id));
}

// The states come back in the order of the ids, and expected lists are matched to them by
// position.
QList<bool> enabled(SecondLevel *panel, const QList<const char *> &ids)
{
    QList<bool> states;
    for (const char *id : ids)
        states << item(panel, id)->getItemEnable();
    return states;
}

// Reads the mark in front of each row, again by position, so one comparison shows both that the
// right row is marked and that no other is.
QList<bool> marks(SecondLevel *panel, const QList<const char *> &ids)
{
    QList<bool> states;
    for (const char *id : ids)
        states << item(panel, id)->hasPreIcon();
    return states;
}

// Expected lists in the tests follow the order of these ids. Moving or adding one means changing
// each list compared with it, since only the position ties a value to its row.
const QList<const char *> kDelRows{"deleteselectionsong", "deleterepeatsong", "deleteerrorsong", "clearcurrentlist"};
const QList<const char *> kSortRows{"sortsongname", "sortsingername", "sortaddtime"};
const QList<const char *> kModes{"singlecycle", "orderplay", "listcycle", "randomplay", "autoswitchlist"};

using MenuTest::placedAt;

// Keeps what follows the last slash, so a path ending in "/addmenu_nor.png" gives
// "addmenu_nor.png" and the skin folder plays no part in the comparison.
QString picture(ButtonMenu *button)
{
    return button->button()->pictureName().section(QLatin1Char('/'), -1);
}

// The mark's picture is read from the label's style sheet, which holds more than the path, so
// callers search it with contains(). The row must have its preIcon_label child.
QString markPicture(GlobalMenuItem *row)
{
    return row->findChild<QLabel *>(QStringLiteral("preIcon_label"))->styleSheet();
}

// A bar in a window near the given desktop point.
template <class Bar>
struct Placed
{
    // The skin is applied last, once the window is on screen. Tests on edge placement pass another
    // point; the window stays 330 x 40, so at x 950 its right side meets the desktop's at 1280.
    explicit Placed(QPoint at = QPoint(300, 200))
        : bar(QStringLiteral("pottery"), &window)
    {
        window.setGeometry(QRect(at, QSize(330, 40)));
        // A child widget counts as visible only while its window is shown, so the isVisible()
        // checks on buttons inside the bar depend on this.
        window.show();
        bar.respChangePic(QStringLiteral("/skin/one"));
    }
    // Declared before the bar, which takes it as parent. Members are destroyed in reverse, so the
    // bar goes first and leaves its parent's child list; the other way round the window would
    // delete a bar it does not own.
    QWidget window;
    Bar bar;
};

// Overwrites all three fields, so an argument left out empties its field instead of keeping the
// earlier text.
void setUrl(AddUrl &dialog, const QString &url, const QString &song = QString(), const QString &singer = QString())
{
    dialog.findChild<QLineEdit *>(QStringLiteral("url_lineEdit"))->setText(url);
    dialog.findChild<QLineEdit *>(QStringLiteral("song_lineEdit"))->setText(song);
    dialog.findChild<QLineEdit *>(QStringLiteral("singer_lineEdit"))->setText(singer);
}

// Address, song, singer, in that order; expected lists rely on it.
QStringList fields(AddUrl &dialog)
{
    QStringList texts;
    for (const char *name : {"url_lineEdit", "song_lineEdit", "singer_lineEdit"})
        texts << dialog.findChild<QLineEdit *>(QString::fromLatin1(name))->text();
    return texts;
}

// Sends a real press and release to the named button, so the dialog's own click handling runs and
// not a slot called from outside.
void release(AddUrl &dialog, const char *button)
{
    QTest::mouseClick(dialog.findChild<QPushButton *>(QString::fromLatin1(button)), Qt::LeftButton);
}

} // namespace

// Each test makes its own bar or dialog, so widgets carry nothing over. What the tests do share is
// the scripted prompts and the desktop setting in the environment, and both are put back before
// each data row.
class ListToolBarsTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Left, top, width, height. Set again for each row because theLocalDropDownsOpenWhole()
        // changes it, and a failed check there returns before its own reset.
        qputenv("HARMOVO_DESKTOP_GEOMETRY", "0,0,1280,800");
        PromptProvider::setCurrent(&m_prompts);
        // Assigning into the same member drops the old answers and records while the pointer just
        // handed to the provider stays valid.
        m_prompts = ScriptedPrompts();
    }

    // Runs after a failed row too, so the provider does not hold a pointer to a member of this
    // object once the tests are over.
    void cleanup() { PromptProvider::setCurrent(nullptr); }

    // --- the local bar ---

    void theDeletePanelFollowsTheListState_data()
    {
        // The last column follows kDelRows: selection, repeats, errors, clear.
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("noneSelected");
        QTest::addColumn<bool>("oneSong");
        QTest::addColumn<bool>("answerDelInfo");
        QTest::addColumn<QList<bool>>("rows");
        QTest::newRow("empty list") << true << false << false << false << QList<bool>{false, false, false, false};
        // No selection turns off the selection row and a single song turns off the repeats row,
        // which leaves the errors and clear rows on.
        QTest::newRow("one song, none selected")
            << false << true << true << false << QList<bool>{false, false, true, true};
        // Same list state as the row above, but the owner now reports repeats and no errors. Its
        // answer overrides the guess for those two rows, so false, true becomes true, false in the
        // middle pair.
        QTest::newRow("one song, then the owner's answer")
            << false << true << true << true << QList<bool>{false, true, false, true};
        QTest::newRow("songs selected") << false << false << false << false << QList<bool>{true, true, true, true};
    }

    void theDeletePanelFollowsTheListState()
    {
        QFETCH(bool, empty);
        QFETCH(bool, noneSelected);
        QFETCH(bool, oneSong);
        QFETCH(bool, answerDelInfo);
        QFETCH(QList<bool>, rows);
        Placed<FourButtonMenu> placed;
        // The last two values, repeats yes and errors no, are the same for each row and count only
        // where answerDelInfo is true.
        ListState state{empty, noneSelected, oneSong, answerDelInfo, true, false};
        state.answer(placed.bar);
        // The bar asks for the list state as the panel opens, so the answers have to be connected
        // before this click.
        placed.bar.delButton()->respClicked();
        QVERIFY(placed.bar.delPanel()->isVisible());
        QCOMPARE(enabled(placed.bar.delPanel(), kDelRows), rows);
    }

    // A click on a greyed row must neither send a code nor close the panel; a click on an enabled
    // one does both. With nothing selected the selection row is the greyed one and the clear row
    // the enabled one.
    void theDeleteRowsSendTheirCodesOnlyWhileEnabled()
    {
        Placed<FourButtonMenu> placed;
        ListState state{false, true, false};
        state.answer(placed.bar);
        placed.bar.delButton()->respClicked();
        QSignalSpy codes(&placed.bar, &FourButtonMenu::sendDelMenuCommand);
        placed.bar.respDelMenuClicked(QStringLiteral("deleteselectionsong"));
        QCOMPARE(codes.count(), 0);
        QVERIFY(placed.bar.delPanel()->isVisible());
        placed.bar.respDelMenuClicked(QStringLiteral("clearcurrentlist"));
        QCOMPARE(codes.takeFirst().first().toInt(), 43);
        QVERIFY(!placed.bar.delPanel()->isVisible());
    }

    // Sorting is on only when the list is neither empty nor a single song.
    void theSortRowsNeedTwoSongs_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("oneSong");
        QTest::addColumn<bool>("sortable");
        QTest::newRow("empty") << true << false << false;
        QTest::newRow("one song") << false << true << false;
        QTest::newRow("songs") << false << false << true;
    }

    void theSortRowsNeedTwoSongs()
    {
        QFETCH(bool, empty);
        QFETCH(bool, oneSong);
        QFETCH(bool, sortable);
        Placed<FourButtonMenu> placed;
        ListState state{empty, false, oneSong};
        state.answer(placed.bar);
        placed.bar.sortButton()->respClicked();
        QCOMPARE(enabled(placed.bar.sortPanel(), kSortRows), QList<bool>({sortable, sortable, sortable}));
        QSignalSpy codes(&placed.bar, &FourButtonMenu::sendMenuCommand);
        placed.bar.respSortMenuClicked(QStringLiteral("sortsingername"));
        // The handler is called directly, past any greying on screen, so this shows that it checks
        // the row's state itself.
        QCOMPARE(codes.count(), sortable ? 1 : 0);
    }

    // Covers both ways a panel closes without a row being chosen: another button's panel opens, or
    // the owner calls hideFourMenu().
    void openingOnePanelClosesTheOther()
    {
        Placed<FourButtonMenu> placed;
        placed.bar.addButton()->respClicked();
        QVERIFY(placed.bar.addPanel()->isVisible());
        placed.bar.playModelButton()->respClicked();
        QVERIFY(!placed.bar.addPanel()->isVisible());
        QVERIFY(placed.bar.playModelPanel()->isVisible());
        placed.bar.hideFourMenu();
        QVERIFY(!placed.bar.playModelPanel()->isVisible());
    }

    // The bar starts 40 px from both the right and bottom edges, so the panel has to be moved in
    // both directions at once. Adding the height or width to the corner gives the first pixel past
    // the panel, which is why the sums are compared with 800 and 1280 themselves.
    void aPanelNearTheBottomEndsAboveTheMargin()
    {
        Placed<FourButtonMenu> placed(QPoint(1240, 760));
        placed.bar.addButton()->respClicked();
        SecondLevel *panel = placed.bar.addPanel();
        const QPoint opened = placedAt(panel);
        QCOMPARE(opened.y() + panel->height(), 800 - FourButtonMenu::BottomMargin);
        QCOMPARE(opened.x() + panel->width(), 1280);

        // Away from the edges it opens right below its button.
        Placed<FourButtonMenu> middle;
        middle.bar.sortButton()->respClicked();
        // (158, 25) is the sort button's lower left corner inside the bar. It is mapped through
        // the bar, so the result follows wherever the window really ended up.
        QCOMPARE(placedAt(middle.bar.sortPanel()), middle.bar.mapToGlobal(QPoint(158, 25)));
    }

    // The local bar's drop-downs keep their own rule (under the button,
    // the bottom 110 px above the desktop's, the right edge on it); a
    // desktop too short for that still shows the whole panel.
    void theLocalDropDownsOpenWhole_data()
    {
        // "across" and "down" name the rule that should win on each axis, and the test turns them
        // into coordinates. This way no row has to know the size of a panel, which differs between
        // the four.
        QTest::addColumn<QPoint>("bar");
        QTest::addColumn<QByteArray>("desktop");
        QTest::addColumn<QString>("across");
        QTest::addColumn<QString>("down");
        QTest::newRow("middle") << QPoint(300, 200) << QByteArray("0,0,1280,800") << "button" << "below";
        QTest::newRow("bottom") << QPoint(300, 760) << QByteArray("0,0,1280,800") << "button" << "margin";
        QTest::newRow("right") << QPoint(1240, 200) << QByteArray("0,0,1280,800") << "edge" << "below";
        // 110 px kept free out of 200 leaves 90, too little for a panel, so it starts at the
        // desktop's top edge instead of running off it.
        QTest::newRow("short desktop") << QPoint(300, 20) << QByteArray("0,0,1280,200") << "button" << "top";
        // The bar lies at y 60, above the desktop's top at 100, so a panel placed right below its
        // button would begin outside. It is brought down to 100, not to 0, which shows that the
        // area's own origin is used.
        QTest::newRow("desktop off the origin") << QPoint(300, 60) << QByteArray("100,100,1180,700") << "button" << "top";
    }

    void theLocalDropDownsOpenWhole()
    {
        QFETCH(QPoint, bar);
        QFETCH(QByteArray, desktop);
        QFETCH(QString, across);
        QFETCH(QString, down);
        // Comes before the bar is built and opened, so the whole row runs on its own desktop.
        qputenv("HARMOVO_DESKTOP_GEOMETRY", desktop);
        const QList<int> v = [&desktop] {
            QList<int> numbers;
            for (const QByteArray &part : desktop.split(','))
                numbers << part.toInt();
            return numbers;
        }();
        const QRect area(v[0], v[1], v[2], v[3]);
        Placed<FourButtonMenu> placed(bar);
        const QList<ButtonMenu *> buttons{placed.bar.addButton(), placed.bar.delButton(), placed.bar.sortButton(),
                                          placed.bar.playModelButton()};
        const QList<SecondLevel *> panels{placed.bar.addPanel(), placed.bar.delPanel(), placed.bar.sortPanel(),
                                          placed.bar.playModelPanel()};
        // The panels are opened one after another on the same bar, so each placement is also
        // checked while the previous panel is giving way. Buttons and panels pair up by index.
        for (int i = 0; i < buttons.size(); ++i) {
            buttons.at(i)->respClicked();
            SecondLevel *panel = panels.at(i);
            // The local name hides the function of the same name from its own initializer on,
            // hence the MenuTest:: in front of the call.
            const QRect placedAt(MenuTest::placedAt(panel), panel->size());
            // A y equal to the button's height is the first pixel below it, where the panel's top
            // edge belongs.
            const QPoint under = buttons.at(i)->mapToGlobal(QPoint(0, buttons.at(i)->height()));
            QVERIFY(area.contains(placedAt));
            if (across == QLatin1String("button"))
                QCOMPARE(placedAt.x(), under.x());
            else
                QCOMPARE(placedAt.right(), area.right());
            // QRect::bottom() is the last pixel inside, so 1 is added on both sides to compare
            // edges. On the 800 px desktop the panel must end at 800 - 110 = 690.
            if (down == QLatin1String("below"))
                QCOMPARE(placedAt.y(), under.y());
            else if (down == QLatin1String("margin"))
                QCOMPARE(placedAt.bottom() + 1, area.bottom() + 1 - FourButtonMenu::BottomMargin);
            else
                QCOMPARE(placedAt.top(), area.top());
        }
        qputenv("HARMOVO_DESKTOP_GEOMETRY", "0,0,1280,800");
    }

    // The free-listen drop-downs open under their buttons; above a button
    // where the bottom has no room, ending at its right edge where the
    // desktop's right edge is near.
    void theFreeListenDropDownsOpenWhole_data()
    {
        // At x 950 the 330 px window ends exactly at 1280, so the bar itself fits and only a panel
        // wider than the space right of its button has to move.
        QTest::addColumn<QPoint>("bar");
        QTest::addColumn<bool>("above");
        QTest::addColumn<bool>("rightAligned");
        QTest::newRow("middle") << QPoint(300, 200) << false << false;
        QTest::newRow("bottom") << QPoint(300, 760) << true << false;
        QTest::newRow("right") << QPoint(950, 200) << false << true;
        QTest::newRow("bottom right corner") << QPoint(950, 760) << true << true;
    }

    void theFreeListenDropDownsOpenWhole()
    {
        QFETCH(QPoint, bar);
        QFETCH(bool, above);
        QFETCH(bool, rightAligned);
        Placed<ThreeButtonMenu> placed(bar);
        const QList<ButtonMenu *> buttons{placed.bar.typeButton(), placed.bar.playModelButton()};
        const QList<SecondLevel *> panels{placed.bar.typePanel(), placed.bar.playModelPanel()};
        for (int i = 0; i < buttons.size(); ++i) {
            buttons.at(i)->respClicked();
            SecondLevel *panel = panels.at(i);
            const QRect button(buttons.at(i)->mapToGlobal(QPoint()), buttons.at(i)->size());
            const QPoint at = MenuTest::placedAt(panel);
            QVERIFY(QRect(0, 0, 1280, 800).contains(QRect(at, panel->size())));
            // Above, the panel's end meets the button's top; below, its top is the first pixel
            // after the button. Neither case leaves a gap or an overlap.
            QCOMPARE(at.y(), above ? button.top() - panel->height() : button.bottom() + 1);
            // The genre panel is narrow enough to stay under its button.
            if (i == 1)
                QCOMPARE(at.x(), rightAligned ? button.right() + 1 - panel->width() : button.left());
        }
    }

    void theAddUrlDialogIsPulledOntoTheScreen_data()
    {
        // The dialog is 340 x 195. A pointer at x 1200 would put its right side at 1540, so it
        // moves back to 940; one at y 700 would end at 895, so it moves up to 495 and leaves 110
        // px free below.
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QPoint>("placed");
        QTest::newRow("inside") << QPoint(100, 100) << QPoint(100, 100);
        QTest::newRow("right edge") << QPoint(1200, 100) << QPoint(1280 - 340, 100);
        QTest::newRow("bottom edge") << QPoint(100, 700) << QPoint(100, 800 - 195 - 110);
    }

    void theAddUrlDialogIsPulledOntoTheScreen()
    {
        QFETCH(QPoint, pointer);
        QFETCH(QPoint, placed);
        Placed<FourButtonMenu> bar;
        // The dialog opens at the pointer, so the pointer has to be in place before the command
        // runs.
        QCursor::setPos(pointer);
        bar.bar.respMenuCommand(QStringLiteral("添加网络URL..."));
        QVERIFY(bar.bar.addUrlDialog()->isVisible());
        QCOMPARE(bar.bar.addUrlDialog()->pos(), placed);
        bar.bar.respClose();
        QVERIFY(!bar.bar.addUrlDialog()->isVisible());
    }

    // Commands arrive here as the visible caption, dots included, and not as a row id. The file
    // dialog's title is the same text without the dots.
    void theMenuCaptionsRunTheAddRows()
    {
        Placed<FourButtonMenu> placed;
        QSignalSpy pool(&placed.bar, &FourButtonMenu::sendOpenSongPool);
        placed.bar.respMenuCommand(QStringLiteral("添加苇音曲库歌曲..."));
        QCOMPARE(pool.count(), 1);
        placed.bar.respMenuCommand(QStringLiteral("添加本地歌曲..."));
        QCOMPARE(m_prompts.asked, QStringList({QStringLiteral("添加本地歌曲")}));
        // Captions that belong to no add row are ignored: the counts of prompts and signals stay
        // at one and the dialog stays hidden.
        placed.bar.respMenuCommand(QStringLiteral("播放"));
        placed.bar.respMenuCommand(QString());
        QCOMPARE(m_prompts.asked.size(), 1);
        QCOMPARE(pool.count(), 1);
        QVERIFY(!placed.bar.addUrlDialog()->isVisible());
    }

    // A folder of blanks counts as none, yet "/m " is expected back with its trailing blank:
    // trimming decides only whether there is a choice and does not alter what is sent.
    void theFileDialogsSendOnlyWhatWasChosen_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("songsSent");
        QTest::addColumn<int>("foldersSent");
        QTest::newRow("both cancelled") << QStringList() << QString() << 0 << 0;
        QTest::newRow("a blank folder") << QStringList() << QStringLiteral("  ") << 0 << 0;
        QTest::newRow("chosen") << QStringList{QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.wav")}
                                << QStringLiteral("/m ") << 1 << 1;
    }

    void theFileDialogsSendOnlyWhatWasChosen()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, folder);
        QFETCH(int, songsSent);
        QFETCH(int, foldersSent);
        Placed<FourButtonMenu> placed;
        m_prompts.files = files;
        m_prompts.folder = folder;
        QSignalSpy songs(&placed.bar, &FourButtonMenu::sendAddLocalSongs);
        QSignalSpy folders(&placed.bar, &FourButtonMenu::sendAddLocalFile);
        placed.bar.respAddMenuClicked(QStringLiteral("addlocalsong"));
        placed.bar.respAddMenuClicked(QStringLiteral("addlocalsongfile"));
        // Both dialogs are asked for in each row, so a missing signal below comes from the answer
        // and not from a prompt that was skipped.
        QCOMPARE(m_prompts.asked, QStringList({QStringLiteral("添加本地歌曲"), QStringLiteral("添加本地歌曲文件夹")}));
        QCOMPARE(songs.count(), songsSent);
        QCOMPARE(folders.count(), foldersSent);
        // first() needs a non-empty list, so the contents are looked at only where a signal was
        // expected.
        if (songsSent)
            QCOMPARE(songs.first().first().toStringList(), files);
        if (foldersSent)
            QCOMPARE(folders.first().first().toString(), folder);
    }

    void sortMarksComeFromTheOwner()
    {
        Placed<FourButtonMenu> placed;
        SecondLevel *sort = placed.bar.sortPanel();
        // 51 marks the singer row. The next calls show the two other outcomes: -1 leaves the mark
        // where it was, while 53, which fits none of the three rows, takes it away.
        placed.bar.setSortState(51, 56);
        QCOMPARE(marks(sort, kSortRows), QList<bool>({false, true, false}));
        placed.bar.setSortState(-1, 55);
        QCOMPARE(marks(sort, kSortRows), QList<bool>({false, true, false}));
        placed.bar.setSortState(53, 55);
        QCOMPARE(marks(sort, kSortRows), QList<bool>({false, false, false}));

        placed.bar.setSortState(51, 56);
        // A new skin must keep the mark and also load its picture again from the new folder;
        // without the second check an old picture would pass unnoticed.
        placed.bar.respChangePic(QStringLiteral("/skin/two"));
        QCOMPARE(marks(sort, kSortRows), QList<bool>({false, true, false}));
        QVERIFY2(markPicture(item(sort, "sortsingername")).contains(QStringLiteral("/skin/two/Playlist/menu/current_flag.png")),
                 qPrintable(markPicture(item(sort, "sortsingername"))));
        // This pair ends with no mark at all, so the one on the singer row has to be cleared and
        // not just left alone.
        placed.bar.setSortState(50, 57);
        QCOMPARE(marks(sort, kSortRows), QList<bool>({false, false, false}));
    }

    // The play-mode rows carry one mark among them, and the switch row can be used only in some
    // modes. Codes the bar has no row for must leave both marks and mode as they are.
    void playModeMarks()
    {
        Placed<FourButtonMenu> placed;
        SecondLevel *modes = placed.bar.playModelPanel();
        placed.bar.setPlayModel(61);
        QCOMPARE(marks(modes, kModes), QList<bool>({false, false, true, false, false}));
        QVERIFY(!item(modes, "autoswitchlist")->getItemEnable());
        // Each of these codes is passed over, so the list-cycle mark set by 61 survives all three.
        for (int code : {64, 68, 65}) {
            placed.bar.setPlayModel(code);
            QCOMPARE(marks(modes, kModes), QList<bool>({false, false, true, false, false}));
        }
        // Only the end of the sequence is checked: the switch row alone is marked, and the 70 that
        // came last has not disturbed it.
        placed.bar.setPlayModel(63);
        placed.bar.setPlayModel(66);
        placed.bar.setPlayModel(70);
        QCOMPARE(marks(modes, kModes), QList<bool>({false, false, false, false, true}));

        QSignalSpy codes(&placed.bar, &FourButtonMenu::sendPlayModelMenuCommand);
        // The switch row is a toggle. It is marked now, so the first click sends 67 and clears the
        // mark, and the second sends 66.
        placed.bar.respPlayModelMenuClicked(QStringLiteral("autoswitchlist"));
        QCOMPARE(codes.takeFirst().first().toInt(), 67);
        QVERIFY(!item(modes, "autoswitchlist")->hasPreIcon());
        placed.bar.respPlayModelMenuClicked(QStringLiteral("autoswitchlist"));
        QCOMPARE(codes.takeFirst().first().toInt(), 66);

        // A mode greys the switch row; a greyed row sends nothing.
        placed.bar.respPlayModelMenuClicked(QStringLiteral("singlecycle"));
        QCOMPARE(codes.takeFirst().first().toInt(), 60);
        placed.bar.respPlayModelMenuClicked(QStringLiteral("autoswitchlist"));
        QCOMPARE(codes.count(), 0);
    }

    // Hiding the row must not make it usable: after mode 60 it has to be both out of sight and
    // disabled.
    void theLocalBarCanHideTheSwitchRow()
    {
        Placed<FourButtonMenu> placed;
        SecondLevel *modes = placed.bar.playModelPanel();
        placed.bar.setPlayModel(60);
        placed.bar.setAutoSwitchVisible(false);
        QVERIFY(!modes->itemIsVisible(QStringLiteral("autoswitchlist")));
        QVERIFY(!item(modes, "autoswitchlist")->getItemEnable());
    }

    // --- the favourites bar ---

    void theFavouritesBarLayouts()
    {
        Placed<CMyLoveMenus> placed;
        CMyLoveMenus &bar = placed.bar;
        // Reads the places afresh at each call, so the same helper serves before and after a
        // change of login state or skin.
        const auto geometry = [&bar] {
            QList<QRect> rects;
            for (ButtonMenu *button : {bar.addButton(), bar.delButton(), bar.sortButton(), bar.playModelButton()})
                rects << button->geometry();
            return rects;
        };
        // Each button starts where the one before it ends: 0, 82, 158, 238, up to 313. Changing
        // one width shifts all those after it.
        const QList<QRect> offline{QRect(0, 0, 82, 25), QRect(82, 0, 76, 25), QRect(158, 0, 80, 25),
                                   QRect(238, 0, 75, 25)};
        bar.setLogState(false);
        QCOMPARE(geometry(), offline);
        QVERIFY(!bar.popOutButton()->isVisible() && !bar.shrinkButton()->isVisible());
        QCOMPARE(picture(bar.addButton()), QStringLiteral("addmenu_nor.png"));

        // A re-skin while logged out: the offline places, the logged-in pictures.
        bar.respChangePic(QStringLiteral("/skin/two"));
        QCOMPARE(geometry(), offline);
        for (ButtonMenu *button : {bar.addButton(), bar.delButton(), bar.sortButton(), bar.playModelButton()})
            QVERIFY2(picture(button).endsWith(QStringLiteral("_myLove_nor.png")), qPrintable(picture(button)));

        // Logged in, the row starts at 63 instead of 0, and the widths 63, 63, 63 and 62 bring it
        // to 314.
        bar.setLogState(true);
        QCOMPARE(geometry(), QList<QRect>({QRect(63, 0, 63, 25), QRect(126, 0, 63, 25), QRect(189, 0, 63, 25),
                                           QRect(252, 0, 62, 25)}));
        QVERIFY(bar.shrinkButton()->isVisible() && !bar.popOutButton()->isVisible());
    }

    // The two buttons take turns, so exactly one shows while logged in. sendClicked carries true
    // for shrink and false for pop-out.
    void shrinkAndPopOutSwap()
    {
        Placed<CMyLoveMenus> placed;
        CMyLoveMenus &bar = placed.bar;
        bar.setLogState(true);
        QSignalSpy clicked(&bar, &CMyLoveMenus::sendClicked);
        QTest::mouseClick(bar.shrinkButton(), Qt::LeftButton);
        QVERIFY(bar.popOutButton()->isVisible() && !bar.shrinkButton()->isVisible());
        QTest::mouseClick(bar.popOutButton(), Qt::LeftButton);
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(clicked.at(0).first().toBool(), true);
        QCOMPARE(clicked.at(1).first().toBool(), false);

        QTest::mouseClick(bar.shrinkButton(), Qt::LeftButton);
        clicked.clear();
        // Logging in again while shrunk brings the shrink button back, and without a signal, since
        // no one clicked. The spy is emptied first because the click just before has filled it.
        bar.setLogState(true);
        QVERIFY(bar.shrinkButton()->isVisible() && !bar.popOutButton()->isVisible());
        QCOMPARE(clicked.count(), 0);
    }

    // Disabling the add menu has to stop the caption route as well, for all three kinds of add
    // command, and not only clicks on its rows.
    void disabledAddRowsDoNothing()
    {
        Placed<CMyLoveMenus> placed;
        placed.bar.setAddMenuEnable(false);
        QSignalSpy pool(&placed.bar, &FourButtonMenu::sendOpenSongPool);
        placed.bar.respMenuCommand(QStringLiteral("添加本地歌曲..."));
        placed.bar.respMenuCommand(QStringLiteral("添加苇音曲库歌曲..."));
        placed.bar.respMenuCommand(QStringLiteral("添加网络URL..."));
        QCOMPARE(m_prompts.asked, QStringList());
        QCOMPARE(pool.count(), 0);
        QVERIFY(!placed.bar.addUrlDialog()->isVisible());
    }

    // --- the free-listen bar ---

    void theFreeListenPlayModes()
    {
        Placed<ThreeButtonMenu> placed;
        ThreeButtonMenu &bar = placed.bar;
        GlobalMenuItem *leisure = item(bar.playModelPanel(), "leisurelisten");
        QSignalSpy codes(&bar, &ThreeButtonMenu::sendMenuCommand);

        // The leisure row is a toggle: 64 when it goes on, 65 when it goes off.
        bar.respPlayModelMenuClicked(QStringLiteral("leisurelisten"));
        bar.respPlayModelMenuClicked(QStringLiteral("leisurelisten"));
        QCOMPARE(codes.takeFirst().first().toInt(), 64);
        QCOMPARE(codes.takeFirst().first().toInt(), 65);
        QVERIFY(!leisure->hasPreIcon());

        // Turned on again so that choosing a mode has something to switch off. Picking single
        // cycle sends 60 alone and clears the flag silently; a stray 65 would still be in the spy
        // at the count of 0 further down.
        bar.respPlayModelMenuClicked(QStringLiteral("leisurelisten"));
        codes.clear();
        bar.respPlayModelMenuClicked(QStringLiteral("singlecycle"));
        QCOMPARE(codes.takeFirst().first().toInt(), 60);
        QVERIFY(!bar.leisureFlag());
        bar.setPlayModel(68);
        QVERIFY(!leisure->getItemEnable());
        bar.respPlayModelMenuClicked(QStringLiteral("leisurelisten"));
        QCOMPARE(codes.count(), 0);
        // Nothing in this test presses the play-mode button, so it is the calls above that have
        // the panel on screen after the greyed click.
        QVERIFY(bar.playModelPanel()->isVisible());
    }

    // What 64 does depends on the mode set before it, so the order of these calls is the point.
    // After 61 the row stays greyed and unmarked although the flag is set; after 62 the same code
    // enables and marks it.
    void autoChangeListenFollowsTheMode()
    {
        Placed<ThreeButtonMenu> placed;
        ThreeButtonMenu &bar = placed.bar;
        GlobalMenuItem *leisure = item(bar.playModelPanel(), "leisurelisten");
        bar.setPlayModel(61);
        bar.setPlayModel(64);
        QVERIFY(!leisure->getItemEnable());
        QVERIFY(!leisure->hasPreIcon());
        QVERIFY(bar.leisureFlag());
        bar.setPlayModel(62);
        bar.setPlayModel(64);
        QVERIFY(leisure->getItemEnable());
        QVERIFY(leisure->hasPreIcon());
        // 66 does not concern this bar's leisure row, so the mark has to stay.
        bar.setPlayModel(66);
        QVERIFY(leisure->hasPreIcon());
    }

    // One genre is marked from the start, before an owner says anything. 74 matches no row and
    // clears the mark, while a click both sends the row's code and moves the mark by itself.
    void genres()
    {
        Placed<ThreeButtonMenu> placed;
        ThreeButtonMenu &bar = placed.bar;
        const QList<const char *> genres{"hotpop", "chineseclassic", "occidentpop", "JapanKoreapop"};
        QCOMPARE(marks(bar.typePanel(), genres), QList<bool>({true, false, false, false}));
        bar.setType(72);
        QCOMPARE(marks(bar.typePanel(), genres), QList<bool>({false, false, true, false}));
        bar.setType(74);
        QCOMPARE(marks(bar.typePanel(), genres), QList<bool>({false, false, false, false}));
        QSignalSpy codes(&bar, &ThreeButtonMenu::sendTypeCommand);
        bar.respTypeMenuClicked(QStringLiteral("JapanKoreapop"));
        QCOMPARE(codes.takeFirst().first().toInt(), 73);
        QCOMPARE(marks(bar.typePanel(), genres), QList<bool>({false, false, false, true}));
    }

    // Opening the play-mode panel or pressing the change button must each close whatever panel is
    // open. The change button has no panel of its own and just sends its signal.
    void theFreeListenDropDownsNeverOpenTogether()
    {
        Placed<ThreeButtonMenu> placed;
        ThreeButtonMenu &bar = placed.bar;
        bar.typeButton()->respClicked();
        QVERIFY(bar.typePanel()->isVisible());
        QCOMPARE(placedAt(bar.typePanel()), bar.mapToGlobal(QPoint(104, 25)));
        bar.playModelButton()->respClicked();
        QVERIFY(!bar.typePanel()->isVisible());
        QVERIFY(bar.playModelPanel()->isVisible());
        QSignalSpy change(&bar, &ThreeButtonMenu::sendChangeListen);
        QTest::mouseClick(bar.changeListenButton(), Qt::LeftButton);
        QCOMPARE(change.count(), 1);
        QVERIFY(!bar.playModelPanel()->isVisible());
    }

    // --- the add-URL dialog ---

    void theAddressCheck_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("valid");
        QTest::newRow("scheme alone") << QStringLiteral("http://") << false;
        QTest::newRow("blanks after the scheme") << QStringLiteral("http://   ") << false;
        QTest::newRow("capitals") << QStringLiteral("HTTP://example.org/a.mp3") << false;
        QTest::newRow("https") << QStringLiteral("https://example.org/a.mp3") << false;
        QTest::newRow("leading blank") << QStringLiteral(" http://example.org/a.mp3") << false;
        QTest::newRow("blanks only") << QStringLiteral("   ") << false;
        QTest::newRow("valid") << QStringLiteral("http://example.org/a.mp3") << true;
        QTest::newRow("one character host") << QStringLiteral("http://a") << true;
    }

    void theAddressCheck()
    {
        QFETCH(QString, url);
        QFETCH(bool, valid);
        AddUrl dialog(nullptr);
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("ok_btn"));
        // The button is off while the address is empty and on for any text, blanks included. The
        // real check happens on the click, which is why bad addresses can get that far.
        QVERIFY(!ok->isEnabled());
        // The stray blanks in song and singer are deliberate input: they must come through the
        // signal unchanged.
        setUrl(dialog, url, QStringLiteral("Song "), QStringLiteral(" Singer"));
        QVERIFY(ok->isEnabled());
        QSignalSpy added(&dialog, &AddUrl::sendAddUrl);
        QSignalSpy closed(&dialog, &AddUrl::sendClose);
        release(dialog, "ok_btn");
        QCOMPARE(added.count(), valid ? 1 : 0);
        QCOMPARE(closed.count(), valid ? 1 : 0);
        if (valid) {
            QCOMPARE(added.first(), QList<QVariant>({url, QStringLiteral("Song "), QStringLiteral(" Singer")}));
            QCOMPARE(fields(dialog), QStringList({QString(), QString(), QString()}));
            QCOMPARE(m_prompts.asked, QStringList());
        } else {
            // A refused address leaves the dialog open with all three texts in place, so the user
            // can correct them instead of typing again.
            QCOMPARE(fields(dialog), QStringList({url, QStringLiteral("Song "), QStringLiteral(" Singer")}));
            QCOMPARE(m_prompts.asked, QStringList({QStringLiteral("URL错误警告:请输入正确的网络 URL!")}));
        }
    }

    // Both buttons send sendClose, so only the fields tell them apart. Clearing the address also
    // turns the OK button off again.
    void cancelClearsAndCloseKeeps()
    {
        AddUrl dialog(nullptr);
        QSignalSpy closed(&dialog, &AddUrl::sendClose);
        setUrl(dialog, QStringLiteral("http://a/b"), QStringLiteral("s"), QStringLiteral("t"));
        release(dialog, "close_btn");
        QCOMPARE(fields(dialog), QStringList({QStringLiteral("http://a/b"), QStringLiteral("s"), QStringLiteral("t")}));
        release(dialog, "cancel_btn");
        QCOMPARE(fields(dialog), QStringList({QString(), QString(), QString()}));
        QCOMPARE(closed.count(), 2);
        QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("ok_btn"))->isEnabled());
    }

    void theBarRelaysTheDialogAndDeletesIt()
    {
        // A QPointer becomes null when its object is destroyed, so it can be tested after the bar
        // is gone. The inner block sets the moment at which that happens.
        QPointer<AddUrl> dialog;
        {
            Placed<FourButtonMenu> placed;
            dialog = placed.bar.addUrlDialog();
            // Without a parent the dialog is not deleted along with the window's children; the bar
            // has to do it.
            QVERIFY(!dialog->parent());
            QSignalSpy added(&placed.bar, &FourButtonMenu::sendAddUrl);
            placed.bar.respMenuCommand(QStringLiteral("添加网络URL..."));
            setUrl(*dialog, QStringLiteral("http://example.org/a.mp3"));
            release(*dialog, "ok_btn");
            QCOMPARE(added.count(), 1);
            QVERIFY(!dialog->isVisible());
        }
        // No event loop runs between the end of the block and this line, so a deletion merely put
        // off until later would fail here.
        QVERIFY(dialog.isNull());
    }

private:
    // A member and not a local, because the provider keeps using its address between init() and
    // cleanup().
    ScriptedPrompts m_prompts;
};

HARMOVO_TEST_MAIN(ListToolBarsTest)
#include "tst_listtoolbars.moc"
