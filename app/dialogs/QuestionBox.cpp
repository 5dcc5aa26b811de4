/*
 * Each function builds its box on the stack and passes it to run(), which hands it to the current
 * prompt provider and keeps the caller's QPointer set for just the time of that modal run.
 */
#include "app/dialogs/QuestionBox.h"

#include "app/dialogs/PromptProvider.h"

#include <QMessageBox>
#include <QPushButton>

namespace QuestionBox {

namespace {
void run(QMessageBox &box, QPointer<QMessageBox> *running)
{
    if (running)
        *running = &box;
    PromptProvider::current()->runModal(&box);
    if (running)
        *running = nullptr;
}
} // namespace

bool ask(const QString &title, const QString &text, QPointer<QMessageBox> *running)
{
    QMessageBox box;
    box.setWindowTitle(title);
    box.setInformativeText(text);
    QPushButton *yes = box.addButton(QStringLiteral("是"), QMessageBox::YesRole);
    box.addButton(QStringLiteral("否"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    run(box, running);
    // Anything but a click on the yes button counts as no, including a provider that returns
    // without a click, when clickedButton() is null.
    return box.clickedButton() == yes;
}

void notice(const QString &title, const QString &text, QPointer<QMessageBox> *running)
{
    QMessageBox box;
    box.setWindowTitle(title);
    box.setInformativeText(text);
    box.setDefaultButton(box.addButton(QStringLiteral("确认"), QMessageBox::YesRole));
    run(box, running);
}

void warn(const QString &title, const QString &text, QPointer<QMessageBox> *running)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Ok);
    run(box, running);
}

} // namespace QuestionBox
