/*
 * Shows a report's pages in a scroll area, one below the other, with PageMargin around them and
 * PageGap between them. relayout turns the model's page size into scroll-bar ranges and then
 * scrolls so that an anchor point stays under the same viewport point. The wheel and resize
 * handlers set m_zoomAnchor just before the model changes, and relayout uses it once and then
 * clears it. scrollTo marks scrolls made for the model, so that scrollContentsBy reports only the
 * user's scrolling back through pageScrolledTo. Painting finds the first page under the dirty
 * rectangle and stops at the first page below it.
 */
#include "ReportPageView.h"

#include "reports/ReportUnits.h"
#include "reports/prepared/PreparedPagePainter.h"
#include "reports/preview/ReportPreview.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Colours of the ground around the pages and of the found-text mark; the mark fill is half
// transparent so the text stays readable.
const QColor Ground(0x6b, 0x6f, 0x75);
const QColor FoundFill(255, 208, 0, 110);
const QColor FoundOutline(232, 140, 0);

// A soft shadow below and to the right of the sheet: rings of fading grey.
void paintShadow(QPainter& painter, const QRect& sheet) {
    // The rings are painted from the widest and faintest (alpha 18) in to the narrowest (alpha
    // 54), so their overlapping fills grow darker near the sheet.
    constexpr int Rings = 4;
    for (int ring = Rings; ring >= 1; --ring) {
        // Ring 1 spans from 1 right and 2 down of the sheet's top-left to 2 right and 3 down of
        // its bottom-right, so the shadow shows only below and to the right once the white sheet
        // is painted over it.
        const QRect shadow = sheet.adjusted(-ring + 2, -ring + 3, ring + 1, ring + 2);
        painter.fillRect(shadow, QColor(0, 0, 0, 18 + (Rings - ring) * 12));
    }
}

} // namespace

ReportPageView::ReportPageView(ReportPreview& model, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("pageView"));
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    // Always there, so that fitting the width does not make room for it and then lose it again.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The open hand shows that the pages can be dragged; the press handler switches it to a closed
    // hand.
    viewport()->setCursor(Qt::OpenHandCursor);
    viewport()->setAutoFillBackground(false);
    setAccessibleName(QStringLiteral("Report pages"));
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);

    // zoomChanged calls relayout directly, so a zoom made inside a handler is laid out before that
    // handler goes on.
    connect(&m_model, &ReportPreview::zoomChanged, this, &ReportPageView::relayout);
    connect(&m_model, &ReportPreview::pageShown, this, &ReportPageView::showPage);
    connect(&m_model, &ReportPreview::foundItemChanged, this, &ReportPageView::showFoundItem);
    connect(&m_model, &ReportPreview::reportReplaced, this, [this] { viewport()->update(); });
    // The first layout has no previous page size, so relayout sets the ranges without moving the
    // scroll bars.
    relayout();
}

// The page is centred across the viewport, but never closer than PageMargin to the left edge, so a
// page wider than the view starts at the margin.
QRect ReportPageView::contentPageRect(int index) const {
    const int left = std::max(ReportPreview::PageMargin, (viewport()->width() - m_pageSize.width()) / 2);
    // With a margin of 20, a gap of 10 and pages 1000 high, page 2 starts at 20 + 2 × 1010 = 2040.
    const int top = ReportPreview::PageMargin + index * (m_pageSize.height() + ReportPreview::PageGap);
    return QRect(QPoint(left, top), m_pageSize);
}

QRect ReportPageView::pageRect(int index) const {
    return contentPageRect(index).translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
}

// Finds the page under a viewport point and where on that page it falls, as fractions of the
// page's size.
ReportPageView::Anchor ReportPageView::anchorAt(const QPoint& viewportPoint) const {
    Anchor anchor;
    anchor.viewportPoint = viewportPoint;
    // With no pages, it keeps page 0 and an onPage of (0,0).
    if (m_pageSize.isEmpty() || m_model.pageCount() == 0)
        return anchor;
    // Moves from viewport to content coordinates, with the top margin taken off.
    const int y = viewportPoint.y() + verticalScrollBar()->value() - ReportPreview::PageMargin;
    // The clamp keeps a point in the top margin or below the last page on a real page.
    anchor.page = std::clamp(y / (m_pageSize.height() + ReportPreview::PageGap), 0, m_model.pageCount() - 1);
    const QRect page = pageRect(anchor.page);
    // The fractions go below 0 or above 1 when the point lies on the ground beside or between
    // pages.
    anchor.onPage = QPointF(double(viewportPoint.x() - page.left()) / page.width(),
                            double(viewportPoint.y() - page.top()) / page.height());
    return anchor;
}

