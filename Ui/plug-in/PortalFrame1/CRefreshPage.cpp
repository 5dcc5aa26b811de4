/*
 * Dresses the form's label and button with picture files found at run time and passes a click on
 * as SigClicked, leaving the reload itself to the page's owner.
 */
#include "Ui/plug-in/PortalFrame1/CRefreshPage.h"

#include "app/core/BundlePaths.h"

#include "ui_RefreshPageWidget.h"

CRefreshPage::CRefreshPage(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::RefreshPageWidget)
{
    m_ui->setupUi(this);
    // The picture of the "deepgray" skin folder, whichever skin is in use.
    m_ui->marklabel->setStyleSheet(QStringLiteral("border-image:url(%1);")
                                       .arg(BundlePaths::path(QStringLiteral("Resource/deepgray/refresh/qiu.png"))));
    // The stem of three pictures: arg() puts it in each %1, giving flush.png, flush_h.png under
    // the pointer and flush_d.png while pressed.
    const QString flush = BundlePaths::thirdPartyDir() + QStringLiteral("/refresh/flush");
    m_ui->refreshButton->setStyleSheet(QStringLiteral("QPushButton{border-image:url(%1.png);}"
                                                      "QPushButton:hover{border-image:url(%1_h.png);}"
                                                      "QPushButton:pressed{border-image:url(%1_d.png);}")
                                           .arg(flush));
    connect(m_ui->refreshButton, &QPushButton::clicked, this, &CRefreshPage::SigClicked);
}

// Defaulted here because unique_ptr needs the complete form type to delete it.
CRefreshPage::~CRefreshPage() = default;
