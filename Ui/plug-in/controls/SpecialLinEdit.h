#pragma once

// A frameless search line whose form text serves as a hint: the hint
// disappears when the line takes the focus and comes back when the line
// is left empty.

#include <QLineEdit>

class SpecialLinEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit SpecialLinEdit(QWidget *parent = nullptr);

    QString hintText() const { return m_hint; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString m_hint;
    bool m_firstFocus = true;
};
