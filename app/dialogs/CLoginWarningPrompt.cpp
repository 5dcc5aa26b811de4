#include "app/dialogs/CLoginWarningPrompt.h"

#include "app/core/BundlePaths.h"
#include "app/dialogs/WindowShape.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

CLoginWarningPrompt::CLoginWarningPrompt(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("CLoginWarningPrompt"));
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(293, 168);
    const QString folder = BundlePaths::thirdPartyDir() + QStringLiteral("/Playlist/login/");

    auto *background = new QLabel(this);
    background->setObjectName(QStringLiteral("bgLabel"));
    background->setGeometry(rect());
    background->setStyleSheet(QStringLiteral("background-image:url(%1loginwarning.png);").arg(folder));
    auto *flag = new QLabel(this);
    flag->setObjectName(QStringLiteral("warningFlagLabel"));
    flag->setGeometry(60, 38, 55, 59);
    flag->setStyleSheet(QStringLiteral("border-image:url(%1warning.png);").arg(folder));
    auto *text = new QLabel(QStringLiteral("请登录后操作!"), this);
    text->setObjectName(QStringLiteral("warningTextLabel"));
    text->setGeometry(130, 51, 120, 31);
    QFont font = text->font();
    font.setPixelSize(15);  // fifteen Mac points, where a point is a pixel
    text->setFont(font);

    m_login = new QPushButton(this);
    m_login->setObjectName(QStringLiteral("loginBtn"));
    m_login->setGeometry(32, 105, 98, 39);
    m_login->setStyleSheet(WindowShape::pictureButtonStyle(folder, QStringLiteral("loginprompt_nor.png"),
                                                           QStringLiteral("loginprompt_over.png"),
                                                           QStringLiteral("loginprompt_click.png")));
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("cancelBtn"));
    m_cancel->setGeometry(160, 105, 98, 39);
    m_cancel->setStyleSheet(WindowShape::pictureButtonStyle(folder, QStringLiteral("cancel_nor.png"),
                                                            QStringLiteral("cancel_over.png"),
                                                            QStringLiteral("cancel_click.png")));
    background->lower();

    connect(m_login, &QPushButton::clicked, this, &CLoginWarningPrompt::slotLogin);
    connect(m_cancel, &QPushButton::clicked, this, &CLoginWarningPrompt::slotCancel);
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
