/*
 * Builds the three frameless windows of the updater: the offer of a new version, the download
 * progress and the notice that the program is current. The helpers at the top give them one size
 * and one set of pictures, and TitleBandDrag replaces the missing title bar in the first two. The
 * progress window holds the most state: closing it asks a question, and the update run may end
 * while that question is still open. m_asking and m_dismissed then decide whether closeEvent() or
 * dismiss() deletes the window.
 */
#include "app/housekeeping/UpdateDialogs.h"

#include "app/core/BundlePaths.h"
#include "app/dialogs/QuestionBox.h"
#include "app/dialogs/WindowShape.h"

#include "ui_UpdateDialog.h"
#include "ui_UpdateProgress.h"
#include "ui_VersionMatch.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>

namespace {

const QSize kWindowSize(509, 329);

QString picture(const QString &name)
{
    return BundlePaths::path(QStringLiteral("Resources/3rd/Upgrade/") + name);
}

QString borderImage(const QString &name)
{
    // Carries no selector, so a caller either wraps it in one or sets it on a widget directly.
    return QStringLiteral("border-image: url(") + picture(name) + QStringLiteral(");");
}

// Normal, hover and pressed pictures; the pictures carry the labels.
void styleButton(QPushButton *button, const QString &normal, const QString &over, const QString &click)
{
    button->setText(QString());
    button->setStyleSheet(WindowShape::pictureButtonStyle(QString(), picture(normal), picture(over), picture(click)));
}

void styleConfirm(QPushButton *button)
{
    styleButton(button, QStringLiteral("t01_nor.png"), QStringLiteral("t01_over.png"), QStringLiteral("t01_click.png"));
}

void styleCancel(QPushButton *button)
{
    styleButton(button, QStringLiteral("up_01.png"), QStringLiteral("up_01_over.png"),
                QStringLiteral("up_01_click.png"));
}

// White text in active and inactive windows, grey when disabled, 14 points
// of the original screen, which are 14 pixels: the fixed layout is made for
// them.
void styleTitleText(QWidget *widget)
{
    QPalette palette = widget->palette();
    // Colours are held per group; setting just the active one would let the text change when the
    // window loses focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(69, 69, 69));
    widget->setPalette(palette);
    QFont font = widget->font();
    font.setPixelSize(14);
    widget->setFont(font);
}

void makeFrameless(QWidget *window)
{
    // setWindowFlags() replaces all earlier flags and hides a visible window, so this has to run
    // before show().
    window->setWindowFlags(Qt::FramelessWindowHint);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setFixedSize(kWindowSize);
}

// Background beneath everything, the logo, and widgets that draw nothing of
// their own.
void applyCommonLook(QFrame *frame, QLabel *title, QLabel *logo, std::initializer_list<QWidget *> plain)
{
    // The name must match the selector in the style sheet, which keeps the background on the
    // frame; without a selector its child widgets would take the picture too.
    frame->setObjectName(QStringLiteral("frm"));
    frame->setStyleSheet(QStringLiteral("QFrame#frm {") + borderImage(QStringLiteral("up_bg.png"))
                         + QStringLiteral("}"));
    logo->setGeometry(22, 72, 142, 153);
    logo->setStyleSheet(borderImage(QStringLiteral("quzo_logo.png")));
    title->setGeometry(0, 10, kWindowSize.width(), 20);
    title->setAlignment(Qt::AlignCenter);
    styleTitleText(title);
    for (QWidget *widget : plain)
        widget->setStyleSheet(borderImage(QStringLiteral("top_none.png")) + QStringLiteral("color: white;"));
    // No colour here, unlike the plain widgets: the title keeps the palette colours from
    // styleTitleText(), which a style sheet colour would override.
    title->setStyleSheet(borderImage(QStringLiteral("top_none.png")));
}

} // namespace

// ---------------------------------------------------------------------------

void TitleBandDrag::press(QWidget *window, QMouseEvent *event)
{
    window->raise();
    // Only a press within the top band starts a drag. The point is kept relative to the window, as
    // move() needs it.
    m_dragging = event->pos().y() < kBandHeight;
    m_press = event->pos();
}

