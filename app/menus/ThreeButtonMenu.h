/*
 * Declares a bar that its owner drives in both directions with the same numeric codes: signals
 * carry the user's choices out, setters bring the current state in. The setters emit none of the
 * bar's signals, so an owner may answer a command by pushing its code back without a loop.
 */
#pragma once

// The tool bar under the free-listen tab: a button that asks for a fresh
// free-listen list, a genre drop-down (codes 70-73) and a play-mode
// drop-down (60-63) with the auto change-listen toggle (64 on, 65 off).

#include "app/menus/MenuItemNode.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

class ButtonMenu;
class GlobalMenuItem;
class QPushButton;
class SecondLevel;

class ThreeButtonMenu : public QWidget
{
    Q_OBJECT

public:
    ThreeButtonMenu(QString folder, QWidget *parent);

    void respChangePic(QString folder);
    void setType(int code);
    void setPlayModel(int code);
    void setLeisureListen(bool on);
    // Clears all four genre marks, leaving none chosen until one is set again.
    void hideType();
    void hidePlayModelSelection();
    void hideTwoMenu();

    QPushButton *changeListenButton() const { return m_changeListen; }
    ButtonMenu *typeButton() const { return m_typeButton; }
    ButtonMenu *playModelButton() const { return m_playModelButton; }
    SecondLevel *typePanel() const { return m_typeMenu; }
    SecondLevel *playModelPanel() const { return m_playModelMenu; }
    // The toggle's state, which can differ from the mark on its row.
    bool leisureFlag() const { return m_leisure; }

public slots:
    void respTypeClicked(QPoint);
    void respPlayModelClicked(QPoint);
    void respTypeMenuClicked(QString id);
    void respPlayModelMenuClicked(QString id);

signals:
    void sendChangeListen();
    void sendMenuCommand(int code);
    void sendTypeCommand(int code);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private slots:
    void respChangeLeisure();

private:
    void openBelow(ButtonMenu *button, SecondLevel *panel, SecondLevel *other);

    QPushButton *m_changeListen;
    ButtonMenu *m_typeButton;
    ButtonMenu *m_playModelButton;
    SecondLevel *m_typeMenu;
    SecondLevel *m_playModelMenu;
    // Named lists, since SecondLevel's constructor takes its nodes by non-const reference and
    // accepts no temporary.
    QList<MenuItemNode> m_typeNodes;
    QList<MenuItemNode> m_playModelNodes;
    bool m_leisure = false;
    QString m_picFolder;
};
