/*
 * Sends each prompt through PromptProvider::current(), with this widget as the parent. The five
 * notices differ only in their text; the two questions share makePromptWindow, are connected
 * before they run, and pass the choice on as SignalConflictOption. The merge question forwards its
 * signal directly and is deleted on close, while the delete question goes through
 * SlotDelListOption, which disposes of the dialog first.
 */
#include "app/dialogs/WarnWindowManager.h"

#include "app/dialogs/FavoriteDeleteDialog.h"
#include "app/dialogs/FavoriteMergeDialog.h"
#include "app/dialogs/PromptProvider.h"

#include <QDateTime>

WarnWindowManager::WarnWindowManager(QWidget *parent)
    : QWidget(parent)
{
    // An explicit hide keeps this widget hidden when its parent is shown.
    hide();
}

void WarnWindowManager::message(const QString &text)
{
    PromptProvider::current()->message(this, text);
}

void WarnWindowManager::OpenFavoriteUploadSuccessWindow() { message(QStringLiteral("列表上传成功")); }
void WarnWindowManager::OpenFavoriteUploadFailWindow() { message(QStringLiteral("列表上传失败")); }
void WarnWindowManager::OpenFavoriteDownloadSuccessWindow() { message(QStringLiteral("列表下载成功")); }
void WarnWindowManager::OpenFavoriteDownloadFailWindow() { message(QStringLiteral("列表下载失败")); }
void WarnWindowManager::OpenFavoriteNoHistoryWindow() { message(QStringLiteral("没有历史列表")); }

void WarnWindowManager::makePromptWindow(QDialog *dialog, const QString &title)
{
    dialog->setWindowTitle(title);
    // CustomizeWindowHint drops the default title-bar hints, so only the title and the close
    // button are asked for.
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint);
    dialog->setWindowModality(Qt::ApplicationModal);
}

void WarnWindowManager::OpenFavoriteMergeWindow(const QDateTime &time)
{
    auto *dialog = new FavoriteMergeDialog(this);
    m_mergeDialog = dialog;
    makePromptWindow(dialog, QStringLiteral("苇音音乐-下载列表"));
    // Closed without an answer (window button, Escape) it goes as well.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->SetLastUpdateTime(time);
    connect(dialog, &FavoriteMergeDialog::SignalConflictOption, this, &WarnWindowManager::SignalConflictOption);
    PromptProvider::current()->runModal(dialog);
}

void WarnWindowManager::OpenFavoriteDeleteWindow()
{
    auto *dialog = new FavoriteDeleteDialog(this);
    m_deleteDialog = dialog;
    makePromptWindow(dialog, QStringLiteral("苇音音乐-删除列表"));
    connect(dialog, &FavoriteDeleteDialog::SignalConflictOption, this, &WarnWindowManager::SlotDelListOption);
    PromptProvider::current()->runModal(dialog);
}

void WarnWindowManager::SlotDelListOption(int code)
{
    // The dialog may still be emitting the signal that led here, so its deletion waits for the
    // event loop.
    if (m_deleteDialog)
        m_deleteDialog->deleteLater();
    m_deleteDialog = nullptr;
    emit SignalConflictOption(code);
}
