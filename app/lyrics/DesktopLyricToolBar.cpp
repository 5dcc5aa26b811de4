/*
 * Builds a row of picture buttons over a background label and turns their clicks into command
 * codes. The buttons are created once in initLayout and share one slot, which finds the sender and
 * emits sendCommand; volume travels separately through sendCurrentVolumn. The skin path decides
 * geometry and pictures: respChangeBGPic applies both, and resizeEvent snaps other widths to the
 * wide or narrow background. The mute state is kept across a skin change and the colour mark is
 * read again from the settings, so both are applied after the new pictures.
 */
#include "app/lyrics/DesktopLyricToolBar.h"

#include "app/core/BundlePaths.h"
#include "app/core/SettingsStore.h"
#include "app/lyrics/LyricSettings.h"
#include "app/lyrics/UserVoiceSlider.h"
#include "ui_DesktopLyricToolBar.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>

namespace {

// The buttons' object names.
const QString PRE = QStringLiteral("PRE");
const QString PLAY = QStringLiteral("PLAY");
const QString PAUSE = QStringLiteral("PAUSE");
const QString NEXT = QStringLiteral("NEXT");
const QString SILENCE = QStringLiteral("SILENCE");
const QString VOICE = QStringLiteral("VOICE");
const QString BACK = QStringLiteral("BACK");
const QString FORWARD = QStringLiteral("FORWARD");
const QString MICROPHONE = QStringLiteral("MICROPHONE");
const QString COLOR1 = QStringLiteral("COLOR1");
const QString COLOR2 = QStringLiteral("COLOR2");
const QString COLOR3 = QStringLiteral("COLOR3");
const QString COLOR4 = QStringLiteral("COLOR4");
const QString COLOR5 = QStringLiteral("COLOR5");
const QString SETTING = QStringLiteral("SETTING");
const QString LOCK = QStringLiteral("LOCK");
const QString SWITCH = QStringLiteral("SWITCH");
const QString CLOSE = QStringLiteral("CLOSE");

// The desktop-lyrics command codes the buttons send.
enum Code : int {
    // The colour buttons send 1 to 5 through the same signal, so these values must stay clear of
    // that range.
    CodePrevious = 201,
    CodePlay = 202,
    CodePause = 203,
    CodeNext = 204,
    CodeMute = 205,
    CodeLyricsForward = 207, // the lyrics 500 ms earlier
    CodeLyricsBack = 208,    // the lyrics 500 ms later
    CodeKaraoke = 209,
    CodeSettings = 215,
    CodeLock = 216,
    CodeSwitch = 217,
    CodeClose = 218,
};

const char *const kColourTips[] = {"深邃蓝", "可爱粉", "活力黄", "高雅灰", "清新绿"};

// Folders of the skin folder's pictures; "desk lyric" is spelt with its blank.
const QString kMini = QStringLiteral("/mini/");
const QString kDeskLyric = QStringLiteral("/desk lyric/");
const QString kMain = QStringLiteral("/main/");

// The three states' border images. Paths are quoted: the parser takes no
// blank in an unquoted url().
QString buttonStyle(const QString &normal, const QString &hover, const QString &pressed)
{
    // The three-argument arg() replaces the markers in one pass, so a percent sign followed by a
    // digit in a path is not taken for a marker.
    return QStringLiteral("QPushButton{border-image:url(\"%1\")}"
                          "QPushButton:hover{border-image:url(\"%2\")}"
                          "QPushButton:pressed{border-image:url(\"%3\")}")
        .arg(normal, hover, pressed);
}

// A picture of a skin folder by its stem and state suffix.
QString picture(const QString &folder, const QString &stem, const QString &state = QString())
{
    return QStringLiteral("%1%2%3.png").arg(folder, stem, state);
}

// The normal, "_h" (hover) and "_d" (pressed) pictures of one stem.
QString threeStates(const QString &folder, const QString &stem)
{
    return buttonStyle(picture(folder, stem), picture(folder, stem, QStringLiteral("_h")),
                       picture(folder, stem, QStringLiteral("_d")));
}

bool isDeepgray(const QString &path)
{
    return path.contains(QLatin1String("deepgray"));
}

bool isPottery(const QString &path)
{
    return path.contains(QLatin1String("pottery"));
}

} // namespace

