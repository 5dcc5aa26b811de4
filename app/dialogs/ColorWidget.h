#pragma once

// The skin colour panel: a pop-up with sliders for hue, saturation,
// lightness and the windows' transparency, a reset button and the choice
// between the two skins. It keeps nothing beyond its controls and reports
// every change; the skin colour manager applies them.

#include <QMenu>

class QRadioButton;
class QSlider;

class ColorWidget : public QMenu
{
    Q_OBJECT
public:
    explicit ColorWidget(QWidget *parent = nullptr);

    QSlider *hueSlider() const { return m_hue; }
    QSlider *saturationSlider() const { return m_saturation; }
    QSlider *lightnessSlider() const { return m_lightness; }
    QSlider *opacitySlider() const { return m_transparency; }
    QRadioButton *skinButton(int skin) const { return skin == 0 ? m_skinOne : m_skinTwo; }
    QString skinFolder() const { return m_skinFolder; }

signals:
    void HueChange(int hue);
    void SatChange(int saturation);
    void ValChange(int lightness);
    void ColorReSet();
    // From 1 (transparency 0) down to 0.2 (transparency 80).
    void OpacityChange(qreal opacity);
    // 0: the first skin was chosen, 1: the second.
    void SkinChange(int skin);

public slots:
    // Moves the colour sliders back to 180, 127, 127, then ColorReSet().
    void ReSet();
    void SetSking(const QString &skinFolder);
    // Marks the skin without announcing it.
    void SetCurrentSkin(int skin);

private:
    QSlider *m_hue;
    QSlider *m_saturation;
    QSlider *m_lightness;
    QSlider *m_transparency;
    QRadioButton *m_skinOne;
    QRadioButton *m_skinTwo;
    QString m_skinFolder;
};
