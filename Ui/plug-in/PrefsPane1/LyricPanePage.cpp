/*
 * Edits the font, three colours and karaoke mode of the lyrics panel, with a preview. The
 * constructor creates the controls, fills and places them, and loads the store last; font and
 * colour changes then pass through fontChange or colorChange to the preview, and saveSettings
 * writes the result. m_font is the font in force: it can hold a family the family box does not
 * list, so it, not the box, is what gets saved. The colours are kept in the three swatches.
 */
#include "Ui/plug-in/PrefsPane1/LyricPanePage.h"

#include "Ui/plug-in/PrefsPane1/ColorSelectBt.h"
#include "Ui/plug-in/PrefsPane1/LyricsViewWidget.h"
#include "Ui/plug-in/PrefsPane1/SettingsPictures.h"
#include "app/lyrics/LyricSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

namespace {

const char kTextColor[] = "LyricsWidget/TextColor";
const char kHighlightColor[] = "LyricsWidget/HighLightColor";
// The spelling is part of the stored format; a corrected key would no longer find saved values.
const char kBackgroundColor[] = "LyricsWidget/BackGrouandColor";
const char kFont[] = "LyricsWidget/font";
const char kKaraoke[] = "LyricsWidget/KaraOK";

// The entries of the size box run from here without gaps, so size minus 12 is the index: 14 is
// entry 2.
constexpr int kSmallestSize = 12;
constexpr int kLargestSize = 24;
constexpr int kRestoredSizeEntry = 2; // "14"

// The stored value or the lyrics panel's default.
QVariant valueOf(const QSettings &settings, const char *key)
{
    return LyricSettings::value(settings, QLatin1String(key));
}

// A stored value that is no colour reads as an invalid colour.
QColor colourOf(const QSettings &settings, const char *key)
{
    return valueOf(settings, key).value<QColor>();
}

QColor defaultColour(const char *key)
{
    return LyricSettings::defaultValue(QLatin1String(key)).value<QColor>();
}

} // namespace

LyricPanePage::LyricPanePage(QWidget *parent)
    : QWidget(parent)
{
    // The order counts: the widgets must exist before they get texts and items, the labels are
    // measured with their texts, and the boxes need items before an index can be chosen.
    initUi();
    initData();
    setSkin(QStringLiteral(PICPATH));
    setSettingsForUi();
}

void LyricPanePage::initUi()
{
    m_family = new QComboBox(this);
    m_size = new QComboBox(this);
    m_size->setEditable(true);
    m_karaoke = new QCheckBox(this);
    m_text = new ColorSelectBt(this);
    m_background = new ColorSelectBt(this);
    m_highlight = new ColorSelectBt(this);
    m_fontLabel = new QLabel(this);
    m_sizeLabel = new QLabel(this);
    m_textLabel = new QLabel(this);
    m_backgroundLabel = new QLabel(this);
    m_highlightLabel = new QLabel(this);
    m_previewLabel = new QLabel(this);
    m_divider = new QLabel(this);
    m_restore = new QPushButton(this);
    m_restore->setObjectName(QStringLiteral("restore"));
    m_preview = new LyricsViewWidget(this);

    for (ColorSelectBt *swatch : {m_text, m_background, m_highlight})
        connect(swatch, &ColorSelectBt::colorChange, this, &LyricPanePage::colorChange);
    // activated follows the user's choice only, so setting the boxes in setSettingsForUi does not
    // run fontChange, which would write the box's family into m_font.
    connect(m_family, qOverload<const QString &>(&QComboBox::activated), this, &LyricPanePage::fontChange);
    connect(m_size, qOverload<const QString &>(&QComboBox::activated), this, &LyricPanePage::fontChange);
    connect(m_restore, &QPushButton::clicked, this, &LyricPanePage::fetchHome);
}

void LyricPanePage::initData()
{
    m_fontLabel->setText(QStringLiteral("字体"));
    m_sizeLabel->setText(QStringLiteral("字体大小"));
    m_textLabel->setText(QStringLiteral("字体颜色"));
    m_backgroundLabel->setText(QStringLiteral("背景颜色"));
    m_highlightLabel->setText(QStringLiteral("高亮颜色"));
    m_previewLabel->setText(QStringLiteral("预览"));
    m_karaoke->setText(QStringLiteral("卡拉OK模式"));
    m_family->addItems(lyricFontFamilies());
    for (int size = kSmallestSize; size <= kLargestSize; ++size)
        m_size->addItem(QString::number(size));
    m_size->setValidator(new QIntValidator(kSmallestSize, kLargestSize, m_size));
}