DesktopLyricToolBar::DesktopLyricToolBar(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::DesktopLyricToolBar)
{
    ui->setupUi(this);
    initLayout();
    resize(ui->bg_label->size());
    ui->bg_label->lower();
    skinPath = QStringLiteral("pottery");
    ui->slider_widget->hide();
    setStyleSheet(QStringLiteral("QToolTip{background-color:rgb(245,245,181);color:rgb(0,0,0);border:none;}"));
}

DesktopLyricToolBar::~DesktopLyricToolBar()
{
    delete ui;
}

UserVoiceSlider *DesktopLyricToolBar::volumeBar() const
{
    return ui->slider_widget;
}

// Being a direct child of the toolbar is what gets a button connected in initLayout, and it also
// hands the deletion to Qt. Without a focus policy, a click leaves the keyboard focus where it
// was.
QPushButton *DesktopLyricToolBar::makeButton(const QString &name)
{
    auto *button = new QPushButton(this);
    button->setFocusPolicy(Qt::NoFocus);
    button->setObjectName(name);
    return button;
}

void DesktopLyricToolBar::initLayout()
{
    ui->bg_label->resize(498, 32);
    preBtn = makeButton(PRE);
    playBtn = makeButton(PLAY);
    pauseBtn = makeButton(PAUSE);
    nextBtn = makeButton(NEXT);
    silenceBtn = makeButton(SILENCE);
    voiceBtn = makeButton(VOICE);
    backBtn = makeButton(BACK);
    forwardBtn = makeButton(FORWARD);
    microphoneBtn = makeButton(MICROPHONE);
    // The order of appending sets the numbering used elsewhere: index 0 has picture 01, the first
    // tip and command 1.
    for (const QString &name : {COLOR1, COLOR2, COLOR3, COLOR4, COLOR5})
        colourBtns.append(makeButton(name));
    settingBtn = makeButton(SETTING);
    lockBtn = makeButton(LOCK);
    switchBtn = makeButton(SWITCH);
    closeBtn = makeButton(CLOSE);
    potteryLayout();
    // Styles, moves and hides buttons through the member pointers, which hold nothing usable until
    // makeButton has filled them, so this has to follow the last creation.
    respChangeBGPic(QStringLiteral("pottery"));
    pauseBtn->hide();

    preBtn->setToolTip(QStringLiteral("上一首"));
    playBtn->setToolTip(QStringLiteral("播放"));
    pauseBtn->setToolTip(QStringLiteral("暂停"));
    nextBtn->setToolTip(QStringLiteral("下一首"));
    voiceBtn->setToolTip(QStringLiteral("声音"));
    backBtn->setToolTip(QStringLiteral("后退 0.5秒"));
    forwardBtn->setToolTip(QStringLiteral("前进 0.5秒"));
    for (int i = 0; i < colourBtns.size(); ++i)
        colourBtns[i]->setToolTip(QString::fromUtf8(kColourTips[i]));
    settingBtn->setToolTip(QStringLiteral("自定义桌面歌词"));
    lockBtn->setToolTip(QStringLiteral("锁定歌词"));
    switchBtn->setToolTip(QStringLiteral("返回歌词面板"));
    closeBtn->setToolTip(QStringLiteral("关闭 "));

    // One loop connects the buttons made above, so a button created after it would stay
    // unconnected. The direct-children option keeps push buttons nested inside the slider out of
    // this slot.
    for (QPushButton *button : findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly))
        connect(button, &QPushButton::clicked, this, &DesktopLyricToolBar::respToolBarClicked);
    connect(ui->slider_widget, &UserVoiceSlider::sendCurrentVolumn, this, &DesktopLyricToolBar::sendCurrentVolumn);
}

// ---- layouts ----

void DesktopLyricToolBar::potteryLayout()
{
    // Play and pause share x 371, mute and volume share x 428. At the narrow width of 142 the
    // buttons from x 144 on are cut off by the toolbar's edge; backBtn spans 117 to 146 and would
    // show in part, which is why the narrow case hides it.
    const std::pair<QPushButton *, int> row[] = {
        {closeBtn, 5},   {switchBtn, 30}, {lockBtn, 57},  {settingBtn, 83}, {backBtn, 117},
        {forwardBtn, 144}, {microphoneBtn, 171}, {preBtn, 343}, {playBtn, 371}, {pauseBtn, 371},
        {nextBtn, 399},  {silenceBtn, 428}, {voiceBtn, 428},
    };
    for (const auto &place : row)
        place.first->setGeometry(place.second, 3, 30, 30);
    const int colourX[] = {205, 232, 259, 286, 312};
    for (int i = 0; i < colourBtns.size(); ++i)
        colourBtns[i]->setGeometry(colourX[i], 7, 16, 15);
    // The deepgray layouts show voiceBtn, and it can still be visible after a switch to a narrow
    // pottery toolbar; below silenceBtn it does not take the clicks at the shared place.
    voiceBtn->stackUnder(silenceBtn);
}

