#pragma once

// The favourites prompts of the playlist back-end: five message boxes and the
// merge and delete questions, whose answers come back as the codes 300 merge,
// 301 overwrite, 302 cancel and 303 delete. The widget itself is never
// shown; it is the parent of every prompt. All prompts are modal and run
// through the current PromptProvider.

#include <QPointer>
#include <QWidget>

class FavoriteDeleteDialog;
class FavoriteMergeDialog;
class QDateTime;

class WarnWindowManager : public QWidget
{
    Q_OBJECT
public:
    explicit WarnWindowManager(QWidget *parent = nullptr);

    void OpenFavoriteUploadSuccessWindow();
    void OpenFavoriteUploadFailWindow();
    void OpenFavoriteDownloadSuccessWindow();
    void OpenFavoriteDownloadFailWindow();
    void OpenFavoriteNoHistoryWindow();
    void OpenFavoriteMergeWindow(const QDateTime &time);
    void OpenFavoriteDeleteWindow();

signals:
    void SignalConflictOption(int code);

public slots:
    void SlotDelListOption(int code);

private:
    void message(const QString &text);
    static void makePromptWindow(QDialog *dialog, const QString &title);

    QPointer<FavoriteMergeDialog> m_mergeDialog;
    QPointer<FavoriteDeleteDialog> m_deleteDialog;
};
