/*
 * Paints a single manifest picture into a transparent image, choosing the drawing by the picture's
 * kind and the colours from a skin palette. paint() makes the image and opens a Brushwork on it;
 * paintInto() then runs one branch for the kind, which lays down shapes through the Brushwork
 * helpers and often a named glyph on top. The normal, over and click states change colours, and
 * for a few kinds the size or the presence of a shape. One QPainter is shared by all these steps,
 * so its pen and brush carry over from one to the next. Outside glyph(), branches count on the pen
 * being off unless they have just set it. Later shapes cover earlier ones, so the order of the
 * calls is part of each drawing.
 */
#include "tools/artwork/ArtworkPainter.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace Artwork {

// The role names the drawing code below looks up in a palette. A new lookup with another name
// needs its entry here too, or this list stops being complete.
const QStringList &paletteRoles()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const QStringList roles{
        QStringLiteral("panel"), QStringLiteral("edge"),  QStringLiteral("face"),
        QStringLiteral("over"),  QStringLiteral("click"), QStringLiteral("ink"),
        QStringLiteral("glyph"), QStringLiteral("glyph-over"), QStringLiteral("glyph-click"),
        QStringLiteral("accent"), QStringLiteral("track"), QStringLiteral("field"),
        QStringLiteral("shadow"),
    };
    return roles;
}

namespace {

// Holds the painter for one picture together with its palette and state. A new one is made for
// every picture, so a branch may leave its last pen or brush set without touching the next
// picture.
class Brushwork
{
public:
    // Starts painting on the image at once and takes the drawing area from it, so the image must
    // already have its final size and must outlive this object.
    Brushwork(QImage *image, const Palette &palette, State state)
        : m_painter(image)
        , m_palette(palette)
        , m_state(state)
        , m_size(image->size())
    {
        // Smooth edges matter for the half-pixel insets used below: a shape inset by 0.5 gets a
        // soft outer edge inside the picture rather than being cut off at its border.
        m_painter.setRenderHint(QPainter::Antialiasing);
        // A new QPainter starts with a black outline pen. Turning it off lets code that sets only
        // a brush draw plain filled shapes.
        m_painter.setPen(Qt::NoPen);
    }

    // A role missing from the palette gives an invalid QColor and no error, so a gap in a palette
    // has to be caught before painting.
    QColor colour(const QString &role) const { return m_palette.value(role); }

    // The colour of the role that belongs to the picture's state.
    QColor ofState(const char *normal, const char *over, const char *click) const
    {
        // There is no default case, so a compiler can warn when a new State is added; Normal
        // leaves the switch for the return below it.
        switch (m_state) {
        case State::Over: return colour(QLatin1String(over));
        case State::Click: return colour(QLatin1String(click));
        case State::Normal: break;
        }
        return colour(QLatin1String(normal));
    }

    QColor faceColour() const { return ofState("face", "over", "click"); }

    // The colour of a glyph drawn straight on the background.
    QColor flatGlyphColour() const { return ofState("glyph", "glyph-over", "glyph-click"); }

    // The palette has one accent and no over or click variants, so those are derived. An accent
    // with an HSV value of 200 becomes 236 under the pointer (times 1.18) and 160 when pressed
    // (divided by 1.25).
    QColor accentOfState() const
    {
        const QColor accent = colour(QStringLiteral("accent"));
        switch (m_state) {
        case State::Over: return accent.lighter(118);
        case State::Click: return accent.darker(125);
        case State::Normal: break;
        }
        return accent;
    }

    QRectF whole() const { return QRectF(0, 0, m_size.width(), m_size.height()); }
    qreal shortSide() const { return qMin(m_size.width(), m_size.height()); }

    // A centred square of the given share of the short side.
    QRectF centredBox(qreal share, QPointF centre = QPointF(-1, -1)) const
    {
        // The size follows the short side, so the box fits a wide or a tall picture alike. In a
        // 40x20 picture a share of 0.5 gives a 10x10 box at (15, 5). A centre with a negative x,
        // as the default has, stands for the middle of the picture.
        const qreal side = shortSide() * share;
        if (centre.x() < 0)
            centre = whole().center();
        return QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side);
    }

    // Turns the pen off and leaves it off, so text or lines drawn afterwards need their pen set
    // again. Many kinds make a border by calling this twice: once in the border colour, then one
    // pixel further in with the radius one smaller.
    void fillRounded(const QRectF &rect, qreal radius, const QColor &c)
    {
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(c);
        m_painter.drawRoundedRect(rect, radius, radius);
    }

    void fillEllipse(const QRectF &rect, const QColor &c)
    {
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(c);
        m_painter.drawEllipse(rect);
    }

    // The stroke is centred on the ellipse, so the ellipse is pulled in by half the width to keep
    // the ring's outer edge on rect. A width of 2 on a 20-pixel rect draws an 18-pixel ellipse
    // whose stroke reaches out to 20.
    void ring(const QRectF &rect, qreal width, const QColor &c)
    {
        m_painter.setBrush(Qt::NoBrush);
        m_painter.setPen(QPen(c, width));
        const qreal inset = width / 2;
        m_painter.drawEllipse(rect.adjusted(inset, inset, -inset, -inset));
        // Pen off again, because callers go on to fill paths by setting a brush alone.
        m_painter.setPen(Qt::NoPen);
    }

    // A horizontal bar with rounded ends, centred vertically.
    QRectF barRect() const
    {
        const qreal h = m_size.height();
        // Up to 8 pixels high the bar fills the picture; above that it is about 1/4.5 of the
        // height, in whole pixels and at least 3. A height of 20 gives a bar of 4 at y 8, and a
        // height of 9 gives 3 at y 3.
        const qreal thickness = h <= 8 ? h : qMax<qreal>(3, qRound(h / 4.5));
        return QRectF(0, (h - thickness) / 2, m_size.width(), thickness);
    }

    // Draws the named symbol in box. Both axes are scaled by the box's width, so the box should be
    // square. An empty or unknown name draws nothing, and the painter's pen, brush and transform
    // are put back at the end.
    void glyph(const QString &name, const QRectF &box, const QColor &c);

    // A window's card: an edge line, the body, and a band of another colour
    // along the top, all rounded with the card.
    void bandedCard(qreal radius, const QColor &body, qreal bandHeight, const QColor &band)
    {
        // Two nested fills leave one pixel of the edge colour showing all round.
        const QRectF all = whole();
        fillRounded(all, radius, colour(QStringLiteral("edge")));
        const QRectF inner = all.adjusted(1, 1, -1, -1);
        fillRounded(inner, radius - 1, body);
        // The body's outline again, this time as a path, so that the band can be cut to it and
        // follow the rounded top corners.
        QPainterPath card;
        card.addRoundedRect(inner, radius - 1, radius - 1);
        QPainterPath top;
        // The band is measured from the top of the picture, not of the body: a height of 34 shows
        // 33 rows, since row 0 belongs to the edge line.
        top.addRect(QRectF(0, 0, all.width(), bandHeight));
        m_painter.setBrush(band);
        m_painter.drawPath(card.intersected(top));
    }

