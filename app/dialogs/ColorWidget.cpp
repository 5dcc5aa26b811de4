/*
 * Wires the form's sliders and skin buttons to the panel's signals and loads their pictures. The
 * hue, saturation and lightness values are passed on unchanged, while the transparency step is
 * first turned into an opacity by OpacitySet(). The stored opacity is read once, in the
 * constructor, and nothing is written back here. The skin buttons report nothing until
 * SetCurrentSkin() has been called, because that is where their connection is made.
 */
#include "app/dialogs/ColorWidget.h"

#include "app/core/BundlePaths.h"
#include "app/core/SettingsStore.h"
#include "ui_ColorWidget.h"

#include <QMouseEvent>
#include <QSettings>

#include <cmath>

namespace {

// Used only by ReSet(); the constructor leaves these three sliders as the form sets them.
constexpr int kHueStart = 180;
constexpr int kSaturationStart = 127;
constexpr int kLightnessStart = 127;

// The negative margin lets the handle stand out 2 pixels above and below the 10 pixel groove. Both
// paths go into one arg() call, so a percent sign and digit in the first is not taken for a
// placeholder.
QString sliderStyle(const QString &groove, const QString &handle)
{
    return QStringLiteral("QSlider::groove:horizontal { border-image: url(%1); height: 10px; }"
                          "QSlider::handle:horizontal { image: url(%2); width: 16px; margin: -2px 0; }")
        .arg(groove, handle);
}

QString skinPicture(const QString &folder, const QString &name)
{
    return folder + QStringLiteral("/change skin/") + name;
}

} // namespace

ColorWidget::ColorWidget(QWidget *parent)
    : QMenu(parent)
    , ui(new Ui_ColorWidget)
{
    ui->setupUi(this);
    // A menu takes the size of its actions when shown; this one has none.
    setFixedSize(157, 220);
    ui->BackGrouand->lower();

    // The form's pictures, from the bundle rather than the working folder.
    const QString pottery = BundlePaths::path(QStringLiteral("Resource/pottery"));
    const QString image08 = BundlePaths::path(QStringLiteral("Resource/image08"));
    ui->BackGrouand->setStyleSheet(QStringLiteral("background-image: url(%1);")
                                       .arg(skinPicture(pottery, QStringLiteral("bg09.png"))));
    ui->OpacitySlider->setStyleSheet(sliderStyle(skinPicture(pottery, QStringLiteral("transparency.png")),
                                                 skinPicture(pottery, QStringLiteral("point.png"))));
    const QString handle = image08 + QStringLiteral("/point.png");
    ui->HueSlider->setStyleSheet(sliderStyle(image08 + QStringLiteral("/Hue.png"), handle));
    ui->SatSlider->setStyleSheet(sliderStyle(image08 + QStringLiteral("/purity.png"), handle));
    ui->ValSlider->setStyleSheet(sliderStyle(image08 + QStringLiteral("/Grayscale.png"), handle));

    connect(ui->HueSlider, &QSlider::valueChanged, this, &ColorWidget::HueChange);
    connect(ui->SatSlider, &QSlider::valueChanged, this, &ColorWidget::SatChange);
    connect(ui->ValSlider, &QSlider::valueChanged, this, &ColorWidget::ValChange);
    // Connected before the stored value is set below, so that setValue() does emit
    // OpacityChange(), but nobody outside can be connected yet to hear it.
    connect(ui->OpacitySlider, &QSlider::valueChanged, this, &ColorWidget::OpacitySet);
    connect(ui->pushButton, &QPushButton::clicked, this, &ColorWidget::ReSet);

    // The skin colour manager stores (100 - t) / 100 for step t: rounding
    // finds t again (truncating would turn 0.9 into 9). Beyond the slider's
    // range, or no number at all, it stands at the nearer end or at 0.
    bool isNumber = false;
    const double opacity = SettingsStore::open()
                               .value(QStringLiteral("XeluPlaer/opacity"), 1.0)
                               .toDouble(&isNumber);
    const double transparency = (1 - opacity) * 100;
    ui->OpacitySlider->setValue(isNumber && std::isfinite(transparency)
                                    ? int(std::lround(qBound(0.0, transparency, 80.0)))
                                    : 0);
}

ColorWidget::~ColorWidget()
{
    delete ui;
}

QSlider *ColorWidget::hueSlider() const { return ui->HueSlider; }
QSlider *ColorWidget::saturationSlider() const { return ui->SatSlider; }
QSlider *ColorWidget::lightnessSlider() const { return ui->ValSlider; }
QSlider *ColorWidget::opacitySlider() const { return ui->OpacitySlider; }
// Any number other than 0 means the second skin, as in SetCurrentSkin().
QRadioButton *ColorWidget::skinButton(int skin) const { return skin == 0 ? ui->SkinOne : ui->SkinTwo; }

// A slider already at its start value sends no change signal, so ColorReSet() is the one signal
// sure to come, after the others. Transparency and skin stay as they are.
void ColorWidget::ReSet()
{
    ui->HueSlider->setValue(kHueStart);
    ui->SatSlider->setValue(kSaturationStart);
    ui->ValSlider->setValue(kLightnessStart);
    emit ColorReSet();
}

// Replaces the background and the radio button pictures only; the sliders keep those given in the
// constructor.
void ColorWidget::SetSking(const QString &skinFolder)
{
    ui->groupBox->setStyleSheet(
        QStringLiteral("QRadioButton::indicator { width: 15px; height: 15px; }"
                       "QRadioButton::indicator:unchecked { image: url(%1); }"
                       "QRadioButton::indicator:checked { image: url(%2); }")
            .arg(skinPicture(skinFolder, QStringLiteral("choose.png")),
                 skinPicture(skinFolder, QStringLiteral("choose_h.png"))));
    ui->BackGrouand->setStyleSheet(
        QStringLiteral("background-image: url(%1);").arg(skinPicture(skinFolder, QStringLiteral("bg09.png"))));
}

void ColorWidget::SetCurrentSkin(int skin)
{
    // Cutting the connection keeps setChecked() silent, and making it again afterwards leaves
    // exactly one however often this is called. The first call finds nothing to cut. Watching
    // SkinOne is enough, since choosing either button toggles it.
    disconnect(ui->SkinOne, &QRadioButton::toggled, this, qOverload<bool>(&ColorWidget::SkinChange));
    (skin == 0 ? ui->SkinOne : ui->SkinTwo)->setChecked(true);
    connect(ui->SkinOne, &QRadioButton::toggled, this, qOverload<bool>(&ColorWidget::SkinChange));
}

void ColorWidget::SkinChange(bool checked)
{
    // The int argument selects the signal of the same name; a bool would call this slot again
    // without end.
    emit SkinChange(checked ? 0 : 1);
}

void ColorWidget::OpacitySet(int transparency)
{
    // Dividing by 100.0 keeps the fraction: step 25 gives 0.75.
    emit OpacityChange((100 - transparency) / 100.0);
}

// The pop-up is a top-level window, so geometry() is in screen coordinates and can be compared
// with globalPos().
void ColorWidget::mousePressEvent(QMouseEvent *event)
{
    // A press on the panel itself keeps it open; one outside closes it.
    if (geometry().contains(event->globalPos())) {
        event->accept();
        return;
    }
    QMenu::mousePressEvent(event);
}

void ColorWidget::changeEvent(QEvent *event)
{
    QMenu::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
