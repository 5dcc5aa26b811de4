#pragma once

// The small dialog in which the user adds a song from the network by its
// address, with an optional title and singer. Its tool bar shows it and
// hides it again when it asks to be closed.

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

class AddUrl : public QWidget
{
    Q_OBJECT

public:
    explicit AddUrl(QWidget *parent);

    void setCHPic(QString folder);

    // The address check of the OK button: "http://" as typed, and more than
    // the scheme once trimmed.
    static bool isValidUrl(const QString &text);

public slots:
    void respSelected();
    void on_url_lineEdit_textChanged(QString text);

signals:
    void sendAddUrl(QString url, QString song, QString singer);
    void sendClose();

private:
    QLabel *addLabel(const QString &name, const QString &text, int points, const QRect &geometry);
    QLineEdit *addField(const QString &name, const QRect &geometry);
    QPushButton *addButton(const QString &name, const QRect &geometry);
    void clearFields();

    QLabel *m_background;
    QLineEdit *m_url;
    QLineEdit *m_song;
    QLineEdit *m_singer;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPushButton *m_close;
};
