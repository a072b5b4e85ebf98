#pragma once

#include <QHash>

#include <vector>

class ReportBand;
class ReportTemplate;

// The bands of a template in the roles the layout gives them. The once-per-report and once-per-page bands are
// found by kind (the first of each kind). Every master data band starts a section: the group headers written
// before it (since the data band before) open its groups, outermost first, each closed by its footer; the detail
// data bands written after it print for each of its rows. Sections print one after the other in template order.
class ReportSections {
public:
    struct Group {
        const ReportBand* header = nullptr;
        const ReportBand* footer = nullptr; // nullptr: the group has none
    };
    struct Section {
        std::vector<Group> groups; // outermost first
        const ReportBand* master = nullptr;
        std::vector<const ReportBand*> details;
    };

    // Throws ChvError for a group header with no master data band after it.
    static ReportSections of(const ReportTemplate& reportTemplate);

    const ReportBand* title = nullptr;
    const ReportBand* pageHeader = nullptr;
    const ReportBand* pageFooter = nullptr;
    const ReportBand* summary = nullptr;
    std::vector<Section> sections;

    // The band a child band hangs below, followed up to the band in the template's list; the band itself for one
    // that is no child.
    const ReportBand* ownerOf(const ReportBand* band) const { return m_owners.value(band, band); }
    // The section of a master or detail data band, a group header or a group footer; nullptr for other bands.
    const Section* sectionOf(const ReportBand* band) const;
    // The group header of a group footer; nullptr for other bands.
    const ReportBand* headerOfFooter(const ReportBand* footer) const { return m_headerOfFooter.value(footer); }

private:
    QHash<const ReportBand*, const ReportBand*> m_owners;
    QHash<const ReportBand*, int> m_sectionOf;
    QHash<const ReportBand*, const ReportBand*> m_headerOfFooter;
};
