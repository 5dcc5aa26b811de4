#pragma once

// The three categories of the settings window. Each content item is its
// category's tab strip; the page area it owns is a sibling of the strip in
// the window, placed directly below it.

#include <QRect>
#include <QVector>
#include <QWidget>

#include <functional>

class QPushButton;
class QStackedWidget;

class SettingContentItem : public QWidget
{
    Q_OBJECT
public:
    // window: the settings window, parent of the strip and the page area.
    explicit SettingContentItem(QWidget *window);

    QStackedWidget *getStackWidgetPtr() const { return m_pages; }
    int getPrsBtnId() const { return m_current; }

    // Saves the page on screen and no other.
    void saveSettings();

protected:
    // The pictures of a tab: normal, under the pointer, and pressed, which
    // is "after" while it is the current tab and "click" otherwise.
    struct TabPictures
    {
        const char *normal;
        const char *over;
        const char *click;
        const char *after;
    };

    struct TabSpec
    {
        TabPictures pictures;
        QRect geometry;
        const char *objectName;
        const char *slot; // its selection slot
    };

    // The tab with the id (ids count from 0, in page order), made as the
    // strip's next child.
    QPushButton *addTab(int id, const TabSpec &tab);
    QPushButton *tabButton(int id) const { return m_tabs[id].button; }

    template <class Page>
    void addPage(Page *page)
    {
        addPage(page, [page] { page->saveSettings(); });
    }
    void addPage(QWidget *page, std::function<void()> save);

    // Makes the tab current, shows its page and holds it down; an id out of
    // range selects the first tab.
    void selectTab(int id);
    void ChangeStatus(int id);

    // A release that reaches the strip outside the current tab keeps that
    // tab held down (the tab it was pressed on has let go of it).
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct TabButton
    {
        QPushButton *button = nullptr;
        TabPictures pictures{};
    };
    QVector<TabButton> m_tabs;
    QVector<std::function<void()>> m_savers;
    QStackedWidget *m_pages;
    int m_current = 0;
};

// General, software update, hot keys and the hidden system tab.
class CBaseSettingContentItem : public SettingContentItem
{
    Q_OBJECT
public:
    enum Tab { General, SoftwareUpdate, HotKeys, System, TabCount };

    explicit CBaseSettingContentItem(QWidget *window);

    void setPagesShow(int id) { selectTab(id); }

signals:
    void updateMusic();

private slots:
    void changConventionStatus() { selectTab(General); }
    void changSfUpgradeStatus() { selectTab(SoftwareUpdate); }
    void changHotKeyStatus() { selectTab(HotKeys); }
    void changSystemStatus() { selectTab(System); }
};

// Desktop lyrics and lyric panel. Their tabs act on released(), so a tab is
// chosen as soon as the pressed pointer leaves it.
class CLyricsSettingContentItem : public SettingContentItem
{
    Q_OBJECT
public:
    enum Tab { DeskLyrics, LyricPanel, TabCount };

    explicit CLyricsSettingContentItem(QWidget *window);

    void setPageShow(int id) { selectTab(id); }

private slots:
    void changeDeskLyricStatus() { selectTab(DeskLyrics); }
    void changePanLyricStatus() { selectTab(LyricPanel); }
};

// The download folder: one page and an empty strip.
class CFavSettingContentItem : public SettingContentItem
{
    Q_OBJECT
public:
    explicit CFavSettingContentItem(QWidget *window);

protected:
    // Presses on the empty strip end here; they start no window drag.
    void mousePressEvent(QMouseEvent *) override {}
};
