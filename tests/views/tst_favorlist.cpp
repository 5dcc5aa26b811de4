// The favourite list names column with the real playlist back-end, logged
// in against the local service: renames checked before they are reported,
// new lists, reordering by drag and drop (within real drags, so under
// Xvfb), the menu's enabled rows, refused drops, and the panel's drag handle.

#include "app/core/AppPaths.h"
#include "app/core/BundlePaths.h"
#include "app/menus/GlobalMenuItem.h"
#include "app/menus/SecondLevel.h"
#include "app/views/CPlayListTableView.h"
#include "app/views/ExpandBtn.h"
#include "app/views/MyFavorList.h"
#include "tests/accounts/AccountTestSupport.h"
#include "tests/addmove/AddMoveTestSupport.h"
#include "tests/common/TestSupport.h"
#include "tests/views/DragEvents.h"

#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QStringListModel>

using namespace AddMoveTest;

namespace {

// Records every box with the text its row showed when the box opened.
class RecordingPrompts : public PromptProvider
{
public:
    // Set by columnWith(). While it is null, an empty string is recorded for the row, so both
    // lists keep one entry per box.
    MyFavorList *column = nullptr;
    // The row whose text is captured. A test sets it before the commit that may open a box;
    // rename() does so itself.
    int row = -1;
    QStringList messages;
    QStringList rowWhenShown;

    // Takes the place of a modal box, which would block the test until somebody closed it.
    void message(QWidget *, const QString &text) override
    {
        messages << text;
        // Read at this moment because the column may put the old name back afterwards. After an
        // empty name is typed the row shows "" here and "Rock" once the commit is over.
        rowWhenShown << (column ? column->nameAt(row) : QString());
    }
};

void mouse(QWidget *target, QEvent::Type type, Qt::MouseButton button, const QPoint &pos)
{
    // Qt reports the buttons held after the event: none for a release, the pressed one for a
    // press. Moves need other values, NoButton as the cause with the button still held, so tests
    // build those themselves.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// In viewport coordinates, which is where the mouse and drag events are sent. The row must exist;
// an invalid index has an empty rectangle.
QPoint centreOfRow(MyFavorList &column, int row)
{
    return column.visualRect(column.model()->index(row, 0)).center();
}

// Item views make their editors children of the viewport, so this finds the open one and gives
// null when no row is being edited.
QLineEdit *editorOf(MyFavorList &column)
{
    return column.viewport()->findChild<QLineEdit *>();
}

// The key must name an existing item, since the result of getItem() is used without a check.
bool enabled(MyFavorList &column, const char *key)
{
    return column.menu()->getItem(QLatin1String(key))->getItemEnable();
}

} // namespace

// A test calls columnWith() to get a logged-in back-end and a column joined to it, acts through
// mouse, key and drag events or the column's slots, then compares the names shown with the
// back-end's own list. Checking both sides catches a change that reached just one of them.
class TestFavorList : public QObject
{
    Q_OBJECT

    OnlineTest::Service m_service;
    Accounts m_accounts{m_service};
    RecordingPrompts m_prompts;
    // Declared before m_column, which holds a pointer to this rig's back-end. Members are
    // destroyed in reverse order, so the column goes first.
    std::unique_ptr<Rig> m_rig;
    std::unique_ptr<MyFavorList> m_column;

