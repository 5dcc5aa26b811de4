/*
 * Keeps the form's two labels fitted to the widget on each resize, one over the full area and one
 * inset by the frame, whose corner rightBottomPos reports.
 */
#include "app/lyrics/DeskLyricsBgWidget.h"

#include "ui_DeskLyricsBgWidget.h"

#include <QResizeEvent>

namespace {
// The frame picture's border is this wide on every side.
const int kFrame = 9;
} // namespace

DeskLyricsBgWidget::DeskLyricsBgWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::DeskLyricsBgWidget)
{
    ui->setupUi(this);
}

DeskLyricsBgWidget::~DeskLyricsBgWidget()
{
    delete ui;
}

void DeskLyricsBgWidget::setOptionStyleSheet(const QString &styleSheet)
{
    ui->label_color->setStyleSheet(styleSheet);
}

QPoint DeskLyricsBgWidget::rightBottomPos() const
{
    return ui->label_color->geometry().bottomRight();
}

void DeskLyricsBgWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ui->label->setGeometry(0, 0, width(), height());
    // At 200 by 100 this gives 182 by 82 at (9, 9), so rightBottomPos returns (190, 90).
    ui->label_color->setGeometry(kFrame, kFrame, width() - 2 * kFrame, height() - 2 * kFrame);
}

void DeskLyricsBgWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // retranslateUi may put the form's label texts back, so both are emptied again.
        ui->label->clear();
        ui->label_color->clear();
    }
    QWidget::changeEvent(event);
}
