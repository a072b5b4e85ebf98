#pragma once

#include "reports/ReportBand.h"
#include "reports/prepared/PreparedItem.h"

#include <QString>

#include <vector>

// One band as printed on a page: which band, and where (screen units from the paper's top edge). A data band
// prints once per row, so a page holds one entry per printed row.
struct PreparedBand {
    QString name;
    ReportBand::Kind kind = ReportBand::Kind::MasterData;
    double top = 0;
    double height = 0;
    // A group header printed again at the top of a page its group continues on: the same content once more, which
    // the exports that rebuild rows leave out.
    bool repeated = false;
};

// A page of a prepared report: its printed bands from top to bottom (the page footer last) and the items drawn on
// it in drawing order.
struct PreparedPage {
    std::vector<PreparedBand> bands;
    std::vector<PreparedItem> items;
};
