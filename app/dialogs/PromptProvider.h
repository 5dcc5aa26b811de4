#pragma once

// Every modal box of the program runs through the current prompt provider.
// The default one shows the boxes and waits for the user; tests install one
// that records what would be shown and answers on the user's behalf.

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

class PromptProvider
{
public:
    virtual ~PromptProvider();

    // A message box with only the text (no title, no icon) and an OK button.
    virtual void message(QWidget *parent, const QString &text);
    // Runs the dialog modally; it may be gone when this returns.
    virtual void runModal(QDialog *dialog);
    // The platform's folder chooser; empty when the user cancels.
    virtual QString chooseFolder(QWidget *parent);

    // A message box with a title, the text and an OK button.
    virtual void warning(QWidget *parent, const QString &title, const QString &text);
    // The platform's chooser of several existing files; empty when the
    // user cancels.
    virtual QStringList openFiles(QWidget *parent, const QString &title, const QString &folder,
                                  const QString &filter);
    // The platform's chooser of an existing folder (folders only, links not
    // resolved); empty when the user cancels.
    virtual QString openFolder(QWidget *parent, const QString &title, const QString &folder);

    static PromptProvider *current();
    // Not owned; null brings back the default provider.
    static void setCurrent(PromptProvider *provider);
};
