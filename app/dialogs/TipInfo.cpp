/*
 * Turns five strings about a song into the text, line layout and geometry of a card. respSongInfo
 * stores them with captions, then result runs setSize, setInfo and show. setSize shortens overlong
 * texts, derives a radius from the widths, and from both picks m_Mode, the size and the margins;
 * setInfo fills and splits the labels to match. widthOf measures for the layout with the card's
 * font, lineWidth checks the finished lines with each label's own, unless a WidthFunction replaces
 * both.
 */
#include "app/dialogs/TipInfo.h"

#include "app/core/BundlePaths.h"
#include "ui_TipInfo.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

const int kLineHeight = 18;
const int kSide = 200;

int lineCount(int mode)
{
    // The units digit only tells the two six-line layouts apart: 61 splits the title, 62 the
    // album. 50 splits neither and 70 both.
    return mode / 10;
}

} // namespace

TipInfo::TipInfo(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_TipInfo)
{
    ui->setupUi(this);
    ui->lbsong2->hide();
    ui->lbspecial2->hide();
    setMaximumSize(kSide, kSide);
    // A tool-tip window: on X11 a plain top-level window would take the
    // focus from the player each time the card shows, and showing it would
    // close an open pop-up (the row menu opens over a hovered row).
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);

    // Dark text on the light card, a little lighter when disabled. The
    // form's 12 points were measured at 72 dpi, a point a pixel; at the
    // desktop's 96 dpi the lines would outgrow the widths measured for them.
    for (QLabel *label : findChildren<QLabel *>()) {
        QFont font = label->font();
        font.setPixelSize(12);
        label->setFont(font);
        QPalette palette = label->palette();
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, QPalette::WindowText, QColor(44, 44, 44));
        palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(69, 69, 69));
        label->setPalette(palette);
    }
    initUI();
}

TipInfo::~TipInfo()
{
    delete ui;
}

void TipInfo::initUI()
{
    ui->frm->setStyleSheet(QStringLiteral("border-image: url(%1);")
                               .arg(BundlePaths::path(QStringLiteral("resources/3rd/Player/cirbg.png"))));
}

void TipInfo::setWidthFunction(WidthFunction width)
{
    m_width = std::move(width);
}

int TipInfo::widthOf(const QString &text) const
{
    return m_width ? m_width(text) : QFontMetrics(font()).horizontalAdvance(text);
}

void TipInfo::respSongInfo(QList<QString> &items)
{
    // Padding makes at(0) to at(4) valid for a short list; it grows the caller's own list, which
    // is passed by reference.
    while (items.size() < 5)
        items.append(QString());
    if (std::all_of(items.cbegin(), items.cbegin() + 5, [](const QString &item) { return item.isEmpty(); })) {
        hide();
        return;
    }
    m_Song = QStringLiteral("歌曲:") + items.at(0);
    m_Album = QStringLiteral("专辑:") + items.at(2);
    m_Singer = QStringLiteral("歌手:") + items.at(1);
    m_Source = items.at(4);
    m_AddTime = items.at(3);
    result();
}

void TipInfo::result()
{
    // setInfo needs the mode and the card width that setSize leaves behind, so the order matters.
    setSize();
    setInfo();
    show();
}

// A halving search from the middle of the text, which must be wider than limit: the upward search
// may try a position past the end, and only the whole text's excess width turns that down. At 10
// pixels a character and 20 characters, limit 80 refuses 5 and 8 and settles on 9, the first
// prefix over the limit; limit 130 climbs through 12 to 13, which just fits.
int TipInfo::divString(const QString &text, int limit) const
{
    int pos = text.size() / 2;
    int step = pos / 2;
    if (widthOf(text.left(pos)) > limit) {
        while (step > 0) {
            const int cand = pos - step;
            if (widthOf(text.left(cand)) > limit) {
                pos = cand;
                step = cand / 2;
            } else {
                step /= 2;
            }
        }
    } else {
        while (step > 0) {
            const int cand = pos + step;
            if (widthOf(text.left(cand)) <= limit) {
                pos = cand;
                step = cand / 2;
            } else {
                step /= 2;
            }
        }
    }
    return pos;
}

QString TipInfo::elided(const QString &text, int cut) const
{
    return text.left(divString(text, cut)) + QStringLiteral("...");
}

