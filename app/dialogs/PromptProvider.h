#pragma once

// Every modal box of the program runs through the current prompt provider.
// The default one shows the boxes and waits for the user; tests install one
// that records what would be shown and answers on the user's behalf.

#include <QString>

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

    static PromptProvider *current();
    // Not owned; null brings back the default provider.
    static void setCurrent(PromptProvider *provider);
};
