/*
 * Drives the desktop lyrics settings: the constructor builds and connects the controls, each show
 * fills them from the store, and saveSettings writes them back. In between, changes travel by
 * signal to the preview or to backgroundColorChanged, and the store is not touched. Three members
 * hold what the controls cannot: m_current is the background colour on display, m_committed the
 * one a rejected colour dialog returns to, and m_storedFamily a font family the box does not list.
 * The line count has to be set before the alignment, because it decides whether the alignment box
 * has three entries or four.
 */
#include "Ui/plug-in/PrefsPane1/DeskLRCPage.h"

#include "Ui/plug-in/PrefsPane1/LyricsSettingWidget.h"
#include "Ui/plug-in/PrefsPane1/SettingsPictures.h"
#include "app/dialogs/MacSlider.h"
#include "app/lyrics/LyricSettings.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFont>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSize>
#include <cmath>

namespace {

const char kKaraoke[] = "UI_DeskLyrics/KaraOK";
const char kShowFlag[] = "UI_DeskLyrics/ShowFlag";
const char kAlignment[] = "UI_DeskLyrics/Alignment";
const char kColor[] = "UI_DeskLyrics/color";
const char kFont[] = "UI_DeskLyrics/font";
const char kSize[] = "UI_DeskLyrics/size";
const char kOpaque[] = "UI_DeskLyrics/Opaque";
const char kBackgroundFlag[] = "UI_DeskLyrics/backGrouandFlag";
const char kBackgroundColor[] = "UI_DeskLyrics/backgroundColor";

// The store holds the alignment box's index plus this number, so 101 to 103 are the three entries
// for one line and 104 is the fourth, which exists only with two lines.
constexpr int kFirstAlignment = 101; // left
// The window is this much taller than its lines of lyrics.
constexpr int kWindowMargin = 90;

// The stored value or the desktop lyrics' own default.
QVariant valueOf(const QSettings &settings, const char *key)
{
    return LyricSettings::value(settings, QLatin1String(key));
}

QVariant defaultOf(const char *key)
{
    return LyricSettings::defaultValue(QLatin1String(key));
}

// 14 points of the original screen, which are 14 pixels: the fixed layout
// is made for them.
void fourteen(QWidget *widget)
{
    QFont font = widget->font();
    font.setPixelSize(14);
    widget->setFont(font);
}

QLabel *label(const QString &text, QWidget *parent)
{
    auto *made = new QLabel(text, parent);
    fourteen(made);
    return made;
}

void darkText(QWidget *widget)
{
    widget->setStyleSheet(QStringLiteral("color: rgb(33, 41, 46);"));
}

} // namespace

