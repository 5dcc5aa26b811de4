#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QWidget;
class SecondLevel;

// Lets one click move from a tool bar's open drop-down to another. While a
// pop-up panel is open it takes every press, and the release that would
// make the click goes to it too: a press on another drop-down button would
// only close the open panel. Watching the panels, this opens the pressed
// button's drop-down instead.
class DropDownSwitch : public QObject
{
public:
    explicit DropDownSwitch(QObject *parent);

    // `open` opens the drop-down `panel` of `button`.
    void add(QWidget *button, SecondLevel *panel, std::function<void()> open);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct DropDown
    {
        QWidget *button;
        SecondLevel *panel;
        std::function<void()> open;
    };
    QList<DropDown> m_dropDowns;
};
