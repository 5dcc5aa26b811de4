/*
 * Converts between a pointer position, a bar length in pixels and a volume from 0 to 1, using the
 * m_geometry values picked for the variant. The mouse handlers take the x position, resize the bar
 * and send the volume out through sendCurrentVolumn(); respVolumeChanged() goes the other way and
 * emits nothing, so a skin can feed the signal back without starting a loop. Muting runs beside
 * this: respSilence() flips m_muted and tells the skin, while changeSilencePic() sets the picture.
 */
#include "Ui/plug-in/compactcontrols/VoiceSlider.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

const char *const kSilenceStyle =
    "QPushButton {border-image: url(:/mini/CompactSkinA/none.png);}"
    "QPushButton:hover {border-image: url(:/mini/CompactSkinA/none_h.png);}"
    "QPushButton:pressed {border-image: url(:/mini/CompactSkinA/none_d.png);}";
// Swaps the normal and pressed pictures of kSilenceStyle; the hover picture stays the same.
const char *const kMutedStyle =
    "QPushButton {border-image: url(:/mini/CompactSkinA/none_d.png);}"
    "QPushButton:hover {border-image: url(:/mini/CompactSkinA/none_h.png);}"
    "QPushButton:pressed {border-image: url(:/mini/CompactSkinA/none.png);}";

} // namespace

VoiceSlider::VoiceSlider(Variant variant, QWidget *parent)
    : QMenu(parent)
    , m_geometry(variant == CompactSkinA ? Geometry{20, 55, 65, 75, QRect(20, 7, 55, 6)}
                                         : Geometry{6, 70, 66, 76, QRect(6, 7, 70, 6)})
{
    const bool skinA = variant == CompactSkinA;
    const QString pictures = skinA ? QStringLiteral(":/mini/CompactSkinA/") : QStringLiteral(":/MiniResource/");
    resize(skinA ? QSize(320, 240) : QSize(82, 240));

    m_background = new QLabel(this);
    m_background->setObjectName(QStringLiteral("voicebg_label"));
    m_background->setGeometry(0, 0, 82, 20);
    m_background->setStyleSheet(QStringLiteral("border-image: url(%1bg07.png);").arg(pictures));

    // BaseToolBar leaves m_silence null, which is why its later uses are guarded.
    if (skinA) {
        m_silence = new QPushButton(this);
        m_silence->setObjectName(QStringLiteral("silence_btn"));
        m_silence->setGeometry(3, 3, 15, 15);
        m_silence->setFocusPolicy(Qt::NoFocus);
        m_silence->setStyleSheet(QLatin1String(kSilenceStyle));
        connect(m_silence, &QPushButton::clicked, this, &VoiceSlider::respSilence);
    }

    m_bar = new QLabel(this);
    m_bar->setObjectName(QStringLiteral("voice_label"));
    m_bar->setGeometry(skinA ? QRect(20, 7, 55, 6) : QRect(0, 7, 65, 6));
    m_bar->setStyleSheet(QStringLiteral("background-image: url(%1voice_bar.png);").arg(pictures));
    if (!skinA) {
        m_background->raise();
        m_bar->raise();
    }
    retranslate();

    m_bar->setGeometry(skinA ? QRect(20, 7, 55, 6) : QRect(6, 7, 75, 6));
    resize(skinA ? QSize(87, 20) : QSize(87, 6));
}

VoiceSlider::~VoiceSlider() = default;

void VoiceSlider::retranslate()
{
    setWindowTitle(QStringLiteral("Form"));
    // Clearing removes a label's text but not its picture, which comes from the style sheet.
    m_background->clear();
    m_bar->clear();
    if (m_silence)
        m_silence->setText(QString());
}

void VoiceSlider::setBarLength(int length)
{
    m_bar->resize(length, 6);
}

void VoiceSlider::respVolumeChanged(qreal v)
{
    // The product is cut to whole pixels: 0.5 of 55 gives 27.
    setBarLength(int(v * m_geometry.length));
    // A mute shows an empty bar but keeps the last audible volume, which
    // the skins read back to undo the mute.
    if (v > 0)
        m_volume = v;
}

// The tooltip names what the next click does, so it offers to unmute while muted. The bar and
// m_volume are untouched here.
void VoiceSlider::respSilence()
{
    m_muted = !m_muted;
    if (m_silence)
        m_silence->setToolTip(m_muted ? QStringLiteral("取消静音") : QStringLiteral("静音"));
    emit sendSilenceClick(m_muted);
}

void VoiceSlider::changeSilencePic(bool muted)
{
    if (m_silence)
        m_silence->setStyleSheet(QLatin1String(muted ? kMutedStyle : kSilenceStyle));
}

void VoiceSlider::setVoiceStyle(const QString &, const QString &barStyle, const QString &backgroundStyle)
{
    m_bar->setStyleSheet(barStyle);
    m_background->setStyleSheet(backgroundStyle);
}

void VoiceSlider::mousePressEvent(QMouseEvent *event)
{
    // A press moves the bar at once, but the volume is sent with the first move or the release.
    if (m_geometry.hit.contains(event->pos())) {
        m_dragging = true;
        setBarLength(event->pos().x() - m_geometry.start);
    }
    // The widget's handling, not the menu's: a press outside closes the
    // pop-up, a release inside leaves it open.
    QWidget::mousePressEvent(event);
}

void VoiceSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging) {
        const int x = event->pos().x();
        const Geometry &g = m_geometry;
        if (x > g.dragFull) {
            setBarLength(g.length);
            emit sendCurrentVolumn(1.0);
        } else if (x >= g.start) {
            // In CompactSkinA, x 42 gives a bar of 42 - 20 = 22 pixels and a volume of 22 / 55 =
            // 0.4.
            setBarLength(x - g.start);
            m_volume = qreal(m_bar->width()) / g.length;
            emit sendCurrentVolumn(m_volume);
        } else {
            setBarLength(0);
            m_volume = 0;
            emit sendCurrentVolumn(0);
        }
    }
    QWidget::mouseMoveEvent(event);
}

void VoiceSlider::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    const int x = event->pos().x();
    const Geometry &g = m_geometry;
    // releaseFull equals start plus length in both variants, so a release at x 75 in CompactSkinA
    // already gives 55 / 55 = 1.0, and positions beyond it stay there. Neither m_dragging nor the
    // hit rectangle is checked, so no drag is needed.
    if (x > g.releaseFull) {
        setBarLength(g.length);
        m_volume = 1.0;
    } else if (x >= g.start) {
        setBarLength(x - g.start);
        m_volume = qreal(m_bar->width()) / g.length;
    } else {
        setBarLength(0);
        m_volume = 0;
    }
    emit sendCurrentVolumn(m_volume);
    QWidget::mouseReleaseEvent(event);
}

void VoiceSlider::changeEvent(QEvent *event)
{
    QMenu::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}
