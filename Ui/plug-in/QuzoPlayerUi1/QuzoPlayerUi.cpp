/*
 * Stands between the application and the widgets of the player form: setters push state in, and
 * user actions leave as signals such as tick, PlayPause and VolumeChange. m_total, m_position,
 * m_follow and m_elapsedMode together decide what the slider and the time label show; the length
 * has to be set before positions, because a position beyond it is dropped. The mute box and the
 * volume control share m_savedVolume, the last nonzero volume. Disc buttons swap the picture of
 * the shadow label beneath them, and a title too wide for its place scrolls on a time line.
 */
#include "Ui/plug-in/QuzoPlayerUi1/QuzoPlayerUi.h"

#include "app/core/BundlePaths.h"
#include "ui_QuzoPlayerUi.h"

#include <QEvent>
#include <QFontMetrics>
#include <QTimeLine>
#include <cmath>

namespace {

// The Mac form gave its fonts in points at 72 dpi, where a point is a
// pixel; the labels' fixed heights are cut for those pixel sizes.
QFont pixelFont(const QFont &base, int pixels, const QString &family = QString())
{
    QFont font(base);
    if (!family.isEmpty())
        font.setFamily(family);
    font.setPixelSize(pixels);
    return font;
}

QString bundlePicture(const QString &name)
{
    return BundlePaths::path(QStringLiteral("Resources/3rd/Player/") + name);
}

} // namespace

QuzoPlayerUi::QuzoPlayerUi(QWidget *parent)
    : QuzoPlayerUibaseClass(parent)
    , ui(new Ui::QuzoPlayerUi)
{
    ui->setupUi(this);
    resize(320, 198);
    ui->SearchLine->setFont(pixelFont(ui->SearchLine->font(), 13));
    ui->TimeLabel->setFont(pixelFont(ui->TimeLabel->font(), 14, QStringLiteral("Helvetica")));
    ui->NameLabel->setFont(pixelFont(ui->NameLabel->font(), 13));
    placeShadows();
    ui->SearchLine->setContextMenuPolicy(Qt::NoContextMenu);

    m_follow = true;
    m_currentShadow = nullptr;

    ui->slider->SetBackGround(QStringLiteral("background-image: url(:main/progress_over.png);"),
                              QStringLiteral("background-image: url(:main/progress_highlight.png);"));
    ui->volume->SetBackGround(QStringLiteral("background-image: url(:main/volume_nor.png);"),
                              QStringLiteral("background-image: url(:main/volume_highlight.png);"));

    connect(ui->PreButton, &QPushButton::clicked, this, &QuzoPlayerUibaseClass::PreMusic);
    connect(ui->NextButton, &QPushButton::clicked, this, &QuzoPlayerUibaseClass::NextMusic);
    connect(ui->MusiclibButton, &QPushButton::clicked, this, &QuzoPlayerUibaseClass::Musiclib);
    connect(ui->MenuButton, &QPushButton::clicked, this, &QuzoPlayerUibaseClass::Menu);
    connect(ui->LyricsButton, &QPushButton::clicked, this, &QuzoPlayerUibaseClass::Lyrics);
    connect(ui->MinimizeButton, &QPushButton::clicked, this, &QuzoPlayerUibaseClass::Minimize);
    connect(ui->MiniButton, &QPushButton::clicked, this, &QuzoPlayerUibaseClass::Mini);
    connect(ui->CloseButton, &QPushButton::clicked, this, &QuzoPlayerUibaseClass::Close);
    connect(ui->volume, &VolumeWidget::value, this, &QuzoPlayerUi::VolumeSet);
    connect(ui->slider, &Slider::value, this, &QuzoPlayerUi::ChangeCurrentTime);
    connect(ui->slider, &Slider::MouseEvent, this, &QuzoPlayerUi::SetTheLock);
    connect(ui->SearchLine, &QLineEdit::returnPressed, this, &QuzoPlayerUi::on_SearchButton_clicked);
    connect(ui->volumeControl, &QCheckBox::toggled, this, &QuzoPlayerUi::SilenceControl);
    connect(ui->TimeLabel, &SpecialLabel::change, this, &QuzoPlayerUi::timeShow);
    // By name: shadowFalsh reads its sender and has a defaulted argument.
    for (FlashControlButton *disc : {ui->LyricsButton, ui->PreButton, ui->NextButton, ui->MusiclibButton})
        connect(disc, SIGNAL(picture(bool)), this, SLOT(shadowFalsh(bool)));
    connect(ui->PlayButton, &QCheckBox::clicked, ui->slider, &Slider::movie);

    ui->TotalTime->hide();

    m_titleLine = new QTimeLine(TitleScrollPeriodMs, this);
    m_titleLine->setUpdateInterval(TitleScrollIntervalMs);
    // SineCurve rises from 0 to 1 and falls back within one period, so the title runs to its end
    // and returns; a loop count of 0 repeats this until stop().
    m_titleLine->setEasingCurve(QEasingCurve::SineCurve);
    m_titleLine->setLoopCount(0);
    connect(m_titleLine, &QTimeLine::valueChanged, this, &QuzoPlayerUi::SongNameScroll);

    m_elapsedMode = true;
    m_position = 0;
    SetCurrentTime(0);
    ui->slider->setEnabled(false);
    ui->slider->SetValue(0);
    ui->slider->SetBackGroundValue(0);  // idle as init() leaves it: nothing of a song available
    m_savedVolume = DefaultVolume;
    show();
}

