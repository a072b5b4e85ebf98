#pragma once

#include <QImage>

class QPainter;
struct PreparedItem;
struct PreparedItemOrigin;
struct PreparedReport;

// Draws the pages of a prepared report: on any painter (a PDF writer, a printer, a page image, a preview), the
// same items in the same places. Texts are drawn as text, so that a PDF can be searched and copied from.
class PreparedPagePainter {
public:
    // Draws page pageIndex (from 0) on a painter whose origin is the paper's top left corner, in the device's own
    // pixels (the device's logicalDpiX/Y tell how many per inch). The painter's state is restored afterwards.
    static void paint(QPainter& painter, const PreparedReport& report, int pageIndex);

    // The page as an image of dpi dots per inch on white paper.
    static QImage renderPage(const PreparedReport& report, int pageIndex, int dpi);

private:
    static void paintText(QPainter& painter, const PreparedItem& item, const PreparedItemOrigin& origin, double dpi);
    static void paintPicture(QPainter& painter, const PreparedItem& item, const PreparedItemOrigin& origin);
};
