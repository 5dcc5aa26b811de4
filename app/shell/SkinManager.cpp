/*
 * Keeps the colour tint and opacity of the registered windows in step. The colour panel's signals
 * reach slots that store hue, saturation or lightness, push the combined colour into the live
 * effects and switch them on; a reset only switches them off. Effects are held by guarded pointers
 * because their windows delete them, while windows are held raw, so an entry has to leave the list
 * when its window is destroyed. Opacity passes through the settings store, from which a window
 * registered later takes its starting value.
 */
#include "app/shell/SkinManager.h"

#include "app/core/SettingsStore.h"
#include "app/dialogs/ColorWidget.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGraphicsColorizeEffect>
#include <QSettings>
#include <QWidget>

namespace {

QSettings settingsStore()
{
    return SettingsStore::open();
}

const QString kOpacityKey = QStringLiteral("XeluPlaer/opacity");

qreal storedOpacity()
{
    return settingsStore().value(kOpacityKey, 1.0).toDouble();
}

} // namespace

SkinManager::SkinManager(MusicPlayUiControl *, QWidget *mainWindow)
    : QObject(mainWindow)
    , m_mainWindow(mainWindow)
{
    QGraphicsColorizeEffect *first = newEffect();
    m_colorWidget = new ColorWidget(mainWindow);
    mainWindow->setWindowOpacity(storedOpacity());
    SetColorWidget();
    mainWindow->setGraphicsEffect(first);
    applyColour();
}

QGraphicsColorizeEffect *SkinManager::newEffect()
{
    auto *effect = new QGraphicsColorizeEffect(this);
    // The new effect copies the current switch, because setTinted returns early when nothing
    // changes and would not correct it later.
    effect->setEnabled(m_tinted);
    m_effects.append(effect);
    return effect;
}

void SkinManager::SetColorWidget()
{
    connect(m_colorWidget, &ColorWidget::HueChange, this, &SkinManager::SetHue);
    connect(m_colorWidget, &ColorWidget::SatChange, this, &SkinManager::SetSat);
    connect(m_colorWidget, &ColorWidget::ValChange, this, &SkinManager::SetVal);
    connect(m_colorWidget, qOverload<int>(&ColorWidget::SkinChange), this, &SkinManager::ChangeTheSkin);
    connect(m_colorWidget, &ColorWidget::ColorReSet, this, &SkinManager::ReSet);
    connect(m_colorWidget, &ColorWidget::OpacityChange, this, &SkinManager::OpacityChange);
}

void SkinManager::AddEffectWidget(QWidget *window)
{
    if (!window)
        return;
    QGraphicsColorizeEffect *effect = newEffect();
    // A window that joins while the tint is on takes the others' colour.
    effect->setColor(QColor::fromHsl(m_hue, m_saturation, m_lightness, 255));
    m_windows.append({window, effect});
    window->setGraphicsEffect(effect);
    window->setWindowOpacity(storedOpacity());
    connect(window, &QObject::destroyed, this, &SkinManager::RemoveWidget);
}

// The window may be half destroyed: it is only compared, never called.
void SkinManager::RemoveWidget(QObject *object)
{
    // Walks backwards so that a removal shifts only entries already looked at: taking out index 1
    // of 3 moves index 2, which is done.
    for (int i = m_windows.size() - 1; i >= 0; --i) {
        if (m_windows[i].first == object) {
            m_effects.removeAll(m_windows[i].second);
            m_windows.removeAt(i);
        }
    }
    m_effects.removeAll(nullptr); // effects their windows took with them
}

void SkinManager::RemoveEffectWidget(QWidget *window)
{
    // Without this the window's later destruction would call RemoveWidget a second time. The
    // window keeps its effect, which no longer follows the panel.
    disconnect(window, &QObject::destroyed, this, &SkinManager::RemoveWidget);
    RemoveWidget(window);
}

void SkinManager::SetHue(int hue)
{
    m_hue = hue;
    // The colour goes in before the effects are switched on, so the first tinted painting already
    // shows it.
    applyColour();
    setTinted(true);
}

void SkinManager::SetSat(int saturation)
{
    m_saturation = saturation;
    applyColour();
    setTinted(true);
}

void SkinManager::SetVal(int lightness)
{
    m_lightness = lightness;
    applyColour();
    setTinted(true);
}

void SkinManager::ReSet()
{
    setTinted(false);
}

void SkinManager::applyColour()
{
    const QColor colour = QColor::fromHsl(m_hue, m_saturation, m_lightness, 255);
    for (QGraphicsColorizeEffect *effect : qAsConst(m_effects)) {
        if (effect)
            effect->setColor(colour);
    }
}

void SkinManager::setTinted(bool tinted)
{
    if (m_tinted == tinted)
        return;
    m_tinted = tinted;
    for (QGraphicsColorizeEffect *effect : qAsConst(m_effects)) {
        if (effect)
            effect->setEnabled(tinted);
    }
}

void SkinManager::OpacityChange(qreal opacity)
{
    // Stored first: AddEffectWidget reads this value for windows that join later.
    settingsStore().setValue(kOpacityKey, opacity);
    m_mainWindow->setWindowOpacity(opacity);
    for (const auto &window : qAsConst(m_windows))
        window.first->setWindowOpacity(opacity);
}

void SkinManager::ChangeTheSkin(int skin)
{
    emit SkinChange(skin);
}

void SkinManager::SetSkin(const QString &skinFolder)
{
    m_colorWidget->SetSking(skinFolder);
}

int SkinManager::CurrentSkinNum()
{
    const QString skin = settingsStore()
                             .value(QStringLiteral("XeluPlayerMainWindow/skin"), QStringLiteral("/../Resource/pottery"))
                             .toString();
    // Just the last path part counts: "/../Resource/pottery" gives "pottery" and so 0.
    const QString folder = (QCoreApplication::applicationDirPath() + skin).section(QLatin1Char('/'), -1);
    return folder == QLatin1String("deepgray") ? 1 : 0;
}

void SkinManager::ShowSkinWidget()
{
    // Read afresh at each showing, so the panel marks the skin stored by then.
    m_colorWidget->SetCurrentSkin(CurrentSkinNum());
    m_colorWidget->move(QCursor::pos());
    m_colorWidget->show();
}