QuzoPlayerUi::~QuzoPlayerUi()
{
    // Frees the struct of pointers; the widgets themselves are children of this window and are
    // destroyed with it.
    delete ui;
}

QString QuzoPlayerUi::richTip(const QString &text)
{
    // Escaping keeps characters such as & in the text from being read as markup.
    return QStringLiteral("<html><head/><body><p align=\"center\"><span style=\" font-size:12pt; color:#000000;\">")
        + text.toHtmlEscaped() + QStringLiteral("</span></p></body></html>");
}

// Shadows rest under the disc buttons with the big picture; the pictures
// are compiled in, so the skin needs nothing outside its own file.
void QuzoPlayerUi::placeShadows()
{
    const struct {
        QLabel *label;
        QSize scaled;
    } shadows[] = {
        {ui->lyric, {54, 27}}, {ui->pre, {63, 27}}, {ui->play, {76, 27}}, {ui->next, {63, 27}}, {ui->lib, {53, 27}},
    };
    for (const auto &s : shadows) {
        showShadow(s.label, QStringLiteral(":/main/shadow_big.png"), s.scaled);
        s.label->lower();
    }
    for (QWidget *disc : std::initializer_list<QWidget *>{ui->LyricsButton, ui->PreButton, ui->PlayButton,
                                                          ui->NextButton, ui->MusiclibButton})
        disc->raise();
}

