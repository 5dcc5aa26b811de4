/*
 * Lets a test drive the running program and watch it. Commands read from standard input, one per
 * line, become slot calls, clicks, mouse and key events or reports, and the answers go to standard
 * error behind a fixed prefix. An event filter on the application reports windows and can dismiss
 * dialogs, while the line reader passes complete lines to run, which picks the handler. These
 * parts stay inactive unless their environment variables hold a nonzero number. Mouse and key
 * commands finish later from a timer, so their closing line can follow the answer to a later
 * command.
 */
#include "app/shell/TestHooks.h"

#include "app/downloads/DownloadMusicControl.h"
#include "app/housekeeping/LogDataBase.h"
#include "app/menus/GlobalMenuItem.h"
#include "app/shell/XeluPlayerMainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QEvent>
#include <QFileOpenEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>

#include <cstdio>

#include <unistd.h>

// Qt's own first step with a key press from the window system: the focus
// widget may claim it (a shortcut override), else the shortcuts get it.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject *o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString &text, bool autorep, ushort count);

namespace {

void report(const QString &line)
{
    // The prefix lets a test pick these lines out of other output on the same stream. The flush
    // hands a line over at once even where the stream is buffered.
    std::fprintf(stderr, "harmovo-test: %s\n", line.toUtf8().constData());
    std::fflush(stderr);
}

QString describe(const QWidget *widget)
{
    // For a top-level window the position is on the screen and leaves out the frame; for a child
    // it is relative to the parent. A line reads like: Panel "main" 10,20 300x200.
    const QRect g = widget->geometry();
    return QStringLiteral("%1 \"%2\" %3,%4 %5x%6")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName())
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height());
}

// Dialogs of the classes that HARMOVO_TEST_KEEP names stay open for the
// test to drive.
bool keptOpen(const QDialog *dialog)
{
    // Class names are compared whole and spaces around the commas are not trimmed. A dialog of a
    // derived class has to be named itself, since its base class does not match.
    const QStringList kept = qEnvironmentVariable("HARMOVO_TEST_KEEP").split(QLatin1Char(','), Qt::SkipEmptyParts);
    return kept.contains(QString::fromLatin1(dialog->metaObject()->className()));
}