void TitleBandDrag::move(QWidget *window, QMouseEvent *event)
{
    window->raise();
    if (!m_dragging)
        return;
    // Cursor minus grip point: a window gripped at (100, 10) with the cursor at (450, 260) goes to
    // (350, 250). The next line then stops it from rising above kTopLimit.
    QPoint topLeft = event->globalPos() - m_press;
    topLeft.setY(qMax(topLeft.y(), kTopLimit));
    window->move(topLeft);
}

void TitleBandDrag::release(QWidget *window)
{
    window->raise();
    m_dragging = false;
}

// ---------------------------------------------------------------------------

AutoUpdateDlg::AutoUpdateDlg(QWidget *parent, QString description)
    : QWidget(parent)
    , ui(new Ui::UpdateDialog)
{
    ui->setupUi(this);
    makeFrameless(this);
    applyCommonLook(ui->frm, ui->lbtitle, ui->lbpic, {ui->lbtip, ui->tEinfo});
    ui->lbtitle->setText(QStringLiteral("软件更新"));
    ui->lbtip->setGeometry(160, 58, 200, 30);
    setQTVersion(QString());
    ui->tEinfo->setGeometry(160, 87, 316, 136);
    ui->tEinfo->setReadOnly(true);
    // The description is the service's own text; rich text shows as such,
    // but nothing it names is loaded.
    ui->tEinfo->document()->setMetaInformation(QTextDocument::DocumentUrl, QString());
    // Plain text is escaped first and gets its line breaks second; the other way round the
    // inserted tags would be escaped and shown as text.
    ui->tEinfo->setHtml(Qt::mightBeRichText(description) ? description : description.toHtmlEscaped()
                                                                            .replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    ui->pBdecide->setGeometry(156, 260, 100, 40);
    ui->pBcancel->setGeometry(380, 260, 100, 40);
    styleConfirm(ui->pBdecide);
    styleCancel(ui->pBcancel);
    connect(ui->pBdecide, &QPushButton::clicked, this, &AutoUpdateDlg::decided);
    connect(ui->pBcancel, &QPushButton::clicked, this, &AutoUpdateDlg::cancel);
}

AutoUpdateDlg::~AutoUpdateDlg() = default;

void AutoUpdateDlg::setQTVersion(const QString &)
{
    // The argument is not used: the message is the same for each version, so the constructor can
    // pass an empty string.
    ui->lbtip->setText(QStringLiteral("检测到新版本，请点确定继续\n"));
}

void AutoUpdateDlg::mousePressEvent(QMouseEvent *event) { m_drag.press(this, event); }
void AutoUpdateDlg::mouseMoveEvent(QMouseEvent *event) { m_drag.move(this, event); }
void AutoUpdateDlg::mouseReleaseEvent(QMouseEvent *) { m_drag.release(this); }

// ---------------------------------------------------------------------------

UpdateProgressDlg::UpdateProgressDlg(QWidget *parent, QString)
    : QProgressDialog(parent)
    , ui(new Ui::UpdateProgress)
{
    ui->setupUi(this);
    makeFrameless(this);
    // Shown at once, never delayed, and never reset to the start when done:
    // the controller shows it again until the package is checked.
    setMinimumDuration(0);
    setAutoReset(false);
    ui->tEinfo->setPlainText(QStringLiteral("正在为您下载新版本请稍候......"));
    // A button apart from the form's own cancel button, which resizeEvent() hides. It goes through
    // close(), so closeEvent() can ask before the download is given up.
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("pBclose"));
    m_close->setGeometry(350, 272, 99, 39);
    styleCancel(m_close);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    // Showing brings the first resize event, and with it the layout and the adoption of the form's
    // widgets.
    show();
}

UpdateProgressDlg::~UpdateProgressDlg() = default;

