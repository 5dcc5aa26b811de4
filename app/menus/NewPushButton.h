#pragma once

#include <QString>
#include <QWidget>

namespace Ui {
class NewPushButton;
}

// A picture button drawn from three pictures that share a base name, the
// given name up to its last "_": the base followed by "_nor", "_over" and
// "_click" (normal, hover, pressed). It reports a left click.
class NewPushButton : public QWidget
{
    Q_OBJECT

public:
    NewPushButton(QString picName, QWidget *parent = nullptr);
    explicit NewPushButton(QWidget *parent = nullptr);
    ~NewPushButton() override;

    QString pictureName() const { return m_picName; }

public slots:
    void respChangePic(QString picName);

signals:
    void sendClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString pictureBase() const;
    void showOnly(const char *state);

    Ui::NewPushButton *ui;
    QString m_picName;
};