// Installed on the application object, it sees the events of the objects in the GUI thread before
// they do. It returns false on every path, so it watches without swallowing anything.
class WindowWatcher : public QObject
{
public:
    WindowWatcher(bool reportWindows, bool dismissDialogs)
        : m_report(reportWindows)
        , m_dismiss(dismissDialogs)
    {
    }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::FileOpen && object == qApp && m_report)
            report(QStringLiteral("file-open ") + static_cast<QFileOpenEvent *>(event)->file());
        if (event->type() == QEvent::Shortcut && m_report) {
            if (auto *shortcut = qobject_cast<QShortcut *>(object)) {
                // Qt marks the event ambiguous when several shortcuts share the key; the report
                // then starts with a different word, so a clash can be told from a normal firing.
                const auto *fired = static_cast<QShortcutEvent *>(event);
                report(QStringLiteral("%1 %2 %3")
                           .arg(fired->isAmbiguous() ? QStringLiteral("shortcut-ambiguous") : QStringLiteral("shortcut"),
                                shortcut->objectName(), fired->key().toString(QKeySequence::PortableText)));
            }
        }
        auto *widget = qobject_cast<QWidget *>(object);
        // From here on only top-level windows matter; events of child widgets leave early.
        if (!widget || !widget->isWindow())
            return false;
        if (event->type() == QEvent::WindowStateChange && m_report) {
            const auto *change = static_cast<QWindowStateChangeEvent *>(event);
            // Restored needs the old state to hold the minimised bit. Going from normal to
            // maximised therefore reports neither word.
            if (widget->isMinimized())
                report(QStringLiteral("minimised ") + describe(widget));
            else if (change->oldState() & Qt::WindowMinimized)
                report(QStringLiteral("restored ") + describe(widget));
        }
        // Spontaneous show and hide events come from the window system, for example around
        // minimising, which is reported above. Only those caused by the program's own show and
        // hide calls go on.
        if ((event->type() != QEvent::Show && event->type() != QEvent::Hide) || event->spontaneous())
            return false;
        const bool shown = event->type() == QEvent::Show;
        auto *dialog = qobject_cast<QDialog *>(widget);
        if (m_report) {
            QString line = (shown ? QStringLiteral("shown ") : QStringLiteral("hidden ")) + describe(widget);
            if (dialog && shown) {
                line += QStringLiteral(" title \"%1\"").arg(dialog->windowTitle());
                // A message box may carry its message only as informative text, so that is used
                // when the main text is empty.
                if (auto *box = qobject_cast<QMessageBox *>(dialog))
                    line += QStringLiteral(" text \"%1\"")
                                .arg(box->text().isEmpty() ? box->informativeText() : box->text());
            }
            report(line);
        }
        if (dialog && shown && m_dismiss && !keptOpen(dialog)) {
            // The Show event arrives before exec() has started the dialog's own event loop, and a
            // reject from here would come too early to end that loop. The zero timer waits for the
            // loop's first turn. The guard covers a dialog deleted in the meantime.
            QPointer<QDialog> guard(dialog);
            QTimer::singleShot(0, dialog, [guard] {
                if (!guard)
                    return;
                const QString answer = qEnvironmentVariable("HARMOVO_TEST_ANSWER");
                if (auto *box = qobject_cast<QMessageBox *>(guard.data())) {
                    for (QAbstractButton *button : box->buttons()) {
                        // The caption has to match exactly, including any "&" of a keyboard
                        // mnemonic. Without an answer, or with one that fits no button, the dialog
                        // is rejected below.
                        if (!answer.isEmpty() && button->text() == answer) {
                            button->click();
                            // The click may close or delete the box, so nothing touches it or its
                            // buttons afterwards.
                            return;
                        }
                    }
                }
                guard->reject();
            });
        }
        return false;
    }

private:
    bool m_report;
    bool m_dismiss;
};

// One line per usage event still queued for upload, oldest first, with the
// values that the install and update events carry.
void reportEvents()
{
    QQueue<LogData> queued;
    LogDataBase::getInstance()->readRecord(queued);
    for (const LogData &event : queued) {
        QStringList parts{QStringLiteral("event"), event.option};
        // Empty values are left out instead of holding their place: with dsec0 empty and dsec1
        // "b", the line ends in "b" right after the option.
        for (const QString &value : {event.dsec0, event.dsec1}) {
            if (!value.isEmpty())
                parts << value;
        }
        report(parts.join(QLatin1Char(' ')));
    }
}

// The longest time a 10 ms timer of the GUI thread came late: how long the
// window went without answering.
class StallMeter : public QObject
{
public:
    static StallMeter &instance()
    {
        // Created on the first call, which has to come from the GUI thread: the timer ticks in the
        // thread that makes it, and that is the thread being measured.
        static StallMeter meter;
        return meter;
    }

    // The longest lateness since the last call, in milliseconds; starts
    // measuring on the first call.
    qint64 takeLongest()
    {
        // Reading also clears, so two calls never report the same stall. The first call returns 0
        // and starts the timer.
        const qint64 longest = m_longestMs;
        m_longestMs = 0;
        if (!m_timer.isActive()) {
            m_timer.start();
            // The clock starts together with the timer, so the first tick is measured from a valid
            // start.
            m_sinceTick.start();
        }
        return longest;
    }

private:
    StallMeter()
    {
        m_timer.setInterval(kTickMs);
        // A coarse timer may fire early or late by its own tolerance, which would be mistaken for
        // a stall.
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // restart() returns the time since the previous tick and starts the next span. A tick
            // after 250 ms counts as 240 ms late and one after 10 ms as 0. An early tick gives a
            // negative number, which qMax drops because the stored value starts at 0.
            m_longestMs = qMax(m_longestMs, m_sinceTick.restart() - kTickMs);
        });
    }

    static const int kTickMs = 10;
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longestMs = 0;
};

