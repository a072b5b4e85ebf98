/*
 * Works out page geometry: the paper size in millimetres for the chosen paper and orientation, and
 * the area inside the margins converted to report units.
 */
#include "reports/ReportPage.h"

#include "reports/ReportUnits.h"

QSizeF ReportPage::paperSizeMillimetres() const {
    const QSizeF portrait = paper == Paper::A4 ? QSizeF(210.0, 297.0) : QSizeF(215.9, 279.4);
    return orientation == Orientation::Portrait ? portrait : portrait.transposed();
}

QSizeF ReportPage::printableSizeUnits() const {
    const QSizeF paperSize = paperSizeMillimetres();
    // Example: A4 portrait with 10 mm margins leaves 190 x 277 mm before the conversion.
    return QSizeF(ReportUnits::fromMillimetres(paperSize.width() - marginLeft - marginRight),
                  ReportUnits::fromMillimetres(paperSize.height() - marginTop - marginBottom));
}
