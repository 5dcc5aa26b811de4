#pragma once

// Stands in an empty local list: a logo and an add-song button, centred at
// every size.

#include <QWidget>

namespace Ui {
class NoSongPromptUI;
}

class NoSongPromptUI : public QWidget
{
    Q_OBJECT

public:
    explicit NoSongPromptUI(QWidget *parent);
    ~NoSongPromptUI() override;

    // folder: the resources folder (Contents/Resources/3rd).
    void setBGPic(QString folder);

signals:
    void sendAddSong();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void clearTexts();

    Ui::NoSongPromptUI *ui;
};
