/*
 * Draws the command bars' icons in code rather than loading image files. Each name maps to a
 * function that paints on a 16 by 16 design grid, and render scales that grid onto a transparent
 * square of each size the bars use. Names are looked up in capitals, so any letter case finds the
 * same drawing, and an unknown name gives an empty icon. Every call to iconResource paints all
 * four sizes afresh; only the name table is built once.
 */
#include "dataview/icons/CommandIcons.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <algorithm>

namespace vemak::dataview {

namespace {

// Every picture is drawn on a 16 by 16 grid and scaled; the sizes the command bars use.
constexpr int kDesignSize = 16;
// Each size becomes one pixmap of the icon, so Qt can pick the nearest instead of scaling a single
// picture.
constexpr int kSizes[] = {16, 24, 32, 48};

using Drawing = void (*)(QPainter &);

// The shared dark outline of most shapes.
const QColor kOutline(0x30, 0x30, 0x30);

void triangle(QPainter &p, bool pointsRight, double left)
{
    // The triangle spans 6.5 units from its left edge: pointing right with left 4.5, the base is
    // at x 4.5 and the tip at 11, running from y 3 to 13 and meeting at 8.
    const double tip = pointsRight ? left + 6.5 : left;
    const double base = pointsRight ? left : left + 6.5;
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(QColor(0x2E, 0x7D, 0x32));
    p.drawPolygon(QPolygonF({QPointF(base, 3), QPointF(base, 13), QPointF(tip, 8)}));
}

// A 2-unit-wide upright bar, the stop mark of the first and last arrows.
void bar(QPainter &p, double left)
{
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(QColor(0x2E, 0x7D, 0x32));
    p.drawRect(QRectF(left, 3, 2, 10));
}

// The navigator's arrows point as a right-to-left reader moves: the first row is at the right.
void drawSkipTop2(QPainter &p)  // First
{
    // The bar at x 12 sits just past the tip at 11, so the arrow runs into it.
    triangle(p, true, 4.5);
    bar(p, 12);
}

void drawNextOver(QPainter &p)  // Prev
{
    triangle(p, true, 5);
}

void drawBackOver(QPainter &p)  // Next
{
    triangle(p, false, 4.5);
}

void drawSkipTop1(QPainter &p)  // Last
{
    bar(p, 2);
    triangle(p, false, 5);
}

// A sheet with its top-right corner folded from (10, 1.5) to (13, 4.5); the fold line is drawn
// over the outline.
void page(QPainter &p)
{
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(3, 1.5), QPointF(10, 1.5), QPointF(13, 4.5), QPointF(13, 14.5), QPointF(3, 14.5)}));
    p.drawPolyline(QPolygonF({QPointF(10, 1.5), QPointF(10, 4.5), QPointF(13, 4.5)}));
}

void drawNew(QPainter &p)
{
    page(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2E, 0x9D, 0x3A));
    p.drawRect(QRectF(7, 6, 2, 7));
    p.drawRect(QRectF(4.5, 8.5, 7, 2));
}

void drawEdit(QPainter &p)
{
    page(p);
    p.save();
    // The pencil is drawn upright about the origin and turned 45 degrees round the page's middle;
    // save and restore keep the turn off later drawing.
    p.translate(8.5, 8.5);
    p.rotate(45);
    p.setPen(QPen(kOutline, 0.7));
    p.setBrush(QColor(0xF2, 0xC0, 0x2E));
    p.drawRect(QRectF(-1.6, -7, 3.2, 10));
    p.setBrush(QColor(0xE8, 0xC8, 0xA0));
    p.drawPolygon(QPolygonF({QPointF(-1.6, 3), QPointF(1.6, 3), QPointF(0, 6.5)}));
    p.restore();
}

void drawDelete(QPainter &p)
{
    p.setPen(QPen(QColor(0xC6, 0x28, 0x28), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

void drawFind(QPainter &p)
{
    p.setPen(QPen(kOutline, 1.6));
    p.setBrush(QColor(0xD6, 0xEA, 0xF8));
    p.drawEllipse(QPointF(6.5, 6.5), 4.2, 4.2);
    p.setPen(QPen(QColor(0x6D, 0x4C, 0x41), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.8, 9.8), QPointF(14, 14));
}

void drawFilter(QPainter &p)
{
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(QColor(0x1E, 0x88, 0xE5));
    p.drawPolygon(QPolygonF({QPointF(1.5, 2), QPointF(14.5, 2), QPointF(9.5, 8), QPointF(9.5, 14), QPointF(6.5, 12),
                             QPointF(6.5, 8)}));
}

void arrowArc(QPainter &p, double startAngle, QPointF head, double headAngle)
{
    p.setPen(QPen(QColor(0x1E, 0x88, 0xE5), 2, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, as drawArc takes them; each arc sweeps 150 degrees
    // counterclockwise from startAngle.
    p.drawArc(QRectF(3, 3, 10, 10), int(startAngle * 16), 150 * 16);
    p.save();
    p.translate(head);
    p.rotate(headAngle);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1E, 0x88, 0xE5));
    p.drawPolygon(QPolygonF({QPointF(-3, 0), QPointF(3, 0), QPointF(0, 3.5)}));
    p.restore();
}

void drawDataEx(QPainter &p)  // Refresh: two arrows chasing each other round
{
    arrowArc(p, 30, QPointF(3.2, 9.5), 0);
    // The second arc starts 180 degrees after the first and its head is turned half a turn, so the
    // pair is symmetric about the centre.
    arrowArc(p, 210, QPointF(12.8, 6.5), 180);
}

void drawPrint(QPainter &p)
{
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(0x90, 0xA4, 0xAE));
    p.drawRoundedRect(QRectF(1.5, 6, 13, 6), 1.2, 1.2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 10, 7, 4.5));
    p.setPen(QPen(kOutline, 0.6));
    p.drawLine(QPointF(5.5, 11.8), QPointF(10.5, 11.8));
    p.drawLine(QPointF(5.5, 13.2), QPointF(10.5, 13.2));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x43, 0xA0, 0x47));
    p.drawEllipse(QPointF(12.3, 8), 0.8, 0.8);
}

