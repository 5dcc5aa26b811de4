/*
 * Turns each button click into a QAction named after the button, emits it to the host and then
 * updates its own look. slotClick is the one entry for the buttons; volume changes go out the same
 * way from slotVolumeChanged. In the other direction respPlayPause, respVolumeChanged,
 * respSetSilence and slotWidgetAction bring the look in line with the state they are given.
 * m_color, m_muted and m_playLook carry that state between calls, and the colour is also written
 * to the settings, from which LoadSetting restores it.
 */
#include "Ui/plug-in/LyricsBarPlugin/DeskLyricsToolbarWidget.h"

#include "app/core/SettingsStore.h"
#include "ui_DeskLyricsToolbarWidget.h"

#include <QAction>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalMapper>
#include <QVariant>

namespace {

const char kColorKey[] = "UI_DeskLyrics/colorkey";
const char kVolumeKey[] = "MusicPlayUiControl/volume";

// Each call opens the settings anew; a temporary is destroyed at the end of its statement, and
// QSettings then writes pending changes.
QSettings store()
{
    return SettingsStore::open();
}

// One border image per state, from the pictures compiled into the plug-in.
QString buttonStyle(const QString &normal, const QString &hover, const QString &pressed)
{
    return QStringLiteral("QPushButton{border-image: url(:/%1.png);}"
                          "QPushButton:hover{border-image: url(:/%2.png);}"
                          "QPushButton:pressed{border-image: url(:/%3.png);}")
        .arg(normal, hover, pressed);
}

// One colour button. The white one shows dl_04_nor, dl_04_over and dl_04_click, or dl_04_after in
// all three states when chosen. The named buttons must exist in the form, since findChild's result
// is used directly.
struct Colour
{
    const char *word;
    const char *button;
    const char *picture; // dl_0N
};

// In the order a colour key is tested: the first word it contains decides.
const Colour kColours[] = {
    {"red", "pushButton_color_red", "dl_08"},
    {"white", "pushButton_color_white", "dl_04"},
    {"green", "pushButton_color_green", "dl_06"},
    {"purple", "pushButton_color_purple", "dl_07"},
    {"orange", "pushButton_color_orange", "dl_05"},
};

} // namespace

DeskLyricsToolbarWidget::DeskLyricsToolbarWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::DeskLyricsToolbarWidget)
    , m_mapper(new QSignalMapper(this))
{
    ui->setupUi(this);
    connect(m_mapper, &QSignalMapper::mappedString, this, &DeskLyricsToolbarWidget::slotClick);

    const QList<QPushButton *> buttons = findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly);
    for (QPushButton *button : buttons) {
        if (!button->objectName().contains(QLatin1String("push")))
            continue;
        button->setFocusPolicy(Qt::NoFocus);
        // The object name is both the command the host receives and the text slotClick tests, so
        // renaming a button in the form changes its behaviour.
        m_mapper->setMapping(button, button->objectName());
        connect(button, &QPushButton::clicked, m_mapper, qOverload<>(&QSignalMapper::map));
    }
    setBtnToolTips();
    connect(ui->widget_volume, &DesktopLyricsVolumeWidget::signalVolume, this,
            &DeskLyricsToolbarWidget::slotVolumeChanged);
    LoadSetting();
}

DeskLyricsToolbarWidget::~DeskLyricsToolbarWidget()
{
    delete ui;
}

QWidget *DeskLyricsToolbarWidget::widget()
{
    return this;
}

void DeskLyricsToolbarWidget::setBtnToolTips()
{
    const std::pair<QPushButton *, QString> tips[] = {
        {ui->pushButton_close, QStringLiteral("关闭")},
        {ui->pushButton_swap, QStringLiteral("返回歌词面板")},
        {ui->pushButton_lock, QStringLiteral("锁定歌词")},
        {ui->pushButton_option, QStringLiteral("自定义桌面歌词")},
        {ui->pushButton_color_white, QStringLiteral("高雅灰")},
        {ui->pushButton_color_orange, QStringLiteral("活力黄")},
        {ui->pushButton_color_green, QStringLiteral("清新绿")},
        {ui->pushButton_color_purple, QStringLiteral("深邃蓝")},
        {ui->pushButton_color_red, QStringLiteral("可爱粉")},
        {ui->pushButton_pre, QStringLiteral("前一首")},
        {ui->pushButton_play, QStringLiteral("播放/暂停")},
        {ui->pushButton_next, QStringLiteral("后一首")},
        {ui->pushButton_lyrics_pre, QStringLiteral("后退0.5秒")},
        {ui->pushButton_lyrics_next, QStringLiteral("前进0.5秒")},
        {ui->pushButton_enlarge, QStringLiteral("放大歌词")},
        {ui->pushButton_reduce, QStringLiteral("缩小歌词")},
        {ui->pushButton_loudspeaker, QStringLiteral("静音/恢复")},
        {ui->pushButton_karaOk, QStringLiteral("卡拉Ok")},
    };
    for (const auto &tip : tips)
        tip.first->setToolTip(tip.second);
}

void DeskLyricsToolbarWidget::LoadSetting()
{
    const QSettings settings = store();
    const double volume = settings.value(QLatin1String(kVolumeKey), 1.0).toDouble();
    // A stored 0 starts muted; with no stored value the volume is 1.0.
    if (volume != 0.0) {
        respVolumeChanged(volume);
    } else {
        m_muted = true;
        swapVolumeStatus();
    }
    m_color = settings.value(QLatin1String(kColorKey), QStringLiteral("white")).toString();
    swapColor(m_color);
}

