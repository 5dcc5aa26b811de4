#include "app/dialogs/FavoriteDeleteDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FavoriteDeleteDialog::FavoriteDeleteDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FavoriteDeleteDialog"));
    setWindowTitle(QStringLiteral("Dialog"));
    setFixedSize(330, 69);

    auto *question = new QLabel(QStringLiteral("列表删除后将无法恢复, 你确定删除吗?"), this);
    QFont font = question->font();
    // Twelve points on the Mac, where a point is a pixel.
    font.setPixelSize(12);
    question->setFont(font);
    question->setFixedSize(241, 31);

    auto *cancel = new QPushButton(QStringLiteral("取消 "), this);
    cancel->setObjectName(QStringLiteral("pushButton_cancel"));
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("pushButton_ok"));
    cancel->setAutoDefault(false);
    ok->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(9, 4, 9, 4);
    layout->addWidget(question, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &FavoriteDeleteDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &FavoriteDeleteDialog::reject);
}

// QDialog's Escape and close handling come through reject() as well.
void FavoriteDeleteDialog::accept() { answer(303); }
void FavoriteDeleteDialog::reject() { answer(302); }

void FavoriteDeleteDialog::answer(int code)
{
    // A click and a close can both arrive before the deferred deletion.
    if (m_answered)
        return;
    m_answered = true;
    emit SignalConflictOption(code);
    deleteLater();
}
