#include "app/dialogs/FavoriteDeleteDialog.h"

#include "ui_FavoriteDeleteDialog.h"

FavoriteDeleteDialog::FavoriteDeleteDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_FavoriteDeleteDialog)
{
    ui->setupUi(this);
    QFont font = ui->label->font();
    // Twelve points on the Mac, where a point is a pixel.
    font.setPixelSize(12);
    ui->label->setFont(font);

    connect(ui->pushButton_ok, &QPushButton::clicked, this, &FavoriteDeleteDialog::accept);
    connect(ui->pushButton_cancel, &QPushButton::clicked, this, &FavoriteDeleteDialog::reject);
}

FavoriteDeleteDialog::~FavoriteDeleteDialog()
{
    delete ui;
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