    // Direct access for shapes the helpers don't cover. Whoever sets a pen here and then fills
    // more shapes with a brush alone must turn it off first.
    QPainter &painter() { return m_painter; }

private:
    QPainter m_painter;
    // A reference, not a copy: the caller's palette has to live as long as this object.
    const Palette &m_palette;
    State m_state;
    QSize m_size;
};

// The colours of the desktop lyrics' five schemes, as their swatches show them.
QColor swatchColour(const QString &name)
{
    // A name outside this table returns an invalid colour. glyph() uses that as its test for a
    // scheme name, so an entry added here becomes a drawable glyph as well, provided no earlier
    // branch takes the name.
    static const QHash<QString, QColor> colours{
        {QStringLiteral("purple"), QColor(157, 77, 247)},
        {QStringLiteral("pink"), QColor(254, 104, 153)},
        {QStringLiteral("yellow"), QColor(255, 180, 0)},
        {QStringLiteral("grey"), QColor(237, 236, 235)},
        {QStringLiteral("green"), QColor(183, 221, 5)},
    };
    return colours.value(name);
}

// Glyphs are drawn in a square box; coordinates below are fractions of it.
void Brushwork::glyph(const QString &name, const QRectF &box, const QColor &c)
{
    if (name.isEmpty())
        return;
    QPainter &p = m_painter;
    // Paired with the restore at the end of the function. No branch may return early, or the moved
    // origin would stay in force for whatever is drawn next.
    p.save();
    p.translate(box.topLeft());
    const qreal s = box.width();
    auto at = [s](qreal x, qreal y) { return QPointF(x * s, y * s); };
    // Line width is 13% of the box but at least 1.2 pixels, so tiny glyphs stay legible: a
    // 16-pixel box gets 2.08, while an 8-pixel box would get 1.04 and is raised to 1.2. Round caps
    // carry each line half a stroke past its end points.
    const qreal stroke = qMax<qreal>(1.2, s * 0.13);
    QPen pen(c, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Each branch picks its mode with this or fillOnly before drawing. The mode stays on until
    // changed, so a branch that mixes outlines and solids has to switch between them.
    auto strokeOnly = [&]() { p.setPen(pen); p.setBrush(Qt::NoBrush); };
    auto fillOnly = [&]() { p.setPen(Qt::NoPen); p.setBrush(c); };
    // Switches to fill mode itself and leaves it on; lines drawn after a polygon need strokeOnly
    // first.
    auto polygon = [&](std::initializer_list<QPointF> points) {
        QPolygonF poly;
        for (const QPointF &point : points)
            poly << point;
        fillOnly();
        p.drawPolygon(poly);
    };
    auto speaker = [&]() {
        polygon({at(0.08, 0.36), at(0.28, 0.36), at(0.52, 0.14), at(0.52, 0.86), at(0.28, 0.64), at(0.08, 0.64)});
    };
    // Arcs opening to the right from the speaker's edge at (0.52, 0.5), with radii of 0.16, 0.31
    // and 0.46 of the box. A third arc reaches x 0.98, so there is no room for a fourth.
    auto waves = [&](int count) {
        strokeOnly();
        for (int i = 0; i < count; ++i) {
            const qreal r = s * (0.16 + 0.15 * i);
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock:
            // this one runs from -50 to +50 degrees.
            p.drawArc(QRectF(at(0.52, 0.5) - QPointF(r, r), QSizeF(2 * r, 2 * r)), -50 * 16, 100 * 16);
        }
    };

    if (name == QLatin1String("play")) {
        polygon({at(0.28, 0.14), at(0.86, 0.5), at(0.28, 0.86)});
    } else if (name == QLatin1String("pause")) {
        fillOnly();
        // A QRectF made from two points takes them as the top-left and bottom-right corners, not
        // as a position and a size. The glyphs below rely on this throughout.
        p.drawRoundedRect(QRectF(at(0.22, 0.16), at(0.42, 0.84)), s * 0.04, s * 0.04);
        p.drawRoundedRect(QRectF(at(0.58, 0.16), at(0.78, 0.84)), s * 0.04, s * 0.04);
    } else if (name == QLatin1String("prev")) {
        fillOnly();
        p.drawRect(QRectF(at(0.14, 0.18), at(0.28, 0.82)));
        polygon({at(0.86, 0.18), at(0.86, 0.82), at(0.30, 0.5)});
    } else if (name == QLatin1String("next")) {
        fillOnly();
        p.drawRect(QRectF(at(0.72, 0.18), at(0.86, 0.82)));
        polygon({at(0.14, 0.18), at(0.14, 0.82), at(0.70, 0.5)});
    } else if (name == QLatin1String("close")) {
        strokeOnly();
        p.drawLine(at(0.2, 0.2), at(0.8, 0.8));
        p.drawLine(at(0.8, 0.2), at(0.2, 0.8));
    } else if (name == QLatin1String("minimize")) {
        strokeOnly();
        p.drawLine(at(0.18, 0.72), at(0.82, 0.72));
    } else if (name == QLatin1String("mini")) {
        strokeOnly();
        p.drawRoundedRect(QRectF(at(0.14, 0.36), at(0.86, 0.66)), s * 0.06, s * 0.06);
    } else if (name == QLatin1String("normal")) {
        strokeOnly();
        p.drawRect(QRectF(at(0.18, 0.2), at(0.82, 0.8)));
        p.drawLine(at(0.18, 0.36), at(0.82, 0.36));
    } else if (name == QLatin1String("menu")) {
        strokeOnly();
        for (qreal y : {0.26, 0.5, 0.74})
            p.drawLine(at(0.16, y), at(0.84, y));
    } else if (name == QLatin1String("settings")) {
        QPainterPath gear;
        QPolygonF teeth;
        // Sixteen points at alternating radii of 0.44 and 0.32 make eight teeth; the first tip is
        // at (0.94, 0.5).
        for (int i = 0; i < 16; ++i) {
            const qreal angle = M_PI * 2 * i / 16;
            const qreal r = (i % 2 == 0) ? 0.44 : 0.32;
            teeth << at(0.5 + r * qCos(angle), 0.5 + r * qSin(angle));
        }
        gear.addPolygon(teeth);
        gear.closeSubpath();
        gear.addEllipse(QRectF(at(0.36, 0.36), at(0.64, 0.64)));
        // With the odd-even rule the circle inside the outline becomes a hole, so the background
        // shows through the hub.
        gear.setFillRule(Qt::OddEvenFill);
        fillOnly();
        p.drawPath(gear);
    } else if (name == QLatin1String("skin")) {
        // A path here, not a colour palette. The three dots and the larger oval are holes through
        // the odd-even rule; they must not overlap, because an area inside two of them would be
        // filled again.
        QPainterPath palette;
        palette.addEllipse(QRectF(at(0.1, 0.14), at(0.9, 0.86)));
        for (QPointF dot : {QPointF(0.34, 0.36), QPointF(0.58, 0.3), QPointF(0.7, 0.52)})
            palette.addEllipse(QRectF(at(dot.x() - 0.07, dot.y() - 0.07), at(dot.x() + 0.07, dot.y() + 0.07)));
        palette.addEllipse(QRectF(at(0.3, 0.56), at(0.48, 0.74)));
        palette.setFillRule(Qt::OddEvenFill);
        fillOnly();
        p.drawPath(palette);
    } else if (name == QLatin1String("equalizer")) {
        strokeOnly();
        const qreal knobs[] = {0.62, 0.34, 0.54};
        for (int i = 0; i < 3; ++i) {
            // The sliders stand at x 0.22, 0.5 and 0.78, each with a short cross-line at its
            // knob's height.
            const qreal x = 0.22 + 0.28 * i;
            p.drawLine(at(x, 0.14), at(x, 0.86));
            p.drawLine(at(x - 0.1, knobs[i]), at(x + 0.1, knobs[i]));
        }
    } else if (name == QLatin1String("spectrum")) {
        fillOnly();
        // Bar heights, measured up from a common base at y 0.9. Bars are 0.12 wide in steps of
        // 0.17; the fourth runs from x 0.61 to 0.73 and has its top at 0.05.
        const qreal heights[] = {0.4, 0.7, 0.55, 0.85, 0.3};
        for (int i = 0; i < 5; ++i)
            p.drawRect(QRectF(at(0.1 + 0.17 * i, 0.9 - heights[i]), at(0.22 + 0.17 * i, 0.9)));
    } else if (name == QLatin1String("lyrics")) {
        strokeOnly();
        p.drawLine(at(0.12, 0.24), at(0.88, 0.24));
        p.drawLine(at(0.12, 0.5), at(0.88, 0.5));
        p.drawLine(at(0.12, 0.76), at(0.5, 0.76));
        fillOnly();
        p.drawEllipse(QRectF(at(0.62, 0.66), at(0.84, 0.86)));
    } else if (name == QLatin1String("library") || name == QLatin1String("logo")) {
        // The logo is the library's note shrunk towards the middle with a circle round it. The
        // helper below maps 0 to 0.18, 0.5 to 0.5 and 1 to 0.82; with no inset it leaves values
        // unchanged.
        const qreal inset = name == QLatin1String("logo") ? 0.18 : 0.0;
        auto in = [&](qreal v) { return inset + v * (1 - 2 * inset); };
        fillOnly();
        p.drawEllipse(QRectF(at(in(0.12), in(0.62)), at(in(0.46), in(0.9))));
        p.drawEllipse(QRectF(at(in(0.54), in(0.52)), at(in(0.88), in(0.8))));
        QPen beam = pen;
        // The line width shrinks by the same factor as the note, 0.64 for the logo, so its
        // proportions hold.
        beam.setWidthF(stroke * (1 - 2 * inset));
        p.setPen(beam);
        p.setBrush(Qt::NoBrush);
        p.drawLine(at(in(0.44), in(0.76)), at(in(0.44), in(0.16)));
        p.drawLine(at(in(0.86), in(0.66)), at(in(0.86), in(0.08)));
        p.drawLine(at(in(0.44), in(0.16)), at(in(0.86), in(0.08)));
        // The brush is already off at this point, so the circle is only an outline and doesn't
        // cover the note.
        if (inset > 0) {
            QPen circle = pen;
            circle.setWidthF(stroke * 0.8);
            p.setPen(circle);
            p.drawEllipse(QRectF(at(0.06, 0.06), at(0.94, 0.94)));
        }
    } else if (name == QLatin1String("search")) {
        strokeOnly();
        p.drawEllipse(QRectF(at(0.14, 0.14), at(0.62, 0.62)));
        p.drawLine(at(0.6, 0.6), at(0.86, 0.86));
    } else if (name == QLatin1String("sound")) {
        speaker();
        waves(2);
    } else if (name == QLatin1String("soundmax")) {
        speaker();
        waves(3);
    } else if (name == QLatin1String("mute")) {
        speaker();
        // The speaker leaves fill mode on, so the cross needs the stroke pen back.
        strokeOnly();
        p.drawLine(at(0.64, 0.36), at(0.9, 0.64));
        p.drawLine(at(0.9, 0.36), at(0.64, 0.64));
    } else if (name == QLatin1String("list")) {
        for (qreal y : {0.24, 0.5, 0.76}) {
            fillOnly();
            p.drawEllipse(QRectF(at(0.1, y - 0.07), at(0.24, y + 0.07)));
            strokeOnly();
            p.drawLine(at(0.36, y), at(0.88, y));
        }
    } else if (name == QLatin1String("pin") || name == QLatin1String("pinned")) {
        // A push pin; stuck in (filled head, short point) when pinned.
        const bool in = name == QLatin1String("pinned");
        if (in)
            polygon({at(0.3, 0.18), at(0.7, 0.18), at(0.62, 0.5), at(0.38, 0.5)});
        strokeOnly();
        if (!in)
            p.drawPolygon(QPolygonF({at(0.3, 0.14), at(0.7, 0.14), at(0.62, 0.46), at(0.38, 0.46)}));
        p.drawLine(at(0.22, 0.5), at(0.78, 0.5));
        // The bar and this point are shared by both pins; the unpinned one shows 0.4 of the box
        // below the bar, the pinned one 0.24.
        p.drawLine(at(0.5, 0.5), at(0.5, in ? 0.74 : 0.9));
    } else if (name == QLatin1String("desktop")) {
        // A screen with a line of text on it.
        strokeOnly();
        p.drawRoundedRect(QRectF(at(0.1, 0.16), at(0.9, 0.7)), s * 0.06, s * 0.06);
        p.drawLine(at(0.3, 0.86), at(0.7, 0.86));
        p.drawLine(at(0.26, 0.43), at(0.74, 0.43));
    } else if (name == QLatin1String("check")) {
        strokeOnly();
        p.drawPolyline(QPolygonF({at(0.16, 0.52), at(0.4, 0.76), at(0.86, 0.24)}));
    } else if (name == QLatin1String("right")) {
        polygon({at(0.3, 0.14), at(0.8, 0.5), at(0.3, 0.86)});
    } else if (name == QLatin1String("up")) {
        polygon({at(0.14, 0.72), at(0.5, 0.26), at(0.86, 0.72)});
    } else if (name == QLatin1String("down")) {
        polygon({at(0.14, 0.28), at(0.5, 0.74), at(0.86, 0.28)});
    } else if (name == QLatin1String("user")) {
        fillOnly();
        p.drawEllipse(QRectF(at(0.34, 0.12), at(0.66, 0.44)));
        QPainterPath shoulders;
        shoulders.moveTo(at(0.16, 0.88));
        // The curve climbs from the lower corners to about y 0.64 in the middle, well clear of the
        // head, which ends at 0.44.
        shoulders.cubicTo(at(0.16, 0.56), at(0.84, 0.56), at(0.84, 0.88));
        shoulders.closeSubpath();
        p.drawPath(shoulders);
    } else if (name == QLatin1String("warn")) {
        fillOnly();
        p.drawRoundedRect(QRectF(at(0.42, 0.12), at(0.58, 0.64)), s * 0.06, s * 0.06);
        p.drawEllipse(QRectF(at(0.41, 0.72), at(0.59, 0.9)));
    } else if (name == QLatin1String("plus")) {
        strokeOnly();
        p.drawLine(at(0.5, 0.18), at(0.5, 0.82));
        p.drawLine(at(0.18, 0.5), at(0.82, 0.5));
    } else if (name == QLatin1String("move")) {
        // An arrow into a tray.
        strokeOnly();
        p.drawLine(at(0.14, 0.42), at(0.62, 0.42));
        p.drawLine(at(0.46, 0.24), at(0.64, 0.42));
        p.drawLine(at(0.46, 0.6), at(0.64, 0.42));
        p.drawPolyline(QPolygonF({at(0.78, 0.16), at(0.86, 0.16), at(0.86, 0.84), at(0.14, 0.84), at(0.14, 0.7)}));
    } else if (name == QLatin1String("bell")) {
        QPainterPath bell;
        bell.moveTo(at(0.5, 0.12));
        bell.cubicTo(at(0.26, 0.12), at(0.24, 0.36), at(0.24, 0.52));
        bell.lineTo(at(0.14, 0.72));
        bell.lineTo(at(0.86, 0.72));
        bell.lineTo(at(0.76, 0.52));
        // Mirrors the first curve about x 0.5 and ends at the starting point, which closes the
        // outline.
        bell.cubicTo(at(0.76, 0.36), at(0.74, 0.12), at(0.5, 0.12));
        fillOnly();
        p.drawPath(bell);
        p.drawEllipse(QRectF(at(0.4, 0.74), at(0.6, 0.92)));
    } else if (name == QLatin1String("flag")) {
        strokeOnly();
        p.drawLine(at(0.24, 0.1), at(0.24, 0.9));
        polygon({at(0.3, 0.12), at(0.84, 0.3), at(0.3, 0.5)});
    } else if (name == QLatin1String("lock")) {
        strokeOnly();
        // The upper half of an oval whose middle is at y 0.34. The two legs start at that height
        // and run down to 0.46, just inside the body that begins at 0.44.
        p.drawArc(QRectF(at(0.3, 0.1), at(0.7, 0.58)), 0, 180 * 16);
        p.drawLine(at(0.3, 0.34), at(0.3, 0.46));
        p.drawLine(at(0.7, 0.34), at(0.7, 0.46));
        fillOnly();
        p.drawRoundedRect(QRectF(at(0.18, 0.44), at(0.82, 0.9)), s * 0.06, s * 0.06);
    } else if (name == QLatin1String("panel-back")) {
        strokeOnly();
        p.drawRoundedRect(QRectF(at(0.14, 0.18), at(0.86, 0.82)), s * 0.06, s * 0.06);
        p.drawLine(at(0.3, 0.4), at(0.7, 0.4));
        p.drawLine(at(0.3, 0.6), at(0.56, 0.6));
    } else if (name == QLatin1String("back-half") || name == QLatin1String("forward-half")) {
        // A turning arrow, anticlockwise for "back", with a short bar below.
        const bool back = name == QLatin1String("back-half");
        p.save();
        // Forward is the same drawing mirrored: x becomes s - x, so the arrowhead at 0.2 moves to
        // 0.8.
        if (!back) {
            p.translate(s, 0);
            p.scale(-1, 1);
        }
        strokeOnly();
        // Starts at 200 degrees, beside the arrowhead, and runs 250 degrees clockwise over the top
        // to the lower right. Its gap is therefore at the bottom left.
        p.drawArc(QRectF(at(0.2, 0.14), at(0.8, 0.74)), 200 * 16, -250 * 16);
        polygon({at(0.06, 0.4), at(0.34, 0.4), at(0.2, 0.6)});
        // Undoes the mirroring and also the pen set since the inner save, which is why strokeOnly
        // is called again for the bar.
        p.restore();
        strokeOnly();
        p.drawLine(at(0.36, 0.9), at(0.64, 0.9));
    } else if (name == QLatin1String("larger") || name == QLatin1String("smaller")) {
        strokeOnly();
        p.drawEllipse(QRectF(at(0.1, 0.1), at(0.66, 0.66)));
        p.drawLine(at(0.62, 0.62), at(0.88, 0.88));
        p.drawLine(at(0.24, 0.38), at(0.52, 0.38));
        // Both are a magnifying glass with a minus in the lens; the upright stroke turns the minus
        // into a plus.
        if (name == QLatin1String("larger"))
            p.drawLine(at(0.38, 0.24), at(0.38, 0.52));
    } else if (name == QLatin1String("karaoke")) {
        fillOnly();
        p.drawRoundedRect(QRectF(at(0.36, 0.08), at(0.64, 0.56)), s * 0.14, s * 0.14);
        strokeOnly();
        // From 180 degrees on through another 180: the lower half of the oval, a cradle under the
        // microphone that meets the stand at y 0.72.
        p.drawArc(QRectF(at(0.24, 0.28), at(0.76, 0.72)), 180 * 16, 180 * 16);
        p.drawLine(at(0.5, 0.72), at(0.5, 0.9));
        p.drawLine(at(0.34, 0.9), at(0.66, 0.9));
    } else if (swatchColour(name).isValid()) {
        // The lyric colour schemes show their own colour, whatever the state.
        const QColor fill = swatchColour(name);
        // The colour passed in by the caller plays no part in this branch; the rim is a darker
        // tone of the scheme's own colour and at least one pixel wide.
        p.setPen(QPen(fill.darker(150), qMax<qreal>(1, s * 0.06)));
        p.setBrush(fill);
        p.drawEllipse(QRectF(at(0.12, 0.12), at(0.88, 0.88)));
    } else if (name == QLatin1String("done")) {
        strokeOnly();
        p.drawPolyline(QPolygonF({at(0.18, 0.52), at(0.42, 0.76), at(0.84, 0.26)}));
    } else if (name == QLatin1String("error")) {
        strokeOnly();
        p.drawLine(at(0.5, 0.16), at(0.5, 0.6));
        fillOnly();
        p.drawEllipse(QRectF(at(0.42, 0.72), at(0.58, 0.88)));
    } else if (name == QLatin1String("wait")) {
        strokeOnly();
        p.drawEllipse(QRectF(at(0.14, 0.14), at(0.86, 0.86)));
        p.drawPolyline(QPolygonF({at(0.5, 0.28), at(0.5, 0.5), at(0.68, 0.62)}));
    } else if (name == QLatin1String("download")) {
        strokeOnly();
        p.drawLine(at(0.5, 0.14), at(0.5, 0.7));
        polygon({at(0.26, 0.5), at(0.74, 0.5), at(0.5, 0.84)});
    }
    p.restore();
}

// Exactly one branch runs, tested in the order written. A kind that no branch knows leaves the
// picture fully transparent, the same result as "blank", with no error.
void paintInto(Brushwork &w, const Picture &picture)
{
    const QString &kind = picture.kind;
    const QRectF all = w.whole();
    const qreal side = w.shortSide();

    if (kind == QLatin1String("blank"))
        return;

    if (kind == QLatin1String("button")) {
        const QRectF face = all.adjusted(0.5, 0.5, -0.5, -0.5);
        w.fillRounded(face, qMax<qreal>(2, side * 0.22), w.faceColour());
        // Small buttons give the glyph a larger share so that it stays readable: 11.5 pixels on a
        // 16-pixel button, 17.9 on a 32-pixel one. The state shows in the face; the glyph keeps
        // its ink colour.
        w.glyph(picture.glyph, w.centredBox(side < 20 ? 0.72 : 0.56), w.colour(QStringLiteral("ink")));
    } else if (kind == QLatin1String("round")) {
        // Based on the short side, so it stays a circle in a picture that isn't square.
        const QRectF disc = w.centredBox(1.0).adjusted(0.5, 0.5, -0.5, -0.5);
        w.fillEllipse(disc, w.faceColour());
        w.glyph(picture.glyph, w.centredBox(0.5), w.colour(QStringLiteral("ink")));
    } else if (kind == QLatin1String("disc")) {
        // The disc sits in the top square, where the button tests the pointer.
        const qreal width = picture.size.width();
        const QPointF centre(width / 2, width / 2);
        const qreal radius = width / 2 - 3;
        const QRectF disc(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        w.fillEllipse(disc, w.faceColour());
        w.ring(disc, qMax<qreal>(2, width / 26), w.accentOfState());
        const qreal glyphSide = radius * 0.9;
        w.glyph(picture.glyph, QRectF(centre.x() - glyphSide / 2, centre.y() - glyphSide / 2, glyphSide, glyphSide),
                w.colour(QStringLiteral("ink")));
    } else if (kind == QLatin1String("glyph")) {
        // No face here, so the state shows in the glyph's own colour. Up to a short side of 14 the
        // glyph nearly fills the picture (12.9 pixels at 14); from 15 on it takes 62%.
        w.glyph(picture.glyph, w.centredBox(side <= 14 ? 0.92 : 0.62), w.flatGlyphColour());
    } else if (kind == QLatin1String("icon")) {
        // Always the normal glyph colour, whatever the picture's state.
        w.glyph(picture.glyph, w.centredBox(0.92), w.colour(QStringLiteral("glyph")));
    } else if (kind == QLatin1String("field")) {
        // Half the height as radius makes the ends full half circles. Over and click share the
        // accent rim.
        const qreal radius = all.height() / 2;
        w.fillRounded(all, radius, picture.state == State::Normal ? w.colour(QStringLiteral("edge"))
                                                                  : w.colour(QStringLiteral("accent")));
        w.fillRounded(all.adjusted(1, 1, -1, -1), radius - 1, w.colour(QStringLiteral("field")));
    } else if (kind == QLatin1String("frame")) {
        const qreal radius = side * 0.14;
        QPainterPath border;
        border.addRoundedRect(all, radius, radius);
        border.addRoundedRect(all.adjusted(4, 4, -4, -4), radius * 0.6, radius * 0.6);
        // Two nested outlines under the odd-even rule fill only the 4-pixel border and leave the
        // middle clear.
        border.setFillRule(Qt::OddEvenFill);
        w.painter().setBrush(w.faceColour());
        w.painter().drawPath(border);
        w.painter().setBrush(Qt::NoBrush);
        w.painter().setPen(QPen(w.accentOfState(), 1));
        // Inset by 4.5 so that the one-pixel line covers the pixel from 4 to 5, directly inside
        // the border.
        w.painter().drawRoundedRect(all.adjusted(4.5, 4.5, -4.5, -4.5), radius * 0.6, radius * 0.6);
    } else if (kind.startsWith(QLatin1String("panel"))) {
        // This branch takes every kind that begins with "panel": the plain one is square,
        // "panel-left" is rounded on the left, and anything else is rounded on the right.
        const qreal radius = all.height() * 0.32;
        QPainterPath shape;
        if (kind == QLatin1String("panel")) {
            shape.addRect(all);
        } else {
            // Round the outer end only: a wide rounded rectangle cut to the box.
            const QRectF wide = kind == QLatin1String("panel-left") ? all.adjusted(0, 0, radius * 2, 0)
                                                                    : all.adjusted(-radius * 2, 0, 0, 0);
            // The rectangle reaches two radii beyond the inner end, so the corners there fall
            // outside the box and the cut leaves a straight side. A height of 50 means a radius of
            // 16 and 32 extra pixels.
            shape.addRoundedRect(wide, radius, radius);
            QPainterPath box;
            box.addRect(all);
            shape = shape.intersected(box);
        }
        w.painter().setBrush(w.colour(QStringLiteral("panel")));
        w.painter().drawPath(shape);
        // A hairline along the top and the bottom keeps the pieces joined.
        QPainterPath lines;
        lines.addRect(QRectF(0, 0, all.width(), 1));
        lines.addRect(QRectF(0, all.height() - 1, all.width(), 1));
        w.painter().setBrush(w.colour(QStringLiteral("edge")));
        // Cut to the shape so that the lines stop where the rounded end curves away.
        w.painter().drawPath(lines.intersected(shape));
    } else if (kind == QLatin1String("track") || kind == QLatin1String("fill")) {
        // Track and fill use the same bar, so a fill lies exactly over a track of equal size.
        const QRectF bar = w.barRect();
        w.fillRounded(bar, bar.height() / 2,
                      kind == QLatin1String("track") ? w.colour(QStringLiteral("track")) : w.accentOfState());
    } else if (kind == QLatin1String("cap-left") || kind == QLatin1String("cap-right")) {
        const QRectF bar = w.barRect();
        const qreal r = bar.height() / 2;
        QPainterPath cap;
        // Widened by one bar height past the inner end, then cut back to the bar below: only the
        // outer end stays round, and the inner end can butt against the fill.
        cap.addRoundedRect(kind == QLatin1String("cap-left") ? bar.adjusted(0, 0, r * 2, 0)
                                                             : bar.adjusted(-r * 2, 0, 0, 0), r, r);
        QPainterPath box;
        box.addRect(bar);
        w.painter().setBrush(w.accentOfState());
        w.painter().drawPath(cap.intersected(box));
    } else if (kind == QLatin1String("knob")) {
        const QRectF disc = w.centredBox(1.0).adjusted(1, 1, -1, -1);
        w.fillEllipse(disc, w.accentOfState());
        // Rim of a seventh of the short side, at least 1.5 pixels, drawn over the disc's outer
        // part.
        w.ring(disc, qMax<qreal>(1.5, side / 7), w.colour(QStringLiteral("ink")));
    } else if (kind == QLatin1String("dot") || kind == QLatin1String("dot-pressed")) {
        // The slider's track runs through the picture's vertical middle.
        const QPointF centre(all.width() / 2, all.height() / 2 + 1);
        const bool pressed = kind == QLatin1String("dot-pressed");
        // Only numbered frames glow; a dot outside a frame range and the pressed dot are drawn
        // without it.
        if (!pressed && picture.frameCount > 0) {
            // One swell per cycle. Of 12 frames, frame 1 has phase 0 (radius 5, alpha 0.15, hidden
            // behind the knob) and frame 7 has phase 1 (radius 9, alpha 0.5). Dividing by the
            // count, not by count - 1, stops the last frame one step short of 0, so a loop doesn't
            // show the resting frame twice.
            const qreal phase = qSin(M_PI * (picture.frame - 1) / picture.frameCount);
            QColor glow = w.colour(QStringLiteral("accent"));
            glow.setAlphaF(0.15 + 0.35 * phase);
            const qreal r = 5 + 4 * phase;
            w.fillEllipse(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), glow);
        }
        // The pressed knob is one pixel larger in radius as well as darker.
        const qreal r = pressed ? 6 : 5;
        const QRectF knob(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
        w.fillEllipse(knob, pressed ? w.colour(QStringLiteral("accent")).darker(125) : w.colour(QStringLiteral("accent")));
        w.ring(knob, 1.5, w.colour(QStringLiteral("ink")));
    } else if (kind == QLatin1String("shadow-big") || kind == QLatin1String("shadow-small")) {
        const qreal share = kind == QLatin1String("shadow-big") ? 0.95 : 0.6;
        // In a 100x20 picture the big shadow is 95x12 at (2.5, 5), centred across and set slightly
        // below the middle.
        const QRectF ellipse(all.width() * (1 - share) / 2, all.height() * 0.25,
                             all.width() * share, all.height() * 0.6);
        QRadialGradient gradient(ellipse.center(), ellipse.width() / 2);
        QColor dark = w.colour(QStringLiteral("shadow"));
        QColor clear = dark;
        // The same colour at zero alpha, so towards the rim only the opacity fades.
        clear.setAlpha(0);
        gradient.setColorAt(0, dark);
        gradient.setColorAt(1, clear);
        w.painter().save();
        // A radial gradient is circular, so a full circle is drawn and squashed vertically,
        // gradient included. Moving the origin to the centre and back keeps the centre in place:
        // for 95x12 a 95-pixel circle is scaled by 12/95 in height.
        w.painter().translate(ellipse.center());
        w.painter().scale(1, ellipse.height() / ellipse.width());
        w.painter().translate(-ellipse.center());
        w.painter().setBrush(gradient);
        w.painter().drawEllipse(QRectF(ellipse.x(), ellipse.center().y() - ellipse.width() / 2,
                                       ellipse.width(), ellipse.width()));
        w.painter().restore();
    } else if (kind == QLatin1String("card")) {
        // The round song card: a pale disc with a rim, for dark text.
        const QRectF disc = w.centredBox(1.0).adjusted(1, 1, -1, -1);
        w.fillEllipse(disc, w.colour(QStringLiteral("accent")));
        // Leaves a rim three pixels wide in the accent colour.
        w.fillEllipse(disc.adjusted(3, 3, -3, -3), w.colour(QStringLiteral("field")));
    } else if (kind == QLatin1String("row-playing")) {
        // The playing row: a saturated band that white text stands on.
        QLinearGradient band(0, 0, 0, all.height());
        // The roles don't match the states here: the normal row starts from the "click" colour,
        // the other two states from "face". Each fades into the edge colour at the bottom.
        const QColor top = picture.state == State::Normal ? w.colour(QStringLiteral("click"))
                                                          : w.colour(QStringLiteral("face"));
        band.setColorAt(0, top);
        band.setColorAt(1, w.colour(QStringLiteral("edge")));
        w.painter().setBrush(band);
        w.painter().drawRoundedRect(all.adjusted(1, 0.5, -1, -0.5), 4, 4);
    } else if (kind == QLatin1String("row-hover")) {
        // The row under the pointer: a light band with an accent rim, for
        // dark text.
        w.fillRounded(all.adjusted(1, 0.5, -1, -0.5), 4, w.colour(QStringLiteral("accent")));
        // One pixel further in with a radius one smaller, which leaves the accent as an even rim.
        w.fillRounded(all.adjusted(2, 1.5, -2, -1.5), 3, w.colour(QStringLiteral("field")));
    } else if (kind == QLatin1String("line")) {
        w.painter().fillRect(all, w.colour(QStringLiteral("accent")));
    } else if (kind == QLatin1String("backdrop")) {
        // A piece of a window's body: plain panel colour, so pieces tile.
        w.painter().fillRect(all, w.colour(QStringLiteral("panel")));
    } else if (kind == QLatin1String("glass")) {
        // A translucent frame that floats over the desktop.
        const qreal radius = qMin<qreal>(8, side / 6);
        QColor edge = w.colour(QStringLiteral("edge"));
        edge.setAlpha(230);
        QColor fill = w.colour(QStringLiteral("panel"));
        fill.setAlpha(215);
        // The fill goes over this layer rather than beside it, so inside the rim the opacities
        // combine: 215 + 230 * 40 / 255 is about 251, against 230 on the rim itself.
        w.fillRounded(all, radius, edge);
        w.fillRounded(all.adjusted(1, 1, -1, -1), radius - 1, fill);
    } else if (kind == QLatin1String("grip")) {
        // Three diagonal strokes in the bottom-right corner: a resize grip.
        QPen pen(w.colour(QStringLiteral("glyph")), qMax<qreal>(1, side / 10), Qt::SolidLine, Qt::RoundCap);
        w.painter().setPen(pen);
        for (int i = 1; i <= 3; ++i) {
            // In a 16x16 grip d is 4, 8 and 12; the first stroke runs from (12, 15) to (15, 12).
            // The height-to-width factor keeps the strokes in proportion when the picture isn't
            // square.
            const qreal d = all.width() * i / 4.0;
            w.painter().drawLine(QPointF(all.right() - d, all.bottom() - 1), QPointF(all.right() - 1, all.bottom() - d * all.height() / all.width()));
        }
    } else if (kind == QLatin1String("highlight")) {
        // A selected menu row: the accent, slightly rounded.
        w.fillRounded(all.adjusted(0.5, 0.5, -0.5, -0.5), qMin<qreal>(3, side / 4), w.accentOfState());
    } else if (kind == QLatin1String("hairline")) {
        w.painter().fillRect(all, w.colour(QStringLiteral("edge")));
    } else if (kind == QLatin1String("window")) {
        const qreal radius = 8;
        w.fillRounded(all, radius, w.colour(QStringLiteral("edge")));
        w.fillRounded(all.adjusted(1, 1, -1, -1), radius - 1, w.colour(QStringLiteral("panel")));
    } else if (kind == QLatin1String("prompt") || kind == QLatin1String("form")) {
        // A prompt's window: a title band for white text over a pale body
        // (the palette's light ink) for dark text. A form's window is cut
        // to its width and height less 2 with corners of 17, so its frame
        // lies inside that shape, twice as thick, round a body a shade
        // darker than the light pages it opens over.
        const bool form = kind == QLatin1String("form");
        const qreal radius = form ? 17 : 12;
        const qreal band = 36;
        const qreal rim = form ? 2 : 1;
        const QRectF shape = form ? all.adjusted(0, 0, -2, -2) : all;
        QColor body = w.colour(QStringLiteral("ink"));
        if (form) {
            const QColor panel = w.colour(QStringLiteral("panel"));
            // 85% ink and 15% panel per channel: ink 240 over panel 40 gives 210. Alpha isn't
            // passed on, so the body comes out opaque.
            body = QColor::fromRgbF(body.redF() * 0.85 + panel.redF() * 0.15, body.greenF() * 0.85 + panel.greenF() * 0.15,
                                    body.blueF() * 0.85 + panel.blueF() * 0.15);
        }
        w.fillRounded(shape, radius, w.colour(QStringLiteral("edge")));
        const QRectF inside = shape.adjusted(rim, rim, -rim, -rim);
        w.fillRounded(inside, radius - rim, body);
        QPainterPath top;
        // The body's outline minus everything from y 36 down leaves the title band with rounded
        // top corners. As 36 counts from the picture's top, the band shows 35 rows in a prompt and
        // 34 in a form.
        top.addRoundedRect(inside, radius - rim, radius - rim);
        QPainterPath cut;
        cut.addRect(QRectF(all.left(), all.top() + band, all.width(), all.height()));
        w.painter().fillPath(top.subtracted(cut), w.colour(QStringLiteral("panel")));
    } else if (kind == QLatin1String("swatch") || kind == QLatin1String("swatch-chosen")) {
        const QRectF face = all.adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal radius = qMax<qreal>(2, side * 0.22);
        if (kind == QLatin1String("swatch-chosen")) {
            w.fillRounded(face, radius, w.colour(QStringLiteral("accent")));
            // The empty colour relies on the glyph being one of the scheme names, which bring
            // their own.
            w.glyph(picture.glyph, w.centredBox(0.62), QColor());
        } else {
            // A normal swatch has no face, only the coloured dot on a clear ground.
            if (picture.state != State::Normal)
                w.fillRounded(face, radius, w.faceColour());
            const qreal share = side < 20 ? 0.8 : 0.56;
            // Pressing shrinks the dot by 14%: on a 24-pixel swatch its box goes from 13.4 to 11.6
            // pixels.
            w.glyph(picture.glyph, w.centredBox(picture.state == State::Click ? share * 0.86 : share), QColor());
        }
    } else if (kind == QLatin1String("separator")) {
        // Rounded down to a whole pixel so that the dark line fills one column instead of blurring
        // over two. A width of 5 puts it in column 2 and the light line in column 3; the light
        // line needs a width of at least 3.
        const qreal x = qFloor(all.width() / 2);
        w.painter().fillRect(QRectF(x, all.height() * 0.18, 1, all.height() * 0.64), w.colour(QStringLiteral("edge")));
        QColor light = w.colour(QStringLiteral("ink"));
        light.setAlpha(60);
        w.painter().fillRect(QRectF(x + 1, all.height() * 0.18, 1, all.height() * 0.64), light);
    } else if (kind == QLatin1String("bar-frame")) {
        // The outline of a bar whose fill another picture draws below it.
        const QRectF bar = w.barRect().adjusted(0.5, -0.5, -0.5, 0.5);
        // The outline sits half a pixel outside the bar at top and bottom: for a bar from y 8 to
        // 12 it covers rows 7 and 12, framing the fill without covering it. That takes a picture
        // more than 8 pixels high, where the bar leaves room.
        w.painter().setBrush(Qt::NoBrush);
        w.painter().setPen(QPen(w.colour(QStringLiteral("glyph")), 1));
        w.painter().drawRoundedRect(bar, bar.height() / 2, bar.height() / 2);
    } else if (kind == QLatin1String("hover-frame")) {
        QColor glow = w.colour(QStringLiteral("accent"));
        // A see-through wash over the whole area rather than an outline.
        glow.setAlpha(90);
        w.fillRounded(all.adjusted(0.5, 0.5, -0.5, -0.5), side * 0.2, glow);
    } else if (kind == QLatin1String("colour-panel")) {
        // The skin colour panel's face: the window, the captions of the
        // transparency slider and the skin choice, and one sample chip of
        // each skin beside its mark (the marks stand at x 13 and 84, y 131).
        w.fillRounded(all, 8, w.colour(QStringLiteral("edge")));
        // From here on positions are fixed pixels, so the picture's size in the manifest has to
        // suit them.
        w.fillRounded(all.adjusted(1, 1, -1, -1), 7, w.colour(QStringLiteral("panel")));
        QPainter &p = w.painter();
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(12);
        p.setFont(font);
        p.setPen(w.colour(QStringLiteral("ink")));
        p.drawText(QRectF(13, 54, 131, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("透明度"));
        p.drawText(QRectF(13, 104, 131, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("皮肤"));
        // Fixed colours rather than palette roles, because the panel is painted with one skin's
        // palette but shows a sample of each skin. Each chip stands 21 pixels right of its mark.
        // The names are plain char strings and are decoded as UTF-8 when drawn.
        const struct { qreal x; QColor face; QColor accent; const char *name; } skins[] = {
            {34, QColor(0xb5, 0x69, 0x4a), QColor(0xf2, 0xc0, 0x78), "陶土"},
            {105, QColor(0x2e, 0x31, 0x36), QColor(0x5f, 0xb8, 0xae), "深灰"},
        };
        for (const auto &skin : skins) {
            const QRectF chip(skin.x, 126, 36, 26);
            w.fillRounded(chip, 4, w.colour(QStringLiteral("edge")));
            w.fillRounded(chip.adjusted(1, 1, -1, -1), 3, skin.face);
            p.fillRect(QRectF(chip.left() + 5, chip.bottom() - 8, chip.width() - 10, 3), skin.accent);
            // Needed in every round: text is drawn with the pen, and the fills for the chip have
            // just turned it off.
            p.setPen(w.colour(QStringLiteral("ink")));
            p.drawText(QRectF(chip.left(), 158, chip.width(), 18), Qt::AlignCenter,
                       QString::fromUtf8(skin.name));
        }
    } else if (kind == QLatin1String("caption")) {
        // Words alone, on a clear ground.
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        // 46% of the height, cut to a whole number and never below 9: a height of 30 gives 13, a
        // height of 15 gives 9.
        font.setPixelSize(qMax(9, int(all.height() * 0.46)));
        font.setBold(true);
        w.painter().setFont(font);
        w.painter().setPen(w.colour(QStringLiteral("ink")));
        w.painter().drawText(all, Qt::AlignCenter, picture.glyph);
    } else if (kind == QLatin1String("text-caption") || kind == QLatin1String("text-label")) {
        // Words read beside a dialog's own texts, so drawn at their size
        // whatever the picture's height; the manifest makes the picture
        // wide enough for them. A label has its face behind them.
        if (kind == QLatin1String("text-label"))
            w.fillRounded(all.adjusted(0.5, 0.5, -0.5, -0.5), qMin<qreal>(6, side * 0.25), w.faceColour());
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(13);
        font.setBold(true);
        w.painter().setFont(font);
        // Set after the label's face is filled, since that fill turns the pen off and the words
        // would not appear.
        w.painter().setPen(w.colour(QStringLiteral("ink")));
        w.painter().drawText(all, Qt::AlignCenter, picture.glyph);
    } else if (kind == QLatin1String("label")) {
        // A tab or banner: a rounded face in its state's colour with its text.
        w.fillRounded(all.adjusted(0.5, 0.5, -0.5, -0.5), qMin<qreal>(6, side * 0.25), w.faceColour());
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        // Slightly smaller than a caption's text: a height of 40 gives 16 pixels.
        font.setPixelSize(qMax(9, int(all.height() * 0.42)));
        font.setBold(true);
        w.painter().setFont(font);
        w.painter().setPen(w.colour(QStringLiteral("ink")));
        w.painter().drawText(all, Qt::AlignCenter, picture.glyph);
    } else if (kind == QLatin1String("nine-frame")) {
        // A translucent rounded frame whose middle stretches with the window.
        QColor body = w.colour(QStringLiteral("panel"));
        body.setAlpha(110);
        w.fillRounded(all.adjusted(0.5, 0.5, -0.5, -0.5), 8, body);
        QColor edge = w.colour(QStringLiteral("ink"));
        edge.setAlpha(120);
        w.painter().setBrush(Qt::NoBrush);
        w.painter().setPen(QPen(edge, 1));
        // The same rectangle as the fill, so the line runs along its edge and covers the outermost
        // pixel. Radius and line width are fixed, so frames of different sizes get the same
        // corners.
        w.painter().drawRoundedRect(all.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        w.painter().setPen(Qt::NoPen);
    } else if (kind == QLatin1String("about")) {
        // The about box's face: a light card with a band along the top for
        // the close button, the logo, the product name and the version (the
        // glyph); the slate link and copyright lines sit on the light part
        // from y 222.
        w.bandedCard(12, w.colour(QStringLiteral("field")), 34, w.colour(QStringLiteral("panel")));
        QPainter &p = w.painter();
        // Fixed positions again, for a face of one set size. The logo's glyph gets an 88-pixel
        // square inside this 116-pixel disc.
        const QRectF logo(60, 70, 116, 116);
        w.fillEllipse(logo, w.colour(QStringLiteral("panel")));
        w.glyph(QStringLiteral("logo"), logo.adjusted(14, 14, -14, -14), w.colour(QStringLiteral("ink")));
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(40);
        font.setBold(true);
        p.setFont(font);
        // The glyph call put the pen back to none, so it has to be set before any text.
        p.setPen(w.colour(QStringLiteral("edge")));
        p.drawText(QRectF(210, 72, 280, 52), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("苇音音乐"));
        font.setPixelSize(22);
        font.setBold(false);
        // The painter keeps its own copy of the font; a changed size or weight counts only after
        // setFont is called again.
        p.setFont(font);
        p.setPen(w.colour(QStringLiteral("panel")));
        p.drawText(QRectF(212, 126, 280, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Harmovo"));
        font.setPixelSize(14);
        p.setFont(font);
        p.setPen(QColor(101, 127, 147));
        p.drawText(QRectF(212, 160, 280, 22), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("版本 ") + picture.glyph);
        p.fillRect(QRectF(210, 204, 260, 1), w.colour(QStringLiteral("accent")));
    } else if (kind == QLatin1String("login")) {
        // The login dialog's face: a darker title strip (0 to 43) for its
        // buttons and title, the logo and the product name above the
        // fields, which start at y 238.
        w.bandedCard(17, w.colour(QStringLiteral("panel")), 43, w.colour(QStringLiteral("click")));
        QPainter &p = w.painter();
        // Directly under the strip, whose last row is 42, and one pixel short at both sides so
        // that it meets the card's edge line.
        p.fillRect(QRectF(1, 43, all.width() - 2, 1), w.colour(QStringLiteral("edge")));
        // Centred across at any width, but at a fixed height; the glyph inside gets an 80-pixel
        // square.
        const QRectF logo(all.width() / 2 - 56, 76, 112, 112);
        w.fillEllipse(logo, w.colour(QStringLiteral("face")));
        w.ring(logo, 3, w.colour(QStringLiteral("accent")));
        w.glyph(QStringLiteral("logo"), logo.adjusted(16, 16, -16, -16), w.colour(QStringLiteral("ink")));
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(20);
        font.setBold(true);
        p.setFont(font);
        p.setPen(w.colour(QStringLiteral("ink")));
        p.drawText(QRectF(0, 194, all.width(), 30), Qt::AlignCenter, QStringLiteral("苇音音乐"));
        p.setPen(Qt::NoPen);
    } else if (kind == QLatin1String("cover")) {
        w.fillRounded(all, side * 0.1, w.colour(QStringLiteral("face")));
        // A record built from the outside in, each part covering the middle of the one before. On
        // a 100-pixel cover the diameters are 78 for the disc, 56 for the groove, 30 for the label
        // and 7 for the hole.
        const QRectF record = w.centredBox(0.78);
        w.fillEllipse(record, w.colour(QStringLiteral("panel")).darker(140));
        w.ring(w.centredBox(0.56), 1, w.colour(QStringLiteral("edge")));
        w.fillEllipse(w.centredBox(0.3), w.colour(QStringLiteral("accent")));
        w.fillEllipse(w.centredBox(0.07), w.colour(QStringLiteral("face")));
    }
}

} // namespace

// The result depends on the picture's size, kind, glyph, state and frame numbers; its path, root
// and palette name aren't read, so the caller must pass the palette that belongs to it. The size
// must not be empty, because a painter can't start on a null image.
QImage paint(const Picture &picture, const Palette &palette)
{
    QImage image(picture.size, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size holds uninitialised pixels, and most kinds leave part of the
    // picture unpainted, so it has to be cleared first.
    image.fill(Qt::transparent);
    // Declared after the image, so the painter is destroyed before the local image is.
    Brushwork work(&image, palette, picture.state);
    paintInto(work, picture);
    return image;
}

} // namespace Artwork
