#pragma once

// The login dialog: a frameless, rounded window with the user-name field
// (a drop-down of the saved accounts), the masked password field, the
// remember-password and auto-login ticks, log-in, cancel, close and minimise
// buttons, and the member site's register and find-password links. It hands
// name, password and ticks to its own login facade and announces nothing of
// the outcome: the main window does.

#include <QDialog>
#include <QPoint>

class CLogin;
class CustomComboBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QUrl;

class LoginUI : public QDialog
{
    Q_OBJECT
public:
    explicit LoginUI(QDialog *parent = nullptr);

    // The login facade, for the opener's connections.
    QObject *LoginBe() const;
    // Destroys the dialog; the opener calls it once the modal run is over.
    void DelLoginUI();

    // The member site's pages that the links open.
    static QUrl registerPage();
    static QUrl findPasswordPage();

    CustomComboBox *usernameBox() const { return m_username; }
    QLineEdit *passwordEdit() const { return m_password; }
    QCheckBox *rememberBox() const { return m_remember; }
    QCheckBox *autoLoginBox() const { return m_autoLogin; }

signals:
    void login();
    // Cancel button; the text is always empty.
    void sendCancelLogin(QString text);
    // Closed through the close or cancel button, or after a login succeeded.
    void sendShowFramer();

public slots:
    void SlotLogin();
    void SlotSetPasswd(const QString &name);
    void SlotClearPasswd(const QString &);
    void SlotRemoveUser(const QString &name);
    // Ticking auto-login ticks remember.
    void SetRemPassCheck(int state);
    // Unticking remember unticks auto-login.
    void SetAutoLoginCheck(int state);
    void receiceHideWindow();
    void receiveCancelLogin();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void buildControls();
    void fillFromSavedAccounts();
    void connectControls();

    QString m_pictureFolder;
    CLogin *m_login;

    QLabel *m_background = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_minimize = nullptr;
    CustomComboBox *m_username = nullptr;
    QLineEdit *m_password = nullptr;
    QLabel *m_register = nullptr;
    QLabel *m_findPassword = nullptr;
    QCheckBox *m_remember = nullptr;
    QLabel *m_rememberPicture = nullptr;
    QCheckBox *m_autoLogin = nullptr;
    QLabel *m_autoLoginPicture = nullptr;
    QPushButton *m_loginButton = nullptr;
    QPushButton *m_cancel = nullptr;

    // The pointer's offset from the window's corner at the last left press.
    QPoint m_pressOffset;
    bool m_tickPicturePressed = false;
};
