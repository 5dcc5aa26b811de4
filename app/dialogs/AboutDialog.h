#pragma once

// The about box: one picture with the logo, the product name and the
// version, the link to the service's web site, the copyright line and a
// close button. Frameless; dragged with the left button anywhere on the
// picture. The controller window keeps one and shows it on every about
// command.

#include <QDialog>
#include <QPoint>

class Ui_AboutDialog;

class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent);
    ~AboutDialog() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    Ui_AboutDialog *ui;
    QPoint m_dragOffset;
};
