// The tabs' card flip: restarting a running transition, frames that draw
// nothing, faces of different heights, and the faces at both ends.

#include "app/dialogs/SpeciallyEffective.h"
#include "tests/common/TestSupport.h"

#include <QPainter>
#include <QSignalSpy>

namespace {

QImage face(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// The frame at progress t on a clear ground of the given size.
QImage frame(const SpeciallyEffective &effect, qreal t, QSize size = QSize(200, 120))
{
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    effect.paintFrame(&painter, t);
    return canvas;
}

// The share of row y's pixels that have this face's colour (red or blue
// is enough to tell them apart).
double shareOf(const QImage &image, int y, QColor colour)
{
    int count = 0;
    for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, y);
        count += pixel.alpha() > 200 && (colour == Qt::red ? pixel.red() > 200 : pixel.blue() > 200);
    }
    return double(count) / image.width();
}

} // namespace

class TestFlipEffect : public QObject
{
    Q_OBJECT

private slots:
    void startDuringARunRestartsIt()
    {
        SpeciallyEffective effect(nullptr);
        effect.setImage(face(QSize(60, 40), Qt::red), face(QSize(60, 40), Qt::blue));
        QSignalSpy finished(&effect, &SpeciallyEffective::finish);
        effect.start();
        QTRY_VERIFY(effect.timeLine()->currentTime() > 150);
        effect.start();
        QCOMPARE(effect.progress(), 0.0);
        QVERIFY(effect.timeLine()->currentTime() < 150);
        QCOMPARE(effect.timeLine()->state(), QTimeLine::Running);
        QCOMPARE(finished.count(), 0);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(effect.progress(), 1.0);
        QTest::qWait(100);
        QCOMPARE(finished.count(), 1);
    }

    void frameWithAnEmptyFaceDrawsNothing_data()
    {
        QTest::addColumn<QImage>("incoming");
        QTest::addColumn<QImage>("outgoing");
        QTest::newRow("no incoming picture") << QImage() << face(QSize(100, 60), Qt::blue);
        QTest::newRow("no outgoing picture") << face(QSize(100, 60), Qt::red) << QImage();
    }

    void frameWithAnEmptyFaceDrawsNothing()
    {
        QFETCH(QImage, incoming);
        QFETCH(QImage, outgoing);
        SpeciallyEffective effect(nullptr);
        effect.setImage(incoming, outgoing);
        QImage clear(200, 120, QImage::Format_ARGB32_Premultiplied);
        clear.fill(Qt::transparent);
        for (qreal t : {0.0, 0.5, 1.0})
            QCOMPARE(frame(effect, t), clear);
    }

    // A short incoming face beside a tall outgoing one: each from y 0 down
    // to its own height.
    void facesOfDifferentHeightsStandOnTheTopEdge()
    {
        SpeciallyEffective effect(nullptr);
        effect.setImage(face(QSize(100, 40), Qt::red), face(QSize(100, 80), Qt::blue));
        const QImage shot = frame(effect, 0.5);
        const auto opaque = [&](int x, int y) { return shot.pixelColor(x, y).alpha() > 200; };
        // Halfway both are about half the width: the outgoing one on the left.
        const int outX = 25, inX = 75;
        QCOMPARE(shot.pixelColor(outX, 40).blue(), 255);
        QVERIFY(opaque(outX, 10) && opaque(outX, 70) && !opaque(outX, 100));
        QCOMPARE(shot.pixelColor(inX, 20).red(), 255);
        QVERIFY(opaque(inX, 10) && !opaque(inX, 60));
        // Together no wider than the incoming picture.
        for (int y : {10, 20})
            QVERIFY(!opaque(100, y));
    }

    void endsShowOneFaceNearlyWhole_data()
    {
        QTest::addColumn<qreal>("t");
        QTest::addColumn<QColor>("whole");
        QTest::newRow("first frame: the outgoing face") << 0.0 << QColor(Qt::blue);
        QTest::newRow("last frame: the incoming face") << 1.0 << QColor(Qt::red);
    }

    void endsShowOneFaceNearlyWhole()
    {
        QFETCH(qreal, t);
        QFETCH(QColor, whole);
        SpeciallyEffective effect(nullptr);
        effect.setImage(face(QSize(200, 60), Qt::red), face(QSize(200, 60), Qt::blue));
        const QImage shot = frame(effect, t);
        QVERIFY2(shareOf(shot, 30, whole) > 0.95, qPrintable(QString::number(shareOf(shot, 30, whole))));
        const QColor other = whole == Qt::red ? QColor(Qt::blue) : QColor(Qt::red);
        QVERIFY(shareOf(shot, 30, other) < 0.05);
    }
};

HARMOVO_TEST_MAIN(TestFlipEffect)
#include "tst_flipeffect.moc"
