/*
 * Builds the band roles in one pass over the template's bands in list order: group headers wait
 * until the next master data band, which takes them as its groups and starts a section, and detail
 * bands join the last section. Three lookup tables (child to owner, band to section index, footer
 * to header) are filled along the way. Section indices are stored rather than pointers because the
 * sections vector keeps growing.
 */
#include "reports/layout/ReportSections.h"

#include "app/ChvError.h"
#include "reports/ReportTemplate.h"

ReportSections ReportSections::of(const ReportTemplate& reportTemplate) {
    ReportSections result;
    std::vector<const ReportBand*> pendingHeaders;
    for (const auto& band : reportTemplate.bands()) {
        // Every child in the chain maps to the band in the list, not to its direct parent.
        for (const ReportBand* child = band->child.get(); child; child = child->child.get())
            result.m_owners.insert(child, band.get());
        // Only the first band of each kind counts; later ones of that kind are ignored.
        const auto first = [&](const ReportBand*& slot) {
            if (!slot)
                slot = band.get();
        };
        switch (band->kind()) {
        case ReportBand::Kind::ReportTitle:
            first(result.title);
            break;
        case ReportBand::Kind::PageHeader:
            first(result.pageHeader);
            break;
        case ReportBand::Kind::PageFooter:
            first(result.pageFooter);
            break;
        case ReportBand::Kind::ReportSummary:
            first(result.summary);
            break;
        case ReportBand::Kind::GroupHeader:
            pendingHeaders.push_back(band.get());
            break;
        case ReportBand::Kind::MasterData: {
            Section section;
            section.master = band.get();
            for (const ReportBand* header : pendingHeaders) {
                const ReportBand* footer = reportTemplate.groupFooterOf(*header);
                section.groups.push_back({header, footer});
                // The index the section will have once it is pushed below.
                result.m_sectionOf.insert(header, int(result.sections.size()));
                if (footer) {
                    result.m_sectionOf.insert(footer, int(result.sections.size()));
                    result.m_headerOfFooter.insert(footer, header);
                }
            }
            pendingHeaders.clear();
            result.m_sectionOf.insert(band.get(), int(result.sections.size()));
            result.sections.push_back(std::move(section));
            break;
        }
        case ReportBand::Kind::DetailData:
            // validate() makes sure a master band came before.
            result.sections.back().details.push_back(band.get());
            result.m_sectionOf.insert(band.get(), int(result.sections.size() - 1));
            break;
        case ReportBand::Kind::GroupFooter:
        case ReportBand::Kind::Child:
            break;
        }
    }
    // Headers after the last master band belong to no section; only the first is named.
    if (!pendingHeaders.empty())
        throw ChvError(QStringLiteral("The group header \"%1\" has no master data band after it")
                           .arg(pendingHeaders.front()->name));
    return result;
}

const ReportSections::Section* ReportSections::sectionOf(const ReportBand* band) const {
    // -1 for bands not in the table, such as titles or child bands.
    const int index = m_sectionOf.value(band, -1);
    return index < 0 ? nullptr : &sections[size_t(index)];
}
