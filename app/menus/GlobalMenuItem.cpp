/*
 * Implements a menu row out of four stacked labels: a highlight, a mark, a caption and a
 * right-hand label that serves either as arrow or as shortcut text. Whether that last label has
 * text decides which role it plays, and the picture and colour setters branch on it. The owner
 * fills the row first and then gives it a width, because the layout methods read the labels'
 * current sizes. Pointer events switch the highlight and caption colour and are reported with the
 * object name, so the name must be set before the signals are of use.
 */
#include "app/menus/GlobalMenuItem.h"

#include "app/core/StyleSheets.h"
#include "app/menus/MenuFont.h"
#include "app/menus/MenuPictures.h"
#include "app/menus/MenuStyle.h"
#include "ui_GlobalMenuItem.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>

namespace {

using MenuStyle::borderImage;

constexpr int kRowHeight = 28;
constexpr int kPreIconColumn = 20;

// The owners pass the bundle's Resources/3rd folder; the row names its own
// pictures from the folder two levels up, which is the same folder again.
QString resourceFolder(const QString &folder)
{
    return folder + QStringLiteral("/../../Resources/3rd");
}

} // namespace

GlobalMenuItem::GlobalMenuItem(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::GlobalMenuItem)
{
    ui->setupUi(this);
    // The form's pictures are placeholders named from the working folder;
    // the panel and the menus' owners give the real ones. Until then the
    // labels show none rather than look a path up wherever the program runs.
    for (QLabel *label : {ui->bg_label, ui->preIcon_label, ui->nextLevel_label})
        label->setStyleSheet(QString());
    // The row's own font has to match the caption label's, because setCommand measures the text
    // with the row's fontMetrics().
    setFont(MenuFont::caption());
    ui->cmd_label->setFont(MenuFont::caption());
    ui->nextLevel_label->setFont(MenuFont::shortcut());
    // The height must be set before the mark is centred below: (20 - 14) / 2 = 3 and (28 - 15) / 2
    // = 6 put it at (3, 6).
    resize(150, kRowHeight);
    ui->bg_label->lower();
    ui->bg_label->hide();
    ui->preIcon_label->clear();
    // Empty text here means the label is not a shortcut; setPic and setColor rely on that.
    ui->nextLevel_label->clear();
    ui->preIcon_label->resize(14, 15);
    ui->preIcon_label->move((kPreIconColumn - ui->preIcon_label->width()) / 2,
                            (height() - ui->preIcon_label->height()) / 2);
    ui->cmd_label->move(30, 0);
}

GlobalMenuItem::~GlobalMenuItem()
{
    // Frees only the struct of pointers; the labels are children of the row and go with it.
    delete ui;
}

QString GlobalMenuItem::itemText() const
{
    return ui->cmd_label->text();
}

void GlobalMenuItem::setItemEnable(bool on)
{
    // Only the row's own flag changes. QWidget::setEnabled is not called, so a disabled row still
    // gets pointer events and can report them.
    m_enabled = on;
    // A hovered row sets the states of its menu's rows again each time.
    setStyleSheetIfChanged(ui->cmd_label, on ? QStringLiteral("color:rgb(58, 58, 58);")
                                             : QStringLiteral("color:rgb(189,188,192);"));
}

void GlobalMenuItem::setCommand(QString text)
{
    ui->cmd_label->resize(fontMetrics().horizontalAdvance(text), kRowHeight);
    ui->cmd_label->setText(text);
    ui->cmd_label->setStyleSheet(QStringLiteral("color:rgb(0,0,0);"));
}

// A blank or whitespace-only name counts as no mark. Visibility is left alone, so a hidden mark
// stays hidden when its picture is replaced.
void GlobalMenuItem::setPreIcon(QString picture)
{
    m_hasPreIcon = !picture.trimmed().isEmpty();
    ui->preIcon_label->setStyleSheet(borderImage(picture));
}

// The picture stays set while hidden, so showing the mark again needs no new setPreIcon.
void GlobalMenuItem::setShowHidePreIcon(bool show)
{
    m_hasPreIcon = show;
    if (show) {
        ui->preIcon_label->show();
        ui->preIcon_label->raise();
    } else {
        ui->preIcon_label->hide();
    }
}

void GlobalMenuItem::cancelPreIcon()
{
    m_hasPreIcon = false;
    ui->preIcon_label->setStyleSheet(QString());
}

void GlobalMenuItem::setNextIcon(QString picture)
{
    m_hasNextIcon = true;
    QLabel *arrow = ui->nextLevel_label;
    arrow->resize(10, 11);
    // In a row 150 wide the arrow lands at x = 135, y = (28 - 11) / 2 = 8; a later respResize
    // moves it to x = 130.
    arrow->move(width() - 15, (kRowHeight - arrow->height()) / 2);
    arrow->setStyleSheet(borderImage(picture));
}

