/*
 * Paints the program's toolbar pictures, window icon and splash logo with QPainter onto fresh
 * pixmaps or images, so they are produced at run time. Two helpers, a layered tree and a two-ridge
 * mountain range, take positions and areas in pixels. They are shared by the toolbar key table,
 * the 32-pixel program icon and the logo, each of which scales them to its own canvas. Toolbar
 * icons are 24 by 24 on a transparent background, while the logo has no alpha channel and is
 * filled edge to edge by its sky gradient.
 */
#include "ui/toolbar_icons.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

#include <cmath>

namespace arbolith {

namespace {

// The toolbar pixmap size, and also the width that the redo arrow is mirrored across.
constexpr int kIconSize = 24;

// Every size is a fraction of height, with base as the ground line. The trunk is 0.12 of height
// wide and 0.25 tall, centred on x. Each of the three triangles sits 0.22 of height higher and
// 0.14 of height narrower than the last, with its apex 0.42 of height above its own bottom. For
// height 17 the lowest tier spans x ± 5.44 at base − 3.4 and peaks at base − 10.54.
void DrawTree(QPainter& p, double x, double base, double height, const QColor& leaves) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 70, 30));
    p.drawRect(QRectF(x - height * 0.06, base - height * 0.25, height * 0.12, height * 0.25));
    p.setBrush(leaves);
    for (int tier = 0; tier < 3; ++tier) {
        const double bottom = base - height * (0.2 + 0.22 * tier);
        const double half = height * (0.32 - 0.07 * tier);
        const QPointF pts[] = {{x - half, bottom}, {x + half, bottom}, {x, bottom - height * 0.42}};
        p.drawPolygon(pts, 3);
    }
}

// All points are fractions of area, so one outline serves any canvas. The far ridge is a jagged
// polygon whose highest peak is at 58% of the width, 12% below the top. The near ridge is a single
// cubic curve painted after it, so it covers the far ridge's foot.
void DrawMountains(QPainter& p, const QRectF& area, const QColor& far, const QColor& near) {
    const double w = area.width(), h = area.height(), x0 = area.left(), y0 = area.top();
    QPainterPath back;
    back.moveTo(x0, y0 + h);
    back.lineTo(x0, y0 + h * 0.55);
    back.lineTo(x0 + w * 0.22, y0 + h * 0.25);
    back.lineTo(x0 + w * 0.38, y0 + h * 0.45);
    back.lineTo(x0 + w * 0.58, y0 + h * 0.12);
    back.lineTo(x0 + w * 0.8, y0 + h * 0.42);
    back.lineTo(x0 + w, y0 + h * 0.3);
    back.lineTo(x0 + w, y0 + h);
    p.setPen(Qt::NoPen);
    p.setBrush(far);
    p.drawPath(back);
    QPainterPath front;
    front.moveTo(x0, y0 + h);
    front.lineTo(x0, y0 + h * 0.75);
    front.cubicTo(x0 + w * 0.3, y0 + h * 0.55, x0 + w * 0.6, y0 + h * 0.85, x0 + w, y0 + h * 0.68);
    front.lineTo(x0 + w, y0 + h);
    p.setBrush(near);
    p.drawPath(front);
}