DeskLRCPage::DeskLRCPage(QWidget *parent)
    : QWidget(parent)
{
    m_restore = new QPushButton(this);
    m_restore->setObjectName(QStringLiteral("restore"));
    m_lines = new QComboBox(this);
    m_lines->addItems({QStringLiteral("单行显示"), QStringLiteral("双行显示")});
    m_lines->setFocusPolicy(Qt::NoFocus);
    m_align = new QComboBox(this);
    m_align->addItems({QStringLiteral("左对齐"), QStringLiteral("居中"), QStringLiteral("右对齐")});
    m_family = new QComboBox(this);
    m_family->addItems(lyricFontFamilies());
    m_height = new QComboBox(this);
    m_height->setEditable(true);
    // The entries run without gaps, so index and height differ by kSmallestHeight, and
    // heightBoxIndexChanged depends on that: index 0 is 28 and index 67 is 95.
    for (int h = kSmallestHeight; h <= kLargestHeight; ++h)
        m_height->addItem(QString::number(h));
    // A number still being typed, such as 3, passes the validator as unfinished, which is why
    // saveSettings checks the range again.
    m_height->setValidator(new QIntValidator(kSmallestHeight, kLargestHeight, m_height));
    m_style = new QComboBox(this);
    m_style->addItems({QStringLiteral("深邃蓝"), QStringLiteral("可爱粉"), QStringLiteral("活力黄"),
                       QStringLiteral("高雅灰"), QStringLiteral("清新绿")});
    m_backgroundFlag = new QCheckBox(QStringLiteral("背景"), this);
    m_karaoke = new QCheckBox(QStringLiteral("卡拉OK模式"), this);
    for (QCheckBox *box : {m_backgroundFlag, m_karaoke}) {
        fourteen(box);
        darkText(box);
    }

    m_textAlpha = new MacSlider(this);
    m_textAlpha->setOrientation(Qt::Horizontal);
    m_textAlpha->setRange(0, kMostTransparent);
    m_textAlpha->setValue(0);
    // The handle reaches 5 pixels above and below the 2-pixel groove (with
    // its border) so that it is drawn 12 x 12; a margin of 2 would squash it
    // to 12 x 6.
    m_textAlpha->setStyleSheet(
        QStringLiteral("QSlider::groove:horizontal { border: 1px solid #999999; height: 2px;"
                       " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #B1B1B1, stop:1 #c4c4c4);"
                       " margin: 5px 2px; }"
                       "QSlider::handle:horizontal { border-image: url(%1mini_13_nor.png); width: 12px; height: 12px;"
                       " margin: -5px 0; }"
                       "QSlider::handle:horizontal:hover { border-image: url(%1mini_13_over.png); }"
                       "QSlider::handle:horizontal:pressed { border-image: url(%1mini_13_click.png); }")
            .arg(QStringLiteral(PICPATH)));
    // The background's alpha is fixed: the slider is never shown.
    m_backgroundAlpha = new MacSlider(this);
    m_backgroundAlpha->setOrientation(Qt::Horizontal);
    m_backgroundAlpha->setRange(0, 255);
    m_backgroundAlpha->setValue(kBackgroundAlphaSlider);
    m_backgroundAlpha->hide();

    m_backgroundButton = new QPushButton(this);
    m_backgroundButton->setStyleSheet(QStringLiteral("border:none;image:url(:/Settings/buttonbg.png)"));
    m_backgroundButton->setFocusPolicy(Qt::NoFocus);
    m_swatch = new QLabel(this);
    m_swatch->setStyleSheet(QStringLiteral("background-color:rgb(255,255,255)"));
    m_frame = new QLineEdit(this);
    m_frame->setReadOnly(true);
    m_frame->setFocusPolicy(Qt::NoFocus);
    m_preview = new LyricsSettingWidget(this);
    m_preview->raise();

    m_linesLabel = label(QStringLiteral("行数"), this);
    darkText(m_linesLabel);
    m_alignLabel = label(QStringLiteral("对齐"), this);
    m_familyLabel = label(QStringLiteral("字体"), this);
    m_heightLabel = label(QStringLiteral("字高"), this);
    m_styleLabel = label(QStringLiteral("风格"), this);
    m_alphaLabel = label(QStringLiteral("文字透明度"), this);
    darkText(m_alphaLabel);

    // The boxes were filled before these connections, so adding the first items ran no slot.
    // Setting an index that is already current sends nothing.
    connect(m_lines, qOverload<int>(&QComboBox::currentIndexChanged), this, &DeskLRCPage::lineBoxIndexChanged);
    connect(m_align, qOverload<int>(&QComboBox::currentIndexChanged), m_preview, &LyricsSettingWidget::setAlign);
    connect(m_family, qOverload<const QString &>(&QComboBox::currentIndexChanged), m_preview,
            &LyricsSettingWidget::setFont);
    // activated is sent for the user's choice only, even when the entry picked is the current one;
    // currentIndexChanged also follows the code's own moves and stays silent on a repeated pick.
    connect(m_family, qOverload<int>(&QComboBox::activated), this, [this] {
        // The user's choice replaces a stored family that no entry names.
        m_storedFamily.clear();
        // Needed when the listed entry was already current while the preview drew the stored
        // family: no index change would then update it.
        m_preview->setFont(m_family->currentText());
    });
    connect(m_height, qOverload<int>(&QComboBox::currentIndexChanged), this, &DeskLRCPage::heightBoxIndexChanged);
    connect(m_style, qOverload<int>(&QComboBox::currentIndexChanged), m_preview, &LyricsSettingWidget::setStyle);
    connect(m_backgroundFlag, &QCheckBox::stateChanged, this, &DeskLRCPage::setBackgroundFlag);
    connect(m_karaoke, &QCheckBox::stateChanged, m_preview, &LyricsSettingWidget::setKaraoke);
    connect(m_backgroundButton, &QPushButton::clicked, this, &DeskLRCPage::backgroundButtonClicked);
    connect(m_textAlpha, &QSlider::valueChanged, m_preview, &LyricsSettingWidget::setTextAlpha);
    connect(m_backgroundAlpha, &QSlider::valueChanged, this, &DeskLRCPage::setBackgroundAlpha);
    connect(m_restore, &QPushButton::clicked, this, &DeskLRCPage::fetchHome);

    setUpUi();
}

