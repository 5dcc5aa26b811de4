/*
 * Turns the current settings into a list of placed text runs and paints each run with one of two
 * vertical gradients. The setters store a value and ask for an update, so the real work waits for
 * paintEvent(), which builds the gradients, settles the pixel size and then paints. draws() serves
 * both the size search and the painting, so the layout that is measured is the layout that
 * appears. Later entries in its list paint over earlier ones, and some of the karaoke layouts
 * depend on that order.
 */
#include "Ui/plug-in/PrefsPane1/LyricsSettingWidget.h"

#include <QPainter>

#include <algorithm>

namespace {

struct Stop
{
    // Position within one line height, 0 at its top and 1 at its foot. Neighbours as near as 0.63
    // and 0.64 make a sharp colour edge: in a 40 pixel line they are 0.4 pixels apart.
    qreal at;
    int r, g, b;
};

using Stops = std::initializer_list<Stop>;

// Gradient A for the ordinary text, B for the sung part, per style 1-5.
const struct
{
    Stops a;
    Stops b;
} kStyles[] = {
    {{{0, 191, 148, 254}, {0.35, 157, 77, 247}, {0.63, 163, 62, 248}, {0.64, 135, 3, 218}, {0.99, 188, 129, 254},
      {1, 188, 129, 254}},
     {{0, 255, 202, 88}, {0.35, 255, 150, 0}, {0.63, 247, 141, 4}, {0.64, 232, 113, 8}, {0.99, 250, 162, 59},
      {1, 250, 162, 59}}},
    {{{0, 255, 176, 198}, {0.35, 254, 104, 153}, {0.63, 247, 38, 131}, {0.64, 223, 5, 108}, {1, 255, 127, 166}},
     {{0, 254, 214, 226}, {0.35, 255, 181, 212}, {0.63, 254, 149, 201}, {0.64, 251, 151, 200}, {1, 255, 255, 234}}},
    {{{0, 255, 248, 52}, {0.35, 255, 180, 0}, {0.63, 231, 159, 5}, {0.64, 232, 124, 8}, {1, 251, 245, 95}},
     {{0, 177, 255, 173}, {0.35, 3, 227, 134}, {0.63, 7, 215, 186}, {0.64, 4, 178, 184}, {1, 70, 239, 255}}},
    {{{0, 248, 249, 251}, {0.63, 237, 236, 235}, {0.64, 154, 155, 157}, {0.88, 251, 253, 254}, {1, 154, 155, 157}},
     {{0, 197, 242, 255}, {0.35, 0, 196, 255}, {0.63, 10, 142, 206}, {0.64, 7, 97, 190}, {1, 6, 204, 254}}},
    {{{0, 222, 255, 92}, {0.35, 183, 221, 5}, {0.63, 102, 194, 27}, {0.64, 88, 162, 16}, {0.99, 113, 239, 11},
      {1, 113, 239, 11}},
     {{0, 255, 254, 157}, {0.35, 222, 235, 7}, {0.64, 238, 208, 6}, {0.65, 244, 213, 4}, {0.99, 255, 250, 120},
      {1, 255, 250, 120}}},
};

// The gradient spans one line height from y = 0 and repeats below it, so text further down the
// widget still gets the colours. Without stops Qt paints black to white, which is what an unknown
// style shows.
std::unique_ptr<QLinearGradient> gradient(qreal lineHeight, Stops stops)
{
    auto made = std::make_unique<QLinearGradient>(0, 0, 0, lineHeight);
    made->setSpread(QGradient::RepeatSpread);
    for (const Stop &stop : stops)
        made->setColorAt(stop.at, QColor(stop.r, stop.g, stop.b));
    return made;
}

} // namespace

LyricsSettingWidget::LyricsSettingWidget(QWidget *parent)
    : QWidget(parent)
{
}

QString LyricsSettingWidget::firstPhrase()
{
    return QStringLiteral("苇音音乐 ");
}

QString LyricsSettingWidget::secondPhrase()
{
    return QStringLiteral("随心聆听 ");
}

void LyricsSettingWidget::setLines(int lines) { m_lines = lines; update(); }
void LyricsSettingWidget::setAlign(int align) { m_align = align; update(); }
void LyricsSettingWidget::setHeight(int pixels) { m_height = pixels; update(); }
// Entries count from 0 and styles from 1: entry 4 gives style 5, while -1 gives 0, which
// SetColor() treats as unknown.
void LyricsSettingWidget::setStyle(int entry) { m_style = entry + 1; update(); }
void LyricsSettingWidget::setKaraoke(int state) { m_karaoke = state != 0; update(); }
// The value is a transparency: 55 becomes an alpha of 200, painted at an opacity of about 0.78.
void LyricsSettingWidget::setTextAlpha(int value) { m_textAlpha = 255 - value; update(); }

