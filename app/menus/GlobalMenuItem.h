#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace Ui {
class GlobalMenuItem;
}

// One row of an owner-drawn menu panel: a check-mark column, the caption
// and, at the right, a next-level arrow or a shortcut text. The row is made
// of styled labels and paints nothing itself. Its object name is its item
// identifier, carried by every signal.
class GlobalMenuItem : public QWidget
{
    Q_OBJECT

public:
    explicit GlobalMenuItem(QWidget *parent = nullptr);
    ~GlobalMenuItem() override;

    bool getItemEnable() const { return m_enabled; }
    bool hasPreIcon() const { return m_hasPreIcon; }
    bool hasNextIcon() const { return m_hasNextIcon; }
    QString itemText() const;

    // True while the pointer stays inside the row and its entry was reported.
    bool isEntered() const { return m_entered; }

    void setItemEnable(bool on);
    void setCommand(QString text);
    void setPreIcon(QString picture);
    void setShowHidePreIcon(bool show);
    void cancelPreIcon();
    void setNextIcon(QString picture);
    void cancelNextLevelIcon();
    void setShowHideNextIcon(bool show);
    void setShowHideCmd(bool show);
    void setShortCut(QString text);
    void setPreIconNull();
    void reSizeItem(int captionWidth);
    void setBGPic(QString folder);
    void setPic(QString folder);
    void setColor(QColor colour);

public slots:
    void respResize(int width);
    void respResize() { respResize(150); }

signals:
    void sendEntered(QString id);
    void sendLeft(QString id);
    void sendClicked(QString id);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    Ui::GlobalMenuItem *ui;
    bool m_enabled = true;
    bool m_hasPreIcon = false;
    bool m_hasNextIcon = false;
    bool m_entered = false;
};