    // Logged in with these lists, the column showing their names and wired
    // to the back-end as the panel wires it.
    MyFavorList &columnWith(const QStringList &names)
    {
        // A new user for each call keeps lists written by earlier tests and data rows out of this
        // one.
        const QString user = m_accounts.fresh();
        // The files are written before the login, so the back-end finds them when the user's lists
        // are loaded. The index i fixes their order and each list gets one song.
        for (int i = 0; i < names.size(); ++i)
            AccountTest::writeList(AccountTest::favouriteFile(user, names[i]), names[i], i, localSongs(names[i], 1));
        m_rig = startRig();
        // A failed login does not stop the test here. It shows up as a warning followed by names
        // that do not match.
        if (!Accounts::logIn(m_rig->be, user))
            qWarning("login failed");
        // Call this once per test. cleanup() removes the column before its rig; a second call
        // would replace the rig while the first column still points into it.
        m_column.reset(new MyFavorList(&m_rig->be, nullptr));
        MyFavorList *column = m_column.get();
        MainLabelBE *be = &m_rig->be;
        connect(column, &MyFavorList::sendSwitchList, be, &MainLabelBE::SlotClickFavoriteName);
        connect(column, &MyFavorList::sendAddNewList, be, &MainLabelBE::SlotAddFavoriteName);
        connect(column, &MyFavorList::sendReNameList, be, &MainLabelBE::SlotModifyFavoriteName);
        connect(column, &MyFavorList::dropTo, be, &MainLabelBE::SlotMoveFavoriteName);
        // Answers at once, in the middle of the column's signal, that the favourites table has
        // songs. The column is also the receiver of this connection, which lets the menu test
        // disconnect it and answer differently.
        connect(column, &MyFavorList::sendCheckFavorNull, column, [column] { column->respListIsNull(false); });
        // A fixed size of 300 pixels leaves room below the few names, where tests click and drop
        // at heights such as 200.
        column->resize(120, 300);
        column->show();
        // The names are set after the connections, so signals sent while the column takes them
        // already reach the back-end.
        column->respSetModel(be->ListNameList());
        m_prompts.column = column;
        return *column;
    }

    void press(MyFavorList &column, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        mouse(column.viewport(), QEvent::MouseButtonPress, button, centreOfRow(column, row));
        mouse(column.viewport(), QEvent::MouseButtonRelease, button, centreOfRow(column, row));
    }

    // The menu's rename on a row, the text typed and committed with Return.
    void rename(MyFavorList &column, int row, const QString &typed)
    {
        // The press makes this the row that the menu entry acts on. The entry's slot is then
        // called directly, without opening the menu.
        press(column, row);
        m_prompts.row = row;
        column.respItemClicked(QStringLiteral("rename"));
        QLineEdit *editor = editorOf(column);
        // A failed check returns from this helper alone. The calling test goes on and fails again
        // at its next comparison.
        QVERIFY(editor);
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::qWait(10); // the delegate commits from the event loop
    }

    // A drag of `from` pressed at its centre and dropped at `drop`.
    void dragAndDrop(MyFavorList &column, int from, const QPoint &drop)
    {
        // The events carry this data and not the data of the running drag. It is created first and
        // outlives the drag, as the events hold a bare pointer to it.
        std::unique_ptr<QMimeData> data(column.model()->mimeData({column.model()->index(from, 0)}));
        // The steps must run inside a real drag started by the column, as it tells its own drags
        // from others by their source. The check also fails when no drag began, for example on the
        // offscreen platform.
        QVERIFY(HarmovoTest::duringViewDrag(&column, centreOfRow(column, from), [&] {
            HarmovoTest::sendDragEvent(column.viewport(), QEvent::DragEnter, centreOfRow(column, from), data.get());
            HarmovoTest::sendDragEvent(column.viewport(), QEvent::DragMove, drop, data.get());
            HarmovoTest::sendDragEvent(column.viewport(), QEvent::Drop, drop, data.get());
        }));
    }

    // Reads the names from the column itself, to be compared with what the back-end lists.
    QStringList shown(MyFavorList &column)
    {
        QStringList names;
        for (int i = 0; i < column.rowCount(); ++i)
            names << column.nameAt(i);
        return names;
    }

private slots:
    void initTestCase()
    {
        // The tables draw their pictures from the staged skin folders.
        BundlePaths::setContentsDirForTesting(qEnvironmentVariable("HARMOVO_STAGE_DIR"));
        QVERIFY(AppPaths::ensureFolders());
        QVERIFY(m_service.start());
    }

    void init()
    {
        // A new recorder drops the messages, the row and the column pointer of the test before.
        m_prompts = RecordingPrompts();
        PromptProvider::setCurrent(&m_prompts);
        // A session left by the previous test is ended, since columnWith() logs in with a user of
        // its own.
        if (ctl()->IsLogin())
            ctl()->Logout();
    }

