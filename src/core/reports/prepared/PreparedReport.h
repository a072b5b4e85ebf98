#pragma once

#include "reports/ReportPage.h"
#include "reports/prepared/PreparedItemOrigin.h"
#include "reports/prepared/PreparedPage.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

// A report laid out into pages: the result of one generation, from which every output is made (PDF, page images,
// printing, preview, the exports). Positions are screen units (96 per inch) from the paper's top left corner; the
// paper, its orientation and margins are the template's page.
struct PreparedReport {
    QString title; // the template's file name without folder and extension; empty for a template not from a file
    ReportPage page;
    std::vector<PreparedItemOrigin> origins;
    std::vector<PreparedPage> pages;

    // The paper as it lies, in screen units.
    QSizeF paperSizeUnits() const;
    const PreparedItemOrigin& originOf(const PreparedItem& item) const { return origins[size_t(item.origin)]; }
    // The texts of a page in reading order: top to bottom, then left to right (items whose boxes start on the same
    // line read left to right). For searching and for tests.
    QStringList pageTexts(int pageIndex) const;
};