void DesktopLyricToolBar::deepgrayWideLayout()
{
    const std::pair<QPushButton *, QPoint> small[] = {
        {closeBtn, {25, 10}},  {switchBtn, {38, 10}},  {lockBtn, {195, 10}},     {settingBtn, {180, 10}},
        {backBtn, {230, 10}},  {forwardBtn, {245, 10}}, {microphoneBtn, {210, 10}},
    };
    for (const auto &place : small)
        place.first->setGeometry(QRect(place.second, QSize(12, 12)));
    const int colourX[] = {135, 115, 95, 75, 55};
    for (int i = 0; i < colourBtns.size(); ++i)
        colourBtns[i]->setGeometry(colourX[i], 6, 20, 20);
    const std::pair<QPushButton *, int> transport[] = {
        {preBtn, 280}, {playBtn, 306}, {pauseBtn, 306}, {nextBtn, 330}, {silenceBtn, 359}, {voiceBtn, 379},
    };
    for (const auto &place : transport)
        place.first->setGeometry(place.second, 7, 18, 18);
    voiceBtn->show();
}

// Only the four window buttons are given a size; the others keep theirs.
void DesktopLyricToolBar::deepgrayNarrowLayout()
{
    const std::pair<QPushButton *, QPoint> sized[] = {
        {closeBtn, {24, 10}}, {switchBtn, {36, 10}}, {lockBtn, {65, 10}}, {settingBtn, {80, 10}},
    };
    for (const auto &place : sized)
        place.first->setGeometry(QRect(place.second, QSize(12, 12)));
    // These positions lie at x 200 or further right, outside the 142 wide toolbar, so the buttons
    // are clipped away without being hidden.
    const std::pair<QPushButton *, QPoint> moved[] = {
        {backBtn, {230, 10}}, {forwardBtn, {245, 10}}, {microphoneBtn, {210, 10}}, {preBtn, {280, 7}},
        {playBtn, {306, 7}},  {pauseBtn, {306, 7}},    {nextBtn, {330, 7}},        {silenceBtn, {359, 7}},
        {voiceBtn, {379, 7}},
    };
    for (const auto &place : moved)
        place.first->move(place.second);
    for (QPushButton *colour : qAsConst(colourBtns))
        colour->move(200, 6);
    voiceBtn->show();
}

// The background label at the given width, with the wide or narrow picture.
void DesktopLyricToolBar::showBackground(int width, bool wide)
{
    ui->bg_label->resize(width, 32);
    const QString file = picture(BundlePaths::skinFolder(skinPath) + kDeskLyric, QStringLiteral("bg08"),
                                 wide ? QString() : QStringLiteral(" 2"));
    ui->bg_label->setStyleSheet(QStringLiteral("border-image:url(\"%1\");").arg(file));
}

// ---- skin ----

void DesktopLyricToolBar::respChangeBGPic(QString path)
{
    // Stored before the resizes below, because resizeEvent chooses its layout by skinPath and
    // would otherwise lay out for the previous skin.
    skinPath = path;
    if (isDeepgray(path)) {
        // The current width carries the wide or narrow mode over: a 495 wide pottery toolbar
        // becomes 439 wide, a 142 wide one stays at 142.
        if (width() > 438) {
            showBackground(DeepgrayWidth, true);
            deepgrayWideLayout();
            resize(DeepgrayWidth, 60);
        } else {
            showBackground(NarrowWidth, false);
            deepgrayNarrowLayout();
            resize(NarrowWidth, 60);
        }
        backBtn->show();
        voiceBtn->show();
        ui->bg_label->lower();
        update();
    }
    // A path naming neither skin passes both tests by: the geometry stays, while the pictures
    // below still come from the new folder.
    if (isPottery(path)) {
        // Takes in a wide deepgray toolbar, which at 439 is below the pottery limit. Once it is
        // widened, width() reads 495 at once and the wide branch below applies; without this step
        // it would shrink to narrow. The buttons are placed by resizeEvent in this case.
        if (width() >= 439 && width() <= 494) {
            ui->bg_label->resize(PotteryWidth, ui->bg_label->height());
            resize(PotteryWidth, 60);
        } else {
            potteryLayout();
        }
        if (width() > 494) {
            showBackground(PotteryWidth, true);
            resize(PotteryWidth, 32);
            backBtn->show();
            silenceBtn->show();
            voiceBtn->hide();
        } else {
            showBackground(NarrowWidth, false);
            resize(NarrowWidth, 32);
            backBtn->hide();
        }
        ui->bg_label->lower();
    }
    // The new pictures come first; respSetSilence then renews the mute button and its tip and
    // hands the slider its volume, and readLyricSettings marks the stored colour again.
    applyPictures();
    ui->slider_widget->setCHPic(path);
    respSetSilence(muted);
    readLyricSettings();
    update();
}

