/*
 * Works out the paper size in screen units from the page's millimetres and lists the text items of
 * a page in reading order.
 */
#include "reports/prepared/PreparedReport.h"

#include "reports/ReportUnits.h"

#include <algorithm>

QSizeF PreparedReport::paperSizeUnits() const {
    const QSizeF millimetres = page.paperSizeMillimetres();
    return QSizeF(ReportUnits::fromMillimetres(millimetres.width()),
                  ReportUnits::fromMillimetres(millimetres.height()));
}

QStringList PreparedReport::pageTexts(int pageIndex) const {
    std::vector<const PreparedItem*> texts;
    for (const PreparedItem& item : pages[size_t(pageIndex)].items) {
        if (originOf(item).kind == PreparedItemOrigin::Kind::Text)
            texts.push_back(&item);
    }
    // Boxes whose tops round to the same half unit stand on one line.
    const auto line = [](const PreparedItem* item) { return qRound64(item->rect.top() * 2); };
    // The stable sort keeps drawing order for boxes on one line with equal left edges.
    std::stable_sort(texts.begin(), texts.end(), [&](const PreparedItem* a, const PreparedItem* b) {
        if (line(a) != line(b))
            return line(a) < line(b);
        return a->rect.left() < b->rect.left();
    });
    QStringList result;
    for (const PreparedItem* item : texts)
        result.append(item->text);
    return result;
}
