#pragma once

// The skin colour panel: a pop-up, shown at the pointer, on which the user
// sets the transparency of the player's windows and picks one of the two
// skins. It also carries hue, saturation and lightness sliders and a reset
// button, which lie outside its visible area. It keeps nothing beyond its
// controls and reports every change; the skin colour manager applies them.

#include <QMenu>

class QRadioButton;
class QSlider;
class Ui_ColorWidget;

class ColorWidget : public QMenu
{
    Q_OBJECT
public:
    explicit ColorWidget(QWidget *parent = nullptr);
    ~ColorWidget() override;

    QSlider *hueSlider() const;
    QSlider *saturationSlider() const;
    QSlider *lightnessSlider() const;
    QSlider *opacitySlider() const;
    QRadioButton *skinButton(int skin) const;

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
    // Marks the skin without announcing it; the user's later choice is
    // announced once.
    void SetCurrentSkin(int skin);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void SkinChange(bool checked);
    void OpacitySet(int transparency);

private:
    Ui_ColorWidget *ui;
};