// A point of the screen as "x,y"; false when the text is not one.
bool parsePoint(const QString &text, QPoint *point)
{
    const QStringList parts = text.split(QLatin1Char(','));
    bool okX = false;
    bool okY = false;
    // Text such as "120" or "1,2,3" leaves both flags false. "12,x" still writes the point (12,0)
    // but returns false, so the point may be used only after a true result.
    if (parts.size() == 2)
        *point = QPoint(parts.at(0).toInt(&okX), parts.at(1).toInt(&okY));
    return okX && okY;
}

// A mouse event at a point of the screen, handed to the window there the
// way the window system hands it: an open pop-up takes them all.
bool deliverMouse(QEvent::Type type, const QPoint &global, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QWidget *top = QApplication::activePopupWidget();
    if (!top)
        top = QApplication::topLevelAt(global);
    // A widget without a native window has no handle; the caller then learns that nothing was
    // delivered.
    QWindow *window = top ? top->windowHandle() : nullptr;
    if (!window)
        return false;
    const QPointF local = window->mapFromGlobal(global);
    // The event goes to the window and not to a child widget, so Qt itself finds the widget under
    // the point and handles grabs. The window's local position therefore serves as both the local
    // and the window position.
    QMouseEvent event(type, local, local, global, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
    return true;
}

// "mouse move|left|right <x>,<y>": the pointer goes there (entering what
// lies under it) and, for left and right, that button is pressed and
// released there.
void runMouse(const QString &command)
{
    const QStringList parts = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QPoint at;
    // value() yields an empty string when the word is missing, which makes the action unknown. The
    // third word is read with at() only after the count has been checked.
    const QString action = parts.value(1);
    const bool known = action == QLatin1String("move") || action == QLatin1String("left") ||
                       action == QLatin1String("right");
    if (parts.size() != 3 || !known || !parsePoint(parts.at(2), &at)) {
        report(QStringLiteral("no mouse ") + command);
        return;
    }
    QCursor::setPos(at);
    // After the platform's own reaction to the pointer's move.
    QTimer::singleShot(20, qApp, [command, action, at] {
        // The move comes before a click so that the widget there has been entered when the press
        // arrives. Each delivery looks up its window afresh: if the press opens or closes a
        // pop-up, the release goes to whatever then takes the mouse.
        bool ok = deliverMouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        if (ok && action != QLatin1String("move")) {
            const Qt::MouseButton button = action == QLatin1String("left") ? Qt::LeftButton : Qt::RightButton;
            // The button state is the one after the event: held for the press, none for the
            // release. No release is sent when the press found no window.
            ok = deliverMouse(QEvent::MouseButtonPress, at, button, button) &&
                 deliverMouse(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
        }
        report((ok ? QStringLiteral("done ") : QStringLiteral("no window ")) + command);
    });
}

// The named widget of the first visible window of the class:
// "widget <class> "<name>" at <x>,<y> [text "<text>"]", its centre on the
// screen and, for a line edit or a button, its text.
void reportWidget(const QString &command)
{
    const QString target = command.mid(7);
    // "Panel/title" splits into the class Panel and the object name "title". Only the first slash
    // separates, so the name may contain more of them.
    const QByteArray windowClass = target.section(QLatin1Char('/'), 0, 0).toLatin1();
    const QString name = target.section(QLatin1Char('/'), 1);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // inherits() also accepts derived classes. A matching window without the named widget is
        // passed over, and the next one is tried.
        if (!window->isVisible() || !window->inherits(windowClass.constData()))
            continue;
        QWidget *widget = window->findChild<QWidget *>(name);
        if (!widget)
            continue;
        const QPoint at = widget->mapToGlobal(widget->rect().center());
        QString line = QStringLiteral("widget %1 \"%2\" at %3,%4")
                           .arg(QString::fromLatin1(widget->metaObject()->className()), name)
                           .arg(at.x())
                           .arg(at.y());
        // A bar's fill is a label as wide as its value; a toggle shows its state.
        line += QStringLiteral(" size %1x%2").arg(widget->width()).arg(widget->height());
        if (auto *button = qobject_cast<QAbstractButton *>(widget); button && button->isCheckable())
            line += button->isChecked() ? QStringLiteral(" checked") : QStringLiteral(" unchecked");
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            line += QStringLiteral(" text \"%1\"").arg(edit->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            line += QStringLiteral(" text \"%1\"").arg(button->text());
        report(line);
        report(QStringLiteral("done ") + command);
        return;
    }
    report(QStringLiteral("no widget ") + command);
}

// One key press or release, the way the window system hands it on.
void deliverKey(QWidget *receiver, bool press, int key, Qt::KeyboardModifiers modifiers)
{
    // True means that a shortcut took the press, so no KeyPress may follow or the key would act
    // twice. Releases skip this step, since shortcuts fire on the press.
    if (press && qt_sendShortcutOverrideEvent(receiver, 0, key, modifiers, QString(), false, 1))
        return;
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(receiver, &event);
}

// "key <window class> <chord>": that visible window is made active and the
// chord (Qt's portable form, "Ctrl+F5") typed into it as on a keyboard:
// each modifier key goes down, then the key, then all come up again.
void runKey(const QString &command)
{
    const QStringList parts = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // "Ctrl+F5" gives a count of 1. Unreadable text gives 0 and a sequence of several chords more
    // than 1; both are refused below.
    const QKeySequence chord = QKeySequence::fromString(parts.value(2), QKeySequence::PortableText);
    QWidget *window = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!window && top->isVisible() && top->inherits(parts.value(1).toLatin1().constData()))
            window = top;
    }
    if (parts.size() != 3 || chord.count() != 1 || !window) {
        report(QStringLiteral("no key ") + command);
        return;
    }
    window->activateWindow();
    // Once the window system has made it the active window.
    QPointer<QWidget> guard(window);
    QTimer::singleShot(20, qApp, [command, chord, guard] {
        // The window may have been closed during the wait.
        if (!guard) {
            report(QStringLiteral("no key ") + command);
            return;
        }
        // Keys belong to the widget with the focus; the window itself takes them when no widget
        // has it.
        QWidget *receiver = QApplication::focusWidget() ? QApplication::focusWidget() : guard.data();
        // One integer holds the key and its modifiers. For "Ctrl+F5" the mask leaves F5 here and
        // Ctrl in the next value.
        const int key = chord[0] & ~Qt::KeyboardModifierMask;
        const Qt::KeyboardModifiers all(chord[0] & Qt::KeyboardModifierMask);
        static const QPair<Qt::KeyboardModifier, int> modifierKeys[] = {{Qt::ControlModifier, Qt::Key_Control},
                                                                         {Qt::ShiftModifier, Qt::Key_Shift},
                                                                         {Qt::AltModifier, Qt::Key_Alt},
                                                                         {Qt::MetaModifier, Qt::Key_Meta}};
        Qt::KeyboardModifiers held;
        for (const auto &modifier : modifierKeys) {
            if (all & modifier.first) {
                // The modifier is added before its own press is sent, so that press already
                // reports it as held. For "Ctrl+Shift+F5" the presses carry Ctrl, then Ctrl and
                // Shift, then both again with F5.
                held |= modifier.first;
                deliverKey(receiver, true, modifier.second, held);
            }
        }
        deliverKey(receiver, true, key, held);
        deliverKey(receiver, false, key, held);
        // Goes back through the four table entries, so the modifiers come up in the reverse order
        // of their presses. Each is cleared before its release is sent: after "Ctrl+Shift+F5",
        // Shift's release still carries Ctrl and Ctrl's carries nothing.
        for (int i = 3; i >= 0; --i) {
            if (held & modifierKeys[i].first) {
                held &= ~modifierKeys[i].first;
                deliverKey(receiver, false, modifierKeys[i].second, held);
            }
        }
        report(QStringLiteral("done ") + command);
    });
}