void TipInfo::setSize()
{
    // Any elided text makes the base radius 100.
    int h = 0;
    m_SourceWidth = widthOf(m_Source);
    if (m_SourceWidth > 100) {
        m_Source = elided(m_Source, 80);
        h = 100;
    }
    if (widthOf(m_AddTime) > 130) {
        m_AddTime = elided(m_AddTime, 90);
        h = 100;
    }
    m_SongWidth = widthOf(m_Song);
    if (m_SongWidth > 180) {
        m_Song = elided(m_Song, 180);
        // With its dots the cut text can measure more than 180; the layout goes on with the
        // nominal width, and fittedLine trims what does not fit.
        m_SongWidth = 180;
        h = 100;
    }
    m_AlbumWidth = widthOf(m_Album);
    if (m_AlbumWidth > 300) {
        m_Album = elided(m_Album, 280);
        m_AlbumWidth = 280;
        h = 100;
    }
    bool fixed = h == 100;
    m_SingerWidth = widthOf(m_Singer);
    if (m_SingerWidth > 130) {
        m_Singer = elided(m_Singer, 130);
        h = 100;
        fixed = true;
    }

    // h is the radius: the source line asks for its full width, the added time for its width
    // divided by 1.3, so 130 pixels ask for 100.
    h = std::max({h, int(widthOf(m_AddTime) / 1.3), m_SourceWidth});

    const int s = m_SongWidth;
    const int a = m_AlbumWidth;
    const int half = s / 2;
    // The title stays on one line up to one radius, the album up to 1.8 radii, or 3.6 when split.
    // Where the chosen layout needs more room, h grows to a / 3.6 or half the title. For example,
    // h = 90, s = 120 and a = 150 give mode 61: the title is over 90, the album under 162.
    if (h >= s) {
        if (1.8 * h >= a) {
            m_Mode = 50;
        } else {
            m_Mode = 62;
            if (a / 3.6 > h)
                h = int(a / 3.6);
        }
    } else if (a <= 1.8 * h) {
        m_Mode = 61;
        h = std::max(h, half);
    } else if (a > 3.6 * s) {
        m_Mode = 62;
        h = int(a / 3.6);
    } else if (h >= half) {
        if (a / 1.8 <= h) {
            m_Mode = 61;
        } else {
            m_Mode = 70;
            if (a / 3.6 > h)
                h = int(a / 3.6);
        }
    } else if (a > 1.8 * half) {
        m_Mode = 70;
        h = a / 3.6 > half ? int(a / 3.6) : half;
    } else {
        m_Mode = 61;
        h = half;
    }

    ui->lbsong2->setVisible(m_Mode == 61 || m_Mode == 70);
    ui->lbspecial2->setVisible(m_Mode == 62 || m_Mode == 70);

    const int lines = lineCount(m_Mode);
    if (fixed) {
        // Each margin is half of what the lines leave of 200 pixels, as in (200 - 5 * 18) / 2 =
        // 55.
        const int margin = lines == 5 ? 55 : lines == 6 ? 46 : 37;
        ui->verticalLayout->setContentsMargins(0, margin, 0, margin);
        setFixedSize(kSide, kSide);
        return;
    }
    // One and a half times the text height (5 * 18 = 90 gives 135), so free cannot become
    // negative.
    const int least = lines == 5 ? 135 : lines == 6 ? 162 : 189;
    const int diameter = std::max(2 * h, least);
    const int free = diameter - kLineHeight * lines;
    // The free height is shared in the ratio of the first line's width to the source's. In the
    // example above, with a source 90 wide, diameter 180 leaves 72 and g is 60, so 72 * 60 / 150
    // puts 28 above and 44 below.
    const int g = (m_Mode == 50 || m_Mode == 62) ? m_SongWidth : m_SongWidth / 2;
    const int w = m_SourceWidth;
    const int top = g + w == 0 ? 0 : int(float(free) * float(g) / float(g + w));
    ui->verticalLayout->setContentsMargins(0, top, 0, free - top);
    // Lifts the fixed size an earlier fill may have set, which would hold resize to 200 by 200.
    setMinimumSize(90, 90);
    setMaximumSize(kSide, kSide);
    resize(diameter, diameter);
}

int TipInfo::lineWidth(const QLabel *label, const QString &text) const
{
    return m_width ? m_width(text) : QFontMetrics(label->font()).horizontalAdvance(text);
}

QString TipInfo::fittedLine(const QLabel *label, const QString &text) const
{
    if (lineWidth(label, text) <= width())
        return text;
    const QString dots = QStringLiteral("...");
    int keep = text.size();
    while (keep > 0 && lineWidth(label, text.left(keep) + dots) > width())
        --keep;
    return text.left(keep) + dots;
}

void TipInfo::splitOver(const QString &text, QLabel *first, QLabel *second)
{
    // Lines break only where a line may break (between words, between
    // ideographs, after the "歌曲:" prefix), at the place that keeps the
    // wider line narrowest; a single word goes whole on the second line.
    const int prefix = text.indexOf(QLatin1Char(':')) + 1;
    QList<int> breaks{prefix};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    for (int at = finder.toNextBoundary(); at > 0 && at < text.size(); at = finder.toNextBoundary()) {
        if (at > prefix && finder.boundaryReasons().testFlag(QTextBoundaryFinder::BreakOpportunity))
            breaks.append(at);
    }
    int k = prefix;
    int widest = -1;
    for (int at : qAsConst(breaks)) {
        const int wider = std::max(lineWidth(first, text.left(at)), lineWidth(second, text.mid(at)));
        // Equal widths go to the later break. At 10 pixels a character "歌曲:ab cd ef" has a wider
        // line of 80 when cut at 3, 60 at 6 and 90 at 9, so it is cut at 6.
        if (widest < 0 || wider <= widest) {
            widest = wider;
            k = at;
        }
    }
    first->setText(fittedLine(first, text.left(k)));
    second->setText(fittedLine(second, text.mid(k)));
}

void TipInfo::setInfo()
{
    ui->lbadd->setText(fittedLine(ui->lbadd, m_AddTime));
    ui->lblib->setText(fittedLine(ui->lblib, m_Source));
    ui->lbsonger->setText(fittedLine(ui->lbsonger, m_Singer));
    if (m_Mode == 61 || m_Mode == 70) {
        splitOver(m_Song, ui->lbsong, ui->lbsong2);
    } else {
        ui->lbsong->setText(fittedLine(ui->lbsong, m_Song));
        // texts() joins both labels, so a second line left from an earlier song has to go.
        ui->lbsong2->clear();
    }
    if (m_Mode == 62 || m_Mode == 70) {
        splitOver(m_Album, ui->lbspecial, ui->lbspecial2);
    } else {
        ui->lbspecial->setText(fittedLine(ui->lbspecial, m_Album));
        ui->lbspecial2->clear();
    }
}

QStringList TipInfo::texts() const
{
    return {ui->lbsong->text() + ui->lbsong2->text(), ui->lbsonger->text(),
            ui->lbspecial->text() + ui->lbspecial2->text(), ui->lbadd->text(), ui->lblib->text()};
}

void TipInfo::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
