#include "Ui/plug-in/PlayerSkin2/DivirEvozov2.h"

#include "Ui/plug-in/controls/SkinTexts.h"
#include "ui_DivirEvozov2.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <cmath>

namespace {

const char kProgressFill[] = "border-image: url(:Ui2/main/time_d02.png);";
const QPoint kHintPlace(68, 9);

// The Mac form gave its fonts in points at 72 dpi, where a point is a
// pixel; the labels' fixed heights are cut for those pixel sizes.
void setPixelFont(QWidget *widget, int pixels)
{
    QFont font(widget->font());
    font.setPixelSize(pixels);
    widget->setFont(font);
}

// A tool tip set by the code: one paragraph, not centred.
QString plainTip(const QString &text)
{
    return QStringLiteral("<html><head/><body><p><span style=\" font-size:12pt;\">") + text.toHtmlEscaped()
        + QStringLiteral("</span></p></body></html>");
}

} // namespace

DivirEvozov2::DivirEvozov2(QWidget *parent)
    : QuzoPlayerUibaseClass(parent)
    , ui(new Ui::DivirEvozov2)
{
    ui->setupUi(this);
    setPixelFont(ui->UserName, 12);
    setPixelFont(ui->TimeLabel, 9);
    ui->SearchLine->setContextMenuPolicy(Qt::NoContextMenu);

    connect(ui->SkinButton, &QPushButton::clicked, this, &QuzoPlayerUibaseClass::Skin);
    connect(ui->LyricsButton, &QPushButton::clicked, this, &QuzoPlayerUibaseClass::Lyrics);
    connect(ui->PreButton, &QPushButton::clicked, this, &QuzoPlayerUibaseClass::PreMusic);
    connect(ui->NextButton, &QPushButton::clicked, this, &QuzoPlayerUibaseClass::NextMusic);
    connect(ui->MusiclibButton, &QPushButton::clicked, this, &QuzoPlayerUibaseClass::Musiclib);
    connect(ui->MenuButton, &QPushButton::clicked, this, &QuzoPlayerUibaseClass::Menu);
    connect(ui->MinimizeButton, &QPushButton::clicked, this, &QuzoPlayerUibaseClass::Minimize);
    connect(ui->MiniButton, &QPushButton::clicked, this, &QuzoPlayerUibaseClass::Mini);
    connect(ui->CloseButton, &QPushButton::clicked, this, &QuzoPlayerUibaseClass::Close);
    connect(ui->volume, &ValueSlider::value, this, &DivirEvozov2::VolumeSet);
    connect(ui->Slider, &ValueSlider::value, this, &DivirEvozov2::ChangeCurrentTime);
    connect(ui->Slider, &ValueSlider::MouseEvent, this, &DivirEvozov2::SetTheLock);
    connect(ui->SearchLine, &QLineEdit::returnPressed, this, &DivirEvozov2::on_SearchButton_clicked);
    ui->SearchLine->installEventFilter(this);
    connect(&m_titleLine, &QTimeLine::valueChanged, this, &DivirEvozov2::SongNameScroll);

    m_savedVolume = DefaultVolume;

    m_searchHint = new QLabel(QStringLiteral("搜索歌曲，歌手，专辑"), ui->widget_3);
    m_searchHint->setObjectName(QStringLiteral("searchHint"));
    m_searchHint->move(kHintPlace);
    m_searchHint->resize(ui->SearchLine->size());

    ui->volume->SetBackGroundValue(99);
    m_elapsedMode = true;
    m_follow = true;
    m_length = 0;
    // No length yet: the bar takes no presses, as after init().
    ui->Slider->setEnabled(false);

    m_titleLine.setDuration(TitleScrollPeriodMs);
    m_titleLine.setEasingCurve(QEasingCurve::SineCurve);
    m_titleLine.setLoopCount(0);

    SetDownLoadValue(0);
    ui->Slider->SetBackGround(QLatin1String(kProgressFill), QString(), QString());
    show();
}

DivirEvozov2::~DivirEvozov2()
{
    delete ui;
}

// ---- skin operations ----

void DivirEvozov2::SetPix(const QPixmap &)
{
}

void DivirEvozov2::SetPlayPause(bool playing)
{
    ui->PlayButton->setChecked(playing);
    ui->PlayButton->setToolTip(plainTip(playing ? QStringLiteral("暂停") : QStringLiteral("播放")));
}

void DivirEvozov2::SetSongName(const QString &title)
{
    ui->NameLabel->setText(title);
    const int w = QFontMetrics(ui->NameLabel->font()).horizontalAdvance(title);
    ui->NameLabel->setGeometry(0, 0, w, ui->NameLabel->height());
    if (ui->SongWidget->width() >= ui->NameLabel->width())
        m_titleLine.stop();
    else if (m_titleLine.state() != QTimeLine::Running)
        m_titleLine.start();
}

// The sine curve runs 0 to 1 and back in every period: an over-long
// title slides left until its end shows, then back.
void DivirEvozov2::SongNameScroll(qreal value)
{
    const int travel = ui->SongWidget->width() - ui->NameLabel->width();
    ui->NameLabel->move(static_cast<int>(std::trunc(travel * value)), 0);
}

void DivirEvozov2::init()
{
    setTotalTime(0);
    SetDownLoadValue(0);
}

void DivirEvozov2::ShowLyrics(bool shown)
{
    ui->LyricsButton->setToolTip(plainTip(shown ? QStringLiteral("关闭歌词") : QStringLiteral("打开歌词")));
}