// The rows of the shown song table and a point of its empty area below
// them, where the pointer finds them.
void reportSongs()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        for (auto *table : window->findChildren<QAbstractItemView *>()) {
            if (!table->inherits("CPlayListTableView") || !table->isVisible())
                continue;
            const QAbstractItemModel *rows = table->model();
            QWidget *viewport = table->viewport();
            int bottom = 0;
            // A table without a model has no rows to list; the test on rows keeps the loop from
            // reaching into a null pointer.
            for (int row = 0; rows && row < rows->rowCount(); ++row) {
                const QRect cell = table->visualRect(rows->index(row, 1));
                // Rows scrolled out of view are skipped, because the pointer could not reach them.
                if (!cell.isValid() || !viewport->rect().intersects(cell))
                    continue;
                const QPoint at = viewport->mapToGlobal(cell.center());
                report(QStringLiteral("song %1 at %2,%3 height %4").arg(row).arg(at.x()).arg(at.y()).arg(cell.height()));
                bottom = qMax(bottom, cell.bottom());
            }
            // The point lies 5 pixels above the lower edge and needs clear space over it. In a
            // viewport 300 high, rows ending at 280 leave room and the point is at 295; rows
            // ending at 292 do not, and no line is written.
            if (bottom + 10 < viewport->height()) {
                const QPoint at = viewport->mapToGlobal(QPoint(viewport->width() / 2, viewport->height() - 5));
                report(QStringLiteral("songs empty at %1,%2").arg(at.x()).arg(at.y()));
            }
        }
    }
    report(QStringLiteral("done songs"));
}