void QuzoPlayerUi::showShadow(QLabel *label, const QString &picture, QSize size)
{
    // A picture that cannot be read leaves the shadow empty.
    label->setPixmap(QPixmap(picture).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void QuzoPlayerUi::SetPix(const QPixmap &picture)
{
    ui->MusicPixLabe->setPixmap(picture.isNull() ? QPixmap(bundlePicture(QStringLiteral("cd.png"))) : picture);
}

void QuzoPlayerUi::SetPlayPause(bool playing)
{
    ui->PlayButton->setToolTip(richTip(playing ? QStringLiteral("暂停") : QStringLiteral("播放")));
    // setChecked does not emit clicked, so the state is not reported back as PlayPause, and the
    // slider has to be told directly.
    ui->PlayButton->setChecked(playing);
    ui->slider->movie(playing);
}

void QuzoPlayerUi::SetSongName(const QString &title)
{
    // Stopped first so that no scroll step moves the label during the change; setGeometry then
    // brings it back to x 0. The label gets the title's full width, and scrolling starts when that
    // exceeds the width of SongWidget.
    m_titleLine->stop();
    ui->NameLabel->setText(title);
    m_titleWidth = QFontMetrics(ui->NameLabel->font()).horizontalAdvance(title);
    ui->NameLabel->setGeometry(0, 0, m_titleWidth, ui->NameLabel->height());
    if (m_titleWidth > ui->SongWidget->width()) {
        m_titleLine->setCurrentTime(0);
        m_titleLine->start();
    }
}

void QuzoPlayerUi::SongNameScroll(qreal value)
{
    // The offset is negative for a title wider than the viewport: with a viewport of 200 and a
    // title of 300 it runs from 0 to -100, where the title's right end meets the viewport's edge.
    ui->NameLabel->move(static_cast<int>((TitleViewportWidth - m_titleWidth) * value), 0);
}

void QuzoPlayerUi::init()
{
    ui->MusicPixLabe->clear();
    setTotalTime(0);
    SetDownLoadValue(0);
}

void QuzoPlayerUi::ShowLyrics(bool shown)
{
    ui->LyricsButton->setToolTip(richTip(shown ? QStringLiteral("关闭歌词") : QStringLiteral("打开歌词")));
}

void QuzoPlayerUi::SetUserName(const QString &name)
{
    if (name.isEmpty()) {
        ui->UserName->setText(QStringLiteral("苇音音乐"));
        return;
    }
    const QFontMetrics metrics(ui->UserName->font());
    QString shown = name;
    if (metrics.horizontalAdvance(name) > UserNameFullWidth) {
        // Adds up single character widths and cuts before the character that passes the limit.
        // With characters 10 wide and a limit of 45 the sum reaches 50 at index 4, so four
        // characters and the dots remain. If the sum stays within the limit, the name is shown
        // whole.
        int sum = 0;
        for (int i = 0; i < name.size(); ++i) {
            sum += metrics.horizontalAdvance(name.at(i));
            if (sum > UserNameCutWidth) {
                shown = name.left(i) + QStringLiteral("...");
                break;
            }
        }
    }
    ui->UserName->setText(shown);
}

void QuzoPlayerUi::SetLyrcs(const QList<LRCSentenceNode> &)
{
}

QString QuzoPlayerUi::GetTimeString(double ms)
{
    // Drops the fraction of a second, and minutes run on past 59: 65000 gives 1:05 and 3725000
    // gives 62:05.
    const qint64 s = static_cast<qint64>(ms / 1000);
    const qint64 seconds = s % 60;
    return QString::number(s / 60) + (seconds < 10 ? QStringLiteral(":0") : QStringLiteral(":"))
        + QString::number(seconds);
}

void QuzoPlayerUi::setTotalTime(qint64 ms)
{
    m_position = 0;
    ui->TotalTime->setText(GetTimeString(ms));
    SetCurrentTime(0);
    m_total = ms;
    if (ms > 0) {
        ui->slider->setEnabled(true);
    } else {
        ui->slider->setEnabled(false);
        // Lifts a lock left by a track press that is still open, so that later positions move the
        // slider again.
        m_follow = true;
    }
}

void QuzoPlayerUi::SetCurrentTime(qint64 ms)
{
    // The position is ignored entirely here, label included; with a length of 0 no positive
    // position gets through.
    if (ms > m_total)
        return;
    m_position = ms;
    // The lock holds back the slider but not the label. At 50000 of 200000 the slider gets 0.25
    // and the label shows 0:50 or -2:30. The zero test avoids dividing by a length of 0.
    if (m_follow)
        ui->slider->SetValue(m_total != 0 ? static_cast<float>(ms) / static_cast<float>(m_total) : 0.0f);
    ui->TimeLabel->setText(m_elapsedMode ? GetTimeString(ms)
                                         : QStringLiteral("-") + GetTimeString(m_total - ms));
}

void QuzoPlayerUi::timeShow()
{
    m_elapsedMode = !m_elapsedMode;
    SetCurrentTime(m_position);
}

// The slider brackets a track press with MouseEvent(false) and its release
// with MouseEvent(true): in between, positions from the application do not
// move it and its values do not seek.
void QuzoPlayerUi::SetTheLock(bool follow)
{
    m_follow = follow;
}

void QuzoPlayerUi::ChangeCurrentTime(qreal fraction)
{
    if (m_follow)
        emit tick(static_cast<qint64>(std::trunc(m_total * fraction)));
}

void QuzoPlayerUi::SetDownLoadValue(int percent)
{
    // Zero also puts the position back to the start; other values leave it alone.
    if (percent == 0)
        SetCurrentTime(0);
    ui->slider->SetBackGroundValue(percent);
}

void QuzoPlayerUi::SetVolume(qreal volume)
{
    ui->volume->SetValue(volume);
    // A change of the box runs SilenceControl, which calls back here; that second pass finds the
    // box already set, so toggled is not emitted again and the recursion ends. Zero leaves
    // m_savedVolume alone, so unmuting returns to the last nonzero volume.
    if (volume == 0) {
        ui->volumeControl->setChecked(true);
    } else {
        // Stored before the box is cleared, because SilenceControl(false) reads it at once to
        // restore the volume.
        m_savedVolume = volume;
        ui->volumeControl->setChecked(false);
    }
}

void QuzoPlayerUi::VolumeSet(qreal volume)
{
    // Leaving mute with the volume control reports the volume twice: a drag to 0.4 emits it here,
    // then clearing the box makes SilenceControl emit 0.4 again.
    emit VolumeChange(volume);
    if (volume == 0) {
        ui->volumeControl->setChecked(true);
    } else {
        m_savedVolume = volume;
        ui->volumeControl->setChecked(false);
    }
}

// Every change of the mute box reaches the application as a volume, also
// when the application's own SetVolume ticked or cleared it.
void QuzoPlayerUi::SilenceControl(bool muted)
{
    const qreal volume = muted ? 0.0 : m_savedVolume;
    emit VolumeChange(volume);
    SetVolume(volume);
}

void QuzoPlayerUi::on_SearchButton_clicked()
{
    emit Search(ui->SearchLine->text());
}

void QuzoPlayerUi::on_PlayButton_clicked(bool checked)
{
    ui->PlayButton->setToolTip(richTip(checked ? QStringLiteral("暂停") : QStringLiteral("播放")));
    emit PlayPause(checked);
}

void QuzoPlayerUi::shadowFalsh(bool lifted, int)
{
    // sender() is null in a direct call, so both casts fail and nothing changes. A
    // FlashControlButton other than the three compared below is taken for MusiclibButton.
    QLabel *shadow = nullptr;
    if (qobject_cast<FlashPlayButton *>(sender())) {
        shadow = ui->play;
    } else if (auto *disc = qobject_cast<FlashControlButton *>(sender())) {
        if (disc == ui->LyricsButton)
            shadow = ui->lyric;
        else if (disc == ui->PreButton)
            shadow = ui->pre;
        else if (disc == ui->NextButton)
            shadow = ui->next;
        else
            shadow = ui->lib;
    }
    if (!shadow)
        return;
    // revShadowFlash takes no argument and works on this label, so it has to be set before the
    // call.
    m_currentShadow = shadow;
    if (lifted)
        showShadow(shadow, QStringLiteral(":/main/shadow_small.png"), shadow->size());
    else
        revShadowFlash();
}

void QuzoPlayerUi::revShadowFlash()
{
    if (m_currentShadow)
        showShadow(m_currentShadow, QStringLiteral(":/main/shadow_big.png"), m_currentShadow->size());
}

void QuzoPlayerUi::changeEvent(QEvent *event)
{
    QuzoPlayerUibaseClass::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
