// The login dialog over the real login controller and the local service:
// what it fills in from the saved accounts, what a login checks and hands
// on, the coupled ticks, the drop-down of saved names with its delete
// icons, and every way out of it.

#include "app/core/BundlePaths.h"
#include "app/core/DesBase64.h"
#include "app/dialogs/CUsernameListModel.h"
#include "app/dialogs/CUsernameListView.h"
#include "app/dialogs/CustomComboBox.h"
#include "app/dialogs/LoginUI.h"
#include "app/dialogs/PromptProvider.h"
#include "app/online/LoginCtroller.h"
#include "app/online/UserLoginModel.h"
#include "tests/common/BrowserStandIn.h"
#include "tests/common/TestSupport.h"
#include "tests/dialogs/RecordingPrompts.h"
#include "tests/online/OnlineTestSupport.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

namespace Paths = HarmovoService::Paths;

namespace {

// Every message written while it exists, passed on to the test's handler.
class MessageLog
{
public:
    // Keeps the handler it replaces so that the destructor can put it back. Only one log may exist
    // at a time: a second would store record itself as s_previous, and record would then call
    // itself without end.
    MessageLog() { s_previous = qInstallMessageHandler(&MessageLog::record); }
    ~MessageLog() { qInstallMessageHandler(s_previous); }
    static QStringList lines;

private:
    // Static because Qt takes a plain function pointer with no object to call it on, which is also
    // why the lines and the previous handler are static. Neither end of a log's life clears the
    // lines, so they outlast it.
    static void record(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        lines << text;
        // Without this call the messages would vanish from the test's own output while a log
        // exists.
        s_previous(type, context, text);
    }
    static QtMessageHandler s_previous;
};
QStringList MessageLog::lines;
QtMessageHandler MessageLog::s_previous = nullptr;

// Searches the whole child tree for an object of this type with this object name, so both must
// match. The assertion is compiled out of release builds, where a wrong name comes back as null.
template <typename T>
T *part(const LoginUI &dialog, const char *name)
{
    T *child = dialog.findChild<T *>(QLatin1String(name));
    Q_ASSERT(child);
    return child;
}

// The geometry is in the coordinates of the control's parent, so the point fits events sent to the
// dialog itself only for a control that is its direct child.
QPoint centreOf(const LoginUI &dialog, const char *name)
{
    return part<QWidget>(dialog, name)->geometry().center();
}

// A login through the controller that the service accepts, which saves
// the account as the default one.
bool logIn(const QString &name, const QString &password, bool remember, bool autoLogin)
{
    LoginCtroller *controller = LoginCtroller::GetLoginCtrIns();
    // The spy has to be connected before the login starts. Its wait counts only signals that
    // arrive while it waits, so the result is true when the answer comes through the event loop
    // within five seconds.
    QSignalSpy saved(controller, &LoginCtroller::sendHideWindow);
    controller->Login(name, password, remember, autoLogin);
    return saved.wait(5000);
}

// Saved accounts carry over from one case to the next, so a case that relies on an exact number of
// names calls this first.
void forgetEveryAccount()
{
    CLogin facade;
    for (const QString &name : facade.GetUsrLst())
        facade.RemoveUser(name);
}

// Runs the dialog the way the main window does: modally, then destroyed.
// The action runs once the modal loop is up; a loop still running after
// five seconds is ended and reported.
bool runAsOpener(LoginUI *dialog, const std::function<void()> &action)
{
    bool overran = false;
    // A zero timer fires only when an event loop runs, which here is the one inside exec, so the
    // action finds the dialog already modal.
    QTimer::singleShot(0, dialog, action);
    // The lambda holds a reference to a local variable, yet the timer can outlive this function.
    // The dialog as context object prevents a late call: once it is destroyed, the timer no longer
    // fires.
    QTimer::singleShot(5000, dialog, [dialog, &overran] {
        overran = true;
        dialog->reject();
    });
    dialog->exec();
    // The dialog must come from new and must not be touched after this. Callers check right after
    // the return that their QPointer has become null.
    dialog->DelLoginUI();
    return !overran;
}

} // namespace

