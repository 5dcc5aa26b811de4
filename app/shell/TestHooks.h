#pragma once

// Hooks for the tests that run the staged program as a process. Each is
// switched on by an environment variable only; without them the program
// behaves exactly as without this file.
//
//   HARMOVO_TEST_REPORT=1     every top-level window shown, hidden, minimised
//                             or restored, every dialog shown, every file
//                             opened from outside and every shortcut that
//                             fires ("shortcut <name> <chord>",
//                             "shortcut-ambiguous …" when its chord
//                             is not its own alone) is written to standard
//                             error as a line starting with "harmovo-test: "
//   HARMOVO_TEST_DISMISS=1    every dialog is closed (rejected) once shown;
//                             with HARMOVO_TEST_ANSWER=<text> a message box
//                             that has a button of that text gets it clicked;
//                             dialogs of the classes in
//                             HARMOVO_TEST_KEEP=<class>[,<class>…] stay open
//   HARMOVO_TEST_COMMANDS=1   each line "<slot>[:<int, true|false or text>]" on
//                             standard input runs that slot of the controller
//                             window by name, "LyricsBE::<slot>[:…]" one of the
//                             lyrics back-end ("done <line>" is reported after
//                             it); the line
//                             "windows" reports every visible top-level
//                             window and the skins and the playlist panel
//                             shown inside them ("panel PlayList "<name>"
//                             x,y wxh frame <frame> rows <rows>"),
//                             "panels" the mini portal and the advert banner
//                             shown inside them, the download panel and the
//                             pages' clip players ("clip <x>,<y> <w>x<h>" on
//                             the screen),
//                             "downloads" the download panel's rows
//                             ("download <row> <state> <progress> <name> at
//                             <x>,<y>", the name cell's centre on the screen),
//                             "pointer" the mouse cursor's position,
//                             "songs" the shown song table's rows ("song
//                             <row> at <x>,<y> height <h>") and a point of
//                             its empty area ("songs empty at <x>,<y>"),
//                             "menu" the rows of the shown menu panels
//                             ("menu-row <panel> <row> at <x>,<y>", then
//                             " marked" when the row shows its check mark),
//                             "mouse move|left|right <x>,<y>" moves the
//                             pointer there and clicks that button,
//                             "click <window class>/<button name>" clicks that
//                             button of a visible window, "widget <window
//                             class>/<name>" reports that widget's centre on
//                             the screen, its size, for a toggle its state and
//                             its text ("widget <class> "<name>" at <x>,<y>
//                             size <w>x<h> [checked|unchecked] text
//                             "<text>""), "key
//                             <window class> <chord>" makes that window active
//                             and types the chord ("Ctrl+F5") into it key by
//                             key, "tray" lists the
//                             tray menu's items ("tray-item <caption>") and
//                             "tray <caption>" chooses one, "resize <w>x<h>"
//                             resizes the controller window, and "events" the
//                             usage events recorded so far
//                             ("event <kind> [<value> …]") and "stalls"
//                             "stalls <ms>", the longest lateness of a 10 ms
//                             timer since the previous "stalls" (the first
//                             one starts the timer); "ready" is reported once
//                             the event loop runs, the usage events again
//                             after "quitting" when the program quits, and
//                             the threads left at exit once the windows are
//                             gone

class QObject;

namespace TestHooks {

// Before any window exists.
void install();

// Once the controller window exists.
void listenForCommands(QObject *controller);

// After the windows are gone, before the application object goes: reports
// the threads that still run ("threads <name>|<name>|…").
void reportThreads();

} // namespace TestHooks
