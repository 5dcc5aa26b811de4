#include "app/lyrics/LyricsShowWidet.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QTimeLine>

#include <cmath>

namespace {

struct Stop
{
    qreal at;
    int r, g, b;
};

struct Scheme
{
    QVector<Stop> back;  // unsung
    QVector<Stop> front; // sung
};

// Schemes 1 to 5. Between 0.63 and 0.64 the colour changes abruptly, so
// every glyph shows an upper and a lower tone.
const Scheme &scheme(int code)
{
    static const Scheme schemes[5] = {
        // 1 purple "深邃蓝"
        {{{0.00, 191, 148, 254}, {0.35, 157, 77, 247}, {0.63, 163, 62, 248}, {0.64, 135, 3, 218},
          {0.99, 188, 129, 254}, {1.00, 188, 129, 254}},
         {{0.00, 255, 202, 88}, {0.35, 255, 150, 0}, {0.63, 247, 141, 4}, {0.64, 232, 113, 8},
          {0.99, 250, 162, 59}, {1.00, 250, 162, 59}}},
        // 2 pink "可爱粉"
        {{{0.00, 255, 176, 198}, {0.35, 254, 104, 153}, {0.63, 247, 38, 131}, {0.64, 223, 5, 108},
          {1.00, 255, 127, 166}},
         {{0.00, 254, 214, 226}, {0.35, 255, 181, 212}, {0.63, 254, 149, 201}, {0.64, 251, 151, 200},
          {1.00, 255, 255, 234}}},
        // 3 yellow "活力黄"
        {{{0.00, 255, 248, 52}, {0.35, 255, 180, 0}, {0.63, 231, 159, 5}, {0.64, 232, 124, 8},
          {1.00, 251, 245, 95}},
         {{0.00, 177, 255, 173}, {0.35, 3, 227, 134}, {0.63, 7, 215, 186}, {0.64, 4, 178, 184},
          {1.00, 70, 239, 255}}},
        // 4 white "高雅灰"
        {{{0.00, 248, 249, 251}, {0.63, 237, 236, 235}, {0.64, 154, 155, 157}, {0.88, 251, 253, 254},
          {1.00, 154, 155, 157}},
         {{0.00, 197, 242, 255}, {0.35, 0, 196, 255}, {0.63, 10, 142, 206}, {0.64, 7, 97, 190},
          {1.00, 6, 204, 254}}},
        // 5 green "清新绿"
        {{{0.00, 222, 255, 92}, {0.35, 183, 221, 5}, {0.63, 102, 194, 27}, {0.64, 88, 162, 16},
          {0.99, 113, 239, 11}, {1.00, 113, 239, 11}},
         {{0.00, 255, 254, 157}, {0.35, 222, 235, 7}, {0.64, 238, 208, 6}, {0.65, 244, 213, 4},
          {0.99, 255, 250, 120}, {1.00, 255, 250, 120}}},
    };
    return schemes[code - 1];
}

QLinearGradient gradient(const QVector<Stop> &stops, int height)
{
    QLinearGradient g(0, 0, 0, height);
    g.setSpread(QGradient::RepeatSpread);
    for (const Stop &stop : stops)
        g.setColorAt(stop.at, QColor(stop.r, stop.g, stop.b));
    return g;
}

} // namespace

LyricsShowWidet::LyricsShowWidet(QWidget *parent)
    : QWidget(parent)
    , timeLine(new QTimeLine(1000, this))
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("LyricsShowWidet"));
    resize(632, 135);
    setWindowTitle(QStringLiteral("Form"));
    setAttribute(Qt::WA_TranslucentBackground);
    // The toolkit's defaults stay: one loop, a step every 40 ms and the
    // ease-in-out curve, so the sweep starts slowly and slows at the end.
    connect(timeLine, &QTimeLine::valueChanged, this, &LyricsShowWidet::TimeAnimation);
}

int LyricsShowWidet::containerWidth() const
{
    return parentWidget() ? parentWidget()->width() : width();
}

int LyricsShowWidet::MiniWidth() const
{
    measure();
    return textWidth;
}