// Draws in the 24-pixel coordinate space on whatever transform p already has. A key not matched
// below draws nothing, which leaves the pixmap fully transparent.
void PaintIcon(QPainter& p, const std::string& key) {
    const QPen outline(QColor(40, 40, 40), 1.2);
    if (key == "open") {
        p.setPen(outline);
        p.setBrush(QColor(230, 190, 80));
        p.drawRect(QRectF(2.5, 6.5, 19, 14));
        p.drawRect(QRectF(2.5, 4.5, 8, 3));
        p.setBrush(QColor(250, 215, 110));
        const QPointF flap[] = {{5.5, 10.5}, {23, 10.5}, {20.5, 20.5}, {2.5, 20.5}};
        p.drawPolygon(flap, 4);
    } else if (key == "save") {
        p.setPen(outline);
        p.setBrush(QColor(60, 90, 170));
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 1.5, 1.5);
        p.setBrush(QColor(235, 235, 235));
        p.drawRect(QRectF(7, 3.5, 10, 6));
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(QRectF(6.5, 13, 11, 7.5));
    } else if (key == "objects") {
        DrawTree(p, 8, 21, 17, QColor(40, 140, 50));
        DrawTree(p, 16.5, 22, 13, QColor(70, 170, 60));
    } else if (key == "3dpreview") {
        p.setPen(QPen(QColor(30, 60, 160), 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(4, 9, 11, 11));
        p.drawRect(QRectF(9, 4, 11, 11));
        p.drawLine(QPointF(4, 9), QPointF(9, 4));
        p.drawLine(QPointF(15, 9), QPointF(20, 4));
        p.drawLine(QPointF(4, 20), QPointF(9, 15));
        p.drawLine(QPointF(15, 20), QPointF(20, 15));
    } else if (key == "landscapesettings") {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(150, 200, 250));
        p.drawRect(QRectF(1, 2, 22, 20));
        p.setBrush(QColor(255, 200, 40));
        p.drawEllipse(QPointF(16, 8), 4, 4);
        DrawMountains(p, QRectF(1, 6, 22, 16), QColor(110, 130, 110), QColor(60, 140, 60));
    } else if (key == "camera") {
        p.setPen(outline);
        p.setBrush(QColor(70, 70, 80));
        p.drawRoundedRect(QRectF(2.5, 7.5, 19, 13), 2, 2);
        p.drawRect(QRectF(8.5, 4.5, 7, 3));
        p.setBrush(QColor(170, 200, 230));
        p.drawEllipse(QPointF(12, 14), 4.2, 4.2);
    } else if (key == "render") {
        // The gradient's white centre at (9, 8) lies up and to the left of the ball's centre at
        // (12, 12), which shades it as a lit sphere. The translucent flat ellipse is drawn first,
        // so it lies under the ball as its shadow.
        QRadialGradient shade(QPointF(9, 8), 12);
        shade.setColorAt(0, QColor(255, 255, 255));
        shade.setColorAt(0.35, QColor(220, 60, 50));
        shade.setColorAt(1, QColor(90, 10, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawEllipse(QPointF(13, 21), 8, 2);
        p.setBrush(shade);
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
    } else if (key == "undo" || key == "redo") {
        // A curved arrow turning back (undo) or forward (redo).
        const bool back = key == "undo";
        // save and restore keep the mirror transform from staying on the caller's painter. Redo is
        // undo mirrored: translate then scale(-1, 1) maps x to 24 − x, so the arrowhead drawn at x
        // 2 to 10 ends up at 14 to 22.
        p.save();
        if (!back) {
            p.translate(kIconSize, 0);
            p.scale(-1, 1);
        }
        p.setPen(QPen(QColor(40, 90, 170), 2.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath curve(QPointF(6, 10));
        curve.cubicTo(QPointF(12, 4), QPointF(22, 8), QPointF(19, 17));
        p.drawPath(curve);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 90, 170));
        const QPointF head[] = {{2, 11}, {10, 5}, {10, 14}};
        p.drawPolygon(head, 3);
        p.restore();
    }
}

} // namespace

QIcon ToolbarIcon(const std::string& key) {
    QPixmap pixmap(kIconSize, kIconSize);
    // A new QPixmap's contents are undefined, so it is cleared to transparent before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintIcon(painter, key);
    // Painting is finished before QIcon takes the pixmap.
    painter.end();
    return QIcon(pixmap);
}

QIcon ProgramIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 180, 240));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
    // The mountains start 8 pixels down, leaving the top of the rounded sky square free, and the
    // tree at x 22 stands on y 29 near the bottom edge.
    DrawMountains(p, QRectF(1, 8, 30, 23), QColor(120, 120, 140), QColor(60, 130, 60));
    DrawTree(p, 22, 29, 17, QColor(20, 100, 40));
    p.end();
    return QIcon(pixmap);
}

// Every position and size is a fraction of width or height, so any image size works; the two fonts
// have floors of 12 and 8 pixels for small images.
QImage DrawLogo(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(20, 40, 90));
    sky.setColorAt(0.6, QColor(230, 140, 70));
    sky.setColorAt(1, QColor(250, 200, 120));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 230, 160));
    p.drawEllipse(QPointF(width * 0.7, height * 0.55), height * 0.12, height * 0.12);
    DrawMountains(p, QRectF(0, height * 0.3, width, height * 0.7), QColor(70, 60, 90),
                  QColor(25, 45, 35));
    for (int i = 0; i < 9; ++i) {
        // Trees 0 to 4 stand at 5% to 19% of the width, and trees 5 to 8, shifted by a further
        // 55%, stand at 77.5% to 88%, which leaves the middle open. Their heights vary through the
        // sine by up to 5% of the image around 22%, and their green rises by 6 per tree.
        const double x = width * (0.05 + 0.035 * i + (i > 4 ? 0.55 : 0));
        const double h = height * (0.22 + 0.05 * std::sin(i * 1.7));
        DrawTree(p, x, height * 0.98, h, QColor(15, 35 + 6 * i, 25));
    }
    QFont title("Serif", 10, QFont::Bold);
    title.setPixelSize(std::max(12, height / 4));
    p.setFont(title);
    p.setPen(QColor(255, 250, 235));
    p.drawText(QRectF(0, height * 0.06, width, height * 0.35), Qt::AlignHCenter | Qt::AlignTop,
               "Arbolith");
    QFont tagline("Sans", 8);
    tagline.setPixelSize(std::max(8, height / 13));
    p.setFont(tagline);
    p.setPen(QColor(230, 230, 245));
    // The tagline starts 1.15 title heights below the title's top. For height 200 the title is 50
    // pixels, so the tagline starts at 12 + 57.5 = 69.5 in a 15-pixel font.
    p.drawText(QRectF(0, height * 0.06 + title.pixelSize() * 1.15, width, height * 0.2),
               Qt::AlignHCenter | Qt::AlignTop, "Landscape scene composer");
    p.end();
    return image;
}

} // namespace arbolith
