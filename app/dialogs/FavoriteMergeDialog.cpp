/*
 * Turns a click on one of the three buttons into a code sent through SignalConflictOption;
 * QDialog's own reject() is not overridden, so Escape hides the dialog without sending one.
 */
#include "app/dialogs/FavoriteMergeDialog.h"

#include "ui_FavoriteMergeDialog.h"

#include <QDateTime>

FavoriteMergeDialog::FavoriteMergeDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_FavoriteMergeDialog)
{
    QFont font = this->font();
    // Twelve points on the Mac, where a point is a pixel.
    font.setPixelSize(12);
    setFont(font);
    ui->setupUi(this);

    connect(ui->pushButton_merge, &QPushButton::clicked, this, &FavoriteMergeDialog::slotMerge);
    connect(ui->pushButton_cover, &QPushButton::clicked, this, &FavoriteMergeDialog::slotCover);
    connect(ui->pushButton_cancel, &QPushButton::clicked, this, &FavoriteMergeDialog::slotCancel);
}

FavoriteMergeDialog::~FavoriteMergeDialog()
{
    delete ui;
}

void FavoriteMergeDialog::SetLastUpdateTime(const QDateTime &time)
{
    ui->label_updateTime->setText(time.toString());
}

void FavoriteMergeDialog::slotMerge() { answer(300); }
void FavoriteMergeDialog::slotCover() { answer(301); }
void FavoriteMergeDialog::slotCancel() { answer(302); }

void FavoriteMergeDialog::answer(int code)
{
    emit SignalConflictOption(code);
    // Deferred, because this runs inside the clicked signal of a button the dialog owns; deleting
    // at once would destroy that button during its own call.
    deleteLater();
}