// relayout runs on a zoom change and on a resize.
void ReportPageView::relayout() {
    // The anchor is taken before m_pageSize changes, because it must be measured with the old
    // layout.
    const Anchor anchor = m_zoomAnchor ? *m_zoomAnchor : anchorAt(viewport()->rect().center());
    // Only a layout that had pages before keeps its anchor.
    const bool keepAnchor = !m_pageSize.isEmpty();
    m_zoomAnchor.reset();
    const QSizeF size = m_model.pageSizePixels();
    // The model's size is rounded and kept at least 1 pixel, so that divisions by the page size
    // elsewhere never divide by zero.
    m_pageSize = QSize(std::max(1, qRound(size.width())), std::max(1, qRound(size.height())));
    const int pages = m_model.pageCount();
    const int contentWidth = m_pageSize.width() + 2 * ReportPreview::PageMargin;
    // Three pages 1000 high, with a gap of 10 and a margin of 20, give 3000 + 20 + 40 = 3060
    // pixels.
    const int contentHeight =
        pages * m_pageSize.height() + std::max(pages - 1, 0) * ReportPreview::PageGap + 2 * ReportPreview::PageMargin;
    // The maximum is never negative; content smaller than the viewport gives a range of 0 to 0.
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, contentHeight - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    if (keepAnchor && pages > 0) {
        const QRect page = contentPageRect(anchor.page);
        const QPointF onContent(page.left() + anchor.onPage.x() * page.width(),
                                page.top() + anchor.onPage.y() * page.height());
        // Scrolls so that the anchor's spot on its page lands back under the same viewport point;
        // the scroll bars clamp the values to their new ranges.
        scrollTo(qRound(onContent.x()) - anchor.viewportPoint.x(), qRound(onContent.y()) - anchor.viewportPoint.y());
    }
    viewport()->update();
}

// scrollTo saves and restores the flag, so a nested call does not clear it while an outer call is
// still scrolling.
void ReportPageView::scrollTo(int x, int y) {
    const bool wasScrolling = m_scrollingForModel;
    m_scrollingForModel = true;
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
    m_scrollingForModel = wasScrolling;
}

// Scrolls vertically to a page the model asks for, and ignores an index outside the report.
void ReportPageView::showPage(int index) {
    if (index < 0 || index >= m_model.pageCount())
        return;
    // The page's top then sits PageMargin below the viewport's top, and the horizontal position
    // stays as it was.
    scrollTo(horizontalScrollBar()->value(), contentPageRect(index).top() - ReportPreview::PageMargin);
    viewport()->update();
}

// Scrolls to the model's found text only when it is out of sight, and repaints in every case so
// the mark appears or goes away.
void ReportPageView::showFoundItem() {
    const auto& found = m_model.foundItem();
    if (found) {
        const QRect page = contentPageRect(found->page);
        const QRectF units = m_model.foundRect();
        const double zoom = m_model.zoomFactor();
        // foundRect is in page units; multiplying by the zoom gives pixels, measured from the
        // page's corner in content coordinates.
        const QRect item = QRectF(page.left() + units.left() * zoom, page.top() + units.top() * zoom,
                                  units.width() * zoom, units.height() * zoom)
                               .toAlignedRect();
        // The part of the content now shown, in content coordinates.
        const QRect visible(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()), viewport()->size());
        // A text out of sight comes to the middle of the view, a text in sight stays where it is.
        int x = visible.left();
        int y = visible.top();
        // A text even partly above or below the view is centred vertically.
        if (item.top() < visible.top() || item.bottom() > visible.bottom())
            y = item.center().y() - viewport()->height() / 2;
        // Horizontally it scrolls to the smaller of two values: the text's left edge less
        // PageMargin, or the value that centres the text. For a text from 900 to 1500 in a view
        // 400 wide, it takes min(880, 1000) = 880, so the start of a wide text stays in view.
        if (item.left() < visible.left() || item.right() > visible.right())
            x = std::min(item.left() - ReportPreview::PageMargin, item.center().x() - viewport()->width() / 2);
        scrollTo(x, y);
    }
    viewport()->update();
}

// Paints only the pages that meet the dirty rectangle, over the grey ground.
void ReportPageView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), Ground);
    const int pages = m_model.pageCount();
    if (pages == 0 || m_pageSize.isEmpty())
        return;
    const double zoom = m_model.zoomFactor();
    // PreparedPagePainter draws at the device's resolution; the zoom sets how many pixels a screen unit takes.
    const double scaleX = zoom * ReportUnits::PerInch / viewport()->logicalDpiX();
    const double scaleY = zoom * ReportUnits::PerInch / viewport()->logicalDpiY();
    // One page plus the gap after it: the vertical distance from one page's top to the next.
    const int stride = m_pageSize.height() + ReportPreview::PageGap;
    // Turns the dirty rectangle's top into a content offset below the top margin.
    const int top = verticalScrollBar()->value() + event->rect().top() - ReportPreview::PageMargin;
    // Integer division gives the page under that offset; the clamp handles a negative offset in
    // the margin and an offset past the end.
    const int first = std::clamp(top / stride, 0, pages - 1);
    const auto& found = m_model.foundItem();
    for (int index = first; index < pages; ++index) {
        const QRect sheet = pageRect(index);
        // Pages lie in order from top to bottom, so the first page below the dirty area ends the
        // loop.
        if (sheet.top() > event->rect().bottom())
            break;
        paintShadow(painter, sheet);
        painter.fillRect(sheet, Qt::white);
        painter.save();
        // The clip keeps the page's contents off the ground and off the next sheet.
        painter.setClipRect(sheet.intersected(event->rect()));
        painter.translate(sheet.topLeft());
        painter.scale(scaleX, scaleY);
        // Draws this page's prepared contents, with the sheet's top-left as origin and the scale
        // set above.
        PreparedPagePainter::paint(painter, m_model.report(), index);
        painter.restore();
        if (found && found->page == index) {
            const QRectF units = m_model.foundRect();
            // The mark is drawn after restore, in unscaled viewport pixels, so the found rectangle
            // is scaled by the zoom here rather than by the painter.
            const QRectF mark(sheet.left() + units.left() * zoom, sheet.top() + units.top() * zoom,
                              units.width() * zoom, units.height() * zoom);
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(FoundOutline, 1.5));
            painter.setBrush(FoundFill);
            // The mark is 2 pixels wider on each side and 1 pixel taller, so its outline does not
            // cover the text.
            painter.drawRoundedRect(mark.adjusted(-2, -1, 2, 1), 2, 2);
            painter.restore();
        }
    }
}

