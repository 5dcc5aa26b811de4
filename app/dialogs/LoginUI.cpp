/*
 * Builds the login window at fixed pixel positions and joins its fields to a CLogin that the
 * dialog owns. Saved accounts are read in before the signals are connected; from then on editing
 * the name clears the password and picking a saved name fills it again. SlotLogin checks the
 * input, hides the window and passes everything to CLogin, whose signals come back to close the
 * dialog or clear the fields. The links and tick captions are plain pictures, so the dialog's own
 * mouse handlers serve them, along with dragging the frameless window.
 */
#include "app/dialogs/LoginUI.h"

#include "app/core/BundlePaths.h"
#include "app/core/InstallationConfig.h"
#include "app/core/WebLink.h"
#include "app/dialogs/CustomComboBox.h"
#include "app/dialogs/PromptProvider.h"
#include "app/dialogs/WindowShape.h"
#include "app/online/LoginCtroller.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Places of the controls (top-left corners) and sizes of the fields.
const int TITLEPOSX = 203, TITLEPOSY = 6;
const int CLOSEPOSX = 15, CLOSEPOSY = 2;
const int MINIPOSX = 48, MINIPOSY = 2;
const int USERNAMEPOSX = 44, USERNAMEPOSY = 238;
const int INPUTUSERNAMEPOSX = 44, INPUTUSERNAMEPOSY = 267;
const int INPUTWIGHT = 232, INPUTHIGH = 29;
const int REGISTPOSX = 44, REGISTPOSY = 300;
const int PASSWDLABELPOSX = 44, PASSWDLABELPOSY = 320;
const int PASSWDEDITPOSX = 44, PASSWDEDITPOSY = 344;
const int PASSWDWIGHT = 232, PASSWDHIGH = 29;
const int FORGETPASSWDLABELPOSX = 44, FORGETPASSWDLABELPOSY = 378;
const int REMEMBERCHECKPOSX = 44, REMEMBERCHECKPOSY = 400;
const int REMEMBERLABELPOSX = 64, REMEMBERLABELPOSY = 400;
const int AUTOLOGINCHECKPOSX = 165, AUTOLOGINCHECKPOSY = 400;
const int AUTOLOGINLABELPOSX = 185, AUTOLOGINLABELPOSY = 400;
const int LOGINBUTTONPOSX = 41, LOGINBUTTONPOSY = 441;
const int CANCELLOGINBUTTONPOSX = 165, CANCELLOGINBUTTONPOSY = 441;

const QSize kDialogSize(320, 572);
const QSize kCloseSize(34, 28);
const QSize kMinimizeSize(33, 28);
const QSize kWideButtonSize(117, 44);
const int kShapeRadius = 17;

// A member-site page by path and query; the site comes from the
// installation, every value encoded.
QUrl memberPage(const QString &action)
{
    QUrl url(InstallationConfig::instance().memberSite());
    url.setPath(url.path() + QStringLiteral("/login/index.php"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("m"), QStringLiteral("user"));
    query.addQueryItem(QStringLiteral("a"), action);
    url.setQuery(query);
    return url;
}

} // namespace

LoginUI::LoginUI(QDialog *parent)
    : QDialog(parent)
    , m_pictureFolder(BundlePaths::thirdPartyDir() + QStringLiteral("/Login/"))
    , m_login(new CLogin)
{
    m_login->setParent(this);
    // Without a selector the rule reaches the child widgets too, so a control that wants a border
    // needs a style sheet of its own, as the password field has.
    setStyleSheet(QStringLiteral("border : 0px"));
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QStringLiteral("登录"));
    buildControls();
    // Before the connections: filling in the saved account clears nothing.
    fillFromSavedAccounts();
    // Enter then presses the login button; with no default set, QDialog picks a push button itself
    // when it is shown.
    m_loginButton->setDefault(true);
    connectControls();
    // Moves without a button held reach only widgets with mouse tracking. The labels pass them on
    // to mouseMoveEvent, which needs them to switch the cursor over the links.
    setMouseTracking(true);
    m_background->setMouseTracking(true);
    m_register->setMouseTracking(true);
    m_findPassword->setMouseTracking(true);
    resize(kDialogSize);
}

QObject *LoginUI::LoginBe() const
{
    return m_login;
}

void LoginUI::DelLoginUI()
{
    // Needs a dialog made with new; nothing of it may be used afterwards, and that includes the
    // object LoginBe() handed out, which is its child.
    delete this;
}

