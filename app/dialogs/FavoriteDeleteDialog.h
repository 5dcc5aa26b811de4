#pragma once

// Asks whether a favourite list may really be deleted: accepting answers
// 303, anything else (cancel, Escape, the window's close button) 302; after
// its one answer the prompt goes away.

#include <QDialog>

class Ui_FavoriteDeleteDialog;

class FavoriteDeleteDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FavoriteDeleteDialog(QWidget *parent = nullptr);
    ~FavoriteDeleteDialog() override;

    void accept() override;
    void reject() override;

signals:
    void SignalConflictOption(int code);

private:
    void answer(int code);

    Ui_FavoriteDeleteDialog *ui;
    bool m_answered = false;
};