// Keeps the point at the viewport's top centre in place, then tells the model the new viewport
// size, which may change the zoom in a fitting mode.
void ReportPageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The top of what is shown stays while the window changes its size.
    m_zoomAnchor = anchorAt(QPoint(viewport()->width() / 2, 0));
    m_model.setViewportSize(viewport()->size());
    // If the model's zoomChanged already ran relayout, that call used the anchor and cleared it.
    // Otherwise the anchor is still set, and this relayout recomputes the scroll ranges for the
    // new size.
    if (m_zoomAnchor)
        relayout(); // the zoom did not change with the size, but the room for the pages did
}

// Ctrl with the wheel zooms; without Ctrl, the wheel scrolls as usual.
void ReportPageView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // One step of zoom per notch of the wheel, about the point under the mouse.
    m_wheelZoomAngle += event->angleDelta().y();
    // Deltas are added up until they reach 120, one notch of a standard wheel, so fine-grained
    // wheels and touchpads zoom once per notch's worth and not per event.
    while (std::abs(m_wheelZoomAngle) >= 120) {
        // The anchor is taken again before each step, because the previous step's relayout has
        // already moved the pages.
        m_zoomAnchor = anchorAt(event->position().toPoint());
        if (m_wheelZoomAngle > 0) {
            m_wheelZoomAngle -= 120;
            m_model.zoomIn();
        } else {
            m_wheelZoomAngle += 120;
            m_model.zoomOut();
        }
    }
    // Cleared in case the model did not change the zoom (for example, at a zoom limit), so that a
    // later relayout cannot use a stale anchor.
    m_zoomAnchor.reset();
    // Accepted so that a Ctrl+wheel event does not also scroll.
    event->accept();
}

// The offsets are ignored: the whole viewport is repainted instead of the old pixels being
// shifted.
void ReportPageView::scrollContentsBy(int, int) {
    viewport()->update();
    // Scrolls made by scrollTo for the model are not reported back to it.
    if (m_scrollingForModel || m_model.pageCount() == 0)
        return;
    // The page at a third of the view's height is the one being read; at the very end it is the last one.
    const QScrollBar* bar = verticalScrollBar();
    // At the very bottom, the last page is reported even when it is too short to reach a third of
    // the view's height.
    if (bar->maximum() > 0 && bar->value() == bar->maximum()) {
        m_model.pageScrolledTo(m_model.pageCount() - 1);
        return;
    }
    // With a margin of 20, a gap of 10, pages 1000 high, a view 600 high and a scroll value of
    // 900, this gives 900 + 200 − 20 + 5 = 1085, and 1085 / 1010 is page index 1.
    const int y = bar->value() + viewport()->height() / 3 - ReportPreview::PageMargin + ReportPreview::PageGap / 2;
    m_model.pageScrolledTo(y / (m_pageSize.height() + ReportPreview::PageGap));
}

// A left press starts a drag, remembering the mouse point and the scroll values at that moment.
void ReportPageView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    m_dragStart = event->position().toPoint();
    m_dragScroll = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    viewport()->setCursor(Qt::ClosedHandCursor);
}

void ReportPageView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragStart) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    // The content follows the mouse: moving 30 pixels down lowers the vertical scroll value by 30.
    // These plain setValue calls reach scrollContentsBy, so the model hears of the page change.
    const QPoint moved = event->position().toPoint() - *m_dragStart;
    horizontalScrollBar()->setValue(m_dragScroll.x() - moved.x());
    verticalScrollBar()->setValue(m_dragScroll.y() - moved.y());
}

void ReportPageView::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left release during a drag ends it; other releases go to the base class.
    if (event->button() == Qt::LeftButton && m_dragStart) {
        m_dragStart.reset();
        viewport()->setCursor(Qt::OpenHandCursor);
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}