void DesktopLyricToolBar::applyPictures()
{
    const QString folder = BundlePaths::skinFolder(skinPath);
    const QString mini = folder + kMini;
    const QString desk = folder + kDeskLyric;
    preBtn->setStyleSheet(threeStates(mini, QStringLiteral("previous")));
    playBtn->setStyleSheet(threeStates(mini, QStringLiteral("play")));
    pauseBtn->setStyleSheet(threeStates(mini, QStringLiteral("pause")));
    nextBtn->setStyleSheet(threeStates(mini, QStringLiteral("next")));
    applyMutePictures();
    voiceBtn->setStyleSheet(threeStates(mini, QStringLiteral("vocieout")));
    backBtn->setStyleSheet(threeStates(desk, QStringLiteral("p0.5")));
    forwardBtn->setStyleSheet(threeStates(desk, QStringLiteral("n0.5")));
    microphoneBtn->setStyleSheet(threeStates(desk, QStringLiteral("mike")));
    for (int i = 0; i < colourBtns.size(); ++i) {
        const QString stem = QStringLiteral("0%1").arg(i + 1);
        const QString hover = picture(desk, stem, QStringLiteral("_h"));
        // The hover picture doubles as the pressed one, so a colour held down by setDown(true)
        // keeps looking highlighted.
        colourBtns[i]->setStyleSheet(buttonStyle(picture(desk, stem), hover, hover));
    }
    settingBtn->setStyleSheet(threeStates(desk, QStringLiteral("set")));
    lockBtn->setStyleSheet(threeStates(desk, QStringLiteral("lock")));
    switchBtn->setStyleSheet(threeStates(desk, QStringLiteral("back")));
    closeBtn->setStyleSheet(threeStates(folder + kMain, QStringLiteral("close")));
}

void DesktopLyricToolBar::applyMutePictures()
{
    const QString mini = BundlePaths::skinFolder(skinPath) + kMini;
    const QString stem = QStringLiteral("nonevoice");
    if (muted)
        silenceBtn->setStyleSheet(buttonStyle(picture(mini, stem, QStringLiteral("_d")),
                                              picture(mini, stem, QStringLiteral("_h")), picture(mini, stem)));
    else
        silenceBtn->setStyleSheet(threeStates(mini, QStringLiteral("voice")));
}

void DesktopLyricToolBar::readLyricSettings()
{
    // The desktop lyrics' own defaults for keys not stored yet.
    const QSettings settings = SettingsStore::open();
    respSetKaraColor(LyricSettings::value(settings, QStringLiteral("UI_DeskLyrics/color")).toInt());
    const bool karaoke = LyricSettings::value(settings, QStringLiteral("UI_DeskLyrics/KaraOK")).toBool();
    microphoneBtn->setToolTip(karaoke ? QStringLiteral("卡拉ok") : QStringLiteral("取消卡拉ok "));
}

// Snaps the width to one of the skin's two backgrounds. With pottery, 300 becomes 142 and 600
// becomes 495; with deepgray, widths from 439 up become 439 and smaller ones 142. The resize made
// here brings a further resize event, which finds the exact width, places the buttons and goes no
// further.
void DesktopLyricToolBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    if (isPottery(skinPath)) {
        if (w < PotteryWidth) {
            backBtn->hide();
            if (w == NarrowWidth) {
                potteryLayout();
            } else {
                showBackground(NarrowWidth, false);
                resize(NarrowWidth, height());
            }
        } else {
            backBtn->show();
            if (w == PotteryWidth) {
                potteryLayout();
            } else {
                showBackground(PotteryWidth, true);
                resize(PotteryWidth, height());
            }
        }
    } else if (isDeepgray(skinPath)) {
        backBtn->show();
        voiceBtn->show();
        if (w <= 438) {
            deepgrayNarrowLayout();
            if (w != NarrowWidth) {
                showBackground(NarrowWidth, false);
                resize(NarrowWidth, height());
            }
        } else {
            deepgrayWideLayout();
            if (w != DeepgrayWidth) {
                showBackground(DeepgrayWidth, true);
                resize(DeepgrayWidth, 60);
            }
        }
    }
}

