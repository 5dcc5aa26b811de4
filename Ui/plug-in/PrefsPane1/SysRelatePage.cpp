/*
 * Builds a page whose sole content is the shared restore button at a fixed position.
 */
#include "Ui/plug-in/PrefsPane1/SysRelatePage.h"

#include "Ui/plug-in/PrefsPane1/PageParts.h"
#include "Ui/plug-in/PrefsPane1/SettingsLayout.h"

#include <QPushButton>

SysRelatePage::SysRelatePage(QWidget *parent)
    : QWidget(parent)
{
    PageParts::restoreButton(this)->move(RESTOREPOSX, RESTOREPOSY);
}
