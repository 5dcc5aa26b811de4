#pragma once

// Asks what to do when the service's favourite lists differ from the local
// ones: merge (300), overwrite (301) or cancel (302). Each button answers
// once and the prompt then goes away; closing the window answers nothing.

#include <QDialog>

class QDateTime;
class Ui_FavoriteMergeDialog;

class FavoriteMergeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FavoriteMergeDialog(QWidget *parent = nullptr);
    ~FavoriteMergeDialog() override;

    // Shows the time in Qt's default text form.
    void SetLastUpdateTime(const QDateTime &time);

signals:
    void SignalConflictOption(int code);

public slots:
    void slotMerge();
    void slotCover();
    void slotCancel();

private:
    void answer(int code);

    Ui_FavoriteMergeDialog *ui;
};
