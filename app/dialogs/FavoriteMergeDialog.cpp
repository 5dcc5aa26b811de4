#include "app/dialogs/FavoriteMergeDialog.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FavoriteMergeDialog::FavoriteMergeDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FavoriteMergeDialog"));
    setWindowTitle(QStringLiteral("Dialog"));
    setFixedSize(330, 120);
    QFont font = this->font();
    // Twelve points on the Mac, where a point is a pixel.
    font.setPixelSize(12);
    setFont(font);

    auto *question = new QLabel(QStringLiteral("你的服务器列表与当前播放列表不一致"), this);
    auto *updatedAt = new QLabel(QStringLiteral("服务器列表更新于:"), this);
    m_updateTime = new QLabel(QStringLiteral("2010-12-02 13:01"), this);
    m_updateTime->setObjectName(QStringLiteral("label_updateTime"));

    auto *merge = new QPushButton(QStringLiteral("合并"), this);
    merge->setObjectName(QStringLiteral("pushButton_merge"));
    auto *cover = new QPushButton(QStringLiteral("覆盖"), this);
    cover->setObjectName(QStringLiteral("pushButton_cover"));
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("pushButton_cancel"));
    for (QPushButton *button : {merge, cover, cancel})
        button->setAutoDefault(false);

    auto *timeRow = new QHBoxLayout;
    timeRow->addWidget(updatedAt);
    timeRow->addWidget(m_updateTime, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(merge);
    buttons->addWidget(cover);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addLayout(timeRow);
    layout->addLayout(buttons);

    connect(merge, &QPushButton::clicked, this, &FavoriteMergeDialog::slotMerge);
    connect(cover, &QPushButton::clicked, this, &FavoriteMergeDialog::slotCover);
    connect(cancel, &QPushButton::clicked, this, &FavoriteMergeDialog::slotCancel);
}

void FavoriteMergeDialog::SetLastUpdateTime(const QDateTime &time)
{
    m_updateTime->setText(time.toString());
}

void FavoriteMergeDialog::slotMerge() { answer(300); }
void FavoriteMergeDialog::slotCover() { answer(301); }
void FavoriteMergeDialog::slotCancel() { answer(302); }

void FavoriteMergeDialog::answer(int code)
{
    emit SignalConflictOption(code);
    deleteLater();
}
