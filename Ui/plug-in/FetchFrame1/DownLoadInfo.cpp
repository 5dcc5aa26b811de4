/*
 * Writes the two figures into their labels and places the labels from right to left, each position
 * computed from the text widths just measured.
 */
#include "Ui/plug-in/FetchFrame1/DownLoadInfo.h"

#include "app/core/BundlePaths.h"
#include "ui_DownLoadInfo.h"

namespace {

const int kLine = 30;

} // namespace

DownLoadInfo::DownLoadInfo(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_DownLoadInfo)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The background lies in the bundle, so its style is set here.
    ui->frm->setStyleSheet(QStringLiteral("QFrame#frm{border-image: url(")
                           + BundlePaths::path(QStringLiteral("Resources/3rd/download/d_top_bg.png"))
                           + QStringLiteral(");}"));
}

DownLoadInfo::~DownLoadInfo()
{
    delete ui;
}

void DownLoadInfo::setInfo(int count, float speed)
{
    const int w = width();
    const QString speedText = QString::number(double(speed), 'g', 6);
    const int t = ui->lbspeed->fontMetrics().horizontalAdvance(speedText);
    ui->lbspeed->setMinimumSize(0, 0);
    ui->lbspeed->setFixedSize(t, 20);
    ui->lbspeed->setText(speedText);
    // The speed keeps 41 pixels to the right edge, and lbtip starts 160 before it. With a width of
    // 491, a speed 40 wide and a count 14 wide, the speed lands at 410, lbtip at 250, the count at
    // 236 and lbtotal at 206.
    ui->lbspeed->move(w - t - 41, kLine);
    ui->lbtip->move(w - t - 201, kLine);

    const QString countText = QString::number(count);
    const int c = ui->lbnumber->fontMetrics().horizontalAdvance(countText);
    ui->lbnumber->setMinimumSize(0, 0);
    ui->lbnumber->setFixedSize(c, 20);
    ui->lbnumber->setText(countText);
    // Uses lbtip's new x, so lbtip must be moved first.
    ui->lbnumber->move(ui->lbtip->x() - c, kLine);
    ui->lbtotal->move(ui->lbtip->x() - c - 30, kLine);
}