void LyricPanePage::setSkin(const QString &prefix)
{
    m_fontLabel->move(16, 27);
    m_family->setGeometry(48, 22, 250, 27);
    m_sizeLabel->move(16, 67);
    m_size->setGeometry(73, 63, 65, 27);
    m_textLabel->move(167, 67);
    m_text->move(223, 63);
    m_backgroundLabel->move(16, 103);
    m_background->move(74, 100);
    m_highlightLabel->move(167, 103);
    m_highlight->move(223, 100);
    m_karaoke->move(16, 139);
    m_previewLabel->move(16, 170);
    m_divider->setPixmap(QPixmap(prefix + QStringLiteral("setting_line.png")));
    m_divider->move(60, 180);
    m_preview->setGeometry(18, 190, 270, 98);
    m_restore->setGeometry(16, 300, 120, 48);
    m_restore->setStyleSheet(restoreButtonStyle());
    // Runs after the texts and the pixmap are set, since move leaves a label's size alone.
    for (QLabel *label : {m_fontLabel, m_sizeLabel, m_textLabel, m_backgroundLabel, m_highlightLabel,
                          m_previewLabel, m_divider})
        label->adjustSize();
    m_karaoke->adjustSize();
}

void LyricPanePage::setSettingsForUi()
{
    const QSettings settings = settingsStore();
    // A size the page does not offer is shown, and applied, as its smallest;
    // the store keeps what it holds until Apply.
    QFont font = valueOf(settings, kFont).value<QFont>();
    // pointSize is -1 for a font sized in pixels, so that too becomes 12; the index computed below
    // then stays within 0 to 12.
    if (font.pointSize() < kSmallestSize || font.pointSize() > kLargestSize)
        font.setPointSize(kSmallestSize);
    m_preview->setFont(font);
    m_size->setCurrentIndex(font.pointSize() - kSmallestSize);

    // The held font keeps its own family even when no entry names it.
    m_font = font;
    m_family->setCurrentIndex(lyricFontFamilyEntry(font.family()));

    const QColor text = colourOf(settings, kTextColor);
    const QColor highlight = colourOf(settings, kHighlightColor);
    const QColor background = colourOf(settings, kBackgroundColor);
    // The order is highlight, text, background. All three are QColor, so the compiler would not
    // notice a swap.
    m_preview->setColor(highlight, text, background);
    m_text->setColor(text);
    m_highlight->setColor(highlight);
    m_background->setColor(background);

    m_karaoke->setChecked(valueOf(settings, kKaraoke).toBool());
}

void LyricPanePage::saveSettings()
{
    QSettings settings = settingsStore();
    settings.setValue(QLatin1String(kTextColor), m_text->color());
    settings.setValue(QLatin1String(kHighlightColor), m_highlight->color());
    settings.setValue(QLatin1String(kBackgroundColor), m_background->color());
    // Writes m_font rather than the boxes' values, which keeps an unlisted family and the font's
    // other attributes.
    settings.setValue(QLatin1String(kFont), m_font);
    settings.setValue(QLatin1String(kKaraoke), m_karaoke->isChecked());
}

void LyricPanePage::colorChange()
{
    m_preview->setColor(m_highlight->color(), m_text->color(), m_background->color());
}

// Also called directly by fetchHome, where the sender is not the size box, so family and size are
// both taken from the boxes.
void LyricPanePage::fontChange()
{
    // A size picked alone keeps the held family: the family box shows its
    // first entry also for a family that none names, the panel's default.
    if (sender() != m_size)
        m_font.setFamily(m_family->currentText());
    m_font.setPointSize(m_size->currentText().toInt());
    m_preview->setFont(m_font);
    m_preview->repaint();
}

void LyricPanePage::fetchHome()
{
    m_text->setColor(defaultColour(kTextColor));
    m_highlight->setColor(defaultColour(kHighlightColor));
    m_background->setColor(defaultColour(kBackgroundColor));
    // Setting an index from code does not send activated, so the call to fontChange below is what
    // carries both choices into m_font and the preview.
    m_family->setCurrentIndex(0);
    m_size->setCurrentIndex(kRestoredSizeEntry);
    colorChange();
    fontChange();
}
