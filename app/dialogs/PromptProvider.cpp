/*
 * Shows each prompt as a blocking Qt dialog and keeps the one pointer that decides which provider
 * answers. current() returns the installed provider or else a built-in fallback, so it never
 * returns null. Code that calls it afresh for each prompt follows a later setCurrent().
 */
#include "app/dialogs/PromptProvider.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace {
PromptProvider *&installed()
{
    static PromptProvider *provider = nullptr;
    return provider;
}
} // namespace

PromptProvider::~PromptProvider()
{
    // A provider replaced before it is destroyed must not uninstall its successor, so only the
    // current one clears the pointer.
    if (installed() == this)
        installed() = nullptr;
}

void PromptProvider::message(QWidget *parent, const QString &text)
{
    QMessageBox box(parent);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

void PromptProvider::runModal(QDialog *dialog)
{
    // Nothing may touch the dialog after exec(): it can have deleted itself while it ran.
    dialog->exec();
}

QString PromptProvider::chooseFolder(QWidget *parent)
{
    return QFileDialog::getExistingDirectory(parent, QString(), QString(), QFileDialog::ShowDirsOnly);
}

void PromptProvider::warning(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

QStringList PromptProvider::openFiles(QWidget *parent, const QString &title, const QString &folder,
                                      const QString &filter)
{
    return QFileDialog::getOpenFileNames(parent, title, folder, filter);
}

QString PromptProvider::openFolder(QWidget *parent, const QString &title, const QString &folder)
{
    return QFileDialog::getExistingDirectory(parent, title, folder,
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

PromptProvider *PromptProvider::current()
{
    static PromptProvider fallback;
    return installed() ? installed() : &fallback;
}

void PromptProvider::setCurrent(PromptProvider *provider)
{
    installed() = provider;
}
