#pragma once

// The program's small message boxes, run through the prompt provider so
// that tests answer them: yes/no questions with the buttons "是" (default)
// and "否", one-button notices with "确认", and plain warnings with OK. Each
// shows only its informative text under the title.
//
// A caller that may be torn down while a box is open passes a pointer to a
// QPointer; it names the running box, so the caller can close it.

#include <QPointer>
#include <QString>

class QMessageBox;

namespace QuestionBox {

bool ask(const QString &title, const QString &text, QPointer<QMessageBox> *running = nullptr);
void notice(const QString &title, const QString &text, QPointer<QMessageBox> *running = nullptr);
void warn(const QString &title, const QString &text, QPointer<QMessageBox> *running = nullptr);

} // namespace QuestionBox
