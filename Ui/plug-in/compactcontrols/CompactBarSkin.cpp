#include "Ui/plug-in/compactcontrols/CompactBarSkin.h"

#include "Ui/plug-in/compactcontrols/CompactWindowPlace.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>

CompactBarSkin::CompactBarSkin(QWidget *parent)
    : QuzoPlayerUibaseClass(parent)
{
}

void CompactBarSkin::addStripAndPopup(TickerLyric::Variant stripVariant, const QRect &stripGeometry,
                                      VoiceSlider::Variant popupVariant, const QRect &popupGeometry)
{
    m_strip = new TickerLyric(stripVariant, this);
    m_strip->setObjectName(QStringLiteral("widget"));
    m_strip->setGeometry(stripGeometry);
    m_strip->raise();
    // The bars' pictures are dark, so the strip's texts are light; a colour
    // chosen for the lyrics (respSetLyricColor) still wins over this.
    m_strip->setStyleSheet(QStringLiteral("QLabel{color: rgb(232, 234, 237);}"));

    // A pop-up window: the form's geometry is where it stands until the
    // volume button places it.
    m_popup = new VoiceSlider(popupVariant, this);
    m_popup->setObjectName(QStringLiteral("slider_widget"));
    m_popup->setGeometry(popupGeometry);
    // Said outright, so that no platform gives the panel a frame and
    // shifts it off the place the volume button chooses.
    m_popup->setWindowFlags(m_popup->windowFlags() | Qt::FramelessWindowHint);
}

void CompactBarSkin::finishConstruction(QPushButton *play, QPushButton *pause)
{
    m_play = play;
    m_pause = pause;
    m_popup->hide();
    // The bar shows the pause button until the program sets the play state.
    m_pause->move(m_play->pos());
    m_play->hide();

    // The program makes the bar frameless right after creating it.
    setWindowFlags(Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QStringLiteral("苇音音乐"));
    setStyleSheet(QStringLiteral("QToolTip{background-color:rgb(245,245,181);color:rgb(0,0,0);border:none;}"));

    connect(m_strip, &DynamicLyric::sendHideLyric, this, &QuzoPlayerUibaseClass::Lyrics);
    connect(m_popup, &VoiceSlider::sendCurrentVolumn, this, &QuzoPlayerUibaseClass::VolumeChange);

    move(CompactWindowPlace::restoredPosition());
}

// ---- skin operations ----

void CompactBarSkin::SetPix(const QPixmap &)
{
}

void CompactBarSkin::showPlaying(bool playing)
{
    m_play->setVisible(!playing);
    m_pause->setVisible(playing);
    m_strip->respPausePlay(!playing);
}

void CompactBarSkin::SetPlayPause(bool playing)
{
    showPlaying(playing);
}

void CompactBarSkin::SetSongName(const QString &title)
{
    m_strip->setSongName(title);
}

void CompactBarSkin::init()
{
    m_strip->restoreInitState();
}

void CompactBarSkin::ShowLyrics(bool shown)
{
    m_strip->respHideDynamicLyric(shown);
}

void CompactBarSkin::SetLyrcs(const QList<LRCSentenceNode> &sentences)
{
    m_strip->setDynamicLyric(sentences);
}

void CompactBarSkin::setTotalTime(qint64)
{
}

void CompactBarSkin::SetCurrentTime(qint64 ms)
{
    m_strip->respTimeDot(static_cast<int>(ms));
}

void CompactBarSkin::SetDownLoadValue(int)
{
}

void CompactBarSkin::respSetLyricColor(const QColor &color)
{
    m_strip->respChangeColor(color);
}

// ---- buttons ----

void CompactBarSkin::on_pause_btn_clicked()
{
    showPlaying(false);
    emit PlayPause(false);
}

void CompactBarSkin::on_play_btn_clicked()
{
    showPlaying(true);
    emit PlayPause(true);
}

void CompactBarSkin::on_pre_btn_clicked()
{
    emit PreMusic();
}

void CompactBarSkin::on_close_btn_clicked()
{
    emit Close();
}

void CompactBarSkin::on_normalmodel_btn_clicked()
{
    emit Mini();
}

void CompactBarSkin::on_mini_btn_clicked()
{
    emit Minimize();
}

void CompactBarSkin::on_setting_btn_clicked()
{
    emit Menu();
}

void CompactBarSkin::on_next_btn_clicked()
{
    emit NextMusic();
}

// ---- dragging ----

void CompactBarSkin::beginPress(const QPoint &pressPos, bool drag)
{
    m_pressPos = pressPos;
    m_popup->hide();
    setCursor(Qt::OpenHandCursor);
    m_dragging = drag;
}

void CompactBarSkin::dragStep(const QMouseEvent *event)
{
    setCursor(Qt::ClosedHandCursor);
    const QPoint target =
        CompactWindowPlace::clampedDragTarget(pos() + event->pos() - m_pressPos, width(), event->globalPos());
    move(target);
    CompactWindowPlace::store(target);
}

void CompactBarSkin::endPress()
{
    m_dragging = false;
    setCursor(Qt::ArrowCursor);
    CompactWindowPlace::store(pos());
}

// ---- window events ----

void CompactBarSkin::changeEvent(QEvent *event)
{
    QuzoPlayerUibaseClass::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    // The bar has one size: a maximise from the window system is undone.
    if (event->type() == QEvent::WindowStateChange && windowState() == Qt::WindowMaximized)
        showNormal();
    if (isActiveWindow())
        emit SignalActiveWidow();
}
