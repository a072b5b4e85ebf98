/*
 * Draws the report preview's tool-bar icons as antialiased line figures on a 20-unit grid.
 * figureFor maps a command name to a drawing function. drawn renders that function into a
 * transparent pixmap at a given scale. icon builds a QIcon from four pixmaps: a normal and a faded
 * disabled one, each at one and two times resolution. An unknown name gives an empty function and
 * so an empty QIcon.
 */
#include "PreviewIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

// Icons are drawn on a 20 x 20 grid, at twice and at once the resolution.
constexpr int Grid = 20;

// Scale 2 gives a 40 x 40 pixel pixmap whose device pixel ratio is 2, so every figure still draws
// in 0 to 20 coordinates and looks sharp on high-density screens.
QPixmap drawn(int scale, const QColor& color, const std::function<void(QPainter&)>& figure) {
    QPixmap pixmap(Grid * scale, Grid * scale);
    // The transparent fill leaves only the strokes visible on any tool-bar background.
    pixmap.fill(Qt::transparent);
    pixmap.setDevicePixelRatio(scale);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen width is in grid units, so a scale-2 pixmap gets strokes twice as many pixels wide.
    QPen pen(color, 1.6);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    // Without a brush, rectangles and circles stay outlines like the line figures.
    painter.setBrush(Qt::NoBrush);
    figure(painter);
    return pixmap;
}

// x is the open end of a V from y 5 to y 15, and the tip lies 3.5 units to the left or right at
// mid-height; for example, x 12.5 to the left gives (12.5,5), (9,10), (12.5,15).
void chevron(QPainter& painter, double x, bool left) {
    const double tip = left ? x - 3.5 : x + 3.5;
    painter.drawPolyline(QPolygonF{QPointF(x, 5), QPointF(tip, 10), QPointF(x, 15)});
}

void magnifier(QPainter& painter) {
    // The handle starts at (12.5,12.5), about where a 45-degree line from the centre leaves the
    // 5.5-unit circle (8.5 + 5.5 × 0.707 ≈ 12.4).
    painter.drawEllipse(QPointF(8.5, 8.5), 5.5, 5.5);
    painter.drawLine(QPointF(12.5, 12.5), QPointF(17, 17));
}

std::function<void(QPainter&)> figureFor(const QString& name) {
    if (name == QLatin1String("FirstPage1"))
        return [](QPainter& p) {
            // The figures for first and last page mirror each other about x 10: a bar at 5.5 with
            // its chevron tip at 9, against a tip at 11 with a bar at 14.5.
            p.drawLine(QPointF(5.5, 5), QPointF(5.5, 15));
            chevron(p, 12.5, true);
        };
    if (name == QLatin1String("PriorPage1"))
        return [](QPainter& p) { chevron(p, 11.5, true); };
    if (name == QLatin1String("NextPage1"))
        return [](QPainter& p) { chevron(p, 8.5, false); };
    if (name == QLatin1String("LastPage1"))
        return [](QPainter& p) {
            chevron(p, 7.5, false);
            p.drawLine(QPointF(14.5, 5), QPointF(14.5, 15));
        };
    if (name == QLatin1String("ZoomIn1"))
        return [](QPainter& p) {
            magnifier(p);
            // The plus sign is centred on the lens, with arms reaching 2.5 units from its centre.
            p.drawLine(QPointF(6, 8.5), QPointF(11, 8.5));
            p.drawLine(QPointF(8.5, 6), QPointF(8.5, 11));
        };
    if (name == QLatin1String("ZoomOut1"))
        return [](QPainter& p) {
            magnifier(p);
            p.drawLine(QPointF(6, 8.5), QPointF(11, 8.5));
        };
    if (name == QLatin1String("Find1"))
        return [](QPainter& p) { magnifier(p); };
    if (name == QLatin1String("FindNext1"))
        return [](QPainter& p) { p.drawPolyline(QPolygonF{QPointF(5, 7.5), QPointF(10, 12.5), QPointF(15, 7.5)}); };
    if (name == QLatin1String("FindPrevious1"))
        return [](QPainter& p) { p.drawPolyline(QPolygonF{QPointF(5, 12.5), QPointF(10, 7.5), QPointF(15, 12.5)}); };
    if (name == QLatin1String("Print1"))
        return [](QPainter& p) {
            p.drawPolyline(QPolygonF{QPointF(6, 7), QPointF(6, 3), QPointF(14, 3), QPointF(14, 7)});
            p.drawRoundedRect(QRectF(3, 7, 14, 7), 1.5, 1.5);
            p.drawRect(QRectF(6, 11.5, 8, 5.5));
        };
    if (name == QLatin1String("Export1"))
        return [](QPainter& p) {
            p.drawPolyline(QPolygonF{QPointF(8, 5), QPointF(4, 5), QPointF(4, 16), QPointF(15, 16), QPointF(15, 12)});
            p.drawLine(QPointF(9, 11), QPointF(16, 4));
            p.drawPolyline(QPolygonF{QPointF(11, 4), QPointF(16, 4), QPointF(16, 9)});
        };
    if (name == QLatin1String("SendMail1"))
        return [](QPainter& p) {
            p.drawRoundedRect(QRectF(3, 5, 14, 10), 1.5, 1.5);
            p.drawPolyline(QPolygonF{QPointF(3.5, 5.5), QPointF(10, 11), QPointF(16.5, 5.5)});
        };
    if (name == QLatin1String("Close1"))
        return [](QPainter& p) {
            p.drawLine(QPointF(5.5, 5.5), QPointF(14.5, 14.5));
            p.drawLine(QPointF(14.5, 5.5), QPointF(5.5, 14.5));
        };
    // An empty std::function, which icon() tests for.
    return {};
}

} // namespace

QIcon PreviewIcons::icon(const QString& commandName, const QColor& color) {
    const std::function<void(QPainter&)> figure = figureFor(commandName);
    if (!figure)
        return QIcon();
    QIcon icon;
    QColor disabled = color;
    // The disabled pixmaps use the same colour at 35 % opacity.
    disabled.setAlphaF(0.35);
    // Each scale adds a Normal and a Disabled pixmap, so QIcon can choose by state and by the
    // screen's pixel ratio.
    for (int scale : {1, 2}) {
        icon.addPixmap(drawn(scale, color, figure), QIcon::Normal);
        icon.addPixmap(drawn(scale, disabled, figure), QIcon::Disabled);
    }
    return icon;
}
