#pragma once

// Stands in the favourites tab while nobody is logged in: a picture that
// asks the user to log in and a login button, centred at every size.

#include <QWidget>

namespace Ui {
class LoginMyFavorite;
}

class LoginMyFavorite : public QWidget
{
    Q_OBJECT

public:
    explicit LoginMyFavorite(QWidget *parent);
    ~LoginMyFavorite() override;

    // folder: the application folder; the pictures lie in its
    // "../Resources/3rd/Playlist/login/".
    void setCHPic(QString folder);

signals:
    void sendLogin();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void layoutChildren(QSize size);
    void clearTexts();

    Ui::LoginMyFavorite *ui;
};
