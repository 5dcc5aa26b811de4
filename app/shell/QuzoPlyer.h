#pragma once

// The outer window of the normal mode: frameless and translucent, with a
// background picture whose size follows the mini portal being shown or
// hidden, dragged by its top strip. It holds the controller window, which
// builds the rest of the program, and the application menu.

#include <QMainWindow>
#include <QStringList>
#include <QMenuBar>
#include <QPoint>

class QLabel;
class XeluPlayerMainWindow;

class MainMenuBar : public QMenuBar
{
    Q_OBJECT
public:
    using QMenuBar::QMenuBar;
};

class QuzoPlyer : public QMainWindow
{
    Q_OBJECT
public:
    QuzoPlyer();

    void OpenNewFile(const QString &path);
    void OpenNewFiles(const QStringList &paths);

    XeluPlayerMainWindow *controller() const { return m_pMainWindow; }

public slots:
    void hideShowMiniport(bool shown);
    void reciveShowHideBackendImage(bool show);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setBackGorund();
    void buildApplicationMenu();

    XeluPlayerMainWindow *m_pMainWindow = nullptr;
    bool m_bDrag = false;
    QPoint m_pressPos;
    QPoint m_windowPos;
    QLabel *m_pBackground = nullptr;
};
