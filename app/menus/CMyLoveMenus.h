#pragma once

// The tool bar under the favourites tab: the local list's bar with a
// logged-in layout of its own, where a shrink or pop-out button at the left
// asks the owner to hide or show the column of list names.

#include "app/menus/FourButtonMenu.h"

class QPushButton;

class CMyLoveMenus : public FourButtonMenu
{
    Q_OBJECT

public:
    CMyLoveMenus(QString folder, QWidget *parent);

    void setLogState(bool loggedIn);
    void setOnlineLayout();
    void setOffLineLayout();
    void respChangePic(QString root) override;

    QPushButton *popOutButton() const { return m_popOut; }
    QPushButton *shrinkButton() const { return m_shrink; }

signals:
    // True: hide the column of list names; false: show it.
    void sendClicked(bool hide);

protected slots:
    void slotPopOutClick();
    void slotShrinkClick();

protected:
    void changeButtonPictures(const QString &root) override;

private:
    struct Place
    {
        int x;
        int width;
        const char *picture;
    };
    void layOut(const Place (&places)[4]);
    void styleToggles(const QString &pictures);

    QPushButton *m_popOut;
    QPushButton *m_shrink;
};