int LyricsShowWidet::lineHeight() const
{
    measure();
    return fontHeight;
}

void LyricsShowWidet::measure() const
{
    // Every sweep step needs both: measuring the text anew each time shaped
    // the whole line 25 times a second.
    if (textWidth >= 0)
        return;
    const QFontMetrics metrics = fontMetrics();
    textWidth = metrics.horizontalAdvance(sentence.text);
    fontHeight = metrics.height();
}

void LyricsShowWidet::SetTheCurrentLyrics(const LRCSentenceNode &next)
{
    sweep = 1.0;
    if (next.text != sentence.text)
        textWidth = -1;
    sentence = next;
    timeLine->stop();
    // The new sentence's time starts at 0 too: left at the old time, a seek
    // to that time (the last sentence, re-loaded with every report after the
    // song's lyrics end) would change nothing and leave it unswept.
    {
        const QSignalBlocker quiet(timeLine);
        timeLine->setCurrentTime(0);
    }
    if (sentence.durationMs > 0)
        timeLine->setDuration(sentence.durationMs);
    LyricX();
    ResetTextPath();
    move(0, y());
    update();
}

void LyricsShowWidet::Start()
{
    backPaintCount = 0;
    timeLine->stop();
    timeLine->start();
}

void LyricsShowWidet::setPaused(bool paused)
{
    if (paused && timeLine->state() == QTimeLine::Running)
        timeLine->setPaused(true);
    else if (!paused && timeLine->state() == QTimeLine::Paused)
        timeLine->setPaused(false);
}

void LyricsShowWidet::SetCurrentTime(int ms)
{
    if (ms == timeLine->currentTime())
        return;
    if (timeLine->state() == QTimeLine::Running)
        timeLine->stop();
    const int before = int(sweep);
    const RenderKey drawn = backKey;
    timeLine->setCurrentTime(ms);
    timeLine->resume();
    ResetTextPath();
    // The pushes of the play position land within a few columns of the
    // sweep: with the pictures unchanged only the columns between the old
    // and the new sweep point change.
    if (backKey == drawn && frontKey == drawn) {
        const int from = qMin(before, int(sweep));
        const int to = qMax(before, int(sweep));
        update(textX + from - 2, 0, to - from + 3, lineHeight());
    } else {
        update();
    }
}

void LyricsShowWidet::SetColor(int code)
{
    switch (code) {
    case 1:
        SetColor_purple();
        break;
    case 2:
        SetColor_pink();
        break;
    case 3:
        SetColor_yellow();
        break;
    case 4:
        SetColor_white();
        break;
    case 5:
        SetColor_green();
        break;
    default:
        // No stops and the default geometry; nothing redrawn until the next
        // layout.
        ++colourChanges;
        backGradient = QLinearGradient();
        frontGradient = QLinearGradient();
        break;
    }
}

void LyricsShowWidet::SetColor_purple()
{
    applyScheme(1);
}

void LyricsShowWidet::SetColor_pink()
{
    applyScheme(2);
}

void LyricsShowWidet::SetColor_yellow()
{
    applyScheme(3);
}

void LyricsShowWidet::SetColor_white()
{
    applyScheme(4);
}

void LyricsShowWidet::SetColor_green()
{
    applyScheme(5);
}

void LyricsShowWidet::applyScheme(int code)
{
    ++colourChanges;
    // Sized for the font of this moment: a later font keeps them until the
    // next colour change.
    const int height = lineHeight();
    backGradient = gradient(scheme(code).back, height);
    frontGradient = gradient(scheme(code).front, height);
    // The layout resets the back picture's paints too.
    ResizeInit();
    update();
}

void LyricsShowWidet::SetAlignment(Qt::Alignment value)
{
    alignment = value;
}

void LyricsShowWidet::SetKaraOKFlag(bool on)
{
    karaokeOn = on;
    backPaintCount = 0;
    update();
}

void LyricsShowWidet::ResetTextPath()
{
    DrawFrontImage();
    DrawBackImage();
}

