#pragma once

// The close prompt: quit the player or minimise it to the tray, with a tick
// box that keeps the choice for later closes. A frameless, rounded window
// drawn from the pictures of Resources/3rd/close, moved by dragging.

#include <QDialog>
#include <QPoint>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

class CloseWindow : public QDialog
{
    Q_OBJECT
public:
    explicit CloseWindow(QWidget *parent = nullptr);

    QRadioButton *quitChoice() const { return m_quit; }
    QRadioButton *minimizeChoice() const { return m_minimize; }
    QCheckBox *dontAskAgain() const { return m_dontAsk; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    // The user chose to minimise.
    void MiniSize();

private slots:
    void receiceOkButton_clicked();
    void receiceCancelButton_clicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    QLabel *m_background;
    QLabel *m_title;
    QRadioButton *m_minimize;
    QRadioButton *m_quit;
    QCheckBox *m_dontAsk;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPoint m_pressPos;
    bool m_dragging = false;
};
