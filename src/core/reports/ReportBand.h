#pragma once

#include "reports/ReportObject.h"

#include <QString>

#include <memory>
#include <vector>

// A horizontal strip of a report printed at one moment of the layout, holding objects placed relative to its top
// left corner. The template lists bands in their order: a group header opens a group over the bands that follow
// it, the next group footer closes the innermost open group; master data prints once per row of its data source,
// detail data once per row of its data source for each master row. A band may carry a child band that prints
// right below it.
class ReportBand {
public:
    enum class Kind {
        ReportTitle,   // once, at the start of the report
        PageHeader,    // at the top of every page
        GroupHeader,   // when the condition's value changes
        MasterData,    // per row of the main data source
        DetailData,    // per row of the detail data source
        GroupFooter,   // at the end of a group
        ReportSummary, // once, at the end of the report
        PageFooter,    // at the bottom of every page
        Child,         // below the band that names it
    };

    explicit ReportBand(Kind kind)
        : m_kind(kind) {}
    ReportBand(const ReportBand&) = delete;
    ReportBand& operator=(const ReportBand&) = delete;

    Kind kind() const { return m_kind; }
    bool isDataBand() const { return m_kind == Kind::MasterData || m_kind == Kind::DetailData; }

    QString name;
    double height = 0;
    QString dataSource;            // data bands: the data source whose rows it prints
    QString condition;             // group headers: the expression whose change starts a new group
    bool startNewPage = false;     // group headers: each group starts on a new page
    bool reprintOnNewPage = false; // group headers: printed again at the top of a page the group continues on
    bool keepTogether = false;     // group headers: a group that fits on one page is not split
    // An expression; when it is set and false the band (with its child) takes no room and shows nothing, while
    // its rows still count in the aggregates. Lets a template variable choose between bands.
    QString printWhen;

    std::vector<std::unique_ptr<ReportObject>> objects;
    std::unique_ptr<ReportBand> child;

    // The object of that name on this band; nullptr when none. Child bands are not searched.
    ReportObject* findObject(const QString& objectName) const;

private:
    Kind m_kind;
};