void GlobalMenuItem::cancelNextLevelIcon()
{
    m_hasNextIcon = false;
    ui->nextLevel_label->setStyleSheet(QString());
}

void GlobalMenuItem::setShowHideNextIcon(bool show)
{
    ui->nextLevel_label->setVisible(show);
}

void GlobalMenuItem::setShowHideCmd(bool show)
{
    ui->cmd_label->setVisible(show);
}

void GlobalMenuItem::setShortCut(QString text)
{
    QLabel *label = ui->nextLevel_label;
    label->setStyleSheet(QStringLiteral("none;"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setText(text);
    // The width is the text's advance plus 20 pixels of slack: a text of 60 gives a label of 80,
    // placed at x = 70 in a row 150 wide.
    label->resize(fontMetrics().horizontalAdvance(text) + 20, kRowHeight);
    label->move(width() - label->width(), label->y());
}

// Moves the caption left by the mark's width and widens it equally, so its right edge stays put.
// The shift is relative: the first call takes x from 30 to 16, and another would shift it again.
void GlobalMenuItem::setPreIconNull()
{
    const int column = ui->preIcon_label->width();
    ui->cmd_label->resize(ui->cmd_label->width() + column, ui->cmd_label->height());
    ui->cmd_label->move(ui->cmd_label->x() - column, ui->cmd_label->y());
}

// Fits the row to a width chosen by the panel. The right label's present width is used, so its
// arrow or shortcut should be set beforehand.
void GlobalMenuItem::respResize(int width)
{
    resize(width, kRowHeight);
    ui->bg_label->setGeometry(2, 0, width - 4, kRowHeight);
    QLabel *right = ui->nextLevel_label;
    right->move(width - right->width() - 10, right->y());
    ui->cmd_label->resize(width - ui->preIcon_label->width() - right->width(), kRowHeight);
}

// Works the other way round from respResize: the row's width follows from the caption's. With a
// mark of 14 and an arrow of 10, a caption of 100 gives 124.
void GlobalMenuItem::reSizeItem(int captionWidth)
{
    resize(captionWidth + ui->preIcon_label->width() + ui->nextLevel_label->width(), kRowHeight);
    ui->bg_label->setGeometry(2, 0, width() - 4, kRowHeight);
    ui->nextLevel_label->move(width() - ui->nextLevel_label->width(), ui->nextLevel_label->y());
}

void GlobalMenuItem::setBGPic(QString folder)
{
    ui->bg_label->setStyleSheet(borderImage(MenuPictures::selectedRow(folder)));
}

void GlobalMenuItem::setPic(QString folder)
{
    setBGPic(folder);
    // A style sheet picture would be drawn behind a shortcut's text, so only a label without text
    // gets the arrow.
    if (ui->nextLevel_label->text().isEmpty())
        ui->nextLevel_label->setStyleSheet(borderImage(resourceFolder(folder) + QStringLiteral("/Playlist/menu/menu_nextlevel.png")));
}

void GlobalMenuItem::setColor(QColor colour)
{
    const QString style = QStringLiteral("color:rgb(%1,%2,%3);").arg(colour.red()).arg(colour.green()).arg(colour.blue());
    ui->cmd_label->setStyleSheet(style);
    // Setting a colour replaces the whole style sheet and would wipe an arrow's picture, hence the
    // test for text. The caption colour lasts until the next hover or state change.
    if (!ui->nextLevel_label->text().isEmpty())
        ui->nextLevel_label->setStyleSheet(style);
}

void GlobalMenuItem::mouseReleaseEvent(QMouseEvent *event)
{
    // Disabled rows report their clicks too: the owners decide what a
    // disabled entry does. Presses are left to the panel.
    if (event->button() == Qt::LeftButton)
        emit sendClicked(objectName());
}

void GlobalMenuItem::enterEvent(QEvent *event)
{
    ui->cmd_label->setStyleSheet(m_enabled ? QStringLiteral("color:rgb(255,255,255);font-size:12;")
                                           : QStringLiteral("color:rgb(167,167,167);font-size:12;"));
    ui->bg_label->lower();
    ui->bg_label->show();
    // Repeated enter events without a leave between them refresh the look but report the entry
    // once.
    if (!m_entered) {
        m_entered = true;
        emit sendEntered(objectName());
    }
    QWidget::enterEvent(event);
}

void GlobalMenuItem::leaveEvent(QEvent *event)
{
    // Cleared so that the next enter is reported again.
    m_entered = false;
    ui->bg_label->hide();
    ui->cmd_label->setStyleSheet(m_enabled ? QStringLiteral("color:rgb(57,57,57);font-size:12;")
                                           : QStringLiteral("color:rgb(167,167,167);font-size:12;"));
    emit sendLeft(objectName());
    QWidget::leaveEvent(event);
}

void GlobalMenuItem::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