// Qt Test runs the slots in the order they are declared, and the cases share one service, one
// prompt recorder and the accounts saved so far. Order therefore matters: the first case needs an
// empty store, and theDefaultAccountFillsTheFields compares the whole name list, so it has to run
// before a later case saves "sp" or "cat". Cases save the accounts they depend on themselves.
class TestLoginDialog : public QObject
{
    Q_OBJECT

    OnlineTest::Service m_service;
    // Collects the text of warning boxes, so that a case can compare them and none has to be
    // clicked away.
    RecordingPrompts m_prompts;

private slots:
    void initTestCase()
    {
        BundlePaths::setContentsDirForTesting(qEnvironmentVariable("HARMOVO_STAGE_DIR"));
        QVERIFY(m_service.start());
        // The service is given the enciphered form of the password, while the tests type the plain
        // one. All five names share "pw", so logIn works with each of them.
        for (const char *name : {"ann", "bob", "cat", "dan", "eve"})
            m_service.protocol.addAccount({name, DesBase64::PlainText2CipherText(QStringLiteral("pw")).toStdString(),
                                           std::string("Nick ") + name, "7"});
        // A password of spaces is a password.
        m_service.protocol.addAccount({"sp", DesBase64::PlainText2CipherText(QStringLiteral("  ")).toStdString(),
                                       "Spaces", "8"});
        PromptProvider::setCurrent(&m_prompts);
    }

    // Runs before every case and before every data row, so the boxes a row compares are its own.
    void init() { m_prompts.boxes.clear(); }

    // Runs first, while no account has been saved.
    void withoutSavedAccountsEverythingStartsEmpty()
    {
        LoginUI dialog;
        dialog.show();
        QCOMPARE(dialog.usernameBox()->currentText(), QString());
        QCOMPARE(dialog.passwordEdit()->text(), QString());
        QCOMPARE(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
        QVERIFY(!dialog.rememberBox()->isChecked());
        QVERIFY(!dialog.autoLoginBox()->isChecked());
        dialog.usernameBox()->showPopup();
        QVERIFY(!dialog.usernameBox()->usernameView()->isVisible());
    }

    // The password column is what the field should show, not what is sent: each row logs in with
    // "pw", and only a remembered account gets it back.
    void theDefaultAccountFillsTheFields_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::addColumn<bool>("autoLogin");
        QTest::addColumn<QString>("password");
        QTest::newRow("remembered, logs in by itself") << true << true << "pw";
        QTest::newRow("remembered") << true << false << "pw";
        QTest::newRow("not remembered") << false << false << "";
    }
    void theDefaultAccountFillsTheFields()
    {
        QFETCH(bool, remember);
        QFETCH(bool, autoLogin);
        QFETCH(QString, password);
        // The order of the two logins decides the result. The later one, ann, becomes the default
        // account and comes first in the list, giving ann, bob.
        QVERIFY(logIn(QStringLiteral("bob"), QStringLiteral("pw"), true, false));
        QVERIFY(logIn(QStringLiteral("ann"), QStringLiteral("pw"), remember, autoLogin));
        LoginUI dialog;
        QCOMPARE(dialog.usernameBox()->currentText(), QStringLiteral("ann"));
        QCOMPARE(dialog.usernameBox()->usernameModel()->names(), (QStringList{"ann", "bob"}));
        QCOMPARE(dialog.passwordEdit()->text(), password);
        QCOMPARE(dialog.rememberBox()->isChecked(), remember);
        QCOMPARE(dialog.autoLoginBox()->isChecked(), autoLogin);
    }

    // Choosing a saved name clears the fields, then fills them from that
    // account.
    void choosingASavedNameFillsItsAccount()
    {
        QVERIFY(logIn(QStringLiteral("bob"), QStringLiteral("pw"), true, true));
        // With ann saved as not remembered, the password field and the remember tick start out
        // empty, so what is found there later can only have come from choosing bob.
        QVERIFY(logIn(QStringLiteral("ann"), QStringLiteral("pw"), false, false));
        LoginUI dialog;
        QCOMPARE(dialog.usernameBox()->currentText(), QStringLiteral("ann"));
        const int bob = dialog.usernameBox()->findText(QStringLiteral("bob"));
        QVERIFY(bob >= 0);
        dialog.usernameBox()->setCurrentIndex(bob);
        // Changing the index from code does not emit textActivated, which Qt reserves for a choice
        // by the user, so the test emits it by hand.
        emit dialog.usernameBox()->textActivated(QStringLiteral("bob"));
        QCOMPARE(dialog.passwordEdit()->text(), QStringLiteral("pw"));
        QVERIFY(dialog.rememberBox()->isChecked());
        // Only the default account keeps its auto-login flag.
        QVERIFY(!dialog.autoLoginBox()->isChecked());
    }

