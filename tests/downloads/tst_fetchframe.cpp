// The download panel as the program gets it: the plug-in from the staged
// folder over the real list model. Its menu commands, the table's clicks,
// the information bar, the state and progress painting, and a real
// download driven through the controller as the portal host wires it.

#include "app/core/BundlePaths.h"
#include "app/downloads/CDownLoadViewModel.h"
#include "app/downloads/DownloadMusicControl.h"
#include "app/downloads/DownloadMusicXmlManager.h"
#include "app/shell/QuzoUiLoader.h"
#include "interfaces/DownLoadBaseClass.h"
#include "tests/downloads/DownloadTestSupport.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPluginLoader>
#include <QTableView>
#include <QTimer>
#include <QUiLoader>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <memory>

using namespace DownloadTest;
using HarmovoService::Fault;

namespace {

// The name depends on the state alone, so two rows of one state look the same and tests tell them
// apart by row number.
SongRecord record(int state, int progress = 0, const QString &speed = QString())
{
    SongRecord r;
    r.state = state;
    r.name = QStringLiteral("song %1.mp3").arg(state);
    r.speed = speed;
    r.progress = progress;
    r.size = 1000;
    return r;
}

// The expected images are drawn from the same resource pictures that the panel should use. A wrong
// name gives a null pixmap, so the callers check for null or for a visible result.
QPixmap picture(const char *name)
{
    return QPixmap(QStringLiteral(":/downloadstate/Resource/") + QLatin1String(name));
}

} // namespace

// Each test gets its own panel and model from init(). Input goes through the table's viewport or
// through slots called by name, and the results are read from signals, labels and painted pixels.
class TestFetchFrame : public QObject
{
    Q_OBJECT

    std::unique_ptr<DownLoadBaseClass> m_panel;
    // Owned by the panel as its QObject parent; it goes away with the panel in cleanup() and must
    // not be deleted here.
    CDownLoadViewModel *m_model = nullptr;

    QTableView *table() const { return m_panel->findChild<QTableView *>(QStringLiteral("tableView")); }
    QLabel *label(const char *name) const { return m_panel->findChild<QLabel *>(QLatin1String(name)); }

    // Appends to the rows already present, so a second call in one test continues the row numbers.
    void fill(const QList<SongRecord> &records)
    {
        for (const SongRecord &r : records)
            m_model->addNewData(r);
    }

    // visualRect() answers in the viewport's coordinates, so the mouse events have to be sent to
    // the viewport and not to the table.
    QPoint cellCentre(int row, int column) const
    {
        return table()->visualRect(m_model->index(row, column)).center();
    }

    void click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(table()->viewport(), button, modifiers, cellCentre(row, 1));
    }

    // As a user double-clicks: a press and release, then the second press.
    void doubleClick(int row)
    {
        // The first click also selects the row, so tests of the double click cover both steps
        // together.
        click(row);
        QTest::mouseDClick(table()->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(row, 1));
    }

    // One row painted by the table's delegate into an image, in a cell of
    // the column's width; a transparent pen leaves out the texts.
    QImage paintCell(int row, int column, bool texts)
    {
        QAbstractItemDelegate *delegate = table()->itemDelegate();
        // The image is wider than the 107 pixel cell, so anything painted past the cell's right
        // edge shows up in the comparison.
        QImage image(200, 26, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The transparent pen works because the delegate writes its texts with the pen it is
        // given, while pixmaps ignore the pen.
        painter.setPen(texts ? QColor(Qt::black) : QColor(Qt::transparent));
        painter.setFont(QFont(QStringLiteral("Liberation Sans"), 9));
        // The option carries no selected or focus state, so the cell is painted plain.
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 107, 26);
        option.font = QFont(QStringLiteral("Liberation Sans"), 9);
        delegate->paint(&painter, option, m_model->index(row, column));
        return image;
    }

