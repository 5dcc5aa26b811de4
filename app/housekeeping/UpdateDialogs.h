#pragma once

// The three windows of an update run: the offer, the download window and
// the up-to-date notice. Frameless, fixed at 509 x 329, drawn from the
// pictures of Resources/3rd/Upgrade/, and dragged with the mouse. They only
// show texts and report the user's buttons; the update controller creates,
// connects and deletes them.

#include <QPoint>
#include <QPointer>
#include <QProgressDialog>
#include <QWidget>

#include <memory>

class QMessageBox;
class QPushButton;

namespace Ui {
class UpdateDialog;
class UpdateProgress;
class VersionMatch;
} // namespace Ui

// A drag by the title band: a press above y 40 starts it, the window's top
// edge never goes above screen y 19.
class TitleBandDrag
{
public:
    void press(QWidget *window, QMouseEvent *event);
    void move(QWidget *window, QMouseEvent *event);
    void release(QWidget *window);

    static constexpr int kBandHeight = 40;
    static constexpr int kTopLimit = 19;

private:
    bool m_dragging = false;
    QPoint m_press;
};

class AutoUpdateDlg : public QWidget
{
    Q_OBJECT
public:
    AutoUpdateDlg(QWidget *parent, QString description);
    ~AutoUpdateDlg() override;

    // The tip always reads the same; the text is not shown.
    void setQTVersion(const QString &version);

signals:
    void decided();
    void cancel();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::unique_ptr<Ui::UpdateDialog> ui;
    TitleBandDrag m_drag;
};

class UpdateProgressDlg : public QProgressDialog
{
    Q_OBJECT
public:
    // Shows itself at once; the description is not shown.
    UpdateProgressDlg(QWidget *parent, QString description);
    ~UpdateProgressDlg() override;

    QPushButton *closeButton() const { return m_close; }

    // Answers an open quit question with "否".
    void closeQuestion();
    // Hides the window and deletes it later; while its quit question is
    // open, only once the question has returned, so that the question's
    // own event loop never deletes the window under it.
    void dismiss();

signals:
    // The user confirmed leaving the update.
    void finish();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::unique_ptr<Ui::UpdateProgress> ui;
    TitleBandDrag m_drag;
    QPushButton *m_close;
    bool m_adopted = false;
    QPointer<QMessageBox> m_question;
    bool m_asking = false;
    bool m_dismissed = false;
};

class UpdateVersionMatchDlg : public QWidget
{
    Q_OBJECT
public:
    explicit UpdateVersionMatchDlg(QWidget *parent);
    ~UpdateVersionMatchDlg() override;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::unique_ptr<Ui::VersionMatch> ui;
    QPoint m_last;
};
