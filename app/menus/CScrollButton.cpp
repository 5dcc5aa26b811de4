/*
 * A push button without text that paints itself through style sheets and carries a centred child
 * label for the arrow. The owner hands over two base pictures through setBGPic, and setArrowState
 * then derives the pictures of the other states from those paths. Holding and letting go leave as
 * two signals; the scrolling itself happens elsewhere.
 */
#include "app/menus/CScrollButton.h"

#include "app/menus/MenuStyle.h"

#include <QLabel>

namespace {

using MenuStyle::borderImage;

constexpr int kArrowSide = 16;

// The picture of another state: the path without its suffix, then the
// state's mark ("click", "f") and ".png".
QString variant(const QString &path, const char *state)
{
    // Cuts at the last dot only, so "up.v2.png" with "click" gives "up.v2_click.png".
    const QString stem = path.section(QLatin1Char('.'), 0, path.count(QLatin1Char('.')) - 1);
    return QStringLiteral("%1_%2.png").arg(stem, QLatin1String(state));
}

QString buttonStyle(const QString &picture)
{
    return QStringLiteral("QPushButton,QPushButton:hover{border-image:url(") + picture + QStringLiteral(");}");
}

} // namespace

CScrollButton::CScrollButton(QWidget *parent)
    : QPushButton(parent)
    , m_arrow(new QLabel(this))
{
    resize(62, 20);
    setText(QString());
    setFocusPolicy(Qt::NoFocus);
    m_arrow->resize(kArrowSide, kArrowSide);
    centreArrow();
}

CScrollButton::~CScrollButton() = default;

void CScrollButton::centreArrow()
{
    m_arrow->move((width() - kArrowSide) / 2, (height() - kArrowSide) / 2);
}

void CScrollButton::setBGPic(QString arrow, QString background)
{
    m_arrowPicture = arrow;
    m_backgroundPicture = background;
    setStyleSheet(buttonStyle(background));
    m_arrow->setStyleSheet(borderImage(arrow));
}

void CScrollButton::setArrowState(int state, bool pressed)
{
    switch (state) {
    case 0:
        m_arrow->setStyleSheet(borderImage(m_arrowPicture));
        setStyleSheet(buttonStyle(m_backgroundPicture));
        break;
    case 1:
        if (pressed) {
            m_arrow->setStyleSheet(borderImage(variant(m_arrowPicture, "click")));
            setStyleSheet(buttonStyle(variant(m_backgroundPicture, "click")));
        } else {
            m_arrow->setStyleSheet(borderImage(variant(m_arrowPicture, "f")));
            // This sheet has a :hover rule alone, so the background shows just while the pointer
            // is over the button, whereas the arrow changes at once.
            setStyleSheet(QStringLiteral("QPushButton:hover{border-image:url(%1);}").arg(variant(m_backgroundPicture, "f")));
        }
        break;
    case -1:
        m_arrow->setStyleSheet(borderImage(variant(m_arrowPicture, "f")));
        setStyleSheet(buttonStyle(variant(m_backgroundPicture, "f")));
        break;
    default:
        // An unknown state resets the arrow and leaves the background as it was.
        m_arrow->setStyleSheet(borderImage(m_arrowPicture));
        break;
    }
}

void CScrollButton::mousePressEvent(QMouseEvent *)
{
    // The panel scrolls while the button is held; the button itself does
    // not go down, so its look stays the panel's to set.
    emit sendStartScroll();
}

void CScrollButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The base class did not get the press, so it is not down here and emits no clicked(); owners
    // must listen to the two scroll signals.
    QAbstractButton::mouseReleaseEvent(event);
    emit sendStopScroll();
}

void CScrollButton::resizeEvent(QResizeEvent *)
{
    centreArrow();
}
