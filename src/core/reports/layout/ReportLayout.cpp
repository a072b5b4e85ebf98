/*
 * Lays out a report template into a prepared report in one pass. LayoutRun compiles the
 * expressions, binds a cursor to each data band, and plans every object once: its origin, whether
 * its text must wait, and the scopes of its aggregates. It then walks the sections. For each
 * master row it compares the group values, closes and opens groups, prints the master chain, and
 * reads every detail query with the master row as parameters. Bands go through BandBuilder to
 * PageComposer for paging, and waiting texts are filled after the last page. ReportLayout keeps
 * the inputs and uses a fresh LayoutRun on each run.
 */
#include "reports/layout/ReportLayout.h"

#include "app/ChvError.h"
#include "reports/ReportLineObject.h"
#include "reports/ReportPictureObject.h"
#include "reports/ReportRectangleObject.h"
#include "reports/ReportTemplate.h"
#include "reports/ReportTextObject.h"
#include "reports/TemplateExpressions.h"
#include "reports/engine/ReportDataSource.h"
#include "reports/layout/AggregateScopes.h"
#include "reports/layout/BandBuilder.h"
#include "reports/layout/DataSourceCursor.h"
#include "reports/layout/DeferredText.h"
#include "reports/layout/LayoutContext.h"
#include "reports/layout/PageComposer.h"
#include "reports/layout/ReportSections.h"
#include "reports/layout/TextMeasurer.h"

#include <algorithm>
#include <memory>

namespace {

using Kind = ReportBand::Kind;
using Scope = AggregateScopes::Scope;

// The parameter lookup for queries that are not details: no name resolves.
std::optional<QVariant> noParameter(const QString&) {
    return std::nullopt;
}

// One run of the layout: the state of a report being generated.
class LayoutRun {
public:
    // Members are built in declaration order, which puts m_aggregates and m_measurer before
    // m_builder and m_context, which keep references to them. Reordering the declarations would
    // hand those references unbuilt objects.
    LayoutRun(const ReportTemplate& reportTemplate, const UserFunctionRegistry* userFunctions,
              const ValueFormatting& formatting, const QHash<QString, ReportDataSource*>& dataSources)
        : m_template(reportTemplate)
        , m_expressions(TemplateExpressions::compile(reportTemplate, userFunctions))
        , m_sections(ReportSections::of(reportTemplate))
        , m_builder(m_measurer, m_aggregates)
        , m_context(reportTemplate, userFunctions, formatting, m_aggregates) {
        m_report.page = reportTemplate.page();
        // Fails with ChvError on an unbound or shared data source before any query is opened.
        bindCursors(dataSources);
        planObjects();
    }

    // A report that failed half way lets go of the queries it had open.
    ~LayoutRun() {
        for (const auto& cursor : m_cursors)
            cursor->close();
    }
    // Copying is refused because the builder, the context and the composer's events refer to this
    // object's own members.
    LayoutRun(const LayoutRun&) = delete;
    LayoutRun& operator=(const LayoutRun&) = delete;

    PreparedReport run();

private:
    void bindCursors(const QHash<QString, ReportDataSource*>& dataSources);
    DataSourceCursor& cursorOf(const ReportBand& band);
    void planObjects();
    void planText(const ReportBand& band, const ReportTextObject& text, BandBuilder::PlannedObject& planned);
    const ReportBand* aggregateBand(const ExpressionNode& aggregate, const ReportBand& owner, const QString& objectName,
                                    const QString& expression) const;

    // The band and its child bands, printed.
    std::vector<BandInstance> buildChain(const ReportBand& band);
    bool printed(const ReportBand& band);
    // The band and its child bands as one printed band (page header and footer, the title, reprinted headers).
    std::optional<BandInstance> buildMerged(const ReportBand* band);
    void placeChain(std::vector<BandInstance> chain);

    void printSection(const ReportSections::Section& section, bool rowRead, bool hasRow);
    void openGroup(const ReportSections::Group& group);
    void closeGroup(const ReportSections::Group& group);
    void printRow(const ReportSections::Section& section, DataSourceCursor& master, int line);
    ReportValue groupValue(const ReportBand& header);
    void fillDeferred();