    // The column goes before the back-end it points to. The prompt provider is taken away last, so
    // it is still there while both are destroyed.
    void cleanup()
    {
        m_column.reset();
        m_rig.reset();
        PromptProvider::setCurrent(nullptr);
    }

    void renamesAreCheckedBeforeTheyAreReported_data()
    {
        QTest::addColumn<QString>("typed");
        // Empty means that no box may open. An empty "reported" below likewise means that no
        // rename signal may come.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("rowWhenBoxShown");
        QTest::addColumn<QString>("reported");
        QTest::addColumn<QString>("rowAfter");
        const QString illegal = QStringLiteral("含有非法字符，重命名不成功！");
        const QString failed = QStringLiteral("重命名不成功！");
        QTest::newRow("blank inside") << "Rock Pop" << illegal << "Rock" << "" << "Rock";
        // The report and the row differ here: the leading hyphens are cut from the reported name
        // while the row keeps what was typed.
        QTest::newRow("two leading hyphens") << "--Pop" << "" << "" << "Pop" << "--Pop";
        QTest::newRow("another list's name") << "Jazz" << failed << "Jazz" << "" << "Rock";
        // Names are compared with regard to case, so "jazz" does not clash with "Jazz".
        QTest::newRow("another list's name in other case") << "jazz" << "" << "" << "jazz" << "jazz";
        // The box opens while the row still shows the empty text, and "Rock" returns afterwards.
        // For the two other refused names the row already reads "Rock" when the box opens.
        QTest::newRow("empty") << "" << failed << "" << "" << "Rock";
        // Committing the old name again is neither refused nor swallowed: the signal is sent as
        // for any other name.
        QTest::newRow("unchanged") << "Rock" << "" << "" << "Rock" << "Rock";
        QTest::newRow("Chinese") << "摇滚-2" << "" << "" << "摇滚-2" << "摇滚-2";
    }

    void renamesAreCheckedBeforeTheyAreReported()
    {
        QFETCH(QString, typed);
        QFETCH(QString, box);
        QFETCH(QString, rowWhenBoxShown);
        QFETCH(QString, reported);
        QFETCH(QString, rowAfter);
        MyFavorList &column = columnWith({"Rock", "Jazz", "Folk"});
        QCOMPARE(shown(column), (QStringList{"Rock", "Jazz", "Folk"}));
        // Created after the column has been set up, so the count starts with the user's own
        // actions.
        QSignalSpy renamed(&column, &MyFavorList::sendReNameList);

        rename(column, 0, typed);
        QCOMPARE(m_prompts.messages, box.isEmpty() ? QStringList() : QStringList{box});
        QCOMPARE(m_prompts.rowWhenShown, box.isEmpty() ? QStringList() : QStringList{rowWhenBoxShown});
        QCOMPARE(column.nameAt(0), rowAfter);
        if (reported.isEmpty()) {
            QCOMPARE(renamed.count(), 0);
            // A refused name must leave the back-end's list alone as well as the row.
            QCOMPARE(m_rig->be.ListNameList().first(), QStringLiteral("Rock"));
        } else {
            QCOMPARE(renamed.count(), 1);
            QCOMPARE(renamed.at(0).at(0).toInt(), 0);
            QCOMPARE(renamed.at(0).at(1).toString(), reported);
            QCOMPARE(m_rig->be.ListNameList().first(), reported);
        }

        // The next commit is checked on its own.
        m_prompts.messages.clear();
        // Renames another row, so a flag or an old name left over from the first commit would show
        // up as a box or a wrong report.
        rename(column, 2, QStringLiteral("Blues"));
        QVERIFY(m_prompts.messages.isEmpty());
        QCOMPARE(renamed.last().at(1).toString(), QStringLiteral("Blues"));
        QCOMPARE(m_rig->be.ListNameList().at(2), QStringLiteral("Blues"));
    }

