#pragma once

// The background frame of the desktop-lyrics window: a frame picture drawn
// as a nine-part border, with a translucent colour filling its inside.

#include <QPoint>
#include <QWidget>

namespace Ui {
class DeskLyricsBgWidget;
}

class DeskLyricsBgWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DeskLyricsBgWidget(QWidget *parent = nullptr);
    ~DeskLyricsBgWidget() override;

    // The style of the colour inside the frame.
    void setOptionStyleSheet(const QString &styleSheet);
    // The bottom-right corner of the colour inside the frame.
    QPoint rightBottomPos() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    Ui::DeskLyricsBgWidget *ui;
};