// The rows of the menu panels that are shown.
void reportMenuRows()
{
    for (QWidget *panel : QApplication::topLevelWidgets()) {
        if (!panel->isVisible() || !panel->inherits("SecondLevel"))
            continue;
        for (QWidget *row : panel->findChildren<QWidget *>()) {
            // A row hidden inside its shown panel is left out.
            if (!row->inherits("GlobalMenuItem") || !row->isVisibleTo(panel))
                continue;
            const QPoint at = row->mapToGlobal(row->rect().center());
            const auto *item = qobject_cast<GlobalMenuItem *>(row);
            report(QStringLiteral("menu-row %1 %2 at %3,%4%5")
                       .arg(panel->objectName(), row->objectName())
                       .arg(at.x())
                       .arg(at.y())
                       .arg(item && item->hasPreIcon() ? QStringLiteral(" marked") : QString()));
        }
    }
    report(QStringLiteral("done menu"));
}

// "windows" lists the visible top-level windows, "events" the usage events,
// "stalls" the longest stall of the GUI thread since the last "stalls";
// anything else is "<slot>", "<slot>:<int>", "<slot>:true|false" or
// "<slot>:<text>", of the controller window or, prefixed "<Class>::", of
// its back-end of that class.
void run(QObject *controller, const QString &command)
{
    // Fixed words are tested before the text is taken as a slot call, so a slot sharing such a
    // word cannot be called by its bare name. A handler ends its answer with a "done" or "no" line
    // that repeats the command, which tells the test when to go on; "stalls" answers with its
    // single line.
    if (command == QLatin1String("windows")) {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            report(QStringLiteral("window ") + describe(window));
            // The full-size skin and the playlist panel live inside the
            // controller window.
            for (QWidget *child : window->findChildren<QWidget *>()) {
                // Classes are recognised by name through the meta-object, so their headers are not
                // needed here.
                if (child->inherits("QuzoPlayerUibaseClass") && child->isVisible())
                    report(QStringLiteral("skin ") + describe(child));
                if (child->inherits("PlayList") && child->isVisible())
                    report(QStringLiteral("panel %1 frame %2 rows %3")
                               .arg(describe(child))
                               .arg(child->property("currentFrame").toInt())
                               .arg(child->property("shownRows").toInt()));
            }
        }
        report(QStringLiteral("done windows"));
        return;
    }
    if (command.startsWith(QLatin1String("click "))) {
        const QString target = command.mid(6);
        const QString windowClass = target.section(QLatin1Char('/'), 0, 0);
        const QString buttonName = target.section(QLatin1Char('/'), 1);
        bool clicked = false;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            // clicked is tested first for a reason: the list was taken before the click, which may
            // have deleted windows in it, so the remaining pointers are not touched.
            if (clicked || !window->isVisible() || !window->inherits(windowClass.toLatin1().constData()))
                continue;
            if (auto *button = window->findChild<QAbstractButton *>(buttonName)) {
                // click() returns after the connected slots have run. If one of them opens a modal
                // dialog, the "done" line comes only when that dialog closes.
                button->click();
                clicked = true;
            }
        }
        report((clicked ? QStringLiteral("done ") : QStringLiteral("no button ")) + command);
        return;
    }
    if (command == QLatin1String("tray") || command.startsWith(QLatin1String("tray "))) {
        // "tray" lists the tray menu's items ("tray-item <caption>"),
        // "tray <caption>" chooses one.
        const QString caption = command.mid(5);
        bool chosen = false;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            // Hidden windows are searched too, so the menu need not be open.
            if (window->objectName() != QLatin1String("DeskTrayMenu"))
                continue;
            for (QAction *action : window->actions()) {
                if (caption.isEmpty() && !action->isSeparator())
                    report(QStringLiteral("tray-item ") + action->text());
                // Only the first item with the caption is triggered, even when several share it.
                // Plain "tray" leaves the caption empty, so nothing can be chosen.
                if (!caption.isEmpty() && !chosen && action->text() == caption) {
                    chosen = true;
                    action->trigger();
                }
            }
        }
        report((chosen || caption.isEmpty() ? QStringLiteral("done ") : QStringLiteral("no item ")) + command);
        return;
    }
    if (command.startsWith(QLatin1String("resize "))) {
        // The controller window to <width>x<height>, as the skin's grip does.
        const QStringList size = command.mid(7).split(QLatin1Char('x'));
        auto *window = qobject_cast<QWidget *>(controller);
        // The window's own minimum and maximum size still bound the result, so a test should read
        // the real size back with "windows".
        if (window && size.size() == 2)
            window->resize(size.at(0).toInt(), size.at(1).toInt());
        report(QStringLiteral("done ") + command);
        return;
    }
    if (command == QLatin1String("events")) {
        reportEvents();
        report(QStringLiteral("done events"));
        return;
    }
    if (command == QLatin1String("stalls")) {
        // The answer comes from the meter's last completed tick; the first "stalls" reports 0 and
        // begins the measurement.
        report(QStringLiteral("stalls %1").arg(StallMeter::instance().takeLongest()));
        return;
    }
    if (command.startsWith(QLatin1String("mouse "))) {
        runMouse(command);
        return;
    }
    if (command.startsWith(QLatin1String("widget "))) {
        reportWidget(command);
        return;
    }
    if (command.startsWith(QLatin1String("key "))) {
        runKey(command);
        return;
    }
    if (command == QLatin1String("songs")) {
        reportSongs();
        return;
    }
    if (command == QLatin1String("menu")) {
        reportMenuRows();
        return;
    }
    if (command == QLatin1String("pointer")) {
        const QPoint at = QCursor::pos();
        report(QStringLiteral("pointer %1,%2").arg(at.x()).arg(at.y()));
        report(QStringLiteral("done pointer"));
        return;
    }
    if (command == QLatin1String("panels")) {
        // The mini portal, the advert banner and the pages' clip players,
        // where they are shown.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            for (QWidget *child : window->findChildren<QWidget *>()) {
                // The download panel waits hidden until its tab is chosen.
                if (child->inherits("DownLoadBaseClass"))
                    report(QStringLiteral("downloads ") + describe(child));
                if (!child->isVisible())
                    continue;
                if (child->inherits("MiniPortBaseClass"))
                    report(QStringLiteral("portal ") + describe(child));
                else if (child->inherits("Advtsment"))
                    report(QStringLiteral("banner ") + describe(child));
                else if (child->inherits("MiniportPlayer"))
                    // A page's clip player, in screen coordinates.
                    report(QStringLiteral("clip %1,%2 %3x%4")
                               .arg(child->mapToGlobal(QPoint()).x())
                               .arg(child->mapToGlobal(QPoint()).y())
                               .arg(child->width())
                               .arg(child->height()));
            }
        }
        report(QStringLiteral("done panels"));
        return;
    }
    if (command == QLatin1String("downloads")) {
        // The rows as the download panel's table shows them.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            for (QWidget *panel : window->findChildren<QWidget *>()) {
                if (!panel->inherits("DownLoadBaseClass"))
                    continue;
                const auto *table = panel->findChild<QAbstractItemView *>();
                const QAbstractItemModel *rows = table ? table->model() : nullptr;
                // All rows are listed, including those scrolled out of view, whose point can lie
                // outside the table's visible area.
                for (int row = 0; rows && row < rows->rowCount(); ++row) {
                    const QModelIndex name = rows->index(row, 1);
                    const QPoint at = table->viewport()->mapToGlobal(table->visualRect(name).center());
                    report(QStringLiteral("download %1 %2 %3 %4 at %5,%6")
                               .arg(row)
                               .arg(rows->index(row, 0).data().toInt())
                               .arg(rows->index(row, 3).data().toInt())
                               .arg(name.data().toString())
                               .arg(at.x())
                               .arg(at.y()));
                }
            }
        }
        report(QStringLiteral("done downloads"));
        return;
    }
    if (command.startsWith(QLatin1String("download "))) {
        // "download continue|pause <row>": the panel's action on one row.
        const QStringList parts = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool isRow = false;
        const int row = parts.value(2).toInt(&isRow);
        DownloadMusicControl *downloads = DownloadMusicControl::GetDownLoadMusicControlPtr();
        // Needs exactly three words, the last a number; otherwise neither action runs and the
        // answer is "no action".
        const bool known = parts.size() == 3 && isRow
            && (parts.at(1) == QLatin1String("continue") || parts.at(1) == QLatin1String("pause"));
        if (known && parts.at(1) == QLatin1String("continue"))
            downloads->ContinueTask({row});
        else if (known)
            downloads->PauseTask({row});
        report((known ? QStringLiteral("done ") : QStringLiteral("no action ")) + command);
        return;
    }
    // "<Class>::<slot>" ("LyricsBE::", "MainLabelBE::") runs a slot of the
    // controller's back-end of that class instead.
    QObject *target = controller;
    QString call = command;
    const int scope = call.indexOf(QLatin1String("::"));
    // The double colon names a class only when it is also the first colon. "LyricsBE::show:5" has
    // both at 8, while "setTitle:a::b" has its first colon at 8 and the double one at 10, so the
    // latter stays a text argument.
    if (scope > 0 && scope == call.indexOf(QLatin1Char(':'))) {
        const QByteArray backEnd = call.left(scope).toLatin1();
        call = call.mid(scope + 2);
        target = nullptr;
        // Only direct children are searched, by exact class name. If several match, the last one
        // is used.
        for (QObject *child : controller->children()) {
            if (backEnd == child->metaObject()->className())
                target = child;
        }
        if (!target) {
            report(QStringLiteral("no slot ") + command);
            return;
        }
    }
    const int colon = call.indexOf(QLatin1Char(':'));
    // Without a colon the index is -1, and left(-1) returns the whole text as the slot name. Only
    // the first colon splits, so "open:/a:b" passes "/a:b".
    const QByteArray slot = call.left(colon).toLatin1();
    const QString argument = colon < 0 ? QString() : call.mid(colon + 1);
    bool isNumber = false;
    const int number = argument.toInt(&isNumber);
    const bool isBool = argument == QLatin1String("true") || argument == QLatin1String("false");
    // The argument's form decides its type: "x:5" passes an int, "x:true" a bool, and "x:" an
    // empty string. invokeMethod converts nothing, so the slot must take exactly that type or the
    // answer is "no slot". In the controller's own thread the call is direct, and "done" then
    // means that the slot has returned.
    bool ok;
    if (colon < 0)
        ok = QMetaObject::invokeMethod(target, slot.constData());
    else if (isNumber)
        ok = QMetaObject::invokeMethod(target, slot.constData(), Q_ARG(int, number));
    else if (isBool)
        ok = QMetaObject::invokeMethod(target, slot.constData(), Q_ARG(bool, argument == QLatin1String("true")));
    else
        ok = QMetaObject::invokeMethod(target, slot.constData(), Q_ARG(QString, argument));
    report((ok ? QStringLiteral("done ") : QStringLiteral("no slot ")) + command);
}

} // namespace

