/*
 * Builds rows, a button and style sheets for the settings pages; the rows come back without a
 * parent, so the page must add them to its own layout.
 */
#include "Ui/plug-in/PrefsPane1/PageParts.h"

#include "Ui/plug-in/PrefsPane1/SettingsLayout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace PageParts {

// The third place stays empty unless bold is set: size 12 with the colour (33, 41, 46) gives
// "font-size:12pt;color:#21292e;".
QString textStyle(int pointSize, const QColor &colour, bool bold)
{
    return QStringLiteral("font-size:%1pt;color:%2;%3")
        .arg(pointSize)
        .arg(colour.name(), bold ? QStringLiteral("font-weight:bold;") : QString());
}

QHBoxLayout *heading(const QString &text, int pointSize, bool bold, const QColor &colour)
{
    auto *row = new QHBoxLayout;
    auto *title = new QLabel(text);
    title->setStyleSheet(textStyle(pointSize, colour, bold));
    auto *line = new QLabel;
    line->setPixmap(QPixmap(settingsPicture("setting_line.png")));
    // Together with the ignored width policy this lets the line shrink to one pixel, so the
    // picture's own width cannot force the page wider.
    line->setMinimumWidth(1);
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    row->addWidget(title);
    row->addWidget(line, 1, Qt::AlignVCenter);
    return row;
}

QHBoxLayout *indented(QWidget *widget, int indent)
{
    auto *row = new QHBoxLayout;
    row->addSpacing(indent);
    row->addWidget(widget);
    row->addStretch(1);
    return row;
}

QPushButton *restoreButton(QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("restoreButton"));
    button->setFixedSize(RESTOREWIDTH, RESTOREHIGHT);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(restoreButtonStyle());
    return button;
}

} // namespace PageParts
