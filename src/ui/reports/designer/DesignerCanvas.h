#pragma once

#include "reports/ReportBand.h"
#include "reports/ReportObject.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class DesignerDocument;
class UserPrompt;

// The page of the report designer: the bands one below the other across the printable width, each under a caption
// strip with its name, and their objects drawn as they print (PreparedPagePainter), with a grid. The mouse selects
// (click, Shift/Ctrl-click, a rubber band), moves and resizes objects (by their handles) and bands (by their lower
// edge), snapping to the grid; the arrow keys move the selection (Shift: resize). Fields and expressions dropped on
// a band become text objects there. Every change goes through the document as one undo step; while the mouse is
// down the change is only drawn.
class DesignerCanvas : public QWidget {
    Q_OBJECT
public:
    // The mime type of a dragged field ("data source\nfield") and of a dragged expression (its text).
    static const QString FieldMimeType;
    static const QString ExpressionMimeType;

    DesignerCanvas(DesignerDocument& document, UserPrompt& prompt, QWidget* parent = nullptr);

    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // The next click on a band places a new object of this kind there (none: clicks select).
    void setInsertKind(std::optional<ReportObject::Kind> kind);
    std::optional<ReportObject::Kind> insertKind() const { return m_insertKind; }

    // Where a band's objects are drawn, in the canvas's own coordinates; empty when there is no such band.
    QRect bandBody(const QString& bandName) const;
    // Where an object is drawn; empty when there is none.
    QRect objectRect(const QString& objectName) const;

signals:
    // An object was placed in insert mode (the tool bar lets go of its tool).
    void insertFinished();
    // A text object was double-clicked.
    void editTextRequested(const QString& objectName);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct BandPlace {
        QString name;
        ReportBand::Kind kind;
        QString caption;
        QRectF captionRect; // canvas pixels
        QRectF body;        // canvas pixels
    };
    enum class Drag { None, Move, Resize, BandHeight, Rubber };

    void relayout();
    const BandPlace* bandAt(const QPointF& point) const;
    const BandPlace* bandNamed(const QString& name) const;
    // The topmost object under the point; empty when none.
    QString objectAt(const QPointF& point) const;
    QRectF objectRectF(const QString& objectName) const;
    // The handle (0..7, clockwise from the top left) of the single selected object under the point; -1 when none.
    int handleAt(const QPointF& point) const;
    std::vector<QRectF> handles(const QRectF& rect) const;
    // The rectangle of an object in its band's units while a drag changes it.
    QRectF draggedRect(const QString& objectName) const;
    void paintBand(QPainter& painter, const BandPlace& place);
    // Runs a document change, showing its error as a warning.
    void tryEdit(const std::function<void()>& change);
    double toUnits(double pixels) const { return pixels / m_zoom; }

    DesignerDocument& m_document;
    UserPrompt& m_prompt;
    double m_zoom = 1.0;
    std::vector<BandPlace> m_bands;
    std::optional<ReportObject::Kind> m_insertKind;

    Drag m_drag = Drag::None;
    QPointF m_pressPoint;
    QPointF m_dragPoint;
    int m_handle = -1;
    QString m_dragBand;
};
