#pragma once

// The settings page for the lyrics panel's look: font family and size, the
// text, highlight and background colours and karaoke mode, with a preview.
// It reads its keys once, when built, with the lyrics panel's own defaults,
// and writes them only when the settings window applies it.

#include <QFont>
#include <QWidget>

class ColorSelectBt;
class LyricsViewWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class LyricPanePage : public QWidget
{
    Q_OBJECT
public:
    explicit LyricPanePage(QWidget *parent = nullptr);

    void setSettingsForUi();
    void saveSettings();

    QComboBox *familyBox() const { return m_family; }
    QComboBox *sizeBox() const { return m_size; }
    QCheckBox *karaokeBox() const { return m_karaoke; }
    ColorSelectBt *textSwatch() const { return m_text; }
    ColorSelectBt *backgroundSwatch() const { return m_background; }
    ColorSelectBt *highlightSwatch() const { return m_highlight; }
    LyricsViewWidget *preview() const { return m_preview; }
    QFont heldFont() const { return m_font; }

public slots:
    void colorChange();
    void fontChange();
    void fetchHome();

private:
    void initUi();
    void initData();
    void setSkin(const QString &prefix);

    QComboBox *m_family;
    QComboBox *m_size;
    QCheckBox *m_karaoke;
    ColorSelectBt *m_text;
    ColorSelectBt *m_background;
    ColorSelectBt *m_highlight;
    QLabel *m_fontLabel;
    QLabel *m_sizeLabel;
    QLabel *m_textLabel;
    QLabel *m_backgroundLabel;
    QLabel *m_highlightLabel;
    QLabel *m_previewLabel;
    QLabel *m_divider;
    QPushButton *m_restore;
    LyricsViewWidget *m_preview;
    QFont m_font;
};
