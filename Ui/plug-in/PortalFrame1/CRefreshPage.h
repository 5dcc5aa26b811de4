#pragma once

// The portal's network-error page: a picture, the message that the service
// cannot be reached, and a retry button.

#include <QWidget>

#include <memory>

namespace Ui {
class RefreshPageWidget;
}

class CRefreshPage : public QWidget
{
    Q_OBJECT
public:
    explicit CRefreshPage(QWidget *parent = nullptr);
    ~CRefreshPage() override;

signals:
    void SigClicked();

private:
    std::unique_ptr<Ui::RefreshPageWidget> m_ui;
};
