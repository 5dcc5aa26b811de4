/*
 * Dresses the form in pictures from the bundle and turns a click on either button into one
 * sigLogin() that carries the answer. The slots only emit: they neither hide nor close the prompt,
 * so that is left to the receiver of the signal. Once closed, the object deletes itself, so no
 * pointer to it may be used after that. Dragging goes through m_drag, which needs the press, the
 * moves and the release alike.
 */
#include "app/dialogs/CLoginWarningPrompt.h"

#include "app/core/BundlePaths.h"
#include "app/dialogs/WindowShape.h"
#include "ui_CLoginWarningPrompt.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

CLoginWarningPrompt::CLoginWarningPrompt(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint)
    , ui(new Ui_CLoginWarningPrompt)
{
    ui->setupUi(this);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    for (QLabel *label : {ui->bgLabel, ui->warningFlagLabel})
        label->clear();
    // The captions are emptied because the button pictures would otherwise have text drawn over
    // them.
    ui->loginBtn->setText(QString());
    ui->cancelBtn->setText(QString());
    QFont font = ui->warningTextLabel->font();
    font.setPixelSize(15);  // fifteen Mac points, where a point is a pixel
    ui->warningTextLabel->setFont(font);

    // The pictures lie in the bundle, so their styles are set here.
    const QString folder = BundlePaths::thirdPartyDir() + QStringLiteral("/Playlist/login/");
    ui->bgLabel->setStyleSheet(QStringLiteral("background-image:url(%1loginwarning.png);").arg(folder));
    ui->warningFlagLabel->setStyleSheet(QStringLiteral("border-image:url(%1warning.png);").arg(folder));
    ui->loginBtn->setStyleSheet(WindowShape::pictureButtonStyle(folder, QStringLiteral("loginprompt_nor.png"),
                                                                QStringLiteral("loginprompt_over.png"),
                                                                QStringLiteral("loginprompt_click.png")));
    ui->cancelBtn->setStyleSheet(WindowShape::pictureButtonStyle(folder, QStringLiteral("cancel_nor.png"),
                                                                 QStringLiteral("cancel_over.png"),
                                                                 QStringLiteral("cancel_click.png")));
    resize(293, 168);
    // Must follow resize(), since rect() is then 293 by 168; lower() puts the picture behind its
    // sibling widgets.
    ui->bgLabel->setGeometry(rect());
    ui->bgLabel->lower();

    connect(ui->loginBtn, &QPushButton::clicked, this, &CLoginWarningPrompt::slotLogin);
    connect(ui->cancelBtn, &QPushButton::clicked, this, &CLoginWarningPrompt::slotCancel);
}

CLoginWarningPrompt::~CLoginWarningPrompt()
{
    // Frees only the form's record of pointers; the widgets are children of this one and go with
    // it.
    delete ui;
}

QPushButton *CLoginWarningPrompt::loginButton() const
{
    return ui->loginBtn;
}

QPushButton *CLoginWarningPrompt::cancelButton() const
{
    return ui->cancelBtn;
}

void CLoginWarningPrompt::slotLogin()
{
    emit sigLogin(true);
}

void CLoginWarningPrompt::slotCancel()
{
    emit sigLogin(false);
}

void CLoginWarningPrompt::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shaped anew at each show from the current size: at 293 by 168 the rectangle is 293 by 167,
    // leaving out the bottom row.
    WindowShape::setRounded(this, QRect(0, 0, width(), height() - 1), 17, 10);
}

void CLoginWarningPrompt::mousePressEvent(QMouseEvent *event)
{
    m_drag.press(this, event);
}

void CLoginWarningPrompt::mouseMoveEvent(QMouseEvent *event)
{
    m_drag.move(this, event);
}

void CLoginWarningPrompt::mouseReleaseEvent(QMouseEvent *)
{
    m_drag.release(this);
}
