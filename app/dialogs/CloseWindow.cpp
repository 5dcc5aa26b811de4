#include "app/dialogs/CloseWindow.h"

#include "app/housekeeping/LogManager.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

CloseWindow::CloseWindow(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("提示"));
    setFixedSize(338, 193);

    auto *question = new QLabel(QStringLiteral("您点击了关闭按钮，您想："), this);
    m_minimize = new QRadioButton(QStringLiteral("最小化，不退出程序"), this);
    m_quit = new QRadioButton(QStringLiteral("退出苇音音乐"), this);
    m_dontAsk = new QCheckBox(QStringLiteral("不再提示"), this);
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setDefault(true);

    const bool quits = QSettings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"))
                           .value(QStringLiteral("CloseWindow/quite"), false)
                           .toBool();
    (quits ? m_quit : m_minimize)->setChecked(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_dontAsk);
    buttons->addStretch();
    buttons->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addWidget(m_minimize);
    layout->addWidget(m_quit);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &CloseWindow::SlotOk);
}

void CloseWindow::SlotOk()
{
    QSettings settings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
    if (m_quit->isChecked()) {
        settings.setValue(QStringLiteral("CloseWindow/quite"), true);
        LogManager::getInstnce()->OptionClose();
        QCoreApplication::quit();
    } else {
        settings.setValue(QStringLiteral("CloseWindow/quite"), false);
        emit MiniSize();
    }
    settings.setValue(QStringLiteral("CloseWindow/ShowMessage"), m_dontAsk->isChecked());
    accept();
}
