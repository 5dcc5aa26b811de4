#pragma once

// A 23 x 20 picture button with a second picture that shows while the
// pointer is over it.

#include <QWidget>

namespace Ui {
class UserButton;
}

class UserButton : public QWidget
{
    Q_OBJECT
public:
    explicit UserButton(QWidget *parent = nullptr);
    ~UserButton() override;

    // The button's picture file.
    void setIcon(const QString &path);

signals:
    void sendClicked();

public slots:
    void on_pushButton_clicked();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    Ui::UserButton *ui;
};