void DeskLRCPage::setUpUi()
{
    m_restore->setGeometry(16, 300, 120, 48);
    m_restore->setStyleSheet(restoreButtonStyle());
    m_linesLabel->move(16, 26);
    m_lines->setGeometry(51, 20, 100, 30);
    m_alignLabel->move(161, 26);
    m_align->setGeometry(196, 20, 100, 30);
    m_familyLabel->move(16, 65);
    m_family->setGeometry(51, 60, 245, 30);
    m_heightLabel->move(16, 105);
    m_height->setGeometry(51, 100, 100, 30);
    m_styleLabel->move(161, 105);
    m_style->setGeometry(196, 100, 100, 30);
    m_backgroundFlag->move(16, 145);
    m_swatch->setGeometry(70, 145, 36, 20);
    m_backgroundButton->setGeometry(106, 145, 20, 20);
    m_karaoke->move(155, 145);
    m_alphaLabel->move(16, 180);
    m_textAlpha->setGeometry(90, 175, 150, 30);
    m_frame->setGeometry(10, 200, 300, 90);
    m_preview->setGeometry(10, 200, 300, 90);
    // move gives no size, so these widgets are fitted to their text here, after the constructor
    // has set their font.
    for (QWidget *widget : {static_cast<QWidget *>(m_linesLabel), static_cast<QWidget *>(m_alignLabel),
                            static_cast<QWidget *>(m_familyLabel), static_cast<QWidget *>(m_heightLabel),
                            static_cast<QWidget *>(m_styleLabel), static_cast<QWidget *>(m_alphaLabel),
                            static_cast<QWidget *>(m_backgroundFlag), static_cast<QWidget *>(m_karaoke)})
        widget->adjustSize();
}

void DeskLRCPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setSettingsForUi();
}

