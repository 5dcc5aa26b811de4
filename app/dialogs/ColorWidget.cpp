#include "app/dialogs/ColorWidget.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

constexpr int kHueStart = 180;
constexpr int kSaturationStart = 127;
constexpr int kLightnessStart = 127;
constexpr int kMaxTransparency = 80;

QSlider *slider(int maximum, int value, QWidget *parent)
{
    auto *s = new QSlider(Qt::Horizontal, parent);
    s->setRange(0, maximum);
    s->setValue(value);
    return s;
}

} // namespace

ColorWidget::ColorWidget(QWidget *parent)
    : QMenu(parent)
{
    // The controls sit on one panel inside the pop-up.
    auto *panel = new QWidget(this);
    auto *sliders = new QFormLayout;
    m_hue = slider(359, kHueStart, panel);
    m_saturation = slider(255, kSaturationStart, panel);
    m_lightness = slider(255, kLightnessStart, panel);
    m_transparency = slider(kMaxTransparency, 0, panel);
    sliders->addRow(QStringLiteral("色调"), m_hue);
    sliders->addRow(QStringLiteral("饱和度"), m_saturation);
    sliders->addRow(QStringLiteral("亮度"), m_lightness);
    sliders->addRow(QStringLiteral("透明度"), m_transparency);

    auto *reset = new QPushButton(QStringLiteral("回复原色"), panel);
    m_skinOne = new QRadioButton(QStringLiteral("皮肤一"), panel);
    m_skinTwo = new QRadioButton(QStringLiteral("皮肤二"), panel);
    m_skinOne->setChecked(true);
    auto *skins = new QHBoxLayout;
    skins->addWidget(m_skinOne);
    skins->addWidget(m_skinTwo);

    auto *layout = new QVBoxLayout(panel);
    layout->addLayout(sliders);
    layout->addWidget(reset);
    layout->addLayout(skins);
    auto *action = new QWidgetAction(this);
    action->setDefaultWidget(panel);
    addAction(action);

    connect(m_hue, &QSlider::valueChanged, this, &ColorWidget::HueChange);
    connect(m_saturation, &QSlider::valueChanged, this, &ColorWidget::SatChange);
    connect(m_lightness, &QSlider::valueChanged, this, &ColorWidget::ValChange);
    connect(m_transparency, &QSlider::valueChanged, this, [this](int transparency) {
        emit OpacityChange((100 - transparency) / 100.0);
    });
    connect(reset, &QPushButton::clicked, this, &ColorWidget::ReSet);
    connect(m_skinOne, &QRadioButton::toggled, this, [this](bool checked) {
        emit SkinChange(checked ? 0 : 1);
    });

    const QSettings settings(QStringLiteral("NVTC"), QStringLiteral("QtVantor"));
    const double opacity = settings.value(QStringLiteral("XeluPlaer/opacity"), 1.0).toDouble();
    // Truncated toward zero; the slider's range limits it.
    m_transparency->setValue(static_cast<int>((1 - opacity) * 100));
}

void ColorWidget::ReSet()
{
    m_hue->setValue(kHueStart);
    m_saturation->setValue(kSaturationStart);
    m_lightness->setValue(kLightnessStart);
    emit ColorReSet();
}

// The skin folders bring no pictures for the panel yet: it keeps the
// desktop's own look and only remembers the folder.
void ColorWidget::SetSking(const QString &skinFolder)
{
    m_skinFolder = skinFolder;
}

void ColorWidget::SetCurrentSkin(int skin)
{
    const QSignalBlocker blockOne(m_skinOne);
    const QSignalBlocker blockTwo(m_skinTwo);
    (skin == 0 ? m_skinOne : m_skinTwo)->setChecked(true);
}