void DeskLyricsToolbarWidget::slotClick(const QString &name)
{
    // The host may destroy its window, and this toolbar with it, while it
    // answers the action.
    const QPointer<DeskLyricsToolbarWidget> self(this);
    // Being a child of this widget, the action dies with it and the pointer turns null. The host
    // may use the action only during the signal, as it is deleted at the end.
    const QPointer<QAction> action(new QAction(name, this));
    emit signalWidgetAction(*action);
    if (!self)
        return;

    // A click on any other button passes the current colour, so swapColor redraws and stores it
    // again.
    swapColor(name.contains(QLatin1String("color")) ? name : m_color);
    if (name.contains(QLatin1String("play")))
        swapPlayStatus();
    if (name.contains(QLatin1String("loudspeaker")))
        swapVolumeStatus();
    delete action.data();
}

void DeskLyricsToolbarWidget::slotVolumeChanged(qreal volume)
{
    const QPointer<QAction> action(new QAction(QStringLiteral("volumeChanged"), this));
    action->setData(double(volume));
    const QPointer<DeskLyricsToolbarWidget> self(this);
    emit signalWidgetAction(*action);
    if (self)
        delete action.data();
}

void DeskLyricsToolbarWidget::slotWidgetAction(const QAction &action)
{
    if (action.text().contains(QLatin1String("setVolume")))
        ui->widget_volume->SetVolume(action.data().toDouble());
}

// ---- colours ----

void DeskLyricsToolbarWidget::swapColor(const QString &text)
{
    // Stored before the match and as given: a click on green stores pushButton_color_green, while
    // m_color becomes green. A text with no known word leaves all five buttons unchosen and
    // m_color unchanged.
    store().setValue(QLatin1String(kColorKey), text);
    for (const Colour &colour : kColours) {
        const QString picture = QLatin1String(colour.picture);
        findChild<QPushButton *>(QLatin1String(colour.button))
            ->setStyleSheet(buttonStyle(picture + QLatin1String("_nor"), picture + QLatin1String("_over"),
                                        picture + QLatin1String("_click")));
    }
    for (const Colour &colour : kColours) {
        if (!text.contains(QLatin1String(colour.word)))
            continue;
        const QString chosen = QLatin1String(colour.picture) + QLatin1String("_after");
        findChild<QPushButton *>(QLatin1String(colour.button))->setStyleSheet(buttonStyle(chosen, chosen, chosen));
        // LoadSetting passes m_color itself as text, so text must not be read after this
        // assignment.
        m_color = QLatin1String(colour.word);
        return;
    }
}

void DeskLyricsToolbarWidget::setColor(int code)
{
    static const char *const words[] = {"purple", "red", "orange", "white", "green"};
    // Codes count from 1, so 3 gives orange; codes outside 1 to 5 are ignored.
    if (code >= 1 && code <= 5)
        swapColor(QLatin1String(words[code - 1]));
}

// ---- play ----

void DeskLyricsToolbarWidget::showPlayLook(bool play)
{
    ui->pushButton_play->setStyleSheet(play ? buttonStyle(QStringLiteral("dl_play_nor"), QStringLiteral("dl_play_over"),
                                                          QStringLiteral("dl_play_nor"))
                                            : buttonStyle(QStringLiteral("dl_pause_nor"), QStringLiteral("dl_pause_over"),
                                                          QStringLiteral("dl_pause_nor")));
}

void DeskLyricsToolbarWidget::respPlayPause(int status)
{
    const bool playing = status == 1;
    showPlayLook(!playing);
    // m_playLook holds the opposite of the look just drawn. When the host answers within
    // slotClick's signal, the swapPlayStatus that follows draws the same look again: status 1
    // shows pause, and the swap shows pause once more.
    m_playLook = playing;
}

void DeskLyricsToolbarWidget::swapPlayStatus()
{
    showPlayLook(!m_playLook);
    m_playLook = !m_playLook;
}

// ---- volume ----

void DeskLyricsToolbarWidget::respVolumeChanged(double volume)
{
    ui->widget_volume->SetVolume(volume);
    m_muted = volume == 0.0;
    swapVolumeStatus();
}

void DeskLyricsToolbarWidget::respSetSilence(bool muted)
{
    m_muted = muted;
    swapVolumeStatus();
}

void DeskLyricsToolbarWidget::swapVolumeStatus()
{
    // Draws m_muted and does not flip it. Leaving mute changes only the button; the level comes
    // back through respVolumeChanged or a setVolume action.
    if (m_muted) {
        ui->pushButton_loudspeaker->setStyleSheet(
            buttonStyle(QStringLiteral("dl_mute"), QStringLiteral("dl_mute_over"), QStringLiteral("dl_mute_click")));
        ui->widget_volume->SetVolume(0);
    } else {
        ui->pushButton_loudspeaker->setStyleSheet(buttonStyle(
            QStringLiteral("dl_sound_nor"), QStringLiteral("dl_sound_over"), QStringLiteral("dl_sound_click")));
    }
}

void DeskLyricsToolbarWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // Set after retranslateUi, so that these tips win over any the form sets.
        setBtnToolTips();
    }
    QWidget::changeEvent(event);
}