void DeskLRCPage::setSettingsForUi()
{
    // Values outside their ranges are corrected in the controls only: the
    // store keeps them until Apply writes what the controls show.
    const QSettings settings = settingsStore();
    m_backgroundFlag->setChecked(valueOf(settings, kBackgroundFlag).toBool());
    m_karaoke->setChecked(valueOf(settings, kKaraoke).toBool());
    // Comes before the alignment: switching to two lines adds the fourth entry, without which a
    // stored 104 could not be selected.
    m_lines->setCurrentIndex(valueOf(settings, kShowFlag).toBool() ? 0 : 1);
    const bool oneLine = m_lines->currentIndex() == 0;

    // Above the range shows the last entry; below it leaves no choice.
    const qint64 align = qint64(valueOf(settings, kAlignment).toInt()) - kFirstAlignment;
    // A stored 104 gives 3, the fourth entry with two lines; with one line it is held to 2, the
    // last entry. A stored 100 gives -1, no choice. The subtraction is done in 64 bits so that an
    // extreme stored int cannot overflow.
    m_align->setCurrentIndex(align < 0 ? -1 : int(qMin<qint64>(align, oneLine ? 2 : 3)));
    const qint64 style = qint64(valueOf(settings, kColor).toInt()) - 1;
    m_style->setCurrentIndex(style < 0 ? -1 : int(qMin<qint64>(style, 4)));

    qint64 fontHeight = qint64(valueOf(settings, kSize).toSize().height()) - kWindowMargin;
    if (!oneLine)
        fontHeight /= 2;
    // A height outside the list leaves no choice.
    m_height->setCurrentIndex(m_height->findText(QString::number(fontHeight), Qt::MatchExactly | Qt::MatchCaseSensitive));

    m_committed = m_current;

    // Written as 1 - v/256: read back by rounding, so a value survives any
    // number of shows and applies unchanged.
    const double transparency = (1 - valueOf(settings, kOpaque).toDouble()) * 256;
    // A stored 0.5 gives 128. 0 gives 256 and is held to 203, and 1.5 gives -128 and becomes 0.
    // Infinity and NaN are sorted out first, because lround has no specified result for them.
    m_textAlpha->setValue(std::isfinite(transparency)
                              ? int(std::lround(qBound(0.0, transparency, double(kMostTransparent))))
                              : 0);

    // A family that no entry names (the window's own default among them)
    // is kept, and drawn in the preview, until the user picks another.
    const QString font = valueOf(settings, kFont).toString();
    const int entry = lyricFontFamilyEntry(font);
    m_family->setCurrentIndex(entry);
    m_storedFamily.clear();
    // The stored text starts with the family and may go on with further fields after commas, so
    // only the first is taken. Empty text leaves m_storedFamily empty, and fontFamily then returns
    // the listed entry.
    if (!font.contains(m_family->itemText(entry), Qt::CaseInsensitive))
        m_storedFamily = font.section(QLatin1Char(','), 0, 0).trimmed();
    // Has to follow the index change above, which may already have handed the listed family to the
    // preview.
    m_preview->setFont(fontFamily());

    // Runs after the background checkbox is set, since the frame's style depends on it. The alpha
    // in the stored colour is replaced by the page's fixed one.
    backgroundColorChanged(valueOf(settings, kBackgroundColor).value<QColor>());
}

// Writes its keys from the controls, so setSettingsForUi must have filled them first: the
// constructor leaves them at their initial values.
void DeskLRCPage::saveSettings()
{
    QSettings settings = settingsStore();
    const bool oneLine = m_lines->currentIndex() == 0;
    settings.setValue(QLatin1String(kKaraoke), m_karaoke->isChecked());
    settings.setValue(QLatin1String(kShowFlag), oneLine);
    // A combo left without a choice by a value below its range writes the
    // default, never a value outside the range.
    settings.setValue(QLatin1String(kAlignment), m_align->currentIndex() < 0 ? defaultOf(kAlignment).toInt()
                                                                             : m_align->currentIndex() + kFirstAlignment);
    settings.setValue(QLatin1String(kColor),
                      m_style->currentIndex() < 0 ? defaultOf(kColor).toInt() : m_style->currentIndex() + 1);
    // Only the family matters here: -1 leaves the point size at Qt's default, and the lyrics'
    // height goes into the size key below.
    settings.setValue(QLatin1String(kFont), QFont(fontFamily(), -1));

    QSize size = valueOf(settings, kSize).toSize();
    bool isNumber = false;
    // Reads the text, not the index, because the box is editable and a typed number need not be
    // the current entry. 40 gives 130 for one line and 170 for two; empty text, left by a stored
    // height outside the list, gives the default. The stored width is kept.
    const int fontHeight = m_height->currentText().toInt(&isNumber);
    if (isNumber && fontHeight >= kSmallestHeight && fontHeight <= kLargestHeight)
        size.setHeight((oneLine ? fontHeight : 2 * fontHeight) + kWindowMargin);
    else
        size.setHeight(defaultOf(kSize).toSize().height());
    settings.setValue(QLatin1String(kSize), size);

    // Slider 0 writes 1 and its end, 203, writes about 0.207, so the page never stores fully
    // transparent text.
    settings.setValue(QLatin1String(kOpaque), 1 - m_textAlpha->value() / 256.0);
    settings.setValue(QLatin1String(kBackgroundFlag), m_backgroundFlag->isChecked());
    settings.setValue(QLatin1String(kBackgroundColor), m_current);
}