QUrl LoginUI::registerPage()
{
    return memberPage(QStringLiteral("userreg"));
}

QUrl LoginUI::findPasswordPage()
{
    return memberPage(QStringLiteral("findpassword"));
}

void LoginUI::buildControls()
{
    const QString folder = m_pictureFolder;
    const auto picture = [&](const QString &name, const QString &objectName, int x, int y) {
        auto *label = new QLabel(m_background);
        label->setObjectName(objectName);
        const QPixmap pixmap(folder + name);
        label->setPixmap(pixmap);
        // A picture that fails to load gets an empty rectangle, which contains no point, so a link
        // or tick caption without its picture cannot be clicked.
        label->setGeometry(QRect(QPoint(x, y), pixmap.isNull() ? QSize(0, 0) : pixmap.size()));
        return label;
    };
    const auto button = [&](const QString &objectName, const QString &normal, const QString &over,
                            const QString &pressed, QPoint at, QSize size) {
        auto *result = new QPushButton(m_background);
        result->setObjectName(objectName);
        result->setStyleSheet(WindowShape::pictureButtonStyle(folder, normal, over, pressed));
        result->setGeometry(QRect(at, size));
        result->setFocusPolicy(Qt::NoFocus);
        return result;
    };

    m_background = new QLabel(this);
    m_background->setObjectName(QStringLiteral("background"));
    const QPixmap face(folder + QStringLiteral("login_bg0.png"));
    m_background->setPixmap(face);
    // The controls are children of the background and are clipped to it, so a missing picture must
    // not shrink it. At (0, 0) its coordinates equal the dialog's, which the hit tests in the
    // mouse handlers rely on.
    m_background->setGeometry(QRect(QPoint(0, 0), face.isNull() ? kDialogSize : face.size()));

    picture(QStringLiteral("login_title.png"), QStringLiteral("titleLabel"), TITLEPOSX, TITLEPOSY);
    m_close = button(QStringLiteral("closeButton"), QStringLiteral("setting_top_l_nor.png"),
                     QStringLiteral("setting_top_l_over.png"), QStringLiteral("setting_top_l_clickr.png"),
                     QPoint(CLOSEPOSX, CLOSEPOSY), kCloseSize);
    m_minimize = button(QStringLiteral("minimizeButton"), QStringLiteral("setting_top_r_nor.png"),
                        QStringLiteral("setting_top_r_over.png"), QStringLiteral("setting_top_r_click.png"),
                        QPoint(MINIPOSX, MINIPOSY), kMinimizeSize);

    QLabel *nameCaption = picture(QStringLiteral("login_09.png"), QStringLiteral("usernameCaption"),
                                  USERNAMEPOSX, USERNAMEPOSY);
    m_username = new CustomComboBox(m_background);
    m_username->setObjectName(QStringLiteral("usernameBox"));
    m_username->setGeometry(INPUTUSERNAMEPOSX, INPUTUSERNAMEPOSY, INPUTWIGHT, INPUTHIGH);
    nameCaption->setBuddy(m_username);
    m_register = picture(QStringLiteral("login_03.png"), QStringLiteral("registerLabel"), REGISTPOSX, REGISTPOSY);

    QLabel *passwordCaption = picture(QStringLiteral("login_04.png"), QStringLiteral("passwordCaption"),
                                      PASSWDLABELPOSX, PASSWDLABELPOSY);
    m_password = new QLineEdit(m_background);
    m_password->setObjectName(QStringLiteral("passwordEdit"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setGeometry(PASSWDEDITPOSX, PASSWDEDITPOSY, PASSWDWIGHT, PASSWDHIGH);
    m_password->setStyleSheet(QStringLiteral("QLineEdit{border:1px solid rgb(190,190,190);border-radius:5px;"
                                             "padding:0 8px;color:rgb(104,104,104);background:white;}"));
    passwordCaption->setBuddy(m_password);
    m_findPassword = picture(QStringLiteral("login_05.png"), QStringLiteral("findPasswordLabel"),
                             FORGETPASSWDLABELPOSX, FORGETPASSWDLABELPOSY);

    m_remember = new QCheckBox(m_background);
    m_remember->setObjectName(QStringLiteral("rememberBox"));
    m_remember->move(REMEMBERCHECKPOSX, REMEMBERCHECKPOSY);
    // No layout sizes the box, so it takes its own size hint. Its caption is a separate picture 20
    // pixels to the right (x 44 and 64), which is why the mouse handlers have to toggle it.
    m_remember->adjustSize();
    m_rememberPicture = picture(QStringLiteral("login_rememberpasswd.png"), QStringLiteral("rememberLabel"),
                                REMEMBERLABELPOSX, REMEMBERLABELPOSY);
    m_autoLogin = new QCheckBox(m_background);
    m_autoLogin->setObjectName(QStringLiteral("autoLoginBox"));
    m_autoLogin->move(AUTOLOGINCHECKPOSX, AUTOLOGINCHECKPOSY);
    m_autoLogin->adjustSize();
    m_autoLoginPicture = picture(QStringLiteral("login_autologin.png"), QStringLiteral("autoLoginLabel"),
                                 AUTOLOGINLABELPOSX, AUTOLOGINLABELPOSY);

    m_loginButton = button(QStringLiteral("loginButton"), QStringLiteral("login_07_nor.png"),
                           QStringLiteral("login_07_over.png"), QStringLiteral("login_07_click.png"),
                           QPoint(LOGINBUTTONPOSX, LOGINBUTTONPOSY), kWideButtonSize);
    m_cancel = button(QStringLiteral("cancelButton"), QStringLiteral("login_08_nor.png"),
                      QStringLiteral("login_08_over.png"), QStringLiteral("login_08_click.png"),
                      QPoint(CANCELLOGINBUTTONPOSX, CANCELLOGINBUTTONPOSY), kWideButtonSize);
}

void LoginUI::fillFromSavedAccounts()
{
    const QStringList names = m_login->GetUsrLst();
    m_username->SetData(names);
    if (!names.isEmpty())
        m_username->setEditText(m_login->GetDafualtLogin());
    const QString name = m_username->currentText();
    if (name.isEmpty())
        return;
    const bool remembered = m_login->IsRemberAccount(name);
    if (remembered) {
        const QString password = m_login->GetPasswd(name);
        if (!password.isEmpty())
            m_password->setText(password);
    }
    m_autoLogin->setChecked(m_login->IsAutoLogin(name));
    m_remember->setChecked(remembered);
}

void LoginUI::connectControls()
{
    // Escape closes through QDialog's reject() and passes these handlers by, so it sends neither
    // sendShowFramer nor sendCancelLogin.
    connect(m_close, &QPushButton::clicked, this, [this] {
        close();
        emit sendShowFramer();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        receiveCancelLogin();
        emit sendShowFramer();
    });
    connect(m_minimize, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(m_loginButton, &QPushButton::clicked, this, &LoginUI::SlotLogin);
    // Each box drives the other: ticking auto-login with both off also ticks remember, and
    // unticking remember with both on also unticks auto-login. It cannot loop, because
    // stateChanged comes only on a real change and each slot ignores the opposite direction.
    connect(m_autoLogin, &QCheckBox::stateChanged, this, &LoginUI::SetRemPassCheck);
    connect(m_remember, &QCheckBox::stateChanged, this, &LoginUI::SetAutoLoginCheck);
    // Choosing another saved name from the list fires both of these: the edit text changes first
    // and clears the fields, then textActivated fills them for the new name.
    connect(m_username, &QComboBox::editTextChanged, this, &LoginUI::SlotClearPasswd);
    connect(m_username, &QComboBox::textActivated, this, &LoginUI::SlotSetPasswd);
    connect(m_username, &CustomComboBox::removeUser, this, &LoginUI::SlotRemoveUser);
    connect(m_login, &CLogin::sendHideLoginUi, this, &LoginUI::receiceHideWindow);
    connect(m_login, &CLogin::LoginFail, this, &LoginUI::SlotClearPasswd);
    connect(m_login, &CLogin::PasswordError, this, &LoginUI::SlotClearPasswd);
}

void LoginUI::SlotLogin()
{
    // Only the name is trimmed; spaces in a password count.
    const QString name = m_username->currentText().trimmed();
    const QString password = m_password->text();
    if (name.isEmpty()) {
        PromptProvider::current()->warning(nullptr, QStringLiteral("提示"), QStringLiteral("请输入用户名 !"));
        return;
    }
    if (password.isEmpty()) {
        PromptProvider::current()->warning(nullptr, QStringLiteral("提示"), QStringLiteral("请输入密码 !"));
        return;
    }
    // The ticks as the user left them: listing the name may touch the field.
    const bool savePass = m_remember->isChecked();
    const bool autoLogin = m_autoLogin->isChecked();
    // Hiding ends the opener's modal run; the opener then destroys the dialog.
    hide();
    // Hiding does not return to the opener yet: its modal loop ends only after this slot does, so
    // the calls below still have a dialog to work on.
    emit login();
    // A changed edit text here runs SlotClearPasswd, which is why Login gets the copies taken
    // above and not the fields.
    m_username->AddUsername(name, 0);
    m_login->Login(name, password, savePass, autoLogin);
}

void LoginUI::SlotSetPasswd(const QString &name)
{
    const bool autoLogin = m_login->IsAutoLogin(name);
    const bool remembered = m_login->IsRemberAccount(name);
    if (remembered)
        m_password->setText(m_login->GetPasswd(name));
    // The order settles mixed settings: auto-login on with remember off first ticks both boxes
    // through SetRemPassCheck, then setChecked(false) on remember unticks both, so auto-login does
    // not stay on alone.
    m_autoLogin->setChecked(autoLogin);
    m_remember->setChecked(remembered);
}

// Runs on each change of the name text as well as on LoginFail and PasswordError, so a password
// typed for one name is not sent with another. The argument is not used.
void LoginUI::SlotClearPasswd(const QString &)
{
    m_password->clear();
    m_autoLogin->setChecked(false);
    m_remember->setChecked(false);
}

void LoginUI::SlotRemoveUser(const QString &name)
{
    if (!name.isEmpty())
        m_login->RemoveUser(name);
}

void LoginUI::SetRemPassCheck(int state)
{
    if (state != Qt::Unchecked)
        m_remember->setChecked(true);
}

void LoginUI::SetAutoLoginCheck(int state)
{
    if (state == Qt::Unchecked)
        m_autoLogin->setChecked(false);
}

void LoginUI::receiceHideWindow()
{
    close();
    emit sendShowFramer();
}

void LoginUI::receiveCancelLogin()
{
    // Directly connected listeners hear of the cancel before the window closes. sendShowFramer is
    // left to the cancel button's handler, so calling this slot by itself does not send it.
    emit sendCancelLogin(QString());
    close();
}

void LoginUI::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // At 320 by 572 the rectangle is 319 by 568 from (1, 1), leaving out the first column, the
    // first row and the last three rows. It follows the size, so each resize sets it anew.
    WindowShape::setRounded(this, QRect(1, 1, width() - 1, height() - 4), kShapeRadius);
}

void LoginUI::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Presses on the picture labels arrive here too, since a QLabel showing a pixmap leaves them
    // to its parent; the buttons and fields keep theirs.
    const QPoint at = event->pos();
    if (m_register->geometry().contains(at))
        WebLink::open(registerPage());
    else if (m_findPassword->geometry().contains(at))
        WebLink::open(findPasswordPage());
    else if (m_rememberPicture->geometry().contains(at) || m_autoLoginPicture->geometry().contains(at))
        m_tickPicturePressed = true;
    // Measured from the frame's corner because move() places that corner. With the window at (100,
    // 80) a press at (150, 95) stores (50, 15), and dragging to (170, 100) moves the window to
    // (120, 85).
    m_pressOffset = event->globalPos() - frameGeometry().topLeft();
}

void LoginUI::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->pos();
    const bool overLink = m_register->geometry().contains(at) || m_findPassword->geometry().contains(at);
    const Qt::CursorShape shape = overLink ? Qt::PointingHandCursor : Qt::ArrowCursor;
    if (cursor().shape() != shape)
        setCursor(shape);
    // Held down, the left button drags the window from wherever it was
    // pressed outside the controls (the title strip too): the pointer keeps
    // its offset from the window's corner.
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPos() - m_pressOffset);
}

void LoginUI::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The box follows the picture under the pointer at release, so letting go outside both changes
    // nothing. toggle() also fires stateChanged, which keeps the two boxes in step.
    if (m_tickPicturePressed) {
        const QPoint at = event->pos();
        if (m_rememberPicture->geometry().contains(at))
            m_remember->toggle();
        else if (m_autoLoginPicture->geometry().contains(at))
            m_autoLogin->toggle();
    }
    // Cleared after each left release, so a later press elsewhere cannot toggle a box.
    m_tickPicturePressed = false;
}
