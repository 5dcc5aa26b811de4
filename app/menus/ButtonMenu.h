#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

class NewPushButton;

// One drop-down button of a list tool bar: a picture button that fills it
// and asks for its drop-down, at a screen point below the button.
class ButtonMenu : public QWidget
{
    Q_OBJECT

public:
    ButtonMenu(QString picName, QWidget *parent = nullptr);
    ~ButtonMenu() override;

    void respChangePic(QString picName);
    NewPushButton *button() const { return m_button; }

public slots:
    void respClicked();

signals:
    void sendClickedMenu(QPoint point);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    NewPushButton *m_button;
    QString m_picName;
};
