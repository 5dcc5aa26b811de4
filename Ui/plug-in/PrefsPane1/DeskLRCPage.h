#pragma once

// The settings page for the desktop lyrics' look: one or two lines, the
// alignment, font family and height, colour style, karaoke mode, an
// optional background and the text transparency, with a preview. It reads
// its keys, with the desktop lyrics' own defaults, every time it is shown
// and writes them only when the settings window applies it: values outside
// their ranges are corrected in the controls, not in the store.

#include <QColor>
#include <QWidget>

class LyricsSettingWidget;
class MacSlider;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class DeskLRCPage : public QWidget
{
    Q_OBJECT
public:
    explicit DeskLRCPage(QWidget *parent = nullptr);

    void setSettingsForUi();
    void saveSettings();

    QComboBox *lineBox() const { return m_lines; }
    QComboBox *alignBox() const { return m_align; }
    QComboBox *familyBox() const { return m_family; }
    QComboBox *heightBox() const { return m_height; }
    QComboBox *styleBox() const { return m_style; }
    QCheckBox *backgroundBox() const { return m_backgroundFlag; }
    QCheckBox *karaokeBox() const { return m_karaoke; }
    MacSlider *textAlphaSlider() const { return m_textAlpha; }
    QPushButton *backgroundButton() const { return m_backgroundButton; }
    QLabel *backgroundSwatch() const { return m_swatch; }
    QLineEdit *previewFrame() const { return m_frame; }
    LyricsSettingWidget *preview() const { return m_preview; }
    QColor backgroundColor() const { return m_current; }
    // The family Apply writes.
    QString fontFamily() const;

    static constexpr int kSmallestHeight = 28;
    static constexpr int kLargestHeight = 95;
    static constexpr int kMostTransparent = 203;
    static constexpr int kBackgroundAlphaSlider = 155; // alpha 255 - 155 = 100

protected:
    void showEvent(QShowEvent *event) override;

public slots:
    void lineBoxIndexChanged(int index);
    void heightBoxIndexChanged(int index);
    void backgroundButtonClicked();
    void backgroundColorChanged(QColor color);
    void setBackgroundAlpha(int value);
    void setBackgroundFlag(int state);
    void colorDialogAccept();
    void colorDialogReject();
    void fetchHome();

private:
    void setUpUi();

    QPushButton *m_restore;
    QComboBox *m_lines;
    QComboBox *m_align;
    QComboBox *m_family;
    QComboBox *m_height;
    QComboBox *m_style;
    QCheckBox *m_backgroundFlag;
    QCheckBox *m_karaoke;
    MacSlider *m_textAlpha;
    MacSlider *m_backgroundAlpha;
    QPushButton *m_backgroundButton;
    QLabel *m_swatch;
    QLineEdit *m_frame;
    LyricsSettingWidget *m_preview;
    QLabel *m_linesLabel;
    QLabel *m_alignLabel;
    QLabel *m_familyLabel;
    QLabel *m_heightLabel;
    QLabel *m_styleLabel;
    QLabel *m_alphaLabel;
    QColor m_current = Qt::white;
    QColor m_committed = Qt::white;
    // The stored family while no entry names it and the user has picked
    // none; Apply writes it back unchanged.
    QString m_storedFamily;
};