void DivirEvozov2::SetUserName(const QString &name)
{
    if (name.isEmpty()) {
        ui->UserName->setText(QStringLiteral("苇音音乐"));
        return;
    }
    ui->UserName->setText(
        SkinTexts::fittedName(name, QFontMetrics(ui->UserName->font()), UserNameFullWidth, UserNameCutWidth));
}

void DivirEvozov2::SetLyrcs(const QList<LRCSentenceNode> &)
{
}

QString DivirEvozov2::GetTimeString(qreal ms)
{
    return SkinTexts::timeText(ms);
}

void DivirEvozov2::setTotalTime(qint64 ms)
{
    m_searchHint->resize(ui->SearchLine->size());
    m_position = 0;
    m_length = static_cast<int>(ms);
    SetCurrentTime(0);
    if (ms > 0) {
        ui->Slider->setEnabled(true);
    } else {
        // Nothing to seek in: the bar takes no presses until a length comes.
        ui->Slider->setEnabled(false);
        m_follow = true;
    }
}

float DivirEvozov2::playedFraction() const
{
    return m_length == 0 ? 0.0f : static_cast<float>(double(m_position) / m_length);
}

void DivirEvozov2::SetCurrentTime(qint64 ms)
{
    if (ms < 0 || ms > m_length)
        return;
    m_position = static_cast<int>(ms);
    if (m_follow)
        ui->Slider->SetValue(playedFraction());
    ui->TimeLabel->setText(m_elapsedMode ? GetTimeString(ms)
                                         : QStringLiteral("-") + GetTimeString(m_length - ms + 1));
}

void DivirEvozov2::SetDownLoadValue(int percent)
{
    if (percent == 0)
        SetCurrentTime(0);
    ui->Slider->SetBackGroundValue(percent);
}

void DivirEvozov2::showMuted(bool muted)
{
    ui->SilenceWidget->setVisible(muted);
    ui->label->setVisible(!muted);
}

void DivirEvozov2::SetVolume(qreal volume)
{
    ui->volume->SetValue(volume);
    if (volume != 0)
        m_savedVolume = volume;
    showMuted(volume == 0);
}

// ---- the user's actions ----

void DivirEvozov2::VolumeSet(qreal volume)
{
    emit VolumeChange(volume);
    if (volume != 0)
        m_savedVolume = volume;
    showMuted(volume == 0);
}

void DivirEvozov2::SilenceControl()
{
    // Until the program has set a volume both icons show, so the first
    // press counts as unmuting.
    if (!ui->SilenceWidget->isHidden()) {
        ui->SilenceWidget->hide();
        emit VolumeChange(m_savedVolume);
        SetVolume(m_savedVolume);
    } else {
        emit VolumeChange(0);
        SetVolume(0);
    }
}

// A press on the progress bar sends its value while the follow flag is
// still set (a seek at once), then MouseEvent(false) clears the flag for
// the drag; the release sets it again before the final value.
void DivirEvozov2::SetTheLock(bool follow)
{
    m_follow = follow;
}

void DivirEvozov2::ChangeCurrentTime(qreal fraction)
{
    if (m_follow)
        emit tick(static_cast<qint64>(std::trunc(m_length * fraction)));
}

void DivirEvozov2::on_SearchButton_clicked()
{
    emit Search(ui->SearchLine->text());
}

void DivirEvozov2::on_PlayButton_clicked(bool checked)
{
    ui->PlayButton->setToolTip(plainTip(checked ? QStringLiteral("暂停") : QStringLiteral("播放")));
    emit PlayPause(checked);
}

void DivirEvozov2::SearchLostFocus()
{
    m_searchHint->resize(ui->SearchLine->size());
    if (ui->SearchLine->text().isEmpty()) {
        m_searchHint->move(kHintPlace);
        m_searchHint->show();
    }
}

QRect DivirEvozov2::hintSpot() const
{
    return QRect(ui->widget_3->pos() + m_searchHint->pos(), ui->SearchLine->size());
}

void DivirEvozov2::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->pos();
    const bool spot = timeSpot().contains(at) || speakerSpot().contains(at) || hintSpot().contains(at);
    // Everything else, and the right button anywhere, goes on to the host.
    if (!spot || event->button() == Qt::RightButton) {
        event->ignore();
        return;
    }
    if (timeSpot().contains(at)) {
        m_elapsedMode = !m_elapsedMode;
        SetCurrentTime(m_position);
    } else if (speakerSpot().contains(at)) {
        SilenceControl();
    } else {
        ui->SearchLine->setFocus(Qt::OtherFocusReason);
        m_searchHint->hide();
    }
}

// ---- events ----

bool DivirEvozov2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->SearchLine) {
        if (event->type() == QEvent::FocusOut)
            SearchLostFocus();
        // The skin's own resize comes before its layout has sized the
        // line, so the hint also follows the line's resizes.
        else if (event->type() == QEvent::Resize)
            m_searchHint->resize(ui->SearchLine->size());
    }
    return QuzoPlayerUibaseClass::eventFilter(watched, event);
}

void DivirEvozov2::resizeEvent(QResizeEvent *event)
{
    ui->Slider->SetValue(playedFraction());
    m_searchHint->resize(ui->SearchLine->size());
    QuzoPlayerUibaseClass::resizeEvent(event);
}

void DivirEvozov2::retranslate()
{
    ui->retranslateUi(this);
    ui->SearchLine->clear();
}

void DivirEvozov2::changeEvent(QEvent *event)
{
    QuzoPlayerUibaseClass::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}