    // An empty warning means that the login should go ahead. Spaces count differently in the two
    // fields: three spaces are no name, but two spaces are the valid password of "sp".
    void aLoginChecksItsFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("warning");
        QTest::newRow("name of spaces") << "   " << "pw" << "提示: 请输入用户名 !";
        QTest::newRow("no password") << "ann" << "" << "提示: 请输入密码 !";
        QTest::newRow("password of spaces") << "sp" << "  " << "";
    }
    void aLoginChecksItsFields()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, warning);
        LoginUI dialog;
        QSignalSpy started(&dialog, &LoginUI::login);
        // This spy watches the controller and the one before it the dialog, so a refused input is
        // shown to stop at the dialog as well as to send no request.
        QSignalSpy sent(LoginCtroller::GetLoginCtrIns(), &LoginCtroller::Logining);
        QSignalSpy accepted(LoginCtroller::GetLoginCtrIns(), &LoginCtroller::LoginSucc);
        dialog.show();
        dialog.usernameBox()->setEditText(name);
        dialog.passwordEdit()->setText(password);
        dialog.rememberBox()->setChecked(true);
        QTest::mouseClick(part<QPushButton>(dialog, "loginButton"), Qt::LeftButton);
        // A refused input leaves the dialog open with name, password and tick as they were, so the
        // user can correct one field without filling in the others again.
        if (!warning.isEmpty()) {
            QCOMPARE(m_prompts.boxes, QStringList{warning});
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.usernameBox()->currentText(), name);
            QCOMPARE(dialog.passwordEdit()->text(), password);
            QVERIFY(dialog.rememberBox()->isChecked());
            QCOMPARE(started.count(), 0);
            QCOMPARE(sent.count(), 0);
            return;
        }
        QVERIFY(m_prompts.boxes.isEmpty());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(started.count(), 1);
        // Both counts are read straight after the click with no event loop in between, so the two
        // signals must be emitted during the click itself. Only the service's answer is waited
        // for.
        QCOMPARE(sent.count(), 1);
        QVERIFY(accepted.wait(5000));
        // The signal's first argument is the nickname held by the service, "Spaces", and not the
        // login name "sp".
        QCOMPARE(accepted.first().first().toString(), QStringLiteral("Spaces"));
    }

    void aListedNameIsNotAddedTwice()
    {
        QVERIFY(logIn(QStringLiteral("bob"), QStringLiteral("pw"), true, false));
        QVERIFY(logIn(QStringLiteral("ann"), QStringLiteral("pw"), true, false));
        // One name is already listed and the other is new, so the same steps cover both outcomes.
        for (const QString &name : {QStringLiteral("bob"), QStringLiteral("cat")}) {
            LoginUI dialog;
            const QStringList before = dialog.usernameBox()->usernameModel()->names();
            dialog.usernameBox()->setEditText(name);
            dialog.passwordEdit()->setText(QStringLiteral("pw"));
            QSignalSpy accepted(LoginCtroller::GetLoginCtrIns(), &LoginCtroller::sendHideWindow);
            dialog.SlotLogin();
            const QStringList after = dialog.usernameBox()->usernameModel()->names();
            // For bob the list must stay as it was. For cat the expected list is cat followed by
            // all the earlier names, so a new name goes to the front.
            QCOMPARE(after, before.contains(name) ? before : QStringList(name) + before);
            QCOMPARE(dialog.usernameBox()->usernameModel()->rowCount(), after.size());
            // Lets this login finish before the next round builds a dialog, which reads the saved
            // accounts again.
            QVERIFY(accepted.wait(5000));
        }
    }

    void aStartedLoginEndsTheModalRun()
    {
        auto *dialog = new LoginUI;
        QPointer<LoginUI> guard(dialog);
        dialog->usernameBox()->setEditText(QStringLiteral("ann"));
        dialog->passwordEdit()->setText(QStringLiteral("pw"));
        // The spy is attached to the controller, which outlives the dialog, and so it can still
        // receive the answer after the dialog has been destroyed.
        QSignalSpy accepted(LoginCtroller::GetLoginCtrIns(), &LoginCtroller::sendHideWindow);
        // A true result means that the click itself ended exec. Had the modal loop gone on, the
        // five-second timer would have rejected the dialog and made this false.
        QVERIFY(runAsOpener(dialog, [dialog] {
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("loginButton")), Qt::LeftButton);
        }));
        QVERIFY(!guard);
        // The outcome arrives after the dialog is gone.
        QVERIFY(accepted.wait(5000));
    }

    // Neither the typed nor the saved password reaches a message.
    void aRefusedPasswordIsWrittenNowhere()
    {
        // Installed before the dialog is built, so that messages written during its construction
        // are searched too.
        MessageLog log;
        LoginUI dialog;
        dialog.usernameBox()->setEditText(QStringLiteral("ann"));
        dialog.passwordEdit()->setText(QStringLiteral("not-the-secret"));
        QSignalSpy refused(LoginCtroller::GetLoginCtrIns(), &LoginCtroller::PasswordError);
        dialog.SlotLogin();
        QVERIFY(refused.wait(5000));
        // The enciphered form is searched for as well, because a message quoting it would give
        // away the password just as the plain text would.
        const QString cipher = DesBase64::PlainText2CipherText(QStringLiteral("not-the-secret"));
        for (const QString &line : MessageLog::lines + m_prompts.boxes) {
            QVERIFY2(!line.contains(QLatin1String("not-the-secret")) && !line.contains(cipher), qPrintable(line));
        }
    }

    // The change column names the box that is clicked. In the first row, for instance, the click
    // ticks auto-login and the coupling alone has to tick remember.
    void theTicksAreCoupled_data()
    {
        QTest::addColumn<bool>("rememberBefore");
        QTest::addColumn<bool>("autoBefore");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("rememberAfter");
        QTest::addColumn<bool>("autoAfter");
        QTest::newRow("ticking auto-login ticks remember") << false << false << "auto" << true << true;
        QTest::newRow("unticking remember unticks auto-login") << true << true << "remember" << false << false;
        QTest::newRow("unticking auto-login leaves remember") << true << true << "auto" << true << false;
        QTest::newRow("ticking remember leaves auto-login") << false << false << "remember" << true << false;
    }
    void theTicksAreCoupled()
    {
        QFETCH(bool, rememberBefore);
        QFETCH(bool, autoBefore);
        QFETCH(QString, change);
        QFETCH(bool, rememberAfter);
        QFETCH(bool, autoAfter);
        LoginUI dialog;
        dialog.show();
        // The name goes in before the ticks because a change of name can clear them, as
        // typingANameClearsPasswordAndTicks checks.
        dialog.usernameBox()->setEditText(QStringLiteral("someone"));
        dialog.rememberBox()->setChecked(rememberBefore);
        dialog.autoLoginBox()->setChecked(autoBefore);
        QTest::mouseClick(change == QLatin1String("auto") ? dialog.autoLoginBox() : dialog.rememberBox(),
                          Qt::LeftButton);
        QCOMPARE(dialog.rememberBox()->isChecked(), rememberAfter);
        QCOMPARE(dialog.autoLoginBox()->isChecked(), autoAfter);
    }

    void typingANameClearsPasswordAndTicks()
    {
        // Saving ann with both ticks gives the dialog a password and two set boxes, so there is
        // something for the typed letter to clear.
        QVERIFY(logIn(QStringLiteral("ann"), QStringLiteral("pw"), true, true));
        LoginUI dialog;
        dialog.show();
        QCOMPARE(dialog.passwordEdit()->text(), QStringLiteral("pw"));
        // A real key event on the inner line edit counts as typing by the user. The letter lands
        // after the filled-in name, turning "ann" into "annx".
        QTest::keyClick(dialog.usernameBox()->lineEdit(), Qt::Key_X);
        QCOMPARE(dialog.usernameBox()->currentText(), QStringLiteral("annx"));
        QCOMPARE(dialog.passwordEdit()->text(), QString());
        QVERIFY(!dialog.rememberBox()->isChecked());
        QVERIFY(!dialog.autoLoginBox()->isChecked());
    }

    // Every control below the title strip stands at its corner and none
    // covers another, the captions at their pictures' sizes included.
    void theControlsStandApart()
    {
        LoginUI dialog;
        const struct { const char *name; QPoint at; } places[] = {
            {"usernameCaption", {44, 238}}, {"usernameBox", {44, 267}},   {"registerLabel", {44, 300}},
            {"passwordCaption", {44, 320}}, {"passwordEdit", {44, 344}},  {"findPasswordLabel", {44, 378}},
            {"rememberBox", {44, 400}},    {"rememberLabel", {64, 400}},  {"autoLoginBox", {165, 400}},
            {"autoLoginLabel", {185, 400}}, {"loginButton", {41, 441}},   {"cancelButton", {165, 441}},
        };
        // Holds the controls already checked, so each new one is compared with all before it and
        // every pair is met once: 12 controls make 66 pairs. The corners limit the sizes. The
        // remember box at x 44 has its caption at x 64 on the same line, so it may be at most 20
        // pixels wide.
        QList<QPair<QString, QRect>> shown;
        for (const auto &place : places) {
            QWidget *control = part<QWidget>(dialog, place.name);
            QCOMPARE(control->pos(), place.at);
            QVERIFY2(!control->size().isEmpty(), place.name);
            QVERIFY2(QRect(QPoint(), dialog.size()).contains(control->geometry()), place.name);
            for (const auto &other : qAsConst(shown))
                QVERIFY2(!other.second.intersects(control->geometry()),
                         qPrintable(other.first + QStringLiteral(" and ") + QLatin1String(place.name)));
            shown.append({QLatin1String(place.name), control->geometry()});
        }
    }

    // The tick captions toggle their boxes on release: the one the pointer
    // is released over, wherever the press was among the two.
    void theTickCaptionsToggleOnRelease()
    {
        LoginUI dialog;
        dialog.show();
        dialog.usernameBox()->setEditText(QStringLiteral("someone"));
        // The events go to the dialog and not to the labels, so the dialog's own mouse handling
        // has to work out which caption lies under the pointer.
        QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, centreOf(dialog, "rememberLabel"));
        QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier, centreOf(dialog, "autoLoginLabel"));
        QVERIFY(dialog.autoLoginBox()->isChecked());
        QVERIFY(dialog.rememberBox()->isChecked()); // through the coupling
        // Both boxes are ticked at this point. One toggle of remember clears it, and the coupling
        // then clears auto-login.
        QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, centreOf(dialog, "rememberLabel"));
        QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier, centreOf(dialog, "rememberLabel"));
        QVERIFY(!dialog.rememberBox()->isChecked());
        QVERIFY(!dialog.autoLoginBox()->isChecked());
        // A release over a caption after a press elsewhere changes nothing.
        QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, QPoint(160, 520));
        // The remember box was left unticked above, so a toggle by this release would show up as a
        // tick.
        QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier, centreOf(dialog, "rememberLabel"));
        QVERIFY(!dialog.rememberBox()->isChecked());
    }

    void theNameColumnMakesRoomForTheScrollBar()
    {
        // The widths depend on how many names are listed, so names left by earlier cases have to
        // go first.
        forgetEveryAccount();
        for (const char *name : {"eve", "dan", "cat", "bob", "ann"})
            QVERIFY(logIn(QLatin1String(name), QStringLiteral("pw"), true, false));
        for (int names : {5, 4}) {
            // Removed before the second dialog is built, because a dialog takes its names from the
            // saved accounts when it is constructed.
            if (names == 4)
                CLogin().RemoveUser(QStringLiteral("eve"));
            LoginUI dialog;
            dialog.show();
            QCOMPARE(dialog.usernameBox()->usernameModel()->rowCount(), names);
            dialog.usernameBox()->showPopup();
            CUsernameListView *view = dialog.usernameBox()->usernameView();
            QVERIFY(view->isVisible());
            // With five names the name column gives up 15 pixels, 190 instead of 205. The icon
            // column keeps its 24, so the two together take 214 pixels instead of 229.
            QCOMPARE(view->columnWidth(0), names == 5 ? 190 : 205);
            QCOMPARE(view->columnWidth(1), 24);
            QCOMPARE(view->currentIndex().row(), dialog.usernameBox()->currentIndex());
            dialog.usernameBox()->hidePopup();
        }
    }

    void theDeleteIconOfTheOnlyNameDeletesTheAccount()
    {
        QVERIFY(logIn(QStringLiteral("ann"), QStringLiteral("pw"), true, false));
        forgetEveryAccount();
        QVERIFY(logIn(QStringLiteral("bob"), QStringLiteral("pw"), true, false));
        // Looked up while the account still exists, so that the same path can be checked again
        // after the deletion.
        const QString bobFile = UserLoginModel().userFilePath(QStringLiteral("bob"));
        QVERIFY(QFileInfo::exists(bobFile));
        LoginUI dialog;
        dialog.show();
        CustomComboBox *box = dialog.usernameBox();
        QCOMPARE(box->usernameModel()->names(), QStringList{"bob"});
        QSignalSpy removed(box, &CustomComboBox::removeUser);
        box->showPopup();
        CUsernameListView *view = box->usernameView();
        QVERIFY(view->isVisible());
        // A release on the name itself deletes nothing.
        const int rowMiddle = view->rowViewportPosition(0) + view->rowHeight(0) / 2;
        // With x at 100 the point lies inside the name column, left of the icons.
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, rowMiddle));
        QCOMPARE(removed.count(), 0);
        // Opened again so that the next release meets an open list, whatever the first one did to
        // it.
        box->showPopup();
        // The icon column starts where the name column ends and is 24 pixels wide, so an offset of
        // 12 hits its middle.
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                            QPoint(view->columnWidth(0) + 12, rowMiddle));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.first().first().toString(), QStringLiteral("bob"));
        QCOMPARE(box->usernameModel()->rowCount(), 0);
        // The popup may close a little later than the release, so this polls instead of checking
        // once.
        QTRY_VERIFY(!view->isVisible());
        QVERIFY(!QFileInfo::exists(bobFile));
        QVERIFY(CLogin().GetUsrLst().isEmpty());
    }

    void aRemovedDefaultAccountIsNotFilledInAgain()
    {
        QVERIFY(logIn(QStringLiteral("bob"), QStringLiteral("pw"), true, false));
        QVERIFY(logIn(QStringLiteral("ann"), QStringLiteral("pw"), true, true));
        {
            // This dialog lives in its own scope, so it is gone before the second one is built and
            // reads the store afresh. A default entry left behind for ann would then show up as
            // her name or as a ticked auto-login box.
            LoginUI dialog;
            QCOMPARE(dialog.usernameBox()->currentText(), QStringLiteral("ann"));
            dialog.SlotRemoveUser(QStringLiteral("ann"));
        }
        LoginUI dialog;
        QVERIFY(!dialog.usernameBox()->usernameModel()->names().contains(QStringLiteral("ann")));
        // Another saved account may fill the field now, so the check rules out ann without fixing
        // which name appears.
        QVERIFY(dialog.usernameBox()->currentText() != QLatin1String("ann"));
        QVERIFY(!dialog.autoLoginBox()->isChecked());
    }

    void rowsOutsideTheListAreNotRemoved()
    {
        CUsernameListModel model;
        model.setUsernameData({QStringLiteral("ann"), QStringLiteral("bob")});
        QSignalSpy removed(&model, &CUsernameListModel::removeUser);
        QSignalSpy empty(&model, &CUsernameListModel::itemequze0);
        // With two names the valid rows are 0 and 1. Row -1 lies before the list and row 2 just
        // past its end; both calls must return false and emit no removeUser, which the later count
        // of 2 confirms.
        QVERIFY(!model.removeRows(-1, 1));
        QVERIFY(!model.removeRows(2, 1));
        QCOMPARE(model.rowCount(), 2);
        // Taking row 1 first keeps row 0 valid for the next call. The list becomes empty only with
        // the second removal, so itemequze0 is emitted once against two removeUser signals.
        QVERIFY(model.removeRows(1, 1));
        QVERIFY(model.removeRows(0, 1));
        QCOMPARE(removed.count(), 2);
        QCOMPARE(empty.count(), 1);
        QCOMPARE(model.rowCount(), 0);
    }

    void everyWayOutDestroysTheDialog_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("cancels");
        QTest::addColumn<int>("framerShown");
        QTest::newRow("cancel") << "cancelButton" << 1 << 1;
        QTest::newRow("close") << "closeButton" << 0 << 1;
        // An empty way stands for the Escape key, which has no button to look up. It leaves
        // without either signal.
        QTest::newRow("escape") << "" << 0 << 0;
    }
    void everyWayOutDestroysTheDialog()
    {
        QFETCH(QString, way);
        QFETCH(int, cancels);
        QFETCH(int, framerShown);
        auto *dialog = new LoginUI;
        QPointer<LoginUI> guard(dialog);
        QSignalSpy cancelled(dialog, &LoginUI::sendCancelLogin);
        QSignalSpy framer(dialog, &LoginUI::sendShowFramer);
        QStringList texts;
        // Records the argument as well as the emission, since a cancel is expected to carry an
        // empty text.
        connect(dialog, &LoginUI::sendCancelLogin, this, [&texts](const QString &text) { texts << text; });
        QVERIFY(runAsOpener(dialog, [dialog, way] {
            if (way.isEmpty())
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                QTest::mouseClick(dialog->findChild<QPushButton *>(way), Qt::LeftButton);
        }));
        QVERIFY(!guard);
        QCOMPARE(cancelled.count(), cancels);
        // A list holding one empty string differs from an empty list, so this tells a cancel with
        // no text from no cancel at all.
        QCOMPARE(texts, QStringList(cancels ? QStringList{QString()} : QStringList()));
        QCOMPARE(framer.count(), framerShown);
    }

    void theLinksOpenTheMemberSitePages()
    {
        HarmovoTest::Browser browser;
        browser.capture();
        LoginUI dialog;
        dialog.show();
        QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, centreOf(dialog, "registerLabel"));
        QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier, centreOf(dialog, "registerLabel"));
        QTest::mousePress(&dialog, Qt::LeftButton, Qt::NoModifier, centreOf(dialog, "findPasswordLabel"));
        QTest::mouseRelease(&dialog, Qt::LeftButton, Qt::NoModifier, centreOf(dialog, "findPasswordLabel"));
        // The right button opens nothing.
        QTest::mousePress(&dialog, Qt::RightButton, Qt::NoModifier, centreOf(dialog, "registerLabel"));
        // Comes before the comparison because a failing QCOMPARE returns from the function at once
        // and would skip it.
        browser.release();
        QCOMPARE(browser.opened,
                 (QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:18081/member/login/index.php?m=user&a=userreg")),
                              QUrl(QStringLiteral("http://127.0.0.1:18081/member/login/index.php?m=user&a=findpassword"))}));
    }

    void itIsDraggedFromOutsideItsControls()
    {
        LoginUI dialog;
        dialog.move(100, 50);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Read back after the window is exposed, since the window system may have placed it
        // somewhere other than (100, 50).
        const QPoint start = dialog.pos();
        const QPoint grip(160, 150);
        // The grip at (160, 150) lies above the first control, which starts at y 238. Sending the
        // event directly delivers it at once, so the position can be compared without waiting.
        QMouseEvent press(QEvent::MouseButtonPress, grip, dialog.mapToGlobal(grip), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &press);
        const QPoint to = grip + QPoint(30, 20);
        // The global point is worked out before the window moves, so it lies exactly (30, 20) from
        // the pressed one, and the window has to travel that far.
        QMouseEvent move(QEvent::MouseMove, to, dialog.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&dialog, &move);
        QCOMPARE(dialog.pos(), start + QPoint(30, 20));
    }
};

HARMOVO_TEST_MAIN(TestLoginDialog)
#include "tst_logindialog.moc"