    void aNewListTakesTheFirstFreeNameAndThenTheTypedOne()
    {
        // Numbers 1 and 3 are taken, so the first free one is 2. The new list is still added at
        // the end, as row 2, and not between the two others.
        MyFavorList &column = columnWith({QStringLiteral("新建列表1"), QStringLiteral("新建列表3")});
        QStringList order;
        // Both signals write to one list, since two separate spies could not tell which came
        // first. The list has to be added before the switch, because row 2 does not exist until
        // then.
        connect(&column, &MyFavorList::sendAddNewList, this, [&order](const QString &name) { order << "add " + name; });
        connect(&column, &MyFavorList::sendSwitchList, this, [&order](int row) { order << QStringLiteral("switch %1").arg(row); });
        QSignalSpy renamed(&column, &MyFavorList::sendReNameList);

        column.respItemClicked(QStringLiteral("createlist"));
        QCOMPARE(order, (QStringList{QStringLiteral("add 新建列表2"), QStringLiteral("switch 2")}));
        QCOMPARE(column.nameAt(2), QStringLiteral("新建列表2"));
        QCOMPARE(m_rig->be.ListNameList().last(), QStringLiteral("新建列表2"));

        // The editor is already open after "createlist"; no rename was asked for. What is typed
        // then reaches the back-end as a rename of row 2.
        QLineEdit *editor = editorOf(column);
        QVERIFY(editor);
        m_prompts.row = 2;
        editor->setText(QStringLiteral("Evening"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::qWait(10); // the delegate commits from the event loop
        QVERIFY(m_prompts.messages.isEmpty());
        QCOMPARE(renamed.count(), 1);
        QCOMPARE(renamed.at(0).at(0).toInt(), 2);
        QCOMPARE(renamed.at(0).at(1).toString(), QStringLiteral("Evening"));
        QCOMPARE(m_rig->be.ListNameList(),
                 (QStringList{QStringLiteral("新建列表1"), QStringLiteral("新建列表3"), QStringLiteral("Evening")}));
    }

    void namesMoveWhereTheyAreDropped_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("dropRow"); // -1: below the last row
        QTest::addColumn<int>("movedFrom");
        QTest::addColumn<int>("movedTo");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("third on the first") << 2 << 0 << 2 << 0 << QStringList{"C", "A", "B", "D", "E"};
        // Dropping below the last name means inserting at position 5. Taking row 0 out first
        // shifts that to 4, which is the target reported.
        QTest::newRow("first below the last") << 0 << -1 << 0 << 4 << QStringList{"B", "C", "D", "E", "A"};
        // The drop lands near the top of row 3, so the name goes in front of it. Row 2 is already
        // there: position 3 less the removed row gives 2. The signal is still sent, from 2 to 2,
        // and the order stays.
        QTest::newRow("third on the fourth") << 2 << 3 << 2 << 2 << QStringList{"A", "B", "C", "D", "E"};
        // A drop on the dragged name itself sends no signal at all, unlike the row above.
        QTest::newRow("on its own row") << 1 << 1 << -1 << -1 << QStringList{"A", "B", "C", "D", "E"};
    }

    void namesMoveWhereTheyAreDropped()
    {
        QFETCH(int, from);
        QFETCH(int, dropRow);
        QFETCH(int, movedFrom);
        QFETCH(int, movedTo);
        QFETCH(QStringList, order);
        MyFavorList &column = columnWith({"A", "B", "C", "D", "E"});
        QSignalSpy moved(&column, &MyFavorList::dropTo);
        const QRect last = column.visualRect(column.model()->index(4, 0));
        // Ten pixels below the last row hits no name. Otherwise the point lies 4 pixels under the
        // top edge of the target row, in its upper part.
        const QPoint drop = dropRow < 0 ? QPoint(20, last.bottom() + 10)
                                        : column.visualRect(column.model()->index(dropRow, 0)).topLeft() + QPoint(20, 4);
        dragAndDrop(column, from, drop);
        if (movedFrom < 0) {
            QCOMPARE(moved.count(), 0);
        } else {
            QCOMPARE(moved.count(), 1);
            QCOMPARE(moved.at(0).at(0).toInt(), movedFrom);
            QCOMPARE(moved.at(0).at(1).toInt(), movedTo);
        }
        // The column and the back-end each reorder their own names, so both are compared with the
        // expected order.
        QCOMPARE(shown(column), order);
        QCOMPARE(m_rig->be.ListNameList(), order);

        // The user's next change is a rename of its own, not an echo of the drop.
        const int target = movedTo < 0 ? 1 : movedTo;
        rename(column, target, QStringLiteral("Renamed"));
        QVERIFY(m_prompts.messages.isEmpty());
        QCOMPARE(column.nameAt(target), QStringLiteral("Renamed"));
        QCOMPARE(m_rig->be.ListNameList().at(target), QStringLiteral("Renamed"));
    }

    void anEditorLeftWithEscapeRenamesNothing()
    {
        MyFavorList &column = columnWith({"A", "B", "C", "D", "E"});
        QSignalSpy renamed(&column, &MyFavorList::sendReNameList);
        press(column, 1);
        column.respItemClicked(QStringLiteral("rename"));
        QLineEdit *editor = editorOf(column);
        QVERIFY(editor);
        editor->setText(QStringLiteral("Typed"));
        // Escape closes the editor without a commit, so the typed text is dropped and the row
        // keeps its name.
        QTest::keyClick(editor, Qt::Key_Escape);
        QTest::qWait(10);
        QCOMPARE(column.nameAt(1), QStringLiteral("B"));

        // The move changes rows in the model. Were the cancelled edit still pending, these changes
        // could be taken for its commit and reported as a rename. D goes in front of A, and the
        // rest move down by one.
        dragAndDrop(column, 3, column.visualRect(column.model()->index(0, 0)).topLeft() + QPoint(20, 4));
        QVERIFY(m_prompts.messages.isEmpty());
        QCOMPARE(renamed.count(), 0);
        QCOMPARE(shown(column), (QStringList{"D", "A", "B", "C", "E"}));
        QCOMPARE(m_rig->be.ListNameList(), (QStringList{"D", "A", "B", "C", "E"}));
    }

    void foreignDragsAreRefused()
    {
        MyFavorList &column = columnWith({"A", "B"});
        // Song rows carry the item-list format but were not pressed here.
        QMimeData rows;
        // This is the format that Qt's item models give their rows by default, so the format alone
        // cannot tell a name from a song.
        rows.setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), QByteArray("\0\0\0\0", 4));
        QDragEnterEvent songRows(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &rows, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(column.viewport(), &songRows);
        QVERIFY(!songRows.isAccepted());

        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.mp3"))});
        // The name is pressed and not released, so the refusal that follows has to come from the
        // file data and not from a missing press.
        mouse(column.viewport(), QEvent::MouseButtonPress, Qt::LeftButton, centreOfRow(column, 0));
        QDragEnterEvent fileDrop(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(column.viewport(), &fileDrop);
        QVERIFY(!fileDrop.isAccepted());
    }

    void theDropLineNeedsTwoNames()
    {
        MyFavorList &column = columnWith({"Only"});
        // The drop line is a label inside the viewport, and this takes the first label found
        // there.
        QLabel *line = column.viewport()->findChild<QLabel *>();
        QVERIFY(line);
        // Whether the line showed while the pressed name was over `to`, and
        // where; the drag then leaves the column.
        struct Seen
        {
            bool shown = false;
            int y = -1;
        };
        auto dragOver = [&column, line](const QPoint &to) {
            Seen seen;
            std::unique_ptr<QMimeData> data(column.model()->mimeData({column.model()->index(0, 0)}));
            const QPoint start = centreOfRow(column, 0);
            HarmovoTest::duringViewDrag(&column, start, [&] {
                HarmovoTest::sendDragEvent(column.viewport(), QEvent::DragEnter, start, data.get());
                HarmovoTest::sendDragEvent(column.viewport(), QEvent::DragMove, to, data.get());
                // Read inside the drag and before the leave event, because leaving hides the line
                // again.
                seen = {line->isVisible(), line->y()};
                HarmovoTest::sendDragEvent(column.viewport(), QEvent::DragLeave, to, data.get());
            });
            return seen;
        };
        // With one name there is no other place to drop it, so no line is shown.
        QVERIFY(!dragOver(QPoint(10, 40)).shown);

        // Changes the names in the column alone; the back-end is not told. The test looks at
        // nothing but the line, so the two may differ.
        column.respSetModel({"One", "Two"});
        // Height 30 lies in the second row. The line is drawn at that row's top edge, 26, where
        // the name would be inserted.
        const Seen second = dragOver(QPoint(10, 30));
        QVERIFY(second.shown);
        QCOMPARE(second.y, 26);
        // Below the last name it marks the end of the list.
        QCOMPARE(dragOver(QPoint(10, 200)).y, 52);
        // The last drag has left the column, and the line must have gone with it.
        QVERIFY(!line->isVisible());
    }

    // Song rows dropped on a name move no list: not after a name drag that
    // ended outside the column either, and a drag from the column that no
    // press began (the last one ended) moves nothing.
    void songRowsNeverReorderTheNames()
    {
        MyFavorList &column = columnWith({"A", "B", "C", "D", "E"});
        CPlayListTableView table(nullptr, {}, CPlayListTableView::FavouriteLists);
        QList<MainLabelNode> rows;
        for (const QString &title : {QStringLiteral("x"), QStringLiteral("y")}) {
            MainLabelNode row;
            row.title = title;
            rows << row;
        }
        table.initModel(rows, CPlayListTableView::FavouriteLists);
        table.setGeometry(200, 0, 300, 200);
        table.show();
        QSignalSpy moved(&column, &MyFavorList::dropTo);
        const QPoint third = centreOfRow(column, 2);
        QList<bool> taken;
        // Sends the three events of a drop and notes each answer, so a refusal has to hold at
        // every stage and not just at the end.
        const auto dropOnThird = [&](const QMimeData *data) {
            for (QEvent::Type type : {QEvent::DragEnter, QEvent::DragMove, QEvent::Drop})
                taken << HarmovoTest::sendDragEvent(column.viewport(), type, third, data);
        };

        // Pressed on a name, dragged off the column and let go there.
        QVERIFY(HarmovoTest::duringViewDrag(&column, centreOfRow(column, 0), [] {}));

        std::unique_ptr<QMimeData> songs(table.model()->mimeData({table.model()->index(1, 0)}));
        // Column 1 of the song's row is where the press goes, while the data above is made from
        // column 0 of the same row.
        const QPoint song = table.visualRect(table.model()->index(1, 1)).center();
        QVERIFY(HarmovoTest::duringViewDrag(&table, song, [&] { dropOnThird(songs.get()); }));
        QCOMPARE(taken, (QList<bool>{false, false, false}));

        taken.clear();
        std::unique_ptr<QMimeData> name(column.model()->mimeData({column.model()->index(0, 0)}));
        // Here the source and the data are both the column's own. What is missing is a press, and
        // that alone must lead to the refusal.
        QVERIFY(HarmovoTest::duringDragFrom(&column, [&] { dropOnThird(name.get()); }));
        QCOMPARE(taken, (QList<bool>{false, false, false}));

        // Counts over all three drags, since the spy was created before the first.
        QCOMPARE(moved.count(), 0);
        QCOMPARE(shown(column), (QStringList{"A", "B", "C", "D", "E"}));
        QCOMPARE(m_rig->be.ListNameList(), (QStringList{"A", "B", "C", "D", "E"}));
    }

    void theMenuOffersWhatTheClickFits()
    {
        MyFavorList &column = columnWith({"A", "B"});
        // Below the names: nothing to play, rename or delete.
        mouse(column.viewport(), QEvent::MouseButtonPress, Qt::RightButton, QPoint(20, 200));
        mouse(column.viewport(), QEvent::MouseButtonRelease, Qt::RightButton, QPoint(20, 200));
        QVERIFY(column.menu()->isVisible());
        QVERIFY(!enabled(column, "play") && !enabled(column, "rename") && !enabled(column, "deletelist"));
        QVERIFY(enabled(column, "createlist") && enabled(column, "uploadlist") && enabled(column, "downloadlist"));
        QSignalSpy played(&column, &MyFavorList::sendPlayCurrentList);
        // Calls the slot although the entry is disabled, so the column itself must refuse to play
        // when no name was clicked.
        column.respItemClicked(QStringLiteral("play"));
        QCOMPARE(played.count(), 0);

        // On a name while the favourites table is empty: no play.
        disconnect(&column, &MyFavorList::sendCheckFavorNull, &column, nullptr);
        connect(&column, &MyFavorList::sendCheckFavorNull, &column, [&column] { column.respListIsNull(true); });
        press(column, 1, Qt::RightButton);
        QVERIFY(!enabled(column, "play"));
        QVERIFY(enabled(column, "rename") && enabled(column, "deletelist"));
        column.respSetAllMenuHide();
        QVERIFY(!column.menu()->isVisible());
    }

    void backEndRowsOutsideTheNamesChangeNothing()
    {
        MyFavorList &column = columnWith({"A", "B"});
        QSignalSpy switched(&column, &MyFavorList::sendSwitchList);
        // With two names the rows are 0 and 1, so 2 is the first one past the end. This value, -1
        // and the 5 below must be ignored without a signal.
        column.respRestoreLastSelectedList(2);
        column.respRestoreLastSelectedList(-1);
        column.respDeleteList(2);
        column.respSelectionAndEditItem(5);
        QCOMPARE(switched.count(), 0);
        QCOMPARE(shown(column), (QStringList{"A", "B"}));
        // A valid row shows that the calls above were ignored because of their numbers: this one
        // both selects the name and reports the switch.
        column.respRestoreLastSelectedList(1);
        QCOMPARE(switched.count(), 1);
        QVERIFY(column.selectionModel()->isSelected(column.model()->index(1, 0)));

        Accounts::logOut(m_rig->be);
        column.clear();
        QCOMPARE(column.rowCount(), 0);
    }

    // --- the drag handle ---

    void theHandleReportsSidewaysDistanceFromThePress()
    {
        QWidget area;
        ExpandBtn handle(&area);
        // The handle sets its own size; nothing here has resized it yet.
        QCOMPARE(handle.size(), QSize(2, 180));
        QSignalSpy dragged(&handle, &ExpandBtn::sendDrag);
        mouse(&handle, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(1, 50));
        mouse(&handle, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(1, 50));
        // A press and release without a move between them is no drag.
        QCOMPARE(dragged.count(), 0);

        mouse(&handle, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(1, 50));
        QMouseEvent down(QEvent::MouseMove, QPoint(1, 90), handle.mapToGlobal(QPoint(1, 90)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&handle, &down);
        QMouseEvent right(QEvent::MouseMove, QPoint(13, 60), handle.mapToGlobal(QPoint(13, 60)), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&handle, &right);
        QMouseEvent left(QEvent::MouseMove, QPoint(-7, 60), handle.mapToGlobal(QPoint(-7, 60)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&handle, &left);
        QCOMPARE(dragged.count(), 3);
        // The first move is straight down from (1, 50) to (1, 90). It is reported too, with a
        // distance of 0.
        QCOMPARE(dragged.at(0).at(0).toFloat(), 0.0f);
        QCOMPARE(dragged.at(1).at(0).toFloat(), 12.0f);
        // Distances count from the press at x = 1 and not from the previous move: 13 - 1 = 12,
        // then -7 - 1 = -8. Counted from the move before, the last would be -20.
        QCOMPARE(dragged.at(2).at(0).toFloat(), -8.0f);

        // Its line picture: the separator, then the line a resize names.
        QLabel *line = handle.findChild<QLabel *>(QStringLiteral("rect_label"));
        handle.setCHPic(QStringLiteral("/pics"));
        QCOMPARE(line->styleSheet(), QStringLiteral("border-image:url(/pics/Playlist/playlistframe/seperate_line.png);"));
        // Qt holds back the resize event of a hidden widget until it is shown. With the area
        // visible, resize() delivers it at once and the checks can follow directly.
        area.show();
        handle.resize(2, 300);
        // The label is stretched to the handle's new size, and the same event replaces the picture
        // set by setCHPic() with another from the same folder.
        QCOMPARE(line->size(), QSize(2, 300));
        QCOMPARE(line->styleSheet(), QStringLiteral("border-image:url(/pics/main/line.png);"));
    }
};

HARMOVO_TEST_MAIN(TestFavorList)
#include "tst_favorlist.moc"
