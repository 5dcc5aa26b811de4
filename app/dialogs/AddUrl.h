#pragma once

// Adds a song from the network by its address, with an optional title and
// singer. A frameless, rounded window in the skin's pictures, moved by
// dragging; the list tool bars create it hidden, show it from their "add"
// drop-down and hide it when it asks to close.

#include "app/dialogs/WindowShape.h"

#include <QWidget>

class Ui_AddUrl;

class AddUrl : public QWidget
{
    Q_OBJECT
public:
    explicit AddUrl(QWidget *parent = nullptr);
    ~AddUrl() override;

    // Takes the pictures of the skin folder's Playlist/menu/.
    void setCHPic(QString skinFolder);

    // The address check of the OK button, as the service takes it: plain
    // http with the scheme in small letters, as typed, and more than the
    // scheme once trimmed.
    static bool isValidUrl(const QString &text);

signals:
    // A checked entry, the texts as typed.
    void sendAddUrl(QString url, QString song, QString singer);
    // The dialog asks to be hidden.
    void sendClose();

public slots:
    // The confirm or cancel button was released.
    void respSelected();
    void on_url_lineEdit_textChanged(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    Ui_AddUrl *ui;
    HandDrag m_drag;
};
