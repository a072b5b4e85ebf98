#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <QPointF>
#include <QRect>

#include <optional>

class ReportPreview;

// The pages of a previewed report, one below the other on a grey ground, each a white sheet with a shadow, drawn
// with PreparedPagePainter at the model's zoom (so texts stay sharp at every zoom). The found text is marked.
// Scrolling tells the model which page is current; Ctrl with the mouse wheel zooms about the mouse pointer, and
// dragging with the left button moves the pages.
class ReportPageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ReportPageView(ReportPreview& model, QWidget* parent = nullptr);

    // The paper of a page (from 0) in the view's viewport coordinates.
    QRect pageRect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // A place on the pages that stays under the same point of the viewport while the zoom changes.
    struct Anchor {
        int page = 0;
        QPointF onPage; // fraction of the page's width and height
        QPoint viewportPoint;
    };

    // Lays the pages out at the model's zoom, keeping the anchor (the viewport's centre unless a zoom by wheel
    // set another) where it was.
    void relayout();
    Anchor anchorAt(const QPoint& viewportPoint) const;
    void showPage(int index);
    void showFoundItem();
    // The paper of a page in content coordinates (before scrolling).
    QRect contentPageRect(int index) const;
    // Sets the scroll bars without telling the model that the user scrolled.
    void scrollTo(int x, int y);

    ReportPreview& m_model;
    // The page size in pixels the scroll bars were last laid out for.
    QSize m_pageSize;
    std::optional<Anchor> m_zoomAnchor;
    bool m_scrollingForModel = false;
    int m_wheelZoomAngle = 0;
    std::optional<QPoint> m_dragStart;
    QPoint m_dragScroll;
};