    const ReportTemplate& m_template;
    TemplateExpressions m_expressions;
    ReportSections m_sections;
    PreparedReport m_report;
    AggregateScopes m_aggregates;
    TextMeasurer m_measurer;
    BandBuilder m_builder;
    LayoutContext m_context;
    std::vector<std::unique_ptr<DataSourceCursor>> m_cursors;
    QHash<const ReportBand*, DataSourceCursor*> m_cursorOfBand;
    std::vector<DataSourceCursor*> m_unprintedCursors; // bound data sources no band prints from
    std::vector<const ReportTextObject*> m_textOfOrigin;
    std::unique_ptr<PageComposer> m_composer;
};

// Cursors are made on demand, one per data source name without regard to case, so bands naming the
// same source share one cursor.
void LayoutRun::bindCursors(const QHash<QString, ReportDataSource*>& dataSources) {
    QHash<QString, DataSourceCursor*> byName;
    const auto cursorFor = [&](const QString& name) -> DataSourceCursor* {
        if (DataSourceCursor* existing = byName.value(name.toLower()))
            return existing;
        ReportDataSource* source = dataSources.value(name.toLower());
        if (!source)
            return nullptr;
        m_cursors.push_back(std::make_unique<DataSourceCursor>(name, *source));
        byName.insert(name.toLower(), m_cursors.back().get());
        m_context.addCursor(*m_cursors.back());
        return m_cursors.back().get();
    };
    for (const ReportSections::Section& section : m_sections.sections) {
        std::vector<const ReportBand*> bands{section.master};
        bands.insert(bands.end(), section.details.begin(), section.details.end());
        for (const ReportBand* band : bands) {
            DataSourceCursor* cursor = cursorFor(band->dataSource);
            if (!cursor)
                throw ChvError(QStringLiteral("The data source \"%1\" of band \"%2\" is not bound to a query")
                                   .arg(band->dataSource, band->name));
            // A detail on its master's cursor is refused because opening it for each master row
            // would reopen the query the master is still reading.
            if (band != section.master && cursor == m_cursorOfBand.value(section.master))
                throw ChvError(QStringLiteral("The detail band \"%1\" prints from the data source of its master band")
                                   .arg(band->name));
            m_cursorOfBand.insert(band, cursor);
        }
    }
    // A declared data source that no band prints from still answers its fields, from its first row.
    for (const QString& name : m_template.dataSources()) {
        // Checked before cursorFor, which adds the name to byName.
        const bool printed = byName.contains(name.toLower());
        DataSourceCursor* cursor = cursorFor(name);
        if (cursor && !printed)
            m_unprintedCursors.push_back(cursor);
    }
}

DataSourceCursor& LayoutRun::cursorOf(const ReportBand& band) {
    // Only the master and detail bands were given a cursor in bindCursors.
    return *m_cursorOfBand.value(&band);
}

// Every object of every top band and of its chain of child bands gets one entry in
// m_report.origins and a matching entry in m_textOfOrigin (null unless it is a text), so one
// origin index serves both.
void LayoutRun::planObjects() {
    for (const auto& topBand : m_template.bands()) {
        for (const ReportBand* band = topBand.get(); band; band = band->child.get()) {
            for (const auto& object : band->objects) {
                PreparedItemOrigin origin;
                origin.objectName = object->name;
                origin.bandName = band->name;
                origin.bandKind = band->kind();
                BandBuilder::PlannedObject planned;
                planned.object = object.get();
                // The index the origin is about to take in m_report.origins.
                planned.origin = int(m_report.origins.size());
                const ReportTextObject* textObject = nullptr;
                switch (object->kind()) {
                case ReportObject::Kind::Text: {
                    textObject = static_cast<const ReportTextObject*>(object.get());
                    origin.kind = PreparedItemOrigin::Kind::Text;
                    origin.font = textObject->font;
                    origin.color = textObject->color;
                    origin.fill = textObject->fill;
                    origin.horizontalAlignment = textObject->horizontalAlignment;
                    origin.verticalAlignment = textObject->verticalAlignment;
                    origin.frame = textObject->frame;
                    planText(*band, *textObject, planned);
                    break;
                }
                case ReportObject::Kind::Line: {
                    const auto& line = static_cast<const ReportLineObject&>(*object);
                    origin.kind = PreparedItemOrigin::Kind::Line;
                    origin.color = line.color;
                    origin.lineWidth = line.lineWidth;
                    break;
                }
                case ReportObject::Kind::Rectangle: {
                    const auto& rectangle = static_cast<const ReportRectangleObject&>(*object);
                    origin.kind = PreparedItemOrigin::Kind::Rectangle;
                    origin.color = rectangle.color;
                    origin.lineWidth = rectangle.lineWidth;
                    origin.fill = rectangle.fill;
                    break;
                }
                case ReportObject::Kind::Picture: {
                    const auto& picture = static_cast<const ReportPictureObject&>(*object);
                    origin.kind = PreparedItemOrigin::Kind::Picture;
                    // The picture's image is resolved relative to the template's folder.
                    origin.image = picture.image(m_template.folder());
                    origin.keepAspectRatio = picture.keepAspectRatio;
                    break;
                }
                }
                m_report.origins.push_back(std::move(origin));
                m_textOfOrigin.push_back(textObject);
                m_builder.addObject(band, std::move(planned));
            }
        }
    }
}

// A text is constant when it has no expressions. It waits (deferred) when an expression reads the
// number of pages, reads a page number outside the page header and footer, or holds an aggregate
// whose rows are printed after the text. Every aggregate is registered with its data band and
// scope.
void LayoutRun::planText(const ReportBand& band, const ReportTextObject& text, BandBuilder::PlannedObject& planned) {
    planned.text = &text;
    planned.expressions = m_expressions.text(text.name);
    const QList<CompiledExpression> expressions = planned.expressions->expressions();
    planned.constant = expressions.isEmpty();
    const ReportBand& owner = *m_sections.ownerOf(&band);
    const bool pageBand = owner.kind() == Kind::PageHeader || owner.kind() == Kind::PageFooter;
    for (const CompiledExpression& expression : expressions) {
        ExpressionReferences references;
        references.collect(expression);
        // In page headers and footers the page number is set before they are built, so their page
        // numbers print at once.
        planned.deferred = planned.deferred || references.totalPages || (references.pageNumber && !pageBand);
        for (const ExpressionNode* aggregate : references.aggregates) {
            const ReportBand* dataBand = aggregateBand(*aggregate, owner, text.name, expression.text());
            const ReportSections::Section* section = m_sections.sectionOf(&owner);
            Scope scope = Scope::Report;
            const ReportBand* scopeBand = nullptr;
            bool waits = false; // the rows it counts come after the text is printed
            // The kind of the owning band picks the scope. A sum in a group header counts the
            // group's rows that come after it, so it waits. The same sum in the group footer reads
            // a total that is already complete.
            switch (owner.kind()) {
            case Kind::ReportTitle:
                waits = true;
                break;
            case Kind::ReportSummary:
                break;
            case Kind::PageHeader:
                scope = Scope::Page;
                waits = true;
                break;
            case Kind::PageFooter:
                scope = Scope::Page;
                break;
            case Kind::GroupHeader:
                scope = Scope::Group;
                scopeBand = &owner;
                waits = true;
                break;
            case Kind::GroupFooter:
                scope = Scope::Group;
                scopeBand = m_sections.headerOfFooter(&owner);
                break;
            case Kind::MasterData:
                // Over its detail rows: the rows of this master row, printed after it. Over itself: a running
                // total of the report.
                if (std::find(section->details.begin(), section->details.end(), dataBand) != section->details.end()) {
                    scope = Scope::MasterRow;
                    scopeBand = &owner;
                    waits = true;
                }
                break;
            case Kind::DetailData:
                // A running total within the master row.
                scope = Scope::MasterRow;
                scopeBand = section->master;
                break;
            case Kind::Child:
                break;
            }
            planned.deferred = planned.deferred || waits;
            // Each aggregate is registered whether or not its text waits, so that AggregateScopes
            // feeds it the rows of its data band.
            m_aggregates.add(aggregate, dataBand, scope, scopeBand, text.name, expression.text());
        }
        planned.references.push_back(std::move(references));
    }
}

// Resolution order: the band named in the aggregate, then the owner if it is a data band, then its
// section's master, then the first section's master (for the title, summary and page bands). It
// fails only when the report has no section at all.
const ReportBand* LayoutRun::aggregateBand(const ExpressionNode& aggregate, const ReportBand& owner,
                                           const QString& objectName, const QString& expression) const {
    if (!aggregate.bandName.isEmpty())
        return m_template.findBand(aggregate.bandName); // a data band: TemplateExpressions checked it
    // Without a band: the data band of the aggregate's own band.
    if (owner.isDataBand())
        return &owner;
    if (const ReportSections::Section* section = m_sections.sectionOf(&owner))
        return section->master;
    if (!m_sections.sections.empty())
        return m_sections.sections.front().master;
    throw ChvError(TextWithExpressions::errorMessage(objectName, expression,
                                                     QStringLiteral("The report has no data band to aggregate")));
}

// A band whose print condition is false gives one hidden instance, and its child bands are
// skipped. Otherwise each band of the child chain is built as its own instance, so pages can break
// between them.
std::vector<BandInstance> LayoutRun::buildChain(const ReportBand& band) {
    std::vector<BandInstance> chain;
    if (!printed(band)) {
        // An empty instance still carries the row's page aggregates and the band's page break.
        BandInstance hidden;
        hidden.band = &band;
        hidden.content = false;
        chain.push_back(std::move(hidden));
        return chain;
    }
    for (const ReportBand* current = &band; current; current = current->child.get())
        chain.push_back(m_builder.build(*current, m_context));
    return chain;
}

// A band without a print condition is always printed. An evaluation error is thrown again, naming
// the band and its condition and keeping the detail.
bool LayoutRun::printed(const ReportBand& band) {
    const CompiledExpression* condition = m_expressions.printWhen(band.name);
    if (!condition)
        return true;
    try {
        return condition->evaluate(m_context).toBoolean();
    } catch (const ChvError& error) {
        throw ChvError(
            QStringLiteral("Band \"%1\", print condition \"%2\": %3").arg(band.name, band.printWhen, error.message()),
            error.detail());
    }
}

std::optional<BandInstance> LayoutRun::buildMerged(const ReportBand* band) {
    if (!band)
        return std::nullopt;
    std::vector<BandInstance> chain = buildChain(*band);
    // buildChain never returns an empty chain, so the front always exists.
    BandInstance merged = std::move(chain.front());
    for (size_t i = 1; i < chain.size(); ++i) {
        for (PendingItem& item : chain[i].items) {
            // Each child is moved down by the height gathered so far: a header 20 high with a
            // child 10 high shifts the child's items by 20 and merges to 30.
            item.item.rect.translate(0, merged.height);
            merged.items.push_back(std::move(item));
        }
        merged.pageValues.insert(merged.pageValues.end(), chain[i].pageValues.begin(), chain[i].pageValues.end());
        merged.height += chain[i].height;
    }
    return merged;
}

void LayoutRun::placeChain(std::vector<BandInstance> chain) {
    for (BandInstance& instance : chain)
        m_composer->place(std::move(instance));
}

ReportValue LayoutRun::groupValue(const ReportBand& header) {
    try {
        // The group value is evaluated on the row just read; printSection compares it with the
        // value that opened the group.
        return m_expressions.condition(header.name)->evaluate(m_context);
    } catch (const ChvError& error) {
        throw ChvError(QStringLiteral("Group header \"%1\", condition \"%2\": %3")
                           .arg(header.name, header.condition, error.message()),
                       error.detail());
    }
}

void LayoutRun::openGroup(const ReportSections::Group& group) {
    // The group scope starts before the header is built, so header aggregates bind to the new
    // group's accumulators. Keep-together starts first, so the header is held with its group.
    m_aggregates.start(Scope::Group, group.header);
    if (group.header->keepTogether)
        m_composer->beginKeepTogether();
    std::vector<BandInstance> chain = buildChain(*group.header);
    // Only the first instance carries the page break; child bands follow it.
    chain.front().startsNewPage = group.header->startNewPage;
    std::optional<BandInstance> reprint;
    if (group.header->reprintOnNewPage) {
        // The reprint is copied before the chain is moved to the composer and merged with its
        // children. Its page values are not copied, so reprints do not add page totals again.
        reprint = chain.front();
        reprint->startsNewPage = false;
        for (size_t i = 1; i < chain.size(); ++i) {
            for (PendingItem item : chain[i].items) {
                item.item.rect.translate(0, reprint->height);
                reprint->items.push_back(std::move(item));
            }
            reprint->height += chain[i].height;
        }
    }
    placeChain(std::move(chain));
    // Registered only after the header is placed, so a page break caused by the header itself does
    // not reprint the header right above it.
    m_composer->openGroup(std::move(reprint));
}

void LayoutRun::closeGroup(const ReportSections::Group& group) {
    // The footer is placed before the composer closes the group, so a footer that moves to a new
    // page still gets the group header reprinted. Keep-together ends after the footer, so the
    // footer stays with the group.
    if (group.footer)
        placeChain(buildChain(*group.footer));
    m_composer->closeGroup();
    if (group.header->keepTogether)
        m_composer->endKeepTogether();
}

void LayoutRun::printRow(const ReportSections::Section& section, DataSourceCursor& master, int line) {
    m_context.setLineNumber(line);
    // Restarted for each master row before that row is counted, so master-row totals cover only
    // this row and its details.
    m_aggregates.start(Scope::MasterRow, section.master);
    std::vector<AggregateScopes::PageValue> pageValues;
    m_aggregates.addRow(section.master, m_context, pageValues);
    std::vector<BandInstance> chain = buildChain(*section.master);
    // The page values travel on the first instance and are added to the page totals when it is
    // placed.
    chain.front().pageValues = std::move(pageValues);
    placeChain(std::move(chain));
    for (const ReportBand* detail : section.details) {
        DataSourceCursor& cursor = cursorOf(*detail);
        // The lookup reads the master's current row by reference while the detail query is opened.
        cursor.open([&master](const QString& name) { return master.rawValue(name); });
        // Detail line numbers start at 1 for each master row. The master's line is set back
        // afterwards for the bands that follow.
        int detailLine = 0;
        while (cursor.next()) {
            m_context.setLineNumber(++detailLine);
            std::vector<AggregateScopes::PageValue> detailValues;
            m_aggregates.addRow(detail, m_context, detailValues);
            std::vector<BandInstance> detailChain = buildChain(*detail);
            detailChain.front().pageValues = std::move(detailValues);
            placeChain(std::move(detailChain));
        }
        cursor.close();
        m_context.setLineNumber(line);
    }
}

void LayoutRun::printSection(const ReportSections::Section& section, bool rowRead, bool hasRow) {
    DataSourceCursor& cursor = cursorOf(*section.master);
    // The first section's cursor was opened and its first row read in run(), before the title;
    // later sections open their own.
    if (!rowRead) {
        cursor.open(noParameter);
        hasRow = cursor.next();
    }
    const size_t levels = section.groups.size();
    std::vector<ReportValue> current(levels);
    size_t open = 0;
    int line = 0;
    while (hasRow) {
        std::vector<ReportValue> values;
        values.reserve(levels);
        // The group values come from the newly read row, before any footer prints.
        for (const ReportSections::Group& group : section.groups)
            values.push_back(groupValue(*group.header));
        // The outermost group whose value changed ends, with every group inside it.
        size_t changed = open;
        // With groups country and city open, a new city alone gives changed 1 and reopens only
        // city. A new country gives changed 0 and closes and reopens both. On the first row open
        // is 0, so every group opens.
        for (size_t level = 0; level < open; ++level) {
            if (!(values[level] == current[level])) {
                changed = level;
                break;
            }
        }
        if (changed < open) {
            // The footers print the last row of their groups.
            cursor.showPreviousRow(true);
            // Innermost group first, down to the changed level.
            for (size_t level = open; level-- > changed;)
                closeGroup(section.groups[level]);
            cursor.showPreviousRow(false);
        }
        for (size_t level = changed; level < levels; ++level) {
            current[level] = values[level];
            openGroup(section.groups[level]);
        }
        // From the first row on every level is open.
        open = levels;
        printRow(section, cursor, ++line);
        hasRow = cursor.next();
    }
    // After the last row next keeps that row current, so these footers read it without
    // showPreviousRow.
    for (size_t level = open; level-- > 0;)
        closeGroup(section.groups[level]);
    cursor.close();
}

// Runs after finish, so the number of pages is final. placement.page is 0-based, so its page
// number is page + 1.
void LayoutRun::fillDeferred() {
    const int totalPages = int(m_report.pages.size());
    for (const PageComposer::DeferredPlacement& placement : m_composer->deferred()) {
        PreparedItem& item = m_report.pages[size_t(placement.page)].items[placement.item];
        const QString text = placement.text->evaluate(m_context, placement.page + 1, totalPages, &item.number);
        // item.origin indexes m_textOfOrigin, whose entry is the text object for every deferred
        // text item.
        m_builder.fill(item, text, *m_textOfOrigin[size_t(item.origin)]);
    }
}

PreparedReport LayoutRun::run() {
    // The report scope starts before any band is built.
    m_aggregates.start(Scope::Report);
    // A source that no band prints from is read once, and its first row answers for the whole run.
    for (DataSourceCursor* cursor : m_unprintedCursors) {
        cursor->open(noParameter);
        cursor->next();
    }
    // The first rows are read before the title, which may print their fields.
    bool hasRow = false;
    if (!m_sections.sections.empty()) {
        DataSourceCursor& first = cursorOf(*m_sections.sections.front().master);
        first.open(noParameter);
        hasRow = first.next();
    }
    PageComposer::Events events;
    // The page scope restarts as each page begins, before its header is built.
    events.pageStarted = [this](int) { m_aggregates.start(Scope::Page); };
    // The page number is set before the band is built, so its page-number texts print at once.
    events.pageHeader = [this](int page) {
        m_context.setPageNumber(page);
        return buildMerged(m_sections.pageHeader);
    };
    events.pageFooter = [this](int page) {
        m_context.setPageNumber(page);
        return buildMerged(m_sections.pageFooter);
    };
    events.rowPlaced = [this](const std::vector<AggregateScopes::PageValue>& values) {
        m_aggregates.addPageValues(values);
    };
    // The designed height of a band and its child bands; the composer keeps the footer's height
    // free and counts the header's as part of an empty page.
    const auto designedHeight = [](const ReportBand* band) {
        double height = 0;
        for (; band; band = band->child.get())
            height += band->height;
        return height;
    };
    m_composer = std::make_unique<PageComposer>(m_report, designedHeight(m_sections.pageHeader),
                                                designedHeight(m_sections.pageFooter), std::move(events));
    m_context.setPageNumber(1);
    m_composer->start(buildMerged(m_sections.title));
    for (size_t index = 0; index < m_sections.sections.size(); ++index)
        printSection(m_sections.sections[index], index == 0, hasRow);
    if (m_sections.summary)
        placeChain(buildChain(*m_sections.summary));
    // Closes any unclosed keep-together block and adds the last footer before the deferred texts
    // are filled.
    m_composer->finish();
    for (DataSourceCursor* cursor : m_unprintedCursors)
        cursor->close();
    fillDeferred();
    // m_report is moved out, since the run is not used again.
    return std::move(m_report);
}

} // namespace

ReportLayout::ReportLayout(const ReportTemplate& reportTemplate, const UserFunctionRegistry* userFunctions,
                           const ValueFormatting& formatting, const QHash<QString, ReportDataSource*>& dataSources)
    : m_template(reportTemplate)
    , m_userFunctions(userFunctions)
    , m_formatting(formatting) {
    // Keys are lower-cased so that bindCursors' lower-cased lookups match any spelling given.
    for (auto it = dataSources.constBegin(); it != dataSources.constEnd(); ++it)
        m_dataSources.insert(it.key().toLower(), it.value());
}

PreparedReport ReportLayout::run() {
    // Each run builds fresh state, so a ReportLayout can run again; the cursors are closed by the
    // destructor even when the run throws.
    LayoutRun run(m_template, m_userFunctions, m_formatting, m_dataSources);
    return run.run();
}