QString DeskLRCPage::fontFamily() const
{
    return m_storedFamily.isEmpty() ? m_family->currentText() : m_storedFamily;
}

void DeskLRCPage::lineBoxIndexChanged(int index)
{
    if (index != 0) {
        if (m_align->count() == 3)
            m_align->addItem(QStringLiteral("左右分散"));
        m_preview->setLines(index + 1);
    } else {
        // If the fourth entry was current, removing it makes the box choose the one before, and
        // that index change updates the preview's alignment too.
        if (m_align->count() > 3)
            m_align->removeItem(3);
        m_preview->setLines(1);
    }
}

void DeskLRCPage::heightBoxIndexChanged(int index)
{
    m_preview->setHeight(index + kSmallestHeight);
}

void DeskLRCPage::backgroundColorChanged(QColor color)
{
    // Whatever alpha the colour brings is overwritten: 255 - 155 = 100. m_current keeps this
    // alpha, and saveSettings writes it.
    color.setAlpha(255 - m_backgroundAlpha->value());
    m_current = color;
    m_swatch->setStyleSheet(QStringLiteral("background-color:") + color.name(QColor::HexRgb) + QLatin1Char(';'));
    const QString border = QStringLiteral("border: 1px solid rgb(195,213,217);");
    if (m_backgroundFlag->isChecked())
        m_frame->setStyleSheet(border + QStringLiteral("background-color:rgba(%1,%2,%3,%4);")
                                            .arg(color.red())
                                            .arg(color.green())
                                            .arg(color.blue())
                                            .arg(color.alpha()));
    else
        m_frame->setStyleSheet(border + QStringLiteral("background-color:rgb(255,255,255)"));
    update();
}

void DeskLRCPage::setBackgroundAlpha(int)
{
    // The argument is ignored: backgroundColorChanged reads the slider itself, which already has
    // its new value when this signal arrives.
    backgroundColorChanged(m_current);
}

void DeskLRCPage::setBackgroundFlag(int)
{
    backgroundColorChanged(m_current);
}

void DeskLRCPage::backgroundButtonClicked()
{
    QColorDialog dialog;
    // Each colour tried in the dialog goes straight into m_current and the frame, while
    // m_committed stays as it was, so colorDialogReject can go back to it.
    const QMetaObject::Connection live =
        connect(&dialog, &QColorDialog::currentColorChanged, this, &DeskLRCPage::backgroundColorChanged);
    connect(&dialog, &QDialog::accepted, this, &DeskLRCPage::colorDialogAccept);
    connect(&dialog, &QDialog::rejected, this, &DeskLRCPage::colorDialogReject);
    dialog.exec();
    // accepted or rejected has settled the colour by now; nothing the dialog sends afterwards may
    // change m_current again.
    disconnect(live);
}

void DeskLRCPage::colorDialogAccept()
{
    m_committed = m_current;
    backgroundColorChanged(m_current);
}

void DeskLRCPage::colorDialogReject()
{
    m_current = m_committed;
    backgroundColorChanged(m_current);
}

void DeskLRCPage::fetchHome()
{
    m_karaoke->setChecked(true);
    m_lines->setCurrentIndex(0);
    m_align->setCurrentIndex(1);
    m_style->setCurrentIndex(0);
    // An index, not a height: entry 28 is a height of 56.
    m_height->setCurrentIndex(28);
    m_committed = m_current;
    m_family->setCurrentIndex(0);
    m_storedFamily.clear();
    // Called directly because the box may already be at entry 0 while the preview draws a stored
    // family; no index signal would come then.
    m_preview->setFont(m_family->currentText());
    m_backgroundFlag->setChecked(false);
    backgroundColorChanged(Qt::white);
    m_textAlpha->setValue(0);
    m_backgroundAlpha->setValue(kBackgroundAlphaSlider);
}