// ---- state ----

void DesktopLyricToolBar::respPlayPause(int state)
{
    // 1 shows pause and 2 shows play, as both share a place; other values leave the pair as it is.
    if (state == 1) {
        playBtn->hide();
        pauseBtn->show();
    } else if (state == 2) {
        pauseBtn->hide();
        playBtn->show();
    }
}

void DesktopLyricToolBar::respVolumeChanged(qreal volume)
{
    // The negation makes zero, negative and NaN volumes count as muted.
    muted = !(volume > 0);
    applyMutePictures();
    silenceBtn->setToolTip(muted ? QStringLiteral("取消静音") : QStringLiteral("静音"));
    ui->slider_widget->respVolumeChanged(volume);
}

void DesktopLyricToolBar::respSetSilence(bool silent)
{
    muted = silent;
    // respVolumeChanged sets muted again from the volume it gets, so switching silence off while
    // the slider reports 0 leaves the toolbar muted.
    respVolumeChanged(silent ? 0.0 : ui->slider_widget->getVolume());
}

void DesktopLyricToolBar::setAllDownTrue()
{
    for (QPushButton *colour : qAsConst(colourBtns))
        colour->setDown(false);
}

void DesktopLyricToolBar::respSetKaraColor(int colour)
{
    if (colour <= 0)
        return;
    setAllDownTrue();
    // Colours count from 1: 3 marks index 2, while 1 and values above 5 mark index 0.
    colourBtns[colour >= 2 && colour <= 5 ? colour - 1 : 0]->setDown(true);
}

void DesktopLyricToolBar::respToolBarClicked()
{
    // sender() is null when the slot is called directly rather than by a signal, and then nothing
    // is sent.
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    const int colour = colourBtns.indexOf(button);
    if (colour >= 0) {
        setAllDownTrue();
        // Qt lifts a button before it emits clicked, so the chosen colour has to be pressed down
        // again here. The third button sends 3, the number respSetKaraColor takes for it.
        button->setDown(true);
        emit sendCommand(colour + 1);
    } else if (button == preBtn) {
        emit sendCommand(CodePrevious);
    } else if (button == playBtn) {
        // The pair is swapped before the command goes out, so a directly connected receiver that
        // calls respPlayPause has the last word.
        pauseBtn->show();
        playBtn->hide();
        emit sendCommand(CodePlay);
    } else if (button == pauseBtn) {
        pauseBtn->hide();
        playBtn->show();
        emit sendCommand(CodePause);
    } else if (button == nextBtn) {
        emit sendCommand(CodeNext);
    } else if (button == silenceBtn) {
        respSetSilence(!muted);
        emit sendCommand(CodeMute);
    } else if (button == voiceBtn) {
        ui->slider_widget->show();
        ui->slider_widget->raise();
    } else if (button == backBtn) {
        emit sendCommand(CodeLyricsBack);
    } else if (button == forwardBtn) {
        emit sendCommand(CodeLyricsForward);
    } else if (button == microphoneBtn) {
        emit sendCommand(CodeKaraoke);
        // Read after the emit: if a directly connected receiver stores a change, it has done so by
        // then and the tip follows it.
        readLyricSettings();
    } else if (button == settingBtn) {
        emit sendCommand(CodeSettings);
    } else if (button == lockBtn) {
        emit sendCommand(CodeLock);
    } else if (button == switchBtn) {
        emit sendCommand(CodeSwitch);
    } else if (button == closeBtn) {
        emit sendCommand(CodeClose);
    }
}

// ---- mouse ----

void DesktopLyricToolBar::MousePress()
{
    ui->slider_widget->hide();
}

void DesktopLyricToolBar::hideEvent(QHideEvent *event)
{
    // Hidden explicitly, the slider stays closed when the toolbar is shown again; a child hidden
    // merely along with its parent would come back.
    MousePress();
    QWidget::hideEvent(event);
}

// A left press on a button is taken by that button and does not arrive here, so voiceBtn can open
// the slider without this closing it.
void DesktopLyricToolBar::mousePressEvent(QMouseEvent *event)
{
    MousePress();
    QWidget::mousePressEvent(event);
}

void DesktopLyricToolBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(tr("DesktopLyricToolBar"));
    QWidget::changeEvent(event);
}
