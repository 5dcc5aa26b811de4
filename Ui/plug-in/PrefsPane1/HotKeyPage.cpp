/*
 * Lets five shortcuts be recaptured and keeps the captured chords distinct. Each edit puts a
 * pointer to its own chord into the shared m_chords list and compares a captured chord with the
 * others there; a match is refused and reported to sayChordIsTaken. The store is read in
 * setSettingsForUi and written in saveSettings, while fetchHome changes only the edits.
 */
#include "Ui/plug-in/PrefsPane1/HotKeyPage.h"

#include "app/dialogs/PromptProvider.h"
#include "Ui/plug-in/PrefsPane1/KeyLineEdit.h"
#include "Ui/plug-in/PrefsPane1/PageParts.h"
#include "Ui/plug-in/PrefsPane1/SettingsLayout.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor kText(33, 41, 46);

// In the order of HotKeys::Shortcut.
const char *const kLabels[HotKeys::ShortcutCount] = {"播放/暂停", "上一首", "下一首", "增大音量", "减小音量"};
const char *const kObjectNames[HotKeys::ShortcutCount] = {"playPauseEdit", "previousEdit", "nextEdit",
                                                          "volumeUpEdit", "volumeDownEdit"};

} // namespace

HotKeyPage::HotKeyPage(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 11, 22, 11);
    layout->addLayout(PageParts::heading(QStringLiteral("热键"), 14, true, kText));
    auto *form = new QFormLayout;
    form->setContentsMargins(10, 10, 10, 0);
    for (int i = 0; i < HotKeys::ShortcutCount; ++i) {
        auto *label = new QLabel(QString::fromUtf8(kLabels[i]));
        label->setStyleSheet(PageParts::textStyle(12, kText));
        m_edits[i] = new KeyLineEdit;
        m_edits[i]->setObjectName(QLatin1String(kObjectNames[i]));
        // The list keeps pointers into the edits, so its entries are valid only as long as the
        // edits live.
        m_edits[i]->setKeySequenceList(&m_chords);
        connect(m_edits[i], &KeyLineEdit::chordTaken, this, &HotKeyPage::sayChordIsTaken);
        label->setBuddy(m_edits[i]);
        form->addRow(label, m_edits[i]);
    }
    layout->addLayout(form);
    layout->addStretch(1);

    QPushButton *restore = PageParts::restoreButton(this);
    restore->move(RESTOREPOSX, RESTOREPOSY);
    connect(restore, SIGNAL(clicked()), this, SLOT(fetchHome()));
    setSettingsForUi();
}

void HotKeyPage::setSettingsForUi()
{
    // The chords the program has in effect: of a chord stored twice, the
    // second shortcut has none.
    const QVector<QKeySequence> chords = HotKeys::inEffect(settingsStore());
    for (int i = 0; i < HotKeys::ShortcutCount; ++i)
        m_edits[i]->setKeySequence(chords.at(i));
}

void HotKeyPage::saveSettings()
{
    QSettings settings = settingsStore();
    for (int i = 0; i < HotKeys::ShortcutCount; ++i) {
        const auto which = static_cast<HotKeys::Shortcut>(i);
        // An edit with captured keys works its chord out from them again here; one without returns
        // the chord last set.
        settings.setValue(HotKeys::settingsKey(which), m_edits[i]->getKeySequence());
    }
}

void HotKeyPage::fetchHome()
{
    for (int i = 0; i < HotKeys::ShortcutCount; ++i) {
        m_edits[i]->setKeySequence(HotKeys::defaultKeys(static_cast<HotKeys::Shortcut>(i)));
        // Without this, getKeySequence would rebuild the old chord from the captured keys in
        // saveSettings and undo the default.
        m_edits[i]->clearCapturedKeys();
    }
}

void HotKeyPage::sayChordIsTaken(const QKeySequence &chord)
{
    QString holder;
    for (int i = 0; i < HotKeys::ShortcutCount; ++i) {
        // The refusing edit has already gone back to its old chord and is left out. keySequence is
        // read because getKeySequence could itself refuse a chord and signal again.
        if (m_edits[i] != sender() && m_edits[i]->keySequence() == chord)
            holder = QString::fromUtf8(kLabels[i]);
    }
    const QString text = QStringLiteral("%1 已是“%2”的热键，请换一个组合键。")
                             .arg(chord.toString(QKeySequence::NativeText), holder);
    // Said once the edit shows its own chord again, not from inside its
    // key handling.
    QTimer::singleShot(0, this, [this, text]() { PromptProvider::current()->message(this, text); });
}