namespace TestHooks {

void install()
{
    const bool reportWindows = qEnvironmentVariableIntValue("HARMOVO_TEST_REPORT") != 0;
    const bool dismissDialogs = qEnvironmentVariableIntValue("HARMOVO_TEST_DISMISS") != 0;
    // The application object has to exist by now. With both switches off no filter is installed,
    // so ordinary runs carry no cost per event.
    if (reportWindows || dismissDialogs)
        qApp->installEventFilter(new WindowWatcher(reportWindows, dismissDialogs));
}

void listenForCommands(QObject *controller)
{
    const bool reportWindows = qEnvironmentVariableIntValue("HARMOVO_TEST_REPORT") != 0;
    if (qEnvironmentVariableIntValue("HARMOVO_TEST_COMMANDS") != 0) {
        // As a child of the controller, the notifier stops reading when the controller goes, so no
        // command reaches a deleted object.
        auto *notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, controller);
        // Holds the start of a line whose end has not arrived yet. It is freed with the notifier,
        // whose handler is its only user.
        auto *pending = new QByteArray;
        QObject::connect(notifier, &QObject::destroyed, [pending] { delete pending; });
        QObject::connect(notifier, &QSocketNotifier::activated, controller, [controller, notifier, pending] {
            char chunk[512];
            // One read per activation takes what is waiting and does not block the window; if more
            // is left, the notifier fires again.
            const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
            if (got <= 0) {
                // At the end of input the descriptor stays readable, so an enabled notifier would
                // fire without pause.
                notifier->setEnabled(false);
                return;
            }
            pending->append(chunk, int(got));
            int end;
            // A chunk may hold several lines or part of one. "windows\nsta" runs "windows" and
            // keeps "sta" until "lls\n" arrives. Decoding whole lines also keeps a UTF-8 character
            // intact when two reads split it.
            while ((end = pending->indexOf('\n')) >= 0) {
                const QString command = QString::fromUtf8(pending->left(end)).trimmed();
                // The line leaves the buffer before it runs. A command that opens a modal dialog
                // starts a nested event loop, where this handler can run again on the same buffer
                // and would otherwise repeat the command.
                pending->remove(0, end + 1);
                if (!command.isEmpty())
                    run(controller, command);
            }
        });
    }
    if (reportWindows) {
        // Ready once everything made at start exists.
        auto ready = [] { report(QStringLiteral("ready")); };
        auto *window = qobject_cast<XeluPlayerMainWindow *>(controller);
        // If the startup has already finished, the signal would not come again; "ready" is then
        // sent on the next turn of the event loop.
        if (window && !window->isStartupFinished())
            QObject::connect(window, &XeluPlayerMainWindow::startupFinished, controller, ready);
        else
            QTimer::singleShot(0, controller, ready);
        // Every quit path has recorded its stop event by now.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, controller, [] {
            report(QStringLiteral("quitting"));
            // Lists what is still queued at this point. The connection is tied to the controller,
            // so these lines appear only if it is still alive when the application quits.
            reportEvents();
        });
    }
}

void reportThreads()
{
    if (qEnvironmentVariableIntValue("HARMOVO_TEST_REPORT") == 0)
        return;
    QStringList names;
    // On Linux this folder holds one entry per thread of the process, and the file comm in each
    // holds that thread's name, ending in a newline.
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task) + QStringLiteral("/comm"));
        // A thread may end between the listing and this open; it is then left out.
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromUtf8(comm.readAll()).trimmed();
    }
    // Sorting makes the line independent of the order in which threads were started. Threads with
    // the same name each keep their entry, as in "a|b|b".
    names.sort();
    report(QStringLiteral("threads ") + names.join(QLatin1Char('|')));
}

} // namespace TestHooks