void drawClose(QPainter &p)  // a door with the way out
{
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(QColor(0x8D, 0x6E, 0x63));
    p.drawRect(QRectF(7.5, 1.5, 6, 13));
    p.setBrush(QColor(0xFF, 0xD5, 0x4F));
    p.drawEllipse(QPointF(9, 8), 0.7, 0.7);
    p.setPen(QPen(QColor(0xC6, 0x28, 0x28), 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(6, 8), QPointF(2.5, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC6, 0x28, 0x28));
    p.drawPolygon(QPolygonF({QPointF(1, 8), QPointF(4, 5), QPointF(4, 11)}));
}

void drawSave(QPainter &p)  // a diskette
{
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(QColor(0x3F, 0x51, 0xB5));
    p.drawPolygon(QPolygonF({QPointF(1.5, 1.5), QPointF(12.5, 1.5), QPointF(14.5, 3.5), QPointF(14.5, 14.5),
                             QPointF(1.5, 14.5)}));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 1.5, 8, 5));
    p.setBrush(QColor(0xB0, 0xBE, 0xC5));
    p.drawRect(QRectF(4, 9.5, 8, 5));
}

void drawF1(QPainter &p)  // Abort: back to what was there
{
    QPainterPath path;
    path.moveTo(5, 6);
    path.cubicTo(QPointF(12, 6), QPointF(14, 8), QPointF(13.5, 10.5));
    path.cubicTo(QPointF(13, 13), QPointF(10, 14), QPointF(7, 14));
    p.setPen(QPen(QColor(0xEF, 0x6C, 0x00), 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xEF, 0x6C, 0x00));
    p.drawPolygon(QPolygonF({QPointF(1.5, 6), QPointF(6, 2), QPointF(6, 10)}));
}

const QHash<QString, Drawing> &drawings()
{
    // Built once on first use; the keys are upper case because every lookup upper-cases the name.
    static const QHash<QString, Drawing> table = {
        {QStringLiteral("BACKOVER"), drawBackOver}, {QStringLiteral("F1"), drawF1},
        {QStringLiteral("MCLOSE"), drawClose},      {QStringLiteral("MDATAEX"), drawDataEx},
        {QStringLiteral("MEDIT"), drawEdit},        {QStringLiteral("MFILTER"), drawFilter},
        {QStringLiteral("MFIND"), drawFind},        {QStringLiteral("MNEW"), drawNew},
        {QStringLiteral("MPRINT"), drawPrint},      {QStringLiteral("MSAVE"), drawSave},
        {QStringLiteral("NEXTOVER"), drawNextOver}, {QStringLiteral("SKIPTOP1"), drawSkipTop1},
        {QStringLiteral("SKIPTOP2"), drawSkipTop2}, {QStringLiteral("XDEL3"), drawDelete},
    };
    return table;
}

QPixmap render(Drawing drawing, int size)
{
    // Premultiplied ARGB filled with transparent, so the parts left unpainted stay see-through.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaling the painter maps design units to pixels, pen widths included: at 24 pixels the
    // factor is 1.5, so a 0.8 pen draws 1.2 pixels wide.
    p.scale(double(size) / kDesignSize, double(size) / kDesignSize);
    drawing(p);
    p.end();
    return QPixmap::fromImage(image);
}

}  // namespace

QIcon iconResource(const QString &name)
{
    // value returns a null function pointer for a missing name, which becomes the empty icon.
    const Drawing drawing = drawings().value(name.toUpper());
    if (!drawing)
        return {};
    QIcon icon;
    for (const int size : kSizes)
        icon.addPixmap(render(drawing, size));
    return icon;
}

bool hasIconResource(const QString &name)
{
    return drawings().contains(name.toUpper());
}

QStringList iconResourceNames()
{
    QStringList names = drawings().keys();
    // QHash gives its keys in no set order, so they are sorted to keep the list stable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace vemak::dataview