void UpdateProgressDlg::resizeEvent(QResizeEvent *event)
{
    // QProgressDialog places its own label, bar and button here, so the fixed layout has to be
    // applied again after each call of the base.
    QProgressDialog::resizeEvent(event);
    applyCommonLook(ui->frm, ui->lbtitle, ui->lbpic, {ui->lbtip, ui->tEinfo});
    ui->lbtitle->setText(QStringLiteral("软件更新"));
    ui->lbtip->setGeometry(160, 58, 200, 20);
    ui->tEinfo->setGeometry(160, 87, 316, 136);
    // Once only: the progress dialog takes ownership of the button and the bar and deletes those
    // it had before.
    if (!m_adopted) {
        // The form's button and bar become the progress dialog's own.
        setCancelButton(ui->pBcancel);
        setBar(ui->slider);
        m_adopted = true;
    }
    ui->slider->setAlignment(Qt::AlignCenter);
    ui->slider->setGeometry(42, 240, 440, 20);
    ui->pBcancel->hide();
    // Keeps the button above the frame and the adopted widgets, where it can be seen and clicked.
    m_close->raise();
}

void UpdateProgressDlg::closeEvent(QCloseEvent *event)
{
    // A second attempt to close while the question is open is refused, so there is never a second
    // question.
    if (m_asking) {
        event->ignore();
        return;
    }
    // Events go on being handled while the question is open, so this window may be deleted
    // meanwhile; the guarded pointer tells, and no member may be touched after that.
    QPointer<UpdateProgressDlg> self(this);
    m_asking = true;
    const bool quit = QuestionBox::ask(QStringLiteral("提示"), QStringLiteral("是否退出升级程序？"), &m_question);
    if (!self)
        return;
    m_asking = false;
    if (m_dismissed) {
        // The run ended while the question was open: its answer is moot.
        event->accept();
        // dismiss() left the deletion to this point, because this function was still running then.
        deleteLater();
        return;
    }
    if (quit) {
        // If a receiver answers with dismiss(), m_asking is already false and deleteLater() waits
        // for the event loop, so this function can still finish.
        emit finish();
        event->accept();
    } else {
        raise();
        event->ignore();
    }
}

void UpdateProgressDlg::closeQuestion()
{
    // Without an open question there is nothing to end.
    if (m_question)
        m_question->done(0);
}

void UpdateProgressDlg::dismiss()
{
    hide();
    if (m_asking) {
        // Set before the question is ended, so that closeEvent() finds it when ask() returns and
        // ignores the answer.
        m_dismissed = true;
        closeQuestion();
        return;
    }
    deleteLater();
}

void UpdateProgressDlg::mousePressEvent(QMouseEvent *event) { m_drag.press(this, event); }
void UpdateProgressDlg::mouseMoveEvent(QMouseEvent *event) { m_drag.move(this, event); }
void UpdateProgressDlg::mouseReleaseEvent(QMouseEvent *) { m_drag.release(this); }

// ---------------------------------------------------------------------------

UpdateVersionMatchDlg::UpdateVersionMatchDlg(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::VersionMatch)
{
    ui->setupUi(this);
    // Set on the window itself, so that child widgets without a font of their own inherit the 14
    // pixels.
    styleTitleText(this);
    makeFrameless(this);
    applyCommonLook(ui->frm, ui->lbtitle, ui->lbpic, {ui->lbtip});
    ui->lbtitle->setText(QStringLiteral("软件更新 "));
    ui->lbtip->setGeometry(250, 158, 200, 30);
    ui->lbtip->setText(QStringLiteral("您当前的版本已经是最新版本！"));
    ui->pBcancel->setGeometry(226, 272, 99, 39);
    styleCancel(ui->pBcancel);
    connect(ui->pBcancel, &QPushButton::clicked, this, &UpdateVersionMatchDlg::clicked);
}

UpdateVersionMatchDlg::~UpdateVersionMatchDlg() = default;

void UpdateVersionMatchDlg::mousePressEvent(QMouseEvent *event)
{
    raise();
    // This notice can be dragged from anywhere on its surface, not just a title band, and has no
    // upper limit.
    m_last = event->pos();
}

void UpdateVersionMatchDlg::mouseMoveEvent(QMouseEvent *event)
{
    raise();
    move(event->globalPos() - m_last);
    // Taken anew after the move: unchanged if the window went where it was told, otherwise the
    // next step continues from where it really stands.
    m_last = mapFromGlobal(event->globalPos());
}

void UpdateVersionMatchDlg::mouseReleaseEvent(QMouseEvent *)
{
    raise();
}