void LyricsShowWidet::ResizeInit()
{
    const int tw = MiniWidth();
    sweep = timeLine->state() == QTimeLine::Running ? timeLine->currentValue() * tw + 1 : 1.0;
    LyricX();
    ResetTextPath();
    const int wc = containerWidth();
    int x = 0;
    if (wc < tw && sweep > wc / 2)
        x = wc / 2 > tw - sweep ? wc - tw : int(wc / 2 - sweep);
    move(x, y());
}

void LyricsShowWidet::LyricX()
{
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (horizontal != Qt::AlignLeft && horizontal != Qt::AlignRight && horizontal != Qt::AlignHCenter)
        return;
    const int wc = containerWidth();
    const int tw = MiniWidth();
    const int w = qMax(wc, tw);
    resize(w, lineHeight());
    if (tw >= wc)
        textX = 0;
    else if (horizontal == Qt::AlignLeft)
        textX = 0;
    else if (horizontal == Qt::AlignRight)
        textX = w - tw;
    else
        textX = (w - tw) / 2;
    textX = qMax(0, textX);
}

QImage LyricsShowWidet::renderText(const QLinearGradient &brush)
{
    QImage image(MiniWidth() + textX, qMax(0, height() + 128), QImage::Format_ARGB32);
    image.fill(QColor(255, 255, 255, 0));
    if (image.isNull())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    const QFontMetrics metrics(font());
    const int h = metrics.height();
    int baseline = metrics.ascent();
    if (0.8 * h > metrics.ascent() + 2)
        baseline = int(0.5 * h);
    // Both pictures fill the same outline: it is made once for them.
    RenderKey outline = renderKey();
    outline.colours = 0;
    if (!(outline == pathKey)) {
        textPath = QPainterPath();
        textPath.addText(textX, baseline, font(), sentence.text);
        pathKey = outline;
    }
    painter.fillPath(textPath, brush);
    return image;
}

LyricsShowWidet::RenderKey LyricsShowWidet::renderKey() const
{
    RenderKey key;
    key.text = sentence.text;
    key.font = font().key();
    key.textX = textX;
    key.height = height();
    key.colours = colourChanges;
    return key;
}

void LyricsShowWidet::DrawBackImage()
{
    const RenderKey key = renderKey();
    if (!(key == backKey)) {
        backImage = renderText(backGradient);
        backKey = key;
    }
    backPaintCount = 0;
}

void LyricsShowWidet::DrawFrontImage()
{
    const RenderKey key = renderKey();
    if (!(key == frontKey)) {
        frontImage = renderText(frontGradient);
        frontKey = key;
    }
}

void LyricsShowWidet::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (backPaintCount < 1) {
        painter.drawImage(0, 0, backImage);
        ++backPaintCount;
    } else {
        // Later paints copy the unsung picture within their own rectangle
        // too, a few columns for a sweep step: the sung text lies over it as
        // after a whole repaint, and a repaint the owner did not foresee (a
        // sibling hidden over the line) keeps the unsung text.
        const QRect area = event->rect();
        painter.drawImage(area.topLeft(), backImage, area);
    }
    if (karaokeOn)
        painter.drawImage(QPoint(textX, 0), frontImage, QRect(textX, 0, int(sweep), lineHeight()));
}

void LyricsShowWidet::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(QStringLiteral("Form"));
    else if (event->type() == QEvent::FontChange)
        textWidth = -1;
    QWidget::changeEvent(event);
}

void LyricsShowWidet::TimeAnimation(qreal value)
{
    AutoSetPos();
    const int tw = MiniWidth();
    const int d = int(tw * value - sweep + 2);
    const int before = int(sweep);
    sweep = 1 + tw * value;
    // A step that adds no whole column changes no pixel (the front picture
    // is drawn to the truncated sweep): its strip is not repainted.
    if (karaokeOn && int(sweep) != before)
        update(int(sweep - 1 - d + textX), 0, d, lineHeight());
}

void LyricsShowWidet::AutoSetPos()
{
    const int wc = containerWidth();
    if (wc - x() < MiniWidth() && sweep > wc / 2) {
        backPaintCount = 0;
        move(int(wc / 2 - sweep), y());
    }
}
