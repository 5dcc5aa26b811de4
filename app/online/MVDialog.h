#pragma once

// The music-video window: a frameless window with a drawn frame, a title,
// a close button and a drag band along the top, showing one page at
// (9, 36). One window at a time; closing it deletes it with its page.

#include <QPoint>
#include <QSize>
#include <QUrl>
#include <QWidget>

class MVDataControl;
class MvPage;
class QLabel;
class QPushButton;
class QWebView;

class MVDialog : public QWidget
{
    Q_OBJECT
public:
    static MVDialog *s_MvDialog;
    static MVDialog *getMvDialog();
    ~MVDialog() override;

    // Loads http and https addresses only.
    void load(const QUrl &url);

    QWebView *webView() const { return m_view; }
    QWidget *viewContainer() const { return m_container; }
    MvPage *page() const { return m_page; }

    // The page area sits this far from the window's left and top edges;
    // the frame adds kFrameWidth and kFrameHeight in all.
    static constexpr int kPageLeft = 9;
    static constexpr int kPageTop = 36;
    static constexpr int kFrameWidth = 18;
    static constexpr int kFrameHeight = 46;
    // A press at most this far below the top edge drags the window.
    static constexpr int kDragBandHeight = 45;

public slots:
    void setTitle(const QString &title);
    // Clamped to what fits the screen's free area with the frame.
    void setSize(const QSize &size);
    void testFunction();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void closeMvWindow();

private:
    MVDialog();
    void init();

    MVDataControl *m_history = nullptr;
    QWidget *m_container = nullptr;
    QWebView *m_view = nullptr;
    MvPage *m_page = nullptr;
    QPushButton *m_closeButton = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_background = nullptr;
    bool m_dragging = false;
    QPoint m_pressPos;
};
