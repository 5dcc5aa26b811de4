/*
 * Joins the name model and the table view into an editable combo box. Names enter through
 * AddUsername() and SetData(); deletions start in the view, pass through the model and come out as
 * this box's removeUser(). When the last name goes, the model's itemequze0() closes the drop-down.
 */
#include "app/dialogs/CustomComboBox.h"

#include "app/core/BundlePaths.h"
#include "app/dialogs/CUsernameListModel.h"
#include "app/dialogs/CUsernameListView.h"

namespace {

// Column 0 makes room for the scroll bar once more names than fit are listed.
const int kVisibleNames = 4;
const int kNameWidth = 205;
// The 15 pixels taken from the name leave room for the scroll bar, while the icon column stays at
// 24.
const int kNameWidthWithScrollBar = 190;
const int kDeleteIconWidth = 24;

} // namespace

CustomComboBox::CustomComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_pictureFolder(BundlePaths::thirdPartyDir() + QStringLiteral("/Login/"))
    , m_model(new CUsernameListModel(this))
    , m_view(new CUsernameListView(this))
{
    setEditable(true);
    // The dialog adds a name when a login starts, not on Return.
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(kVisibleNames);
    setFrame(false);
    m_style = QStringLiteral(
                  "QComboBox{font-family:\"华文黑体\";font-size:18px;color:rgb(104,104,104);"
                  "border:5px;border-radius:5px;padding-top:5px;padding-left:5px;}"
                  "QComboBox::drop-down{width:20px;border-left-width:1px;border-left-color:darkgray;"
                  "border-left-style:solid;border-top-right-radius:5px;border-bottom-right-radius:5px;}"
                  "QComboBox::down-arrow{image:url(%1login_add_02.png);}"
                  "QComboBox::down-arrow:hover{image:url(%1login_add_03.png);}"
                  "QComboBox::down-arrow:pressed{image:url(%1login_add_04.png);}")
                  .arg(m_pictureFolder);
    setStyleSheet(m_style);
    // The model comes before the view, because setView() gives the view the box's current model.
    // watchOwnEvents() has to come last: setView() installs the drop-down's own filter, and the
    // delete click must be seen before it.
    setModel(m_model);
    setView(m_view);
    m_view->watchOwnEvents();

    connect(m_model, &CUsernameListModel::itemequze0, this, &CustomComboBox::hideView);
    connect(m_model, &CUsernameListModel::removeUser, this, &CustomComboBox::removeUser);
}

// The unnamed number has no effect.
void CustomComboBox::AddUsername(const QString &name, int)
{
    m_model->addUsername(name);
}

void CustomComboBox::SetData(const QStringList &names)
{
    if (!names.isEmpty())
        m_model->setUsernameData(names);
}

void CustomComboBox::hideView()
{
    hidePopup();
}

void CustomComboBox::showPopup()
{
    if (m_model->rowCount() == 0)
        return;
    QComboBox::showPopup();
    m_view->move(0, 3);
    // Set at every opening, as the number of names may have changed: 4 names give a width of 205,
    // 5 give 190.
    m_view->setColumnWidth(0, m_model->rowCount() > kVisibleNames ? kNameWidthWithScrollBar : kNameWidth);
    m_view->setColumnWidth(1, kDeleteIconWidth);
    m_view->selectRow(currentIndex());
}
