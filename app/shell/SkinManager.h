#pragma once

// Skin colours and opacity: one colourise effect per tinted window (the
// outer window first, then the mini-portal frame and the lyrics panel as
// they are registered), the colour panel's hue, saturation and lightness on
// all of them, the window opacity applied and remembered, and the user's
// skin choice passed on to the controller window.

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

class ColorWidget;
class MusicPlayUiControl;
class QGraphicsColorizeEffect;
class QWidget;

class SkinManager : public QObject
{
    Q_OBJECT
public:
    // mainWindow: the outer window, also the manager's and the panel's
    // parent. The skin host is not used.
    SkinManager(MusicPlayUiControl *control, QWidget *mainWindow);

    void RemoveEffectWidget(QWidget *window);

    // Hands the skin folder to the colour panel.
    void SetSkin(const QString &skinFolder);

    // 1 when the stored skin folder is "deepgray", else 0 ("pottery").
    static int CurrentSkinNum();

public slots:
    void AddEffectWidget(QWidget *window);
    void RemoveWidget(QObject *object);
    void SetHue(int hue);
    void SetSat(int saturation);
    void SetVal(int lightness);
    void ReSet();
    void OpacityChange(qreal opacity);
    void ChangeTheSkin(int skin);
    void ShowSkinWidget();

signals:
    void SkinChange(int skin);

private:
    void SetColorWidget();
    void applyColour();
    void setTinted(bool tinted);
    QGraphicsColorizeEffect *newEffect();

    // The effects belong to their windows, which delete them.
    QList<QPointer<QGraphicsColorizeEffect>> m_effects;
    int m_hue = 180;
    int m_saturation = 127;
    int m_lightness = 127;
    ColorWidget *m_colorWidget;
    bool m_tinted = false;
    QWidget *m_mainWindow;
    QList<QPair<QWidget *, QGraphicsColorizeEffect *>> m_windows;
};
