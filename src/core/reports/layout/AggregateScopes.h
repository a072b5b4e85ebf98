#pragma once

#include "reports/AggregateAccumulator.h"
#include "reports/ReportValue.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class ExpressionContext;
class ReportBand;
struct ExpressionNode;

// The aggregates of a report while it is laid out. Each aggregate of each text object is one slot: the data band
// whose rows it takes, and the scope whose rows count. A scope starts anew for each group (a group header's or
// footer's aggregates), each page (page header and footer), each master row (a master band's aggregates over its
// detail bands, and a detail band's over itself) or once for the report (title, summary, and a master band's
// aggregates over itself: a running total). Every start gives the slot a fresh accumulator, so a text printed
// before its rows (a group total in the header) keeps the accumulator of its own group and reads it when the group
// is complete. Page slots count the rows placed on the page, which is known only when a row is placed.
class AggregateScopes {
public:
    enum class Scope { Report, Group, Page, MasterRow };
    // The value of one row for a page slot, counted when the row's band is placed on a page.
    struct PageValue {
        int slot;
        ReportValue value;
    };

    // Adds a slot. scopeBand is the group header (Group) or the master band (MasterRow) whose starts renew it.
    // objectName and expressionText name the aggregate in error messages.
    void add(const ExpressionNode* node, const ReportBand* dataBand, Scope scope, const ReportBand* scopeBand,
             const QString& objectName, const QString& expressionText);
    // A new accumulator for every slot of the scope (of that group header or master band).
    void start(Scope scope, const ReportBand* scopeBand = nullptr);
    // A row of dataBand is printed: its value is added to the slots over that band, at once, or for page slots
    // through pageValues when the row is placed. Throws ChvError naming the object and expression of a value that
    // fails.
    void addRow(const ReportBand* dataBand, ExpressionContext& context, std::vector<PageValue>& pageValues);
    // Adds the values of a row placed on the current page.
    void addPageValues(const std::vector<PageValue>& values);
    // The accumulator the aggregate reads now; nullptr for an aggregate that is no slot.
    std::shared_ptr<AggregateAccumulator> current(const ExpressionNode* node) const;

private:
    struct Slot {
        const ExpressionNode* node;
        const ReportBand* dataBand;
        Scope scope;
        const ReportBand* scopeBand;
        QString objectName;
        QString expressionText;
        std::shared_ptr<AggregateAccumulator> current;
    };
    // The slots of a data band that take the same value per row (a group total and the report total of the same
    // amount): the value is worked out once per row for all of them.
    struct SameValue {
        const ExpressionNode* value; // nullptr for COUNT
        QString key;
        std::vector<int> members;
    };
    std::vector<Slot> m_slots;
    QHash<const ExpressionNode*, int> m_byNode;
    QHash<const ReportBand*, std::vector<SameValue>> m_byDataBand;
};