private slots:
    void initTestCase()
    {
        // QSignalSpy can record only argument types the meta system knows. They are registered
        // under the spelling used in the SIGNAL() strings.
        qRegisterMetaType<DLACTION>("DLACTION");
        qRegisterMetaType<QList<int>>("QList<int>");
        // The staged folder comes from the environment. A failure here makes Qt Test skip the
        // tests, which could not load the plug-in anyway.
        QVERIFY(qEnvironmentVariableIsSet("HARMOVO_STAGE_DIR"));
        BundlePaths::setContentsDirForTesting(qEnvironmentVariable("HARMOVO_STAGE_DIR"));
    }

    void init()
    {
        // The loader hands back an unowned widget when given no parent, so the unique_ptr takes it
        // over.
        m_panel.reset(QuzoUiLoader::create<DownLoadBaseClass>(QStringLiteral("FetchFrame1"), nullptr));
        QVERIFY(m_panel);
        // The model is set before the panel is shown, so the first painting and the timer already
        // see it.
        m_model = new CDownLoadViewModel(m_panel.get());
        m_panel->setDownLoadModle(m_model);
        m_panel->resize(491, 432);
        // A fixed font keeps text widths and painted texts comparable with what the tests draw
        // themselves.
        m_panel->setFont(QFont(QStringLiteral("Liberation Sans"), 9));
        m_panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    }

    void cleanup() { m_panel.reset(); }

    void pluginOffersThePanel()
    {
        QCOMPARE(m_panel->metaObject()->className(), "DownLoadFrame");
        QVERIFY(m_panel->inherits("DownLoadBaseClass"));
        // The cast starts from a plain QWidget pointer, so it has to rely on the meta object. It
        // works across the plug-in border only if both sides know the same base class.
        QVERIFY(qobject_cast<DownLoadBaseClass *>(static_cast<QWidget *>(m_panel.get())));
        // The addresses are compared, not the names: a second copy of the base class inside the
        // plug-in would have the same name and still fail here.
        QCOMPARE(m_panel->metaObject()->superClass(), &DownLoadBaseClass::staticMetaObject);
        QUiLoader loader;
        // Dropping the default paths means that the widget can be found in the staged folder
        // alone.
        loader.clearPluginPaths();
        loader.addPluginPath(BundlePaths::pluginDir());
        QVERIFY(loader.availableWidgets().contains(QStringLiteral("FetchFrame1")));
        QPluginLoader file(BundlePaths::pluginDir() + QStringLiteral("/libFetchFrame1.so"));
        auto *factory = qobject_cast<QDesignerCustomWidgetInterface *>(file.instance());
        QVERIFY2(factory, qPrintable(file.errorString()));
        QCOMPARE(factory->group(), QStringLiteral("Quzo"));
        QCOMPARE(factory->includeFile(), QStringLiteral("downloadframe.h"));
        // The plug-in offers the widget as FetchFrame1, although its class name is DownLoadFrame.
        // Forms and the loader have to use the offered name.
        QVERIFY(factory->domXml().contains(QStringLiteral("class=\"FetchFrame1\"")));
    }

    // Pins the numbers on both sides, the menu's code and the DLACTION value, since they are
    // passed as plain integers and a reordered enum would still compile.
    void menuCommands_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("action");
        QTest::newRow("play") << 7 << 3;
        QTest::newRow("again") << 8 << 4;
        QTest::newRow("pause") << 12 << 2;
        QTest::newRow("start") << 13 << 0;
        QTest::newRow("default list") << 14 << 1;
        QTest::newRow("new list") << 15 << 5;
    }
    void menuCommands()
    {
        QFETCH(int, code);
        QFETCH(int, action);
        fill({record(0), record(1), record(2), record(4), record(4), record(6)});
        // The higher row is clicked first. The signal must list the rows in the order of
        // selection, {4, 1}, and not sorted.
        click(4);
        click(1, Qt::ControlModifier);
        // downLoadAction is overloaded for a list and for a single row, so the wanted one is named
        // by its full signature.
        QSignalSpy actions(m_panel.get(), SIGNAL(downLoadAction(QList<int>,DLACTION)));
        // The slot is called by name through the meta object, and the QVERIFY also fails if no
        // such slot with an int exists.
        QVERIFY(QMetaObject::invokeMethod(m_panel.get(), "MenuAction", Q_ARG(int, code)));
        QCOMPARE(actions.count(), 1);
        QCOMPARE(actions.at(0).at(0).value<QList<int>>(), (QList<int>{4, 1}));
        QCOMPARE(int(actions.at(0).at(1).value<DLACTION>()), action);
    }

    void selectDeleteOpenAndFavourites()
    {
        fill({record(0), record(1), record(2), record(4), record(4), record(6), record(5)});
        QSignalSpy removed(m_model, &CDownLoadViewModel::removeMusics);
        // Code 11 opens a folder, 9 selects the rows, and 10 deletes the selected ones.
        QSignalSpy opened(m_panel.get(), &DownLoadBaseClass::openDirPath);
        QSignalSpy favourites(m_panel.get(), &DownLoadBaseClass::addToFavorites);
        QVERIFY(QMetaObject::invokeMethod(m_panel.get(), "MenuAction", Q_ARG(int, 11)));
        QCOMPARE(opened.count(), 0); // nothing selected
        QVERIFY(QMetaObject::invokeMethod(m_panel.get(), "MenuAction", Q_ARG(int, 9)));
        QCOMPARE(table()->selectionModel()->selectedRows().size(), 7);
        click(5);
        click(2, Qt::ControlModifier);
        QVERIFY(QMetaObject::invokeMethod(m_panel.get(), "MenuAction", Q_ARG(int, 11)));
        QCOMPARE(opened.count(), 1);
        // Opening a folder makes sense for one row, so the first selected row is sent and row 2 is
        // left out.
        QCOMPARE(opened.at(0).at(0).toInt(), 5);
        QVERIFY(QMetaObject::invokeMethod(m_panel.get(), "addToFavoriteList", Q_ARG(QString, "Road")));
        QCOMPARE(favourites.at(0).at(0).value<QList<int>>(), (QList<int>{5, 2}));
        QCOMPARE(favourites.at(0).at(1).toString(), QStringLiteral("Road"));
        QVERIFY(QMetaObject::invokeMethod(m_panel.get(), "MenuAction", Q_ARG(int, 10)));
        // Deleting sends one signal for each row. The model does not map old numbers to new ones,
        // so row 5 goes before row 2.
        QCOMPARE(removed.count(), 2);
        QCOMPARE(removed.at(0).at(0).value<QList<int>>(), QList<int>{5});
        QCOMPARE(removed.at(1).at(0).value<QList<int>>(), QList<int>{2});
        QList<int> states;
        for (const SongRecord &r : m_model->records())
            states << r.state;
        // Row 5 held state 6 and row 2 held state 2. Had row 2 gone first, the old row 6 would
        // have moved up to 5 and lost its state 5 instead.
        QCOMPARE(states, (QList<int>{0, 1, 4, 4, 5}));
        QSignalSpy any(m_panel.get(), SIGNAL(downLoadAction(QList<int>,DLACTION)));
        // A code without an action must stay silent.
        QVERIFY(QMetaObject::invokeMethod(m_panel.get(), "MenuAction", Q_ARG(int, 16)));
        QCOMPARE(any.count(), 0);
    }

    // Finished rows play and running rows pause; the four other states tried here ask to continue,
    // even a failed one.
    void doubleClickActsByState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("action");
        QTest::newRow("finished plays") << 4 << 3;
        QTest::newRow("downloading pauses") << 1 << 2;
        for (int state : {0, 2, 5, 6})
            QTest::newRow(qPrintable(QStringLiteral("%1 continues").arg(state))) << state << 0;
    }
    void doubleClickActsByState()
    {
        QFETCH(int, state);
        QFETCH(int, action);
        // The row under test is the second one, so a handler that always sent row 0 would be
        // caught.
        fill({record(0), record(state)});
        QSignalSpy actions(m_panel.get(), SIGNAL(downLoadAction(int,DLACTION)));
        doubleClick(1);
        // The press and release before the double click must not send an action of their own.
        QCOMPARE(actions.count(), 1);
        QCOMPARE(actions.at(0).at(0).toInt(), 1);
        QCOMPARE(int(actions.at(0).at(1).value<DLACTION>()), action);
    }

    void selectionAndRightPress()
    {
        fill({record(0), record(1), record(2), record(4), record(6)});
        QSignalSpy menu(m_panel.get(), &DownLoadBaseClass::showMenu);
        // A drag over rows 1 to 3.
        QTest::mousePress(table()->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(1, 1));
        // The move is built by hand so that it reports the left button as held; the view extends
        // the selection only during such a drag.
        QMouseEvent move(QEvent::MouseMove, cellCentre(3, 1), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(table()->viewport(), &move);
        QTest::mouseRelease(table()->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(3, 1));
        QSignalSpy actions(m_panel.get(), SIGNAL(downLoadAction(QList<int>,DLACTION)));
        QVERIFY(QMetaObject::invokeMethod(m_panel.get(), "MenuAction", Q_ARG(int, 7)));
        QCOMPARE(actions.at(0).at(0).value<QList<int>>(), (QList<int>{1, 2, 3}));
        // A right press on an unselected row selects it, then asks for the menu once.
        QTest::mousePress(table()->viewport(), Qt::RightButton, Qt::NoModifier, cellCentre(4, 1));
        QCOMPARE(menu.count(), 1);
        QCOMPARE(table()->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(table()->selectionModel()->selectedRows().at(0).row(), 4);
        // The release ends the right click, so no button is left pressed for the steps that
        // follow.
        QTest::mouseRelease(table()->viewport(), Qt::RightButton, Qt::NoModifier, cellCentre(4, 1));
        // Adding a row keeps the selection.
        m_model->addNewData(record(2));
        QCOMPARE(table()->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(table()->selectionModel()->selectedRows().at(0).row(), 4);
    }

    // The widths add up to 397 and stay the same for a table narrower or wider than that; they
    // neither stretch nor shrink, and Fixed keeps the user from dragging them.
    void columnWidthsAfterEveryResize()
    {
        fill({record(1)});
        for (int width : {300, 491, 900}) {
            table()->resize(width, 200);
            // Lets resize and layout events still in the queue run before the widths are read.
            QCoreApplication::processEvents();
            QList<int> widths;
            for (int c = 0; c < 5; ++c) {
                widths << table()->columnWidth(c);
                QCOMPARE(table()->horizontalHeader()->sectionResizeMode(c), QHeaderView::Fixed);
            }
            QCOMPARE(widths, (QList<int>{35, 112, 80, 107, 63}));
        }
    }

    void infoBarFollowsTheRows()
    {
        QTimer *timer = m_panel->findChild<QTimer *>();
        QVERIFY(timer && timer->isActive());
        // The count takes the two rows in state 1, but the speed adds up the three rows: 300 + 9 +
        // 45 = 354.
        fill({record(1, 0, "300"), record(6, 0, "9"), record(1, 0, "45")});
        QTRY_COMPARE_WITH_TIMEOUT(label("lbnumber")->text(), QStringLiteral("2"), 2000);
        QCOMPARE(label("lbspeed")->text(), QStringLiteral("354"));
        // Hidden, the timer stops at its next tick.
        m_panel->hide();
        QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 2000);
        // These changes happen while the panel is hidden and must not reach the label until the
        // timer ticks again.
        m_model->setSpeed(0, QStringLiteral("0"));
        m_model->setSpeed(1, QStringLiteral("0"));
        m_model->setSpeed(2, QStringLiteral("0"));
        m_panel->show();
        QVERIFY(timer->isActive());
        // Showing restarts the timer but does not refresh at once. The wait is shorter than one
        // tick, so the old sum must still stand.
        QTest::qWait(300);
        QCOMPARE(label("lbspeed")->text(), QStringLiteral("354")); // not yet
        QTRY_COMPARE_WITH_TIMEOUT(label("lbspeed")->text(), QStringLiteral("0"), 1500);
    }

    // The bar must not contradict the rows it sums up: a running row's
    // first speed, a pause and a deletion show at once, not at the next tick.
    void infoBarShowsTheRowsAsTheyChange()
    {
        // The finished row is there to show that it is not counted; the running one has an empty
        // speed, which adds nothing.
        fill({record(1, 10, ""), record(4, 100, "0")});
        QTRY_COMPARE_WITH_TIMEOUT(label("lbnumber")->text(), QStringLiteral("1"), 2000);
        QTimer *timer = m_panel->findChild<QTimer *>();
        QVERIFY(timer && timer->isActive());
        timer->stop(); // only the rows' changes may move the bar now
        SongRecord running = record(1, 12, "751");
        // The short time limit allows for a queued update, while the stopped timer rules out a
        // tick as its cause.
        m_model->setSongData(0, running);
        QTRY_COMPARE_WITH_TIMEOUT(label("lbspeed")->text(), QStringLiteral("751"), 500);
        QCOMPARE(label("lbnumber")->text(), QStringLiteral("1"));
        // Pausing changes the state and the speed in one call, so the count and the sum have to
        // drop together.
        m_model->setSongData(0, record(2, 12, "0"));
        QTRY_COMPARE_WITH_TIMEOUT(label("lbspeed")->text(), QStringLiteral("0"), 500);
        QCOMPARE(label("lbnumber")->text(), QStringLiteral("0"));
        // Appended as row 2, behind the paused and the finished row, and removed again below by
        // that number.
        fill({running});
        QTRY_COMPARE_WITH_TIMEOUT(label("lbspeed")->text(), QStringLiteral("751"), 500);
        m_model->removeRows(2, 1);
        QTRY_COMPARE_WITH_TIMEOUT(label("lbspeed")->text(), QStringLiteral("0"), 500);
        QCOMPARE(label("lbnumber")->text(), QStringLiteral("0"));
    }

    void infoBarLayout()
    {
        QWidget *bar = m_panel->findChild<QWidget *>(QStringLiteral("titleInfo"));
        QVERIFY(bar);
        QCOMPARE(bar->size(), QSize(498, 58));
        QList<SongRecord> rows;
        // Twelve rows make the count two digits wide, and one row alone carries a speed, so the
        // sum stays 345.
        for (int i = 0; i < 12; ++i)
            rows << record(1, 0, i == 0 ? QStringLiteral("345") : QStringLiteral("0"));
        fill(rows);
        QTRY_COMPARE_WITH_TIMEOUT(label("lbnumber")->text(), QStringLiteral("12"), 2000);
        QLabel *speed = label("lbspeed");
        // The labels are placed from right to left, starting from the width of the speed text, so
        // the expected positions are derived from the same font.
        const int t = speed->fontMetrics().horizontalAdvance(QStringLiteral("345"));
        // The right edge of the speed lies at 498 - 41 = 457, exactly where the unit label begins.
        // With a text 20 wide the speed would start at 437 and the tip at 277.
        QCOMPARE(speed->geometry(), QRect(498 - t - 41, 30, t, 20));
        QCOMPARE(label("lbtip")->x(), 498 - t - 201);
        // QRect::right() is the last column inside the rectangle, hence the added 1.
        QCOMPARE(label("lbnumber")->geometry().right() + 1, label("lbtip")->x());
        QCOMPARE(label("lbtotal")->x(), label("lbnumber")->x() - 30);
        QCOMPARE(label("lbunit")->x(), 497 - 40);
    }

    // States 0, 3 and 6 share the waiting picture; the other four have their own.
    void stateIcons_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("icon");
        QTest::newRow("new") << 0 << "download_waiting.png";
        QTest::newRow("downloading") << 1 << "download_loading.png";
        QTest::newRow("paused") << 2 << "download_pause.png";
        QTest::newRow("stopped") << 3 << "download_waiting.png";
        QTest::newRow("finished") << 4 << "download_completed.png";
        QTest::newRow("error") << 5 << "download_error.png";
        QTest::newRow("waiting") << 6 << "download_waiting.png";
    }
    void stateIcons()
    {
        QFETCH(int, state);
        QFETCH(QString, icon);
        fill({record(state)});
        // Painted without texts, so the image holds the icon alone and can be compared pixel by
        // pixel.
        const QImage cell = paintCell(0, 0, false);
        QImage expected(200, 26, QImage::Format_ARGB32);
        expected.fill(Qt::white);
        const QPixmap pixmap = picture(icon.toLatin1().constData());
        // From (2, 9) a picture of at most 31 by 17 ends within the 35 pixel column and the 26
        // pixel row, so it is expected in its natural size.
        QVERIFY(!pixmap.isNull() && pixmap.width() <= 31 && pixmap.height() <= 17);
        // The temporary painter is destroyed at the end of the statement, which finishes the image
        // before it is compared.
        QPainter(&expected).drawPixmap(2, 9, pixmap);
        QCOMPARE(cell, expected);
    }

    // The rows sit on both sides of the threshold: at 3 per cent the bar stays empty, and from 4
    // on the filled parts are drawn. A paused or waiting row keeps its bar.
    void progressBar_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("percent");
        QTest::newRow("3 per cent") << 1 << 3;
        QTest::newRow("4 per cent") << 1 << 4;
        QTest::newRow("99 per cent") << 2 << 99;
        QTest::newRow("waiting 50") << 6 << 50;
    }
    void progressBar()
    {
        QFETCH(int, state);
        QFETCH(int, percent);
        fill({record(state, percent)});
        const QImage cell = paintCell(0, 3, false);
        const QPixmap empty = picture("download_bg.png");
        const QPixmap left = picture("download_progress_left.png");
        const QPixmap middle = picture("download_progress_mid.png");
        const QPixmap right = picture("download_progress_right.png");
        QVERIFY(empty.width() <= 97 && empty.height() <= 19);
        QImage expected(200, 26, QImage::Format_ARGB32);
        expected.fill(Qt::white);
        {
            QPainter painter(&expected);
            // The bar is centred in the 107 pixel column, and its top is at 7, so a picture up to
            // 19 high ends at the row's lower edge.
            const QPoint at((107 - empty.width()) / 2, 7);
            painter.drawPixmap(at, empty);
            // The two end pieces keep their width, so the percentage applies to the space between
            // them.
            const int available = empty.width() - left.width() - right.width();
            // The fraction is dropped: with 80 pixels available, 99 per cent would give 79.2 and
            // so 79 pixels.
            const int fill = int(percent * available / 100.0);
            if (percent > 3) {
                painter.drawPixmap(at, left);
                painter.drawPixmap(at + QPoint(left.width(), 0), middle.scaled(fill, middle.height()));
                // The right end follows the stretched middle directly, so it moves with the
                // progress and does not stay at the bar's end.
                painter.drawPixmap(at + QPoint(left.width() + fill, 0), right);
            }
        }
        QCOMPARE(cell, expected);
        // The percentage is written over the bar.
        QVERIFY(paintCell(0, 3, true) != cell);
    }

    // A text takes the place of the bar in two cases: at 100 per cent, even if the state still
    // says downloading, and in state 5, where the error wins over a full percentage.
    void progressTexts_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("text");
        QTest::newRow("complete while downloading") << 1 << 100 << "下载完成";
        QTest::newRow("error at 40") << 5 << 40 << "链接错误 ";
        QTest::newRow("error at 100") << 5 << 100 << "链接错误 ";
    }
    void progressTexts()
    {
        QFETCH(int, state);
        QFETCH(int, percent);
        QFETCH(QString, text);
        fill({record(state, percent)});
        QImage blank(200, 26, QImage::Format_ARGB32);
        blank.fill(Qt::white);
        // With the texts made invisible nothing may be left, so any trace of the bar's pictures
        // fails here.
        QCOMPARE(paintCell(0, 3, false), blank); // no bar
        QImage expected = blank;
        {
            QPainter painter(&expected);
            // Pen, font and rectangle match those in paintCell(); any difference would change the
            // drawn glyphs.
            painter.setPen(Qt::black);
            painter.setFont(QFont(QStringLiteral("Liberation Sans"), 9));
            painter.drawText(QRect(0, 0, 107, 26), Qt::AlignCenter, text);
        }
        QCOMPARE(paintCell(0, 3, true), expected);
    }

    // The task menu inside the panel, with a host that answers showMenu()
    // at once with the user's play lists.
    void taskMenuInThePanel()
    {
        fill({record(1), record(4), record(2)});
        // The direct connection delivers the play lists while the panel is still emitting
        // showMenu(), so the menu has to cope with an answer before the signal returns.
        connect(m_panel.get(), &DownLoadBaseClass::showMenu, this,
                [this] { m_panel->getMusicList({QStringLiteral("Road")}); }, Qt::DirectConnection);
        QSignalSpy favourites(m_panel.get(), &DownLoadBaseClass::addToFavorites);
        QSignalSpy opened(m_panel.get(), &DownLoadBaseClass::openDirPath);
        QSignalSpy actions(m_panel.get(), SIGNAL(downLoadAction(QList<int>,DLACTION)));
        // Returns the menu that is visible after a right click on row 1, or null. The menu is a
        // window of its own, so it is searched among the top-level widgets and not below the
        // panel.
        const auto open = [this]() -> QWidget * {
            QTest::mousePress(table()->viewport(), Qt::RightButton, Qt::NoModifier, cellCentre(1, 1));
            QTest::mouseRelease(table()->viewport(), Qt::RightButton, Qt::NoModifier, cellCentre(1, 1));
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->objectName() == QLatin1String("popMainMenu") && w->isVisible())
                    return w;
            }
            return nullptr;
        };
        QWidget *menu = open();
        QVERIFY(menu);
        QWidget *lists = menu->findChild<QWidget *>(QStringLiteral("popSecondMenu"));
        QVERIFY(lists);
        // The second menu opens when the pointer enters the entry. The event is sent by hand, so
        // the real pointer need not move.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(menu->findChild<QWidget *>(QStringLiteral("addToList")), &enter);
        QVERIFY(lists->isVisible());
        // Each play list's entry carries the list's name as its object name.
        QTest::mouseClick(lists->findChild<QWidget *>(QStringLiteral("Road")), Qt::LeftButton);
        QCOMPARE(favourites.count(), 1);
        QCOMPARE(favourites.at(0).at(0).value<QList<int>>(), QList<int>{1});
        QCOMPARE(favourites.at(0).at(1).toString(), QStringLiteral("Road"));
        QVERIFY(!menu->isVisible());

        // A choice closes the menu, so it is opened and looked up again before the next one.
        menu = open();
        QTest::mouseClick(menu->findChild<QWidget *>(QStringLiteral("openFolder")), Qt::LeftButton);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.at(0).at(0).toInt(), 1);
        menu = open();
        QTest::mouseClick(menu->findChild<QWidget *>(QStringLiteral("playMusic")), Qt::LeftButton);
        QCOMPARE(actions.count(), 1);
        QCOMPARE(actions.at(0).at(0).value<QList<int>>(), QList<int>{1});
        QCOMPARE(int(actions.at(0).at(1).value<DLACTION>()), 3);
    }

    // Wired as the portal host wires it: a continued task runs, its bar
    // grows, it finishes, and the bar's count and speed follow.
    void realDownloadThroughTheController()
    {
        HarmovoService::TestService service;
        QVERIFY(service.start());
        const QByteArray bytes = song(B * 3, 3);
        service.serveBytes("/p.mp3", bytes.toStdString(), "audio/mpeg");
        Fault slow;
        // Slows the transfer so that the running state, a partial progress and a speed above zero
        // last long enough to be observed.
        slow.throttleBytesPerSec = 200000;
        service.setFault("/p.mp3", slow);
        DownloadMusicTask stored;
        stored.url = QString::fromStdString(service.baseUrl() + "/p.mp3");
        stored.dir = HarmovoTest::scratchDir(QStringLiteral("panel"));
        stored.filename = QStringLiteral("p.mp3");
        stored.title = stored.filename;
        // Stored as paused, so the download does not begin until the double click asks for it.
        stored.state = 2;
        // Leftover records would add rows, and the test counts on its task being row 0.
        QFile::remove(DownloadMusicXmlManager::taskFilePath());
        QVERIFY(DownloadMusicXmlManager().addNewRecord(stored));

        DownloadMusicControl *control = DownloadMusicControl::GetDownLoadMusicControlPtr();
        // The model is the context object, so these connections end when cleanup() deletes it,
        // although the controller is shared and may outlive the panel.
        connect(control, &DownloadMusicControl::SignalAddTask, m_model,
                [this](const DownloadMusicTask &task) { m_model->addNewData(SongRecord::fromTask(task)); });
        connect(control, &DownloadMusicControl::SignalAddTasks, m_model,
                [this](const QList<DownloadMusicTask> &tasks) { m_model->addNewData(SongRecord::fromTasks(tasks)); });
        connect(control, &DownloadMusicControl::SignalTaskStatusData, m_model,
                [this](int row, const DownloadMusicTask &task) { m_model->setSongData(row, SongRecord::fromTask(task)); });
        // A slot is used instead of a lambda because the overloaded signal is named by a string,
        // and that form of connect() needs a named slot on the receiver.
        connect(m_panel.get(), SIGNAL(downLoadAction(int,DLACTION)), this, SLOT(relay(int,DLACTION)));
        connect(m_model, &CDownLoadViewModel::removeMusics, control, &DownloadMusicControl::DelTask);
        m_relayTo = control;
        // Loads the stored record and announces it. The connections have to exist by then, or the
        // model would miss the row; it is there as soon as the call returns.
        control->UpdateData();
        QCOMPARE(m_model->rowCount(), 1);
        // The path under test: the double click sends a continue action for row 0, relay() passes
        // it to the controller, and the status signals come back into the model.
        doubleClick(0);
        QTRY_COMPARE(m_model->records().at(0).state, 1);
        QTRY_VERIFY(m_model->records().at(0).progress > 0);
        QTRY_COMPARE_WITH_TIMEOUT(label("lbnumber")->text(), QStringLiteral("1"), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(label("lbspeed")->text().toInt() > 0, 3000);
        // The generous limit covers the throttled transfer.
        QTRY_COMPARE_WITH_TIMEOUT(m_model->records().at(0).state, 4, 20000);
        QCOMPARE(m_model->records().at(0).progress, 100);
        QTRY_COMPARE_WITH_TIMEOUT(label("lbnumber")->text(), QStringLiteral("0"), 3000);
        // The state alone does not prove the content, so the file on disk is compared with the
        // served bytes by hash.
        QCOMPARE(fileSha256(stored.dir + "/p.mp3"), sha256(bytes));
        // Stops the controller while the test's service and the panel still exist.
        DownloadMusicControl::ReleaseAllResource();
    }

public slots:
    // Stands in for the host and forwards continue requests alone. As a public slot it is not
    // taken for a test, since Qt Test runs private slots.
    void relay(int row, DLACTION action)
    {
        if (action == DLContinue)
            m_relayTo->ContinueTask({row});
    }

private:
    // Not owned. It has to be set before the first double click, because relay() uses it without a
    // null check.
    DownloadMusicControl *m_relayTo = nullptr;
};

HARMOVO_TEST_MAIN(TestFetchFrame)
#include "tst_fetchframe.moc"
