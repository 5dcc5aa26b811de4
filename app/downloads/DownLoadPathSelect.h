#pragma once

// The save-location dialog: a frameless 338 x 193 window with rounded
// corners, dragged by its top strip, that asks for the download folder and,
// for a single song, the file name. Every way of closing it answers once:
// accept with the fields, anything else as a cancel.

#include <QPoint>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class Ui_DownLoadPathSelect;

class DownLoadPathSelect : public QWidget
{
    Q_OBJECT
public:
    explicit DownLoadPathSelect(QWidget *parent = nullptr);
    ~DownLoadPathSelect() override;

    // Folder-only mode; shows the window.
    void setInfo(const QString &folder);
    // Single-song mode; the caller shows the window.
    void setInfo(const QString &folder, const QString &name);

    static QString withoutTrailingSlashes(QString folder);
    // The name without a trailing ".mp3" in any case.
    static QString withoutMp3(QString name);

    // The controls, for tests and screenshots.
    QComboBox *folderBox() const;
    QLineEdit *nameEdit() const;
    QCheckBox *defaultBox() const;
    QPushButton *acceptButton() const;
    QPushButton *cancelButton() const;
    QPushButton *closeButton() const;
    QPushButton *chooseButton() const;

signals:
    // folder empty: cancelled.
    void answered(QString folder, QString name);

protected:
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private slots:
    void revPathSelect();
    void revDecide();
    void revCancel();

private:
    void answer(const QString &folder, const QString &name);

    Ui_DownLoadPathSelect *ui;

    QPoint m_dragPoint;
    bool m_dragging = false;
    bool m_answered = true;
};
