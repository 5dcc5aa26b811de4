/*
 * Builds the prompt by hand, without a form, and preselects the radio button that matches the
 * stored choice. OK writes the choice and the tick box to the settings and then either quits the
 * application or emits MiniSize(); Cancel stores nothing and emits nothing. The controls are
 * children of the background label, so they are placed in its coordinates and clipped to its size.
 * The window is dragged by the press, move and release handlers, which share m_pressPos and
 * m_dragging.
 */
#include "app/dialogs/CloseWindow.h"

#include "app/core/BundlePaths.h"
#include "app/core/CloseChoice.h"
#include "app/core/SettingsStore.h"
#include "app/dialogs/WindowShape.h"
#include "app/housekeeping/LogManager.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>

namespace {

QString picture(const QString &name)
{
    return BundlePaths::path(QStringLiteral("Resources/3rd/close/") + name);
}

// Each picture's path is looked up on its own: the bundle's names may differ
// in case.
QString buttonStyle(const QString &normal, const QString &hover, const QString &pressed)
{
    return WindowShape::pictureButtonStyle(QString(), picture(normal), picture(hover), picture(pressed));
}

// Fourteen points on the Mac, where a point is a pixel.
QFont songti14Bold()
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(14);
    font.setBold(true);
    return font;
}

// QSettings cannot be copied, so the object has to be returned straight from the call, without a
// named variable in between.
QSettings settings()
{
    return SettingsStore::open();
}

} // namespace

CloseWindow::CloseWindow(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CloseWindow"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(338, 193);
    setMinimumSize(338, 193);
    // Leaves a play of one pixel in width and two in height; beyond that the window cannot be
    // resized.
    setMaximumSize(339, 195);
    setSizeGripEnabled(false);

    m_background = new QLabel(this);
    m_background->move(0, 0);
    const QPixmap backgroundPicture(picture(QStringLiteral("t_bg.png")));
    m_background->setPixmap(backgroundPicture);
    // Without the picture the label takes the dialog's size, as a label left small would cut off
    // the controls inside it.
    m_background->resize(backgroundPicture.isNull() ? size() : backgroundPicture.size());

    m_title = new QLabel(m_background);
    m_title->setTextFormat(Qt::RichText);
    m_title->setText(QStringLiteral("<font color=white> 关闭提示</font>"));
    m_title->setFont(songti14Bold());
    m_title->setGeometry(140, 8, 220, 25);

    auto *decoration = new QPushButton(m_background);
    decoration->setObjectName(QStringLiteral("decoration"));
    decoration->setStyleSheet(QStringLiteral("QPushButton{border-image:url(%1);}").arg(picture(QStringLiteral("t_03.png"))));
    decoration->setGeometry(26, 67, 55, 59);
    // A button used only as a picture: nothing is connected to it, and without focus the Tab key
    // passes it by.
    decoration->setFocusPolicy(Qt::NoFocus);

    auto *question = new QLabel(m_background);
    question->setTextFormat(Qt::RichText);
    question->setText(QStringLiteral("<font color=#183355 >您点击了关闭按钮，您是想：</font>"));
    question->setFont(songti14Bold());
    question->setGeometry(93, 45, 220, 25);

    // Both radio buttons have the same parent, which makes them exclude each other. Their texts
    // are separate labels, so a click on the words selects nothing.
    m_minimize = new QRadioButton(m_background);
    m_minimize->setObjectName(QStringLiteral("minimizeChoice"));
    m_minimize->setGeometry(95, 80, 16, 16);
    auto *minimizeText = new QLabel(m_background);
    minimizeText->setTextFormat(Qt::RichText);
    minimizeText->setText(QStringLiteral("<font color=#9D9D9D>最小化到系统托盘，不退出程序.</font>"));
    minimizeText->adjustSize();
    minimizeText->move(115, 80);

    m_quit = new QRadioButton(m_background);
    m_quit->setObjectName(QStringLiteral("quitChoice"));
    m_quit->setGeometry(95, 102, 16, 16);
    // Only a first value: the stored choice read further down replaces it.
    m_quit->setChecked(true);
    auto *quitText = new QLabel(m_background);
    quitText->setTextFormat(Qt::RichText);
    quitText->setText(QStringLiteral("<font color=#9D9D9D> 退出程序.</font>"));
    quitText->adjustSize();
    quitText->move(115, 102);

    m_ok = new QPushButton(m_background);
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_ok->setStyleSheet(buttonStyle(QStringLiteral("t01_nor.png"), QStringLiteral("t01_over.png"), QStringLiteral("t01_click.png")));
    m_ok->setGeometry(85, 127, 96, 36);
    m_cancel = new QPushButton(m_background);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setStyleSheet(buttonStyle(QStringLiteral("t02_nor.png"), QStringLiteral("t02_over.png"), QStringLiteral("t02_click.png")));
    m_cancel->setGeometry(187, 127, 96, 36);

    // Starts without a tick whatever is stored, and OK writes its state either way, so an unticked
    // box overwrites an earlier tick.
    m_dontAsk = new QCheckBox(QStringLiteral("不再提示"), m_background);
    m_dontAsk->setObjectName(QStringLiteral("dontAskAgain"));
    m_dontAsk->setStyleSheet(QStringLiteral("QCheckBox { color: #6B6D6C }"));
    m_dontAsk->adjustSize();
    m_dontAsk->move(20, 160);

    // The general settings page shows the same choice for the same store.
    (CloseChoice::showsQuit(settings()) ? m_quit : m_minimize)->setChecked(true);

    retranslate();
    connect(m_ok, &QPushButton::clicked, this, &CloseWindow::receiceOkButton_clicked);
    connect(m_cancel, &QPushButton::clicked, this, &CloseWindow::receiceCancelButton_clicked);
}

void CloseWindow::retranslate()
{
    setWindowTitle(QStringLiteral("Dialog"));
}

// The choice is stored before it is acted on. quit() only tells the event loop to end and then
// returns, so the tick box is still stored and accept() still runs. A slot connected directly to
// MiniSize() runs before the tick box is stored.
void CloseWindow::receiceOkButton_clicked()
{
    QSettings store = settings();
    if (m_quit->isChecked()) {
        store.setValue(CloseChoice::quitKey(), true);
        LogManager::getInstnce()->OptionClose();
        QCoreApplication::quit();
    } else {
        store.setValue(CloseChoice::quitKey(), false);
        emit MiniSize();
    }
    store.setValue(CloseChoice::noReminderKey(), m_dontAsk->isChecked());
    accept();
}

// Both the radio choice and the tick are dropped, so the settings stay as they were.
void CloseWindow::receiceCancelButton_clicked()
{
    reject();
}

void CloseWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // At 338 by 193 the rectangle is 334 by 189 from (1, 1): one pixel is left out at the left and
    // top, three at the right and bottom.
    WindowShape::setRounded(this, QRect(1, 1, width() - 4, height() - 4), 12);
}

void CloseWindow::mousePressEvent(QMouseEvent *event)
{
    m_pressPos = event->pos();
    m_dragging = true;
    QDialog::mousePressEvent(event);
}

void CloseWindow::mouseMoveEvent(QMouseEvent *event)
{
    // The press point stays fixed in window coordinates. Pressed at (50, 10) and now at (53, 14),
    // the window moves by (3, 4), which brings the pointer back over (50, 10). The button test
    // stops the drag if the release never arrived here.
    if (m_dragging && event->buttons() != Qt::NoButton)
        move(pos() + event->pos() - m_pressPos);
    QDialog::mouseMoveEvent(event);
}

void CloseWindow::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}

void CloseWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}
