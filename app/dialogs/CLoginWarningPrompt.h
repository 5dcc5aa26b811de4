#pragma once

// "Log in first": a small frameless prompt with a log-in and a cancel
// button, shown when songs are to go to a favourite list while nobody is
// logged in. It only reports the choice. Rounded, application-modal, and
// dragged by pressing anywhere outside its buttons.

#include "app/dialogs/WindowShape.h"

#include <QWidget>

class QPushButton;
class Ui_CLoginWarningPrompt;

class CLoginWarningPrompt : public QWidget
{
    Q_OBJECT

public:
    explicit CLoginWarningPrompt(QWidget *parent);
    ~CLoginWarningPrompt() override;

    QPushButton *loginButton() const;
    QPushButton *cancelButton() const;

signals:
    // true: the user wants to log in; false: cancel.
    void sigLogin(bool login);

private slots:
    void slotLogin();
    void slotCancel();

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Ui_CLoginWarningPrompt *ui;
    HandDrag m_drag;
};
