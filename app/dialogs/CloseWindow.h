#pragma once

// The close prompt: quit the player or minimise it, with a tick box that
// keeps the choice for later closes. The choice starts from the one stored
// last; OK stores it and carries it out.

#include <QDialog>

class QCheckBox;
class QRadioButton;

class CloseWindow : public QDialog
{
    Q_OBJECT
public:
    explicit CloseWindow(QWidget *parent = nullptr);

    QRadioButton *quitChoice() const { return m_quit; }
    QRadioButton *minimizeChoice() const { return m_minimize; }
    QCheckBox *dontAskAgain() const { return m_dontAsk; }

signals:
    void MiniSize();

private slots:
    void SlotOk();

private:
    QRadioButton *m_minimize;
    QRadioButton *m_quit;
    QCheckBox *m_dontAsk;
};
