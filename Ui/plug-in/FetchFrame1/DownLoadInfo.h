#pragma once

// The panel's information bar: a line of explanation and, right-aligned,
// "共有" <running count> "歌曲正在下载，下载总速度" <speed> "kb/s"; the
// numbers and the texts before them shift left as the numbers grow.

#include <QWidget>

class Ui_DownLoadInfo;

class DownLoadInfo : public QWidget
{
    Q_OBJECT
public:
    explicit DownLoadInfo(QWidget *parent = nullptr);
    ~DownLoadInfo() override;

    void setInfo(int count, float speed);

private:
    Ui_DownLoadInfo *ui;
};