void LyricsSettingWidget::setFont(const QString &description)
{
    // A plain family name sets only the family.
    QFont font = m_font;
    // QFont::toString() separates its fields with commas, so a comma marks a full description. A
    // pixel size given there lasts only until the next paint sets its own.
    if (description.contains(QLatin1Char(',')))
        font.fromString(description);
    else
        font.setFamily(description);
    m_font = font;
    update();
}

void LyricsSettingWidget::SetColor(int style)
{
    const qreal lineHeight = QFontMetrics(m_font).height();
    const bool known = style >= 1 && style <= 5;
    m_gradientA = gradient(lineHeight, known ? kStyles[style - 1].a : Stops{});
    m_gradientB = gradient(lineHeight, known ? kStyles[style - 1].b : Stops{});
}

QList<LyricsSettingWidget::Draw> LyricsSettingWidget::draws(const QFontMetrics &metrics) const
{
    const QString p1 = firstPhrase();
    const QString p2 = secondPhrase();
    const int secondWidth = metrics.horizontalAdvance(p2);
    const QRect whole = rect();
    auto from = [&](int left) { return QRect(left, 0, width() - left, height()); };
    const QString newline = QStringLiteral("\n");
    const bool k = m_karaoke;

    if (m_lines == 1) {
        switch (m_align) {
        case 0:
            return {{whole, Qt::AlignLeft, p1, k}, {from(secondWidth), Qt::AlignLeft, p2, false}};
        case 1:
            // A left edge of -secondWidth moves the centre left by half that width: in a preview
            // 400 wide with secondWidth 100, the area runs from -100 to 400 and its centre is 150.
            return {{from(-secondWidth), Qt::AlignHCenter, p1, k}, {from(width() / 2), Qt::AlignHCenter, p2, false}};
        default:
            // The whole text is painted as sung, then the second phrase covers its right end in
            // the first gradient. The other way round, everything would look sung.
            if (k)
                return {{whole, Qt::AlignRight, p1 + p2, true}, {whole, Qt::AlignRight, p2, false}};
            return {{whole, Qt::AlignRight, p1.trimmed() + QLatin1Char(',') + p2, false}};
        }
    }
    const QString both = p1 + newline + p2;
    // The newline keeps the other phrase's row empty, so a phrase drawn alone has the height of
    // two lines and vertical centring puts it on the same row as in the joint text.
    const QString firstLine = p1 + newline;
    const QString secondLine = newline + p2;
    switch (m_align) {
    case 0:
        if (k)
            return {{whole, Qt::AlignLeft, both, false}, {whole, Qt::AlignLeft, firstLine, true}};
        return {{whole, Qt::AlignLeft, both, false}};
    case 1:
    case 2: {
        const Qt::Alignment side = m_align == 1 ? Qt::AlignHCenter : Qt::AlignRight;
        if (k)
            return {{whole, side, secondLine, false}, {whole, side, firstLine, true}};
        return {{whole, side, both, false}};
    }
    default:
        if (k)
            return {{whole, Qt::AlignRight, secondLine, false}, {whole, Qt::AlignLeft, firstLine, true}};
        return {{whole, Qt::AlignLeft, firstLine, false}, {whole, Qt::AlignRight, secondLine, false}};
    }
}

int LyricsSettingWidget::drawnHeight() const
{
    // The chosen height while both phrases, placed as they are drawn, stay
    // inside the preview; else the largest height at which they do.
    QFont font = m_font;
    // Positions depend on the text width, so the draws are made anew for each size. A chosen
    // height of 0 or less starts at 1, skips the loop and returns 1.
    for (int pixels = qMax(1, m_height); pixels > 1; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        const QList<Draw> placed = draws(metrics);
        const bool inside = std::all_of(placed.cbegin(), placed.cend(), [&](const Draw &draw) {
            // Tests the bounds of the text, not its area, which may begin left of the widget. The
            // flags must stay the same as in paintEvent().
            return rect().contains(metrics.boundingRect(draw.area, int(draw.horizontal | Qt::AlignVCenter), draw.text));
        });
        if (inside)
            return pixels;
    }
    return 1;
}

void LyricsSettingWidget::paintEvent(QPaintEvent *)
{
    // The gradients take the line height before the new pixel size applies.
    SetColor(m_style);
    // Kept in the member, so drawingFont() tells the size of the last paint.
    m_font.setPixelSize(drawnHeight());

    QPainter painter(this);
    QPen pen(QBrush(*m_gradientA), 1);
    painter.setFont(m_font);
    painter.setPen(pen);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_textAlpha / 255.0);
    for (const Draw &draw : draws(QFontMetrics(m_font))) {
        pen.setBrush(QBrush(draw.sung ? *m_gradientB : *m_gradientA));
        painter.setPen(pen);
        painter.drawText(draw.area, int(draw.horizontal | Qt::AlignVCenter), draw.text);
    }
}
