#include "Ui/plug-in/FetchFrame1/DownLoadInfo.h"

#include "app/core/BundlePaths.h"

#include <QFrame>
#include <QLabel>

namespace {

const QSize kSize(498, 58);
const int kLine = 30;

QLabel *label(QWidget *parent, const char *name, const QString &text, const QColor &colour)
{
    QLabel *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setStyleSheet(QStringLiteral("color: rgb(%1, %2, %3);").arg(colour.red()).arg(colour.green()).arg(colour.blue()));
    return l;
}

} // namespace

DownLoadInfo::DownLoadInfo(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DownLoadInfo"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFixedSize(kSize);
    frm = new QFrame(this);
    frm->setObjectName(QStringLiteral("frm"));
    frm->setGeometry(QRect(QPoint(0, 0), kSize));
    frm->setStyleSheet(QStringLiteral("QFrame#frm{border-image: url(")
                       + BundlePaths::path(QStringLiteral("Resources/3rd/download/d_top_bg.png")) + QStringLiteral(");}"));

    lbinfo = label(this, "lbinfo", QStringLiteral("本地下载提供了下载到本地磁盘的歌曲记录  ，你可以在此查询和管理这些歌曲"),
                   QColor(86, 111, 134));
    lbtotal = label(this, "lbtotal", QStringLiteral("共有"), QColor(17, 17, 17));
    lbnumber = label(this, "lbnumber", QStringLiteral("0"), QColor(220, 0, 0));
    lbtip = label(this, "lbtip", QStringLiteral("歌曲正在下载，下载总速度"), QColor(17, 17, 17));
    lbspeed = label(this, "lbspeed", QStringLiteral("0"), QColor(0, 124, 254));
    lbunit = label(this, "lbunit", QStringLiteral("kb/s"), QColor(17, 17, 17));
    lbinfo->adjustSize();
    lbtotal->setFixedSize(30, 20);
    lbnumber->setMinimumSize(10, 20);
    lbtip->setFixedSize(160, 20);
    lbspeed->setMinimumSize(18, 20);
    lbunit->setFixedSize(41, 20);

    const int w = width() - 1;
    lbinfo->move(6, 6);
    lbtotal->move(w - 256, kLine);
    lbnumber->setGeometry(w - 226, kLine, 10, 20);
    lbtip->move(w - 216, kLine);
    lbspeed->setGeometry(w - 56, kLine, 18, 20);
    lbunit->move(w - 40, kLine);
}

void DownLoadInfo::setInfo(int count, float speed)
{
    const int w = width();
    const QString speedText = QString::number(double(speed), 'g', 6);
    const int t = lbspeed->fontMetrics().horizontalAdvance(speedText);
    lbspeed->setMinimumSize(0, 0);
    lbspeed->setFixedSize(t, 20);
    lbspeed->setText(speedText);
    lbspeed->move(w - t - 41, kLine);
    lbtip->move(w - t - 201, kLine);

    const QString countText = QString::number(count);
    const int c = lbnumber->fontMetrics().horizontalAdvance(countText);
    lbnumber->setMinimumSize(0, 0);
    lbnumber->setFixedSize(c, 20);
    lbnumber->setText(countText);
    lbnumber->move(lbtip->x() - c, kLine);
    lbtotal->move(lbtip->x() - c - 30, kLine);
}
