/*
 * Draws a report template as a column of bands, each a coloured caption strip above a white body,
 * scaled by the zoom, and turns mouse, key and drag-and-drop input into edits on the
 * DesignerDocument. relayout rebuilds m_bands, the on-screen place of every band, whenever the
 * document signals templateChanged or the zoom changes, and every hit test and paint reads that
 * list. Objects are painted by building a one-page PreparedReport per band for
 * PreparedPagePainter, so they look as they print. A press chooses a drag mode kept in m_drag with
 * m_pressPoint and m_dragPoint. Moves only update the preview, and the release commits a single
 * edit through tryEdit.
 */
#include "DesignerCanvas.h"

#include "app/ChvError.h"
#include "app/Messages.h"
#include "reports/ReportLineObject.h"
#include "reports/ReportPictureObject.h"
#include "reports/ReportRectangleObject.h"
#include "reports/ReportTemplate.h"
#include "reports/ReportTextObject.h"
#include "reports/ReportUnits.h"
#include "reports/designer/DesignerDocument.h"
#include "reports/layout/TextMeasurer.h"
#include "reports/prepared/PreparedPagePainter.h"
#include "reports/prepared/PreparedReport.h"
#include "reports/prepared/TextPadding.h"

#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// Screen pixels around the bands; it is also the left x of every caption and body.
constexpr double Margin = 24;
// Pixel height of the caption strip drawn above each band body.
constexpr double CaptionHeight = 18;
// Pixels between a body and the next caption; bandAt counts this gap as part of the band above it.
constexpr double BandGap = 6;
// Side in pixels of the eight square resize handles.
constexpr double HandleSize = 6;
// Pixels above or below a body's bottom edge within which a press starts a band-height drag
// instead of anything else.
constexpr double EdgeGrip = 4;

using Kind = ReportBand::Kind;

// Caption word for each band kind, passed through Translate; the empty string after the switch
// covers only a value outside the enum.
QString kindLabel(Kind kind) {
    switch (kind) {
    case Kind::ReportTitle:
        return Translate(QStringLiteral("Report title"));
    case Kind::PageHeader:
        return Translate(QStringLiteral("Page header"));
    case Kind::GroupHeader:
        return Translate(QStringLiteral("Group header"));
    case Kind::MasterData:
        return Translate(QStringLiteral("Master data"));
    case Kind::DetailData:
        return Translate(QStringLiteral("Detail data"));
    case Kind::GroupFooter:
        return Translate(QStringLiteral("Group footer"));
    case Kind::ReportSummary:
        return Translate(QStringLiteral("Report summary"));
    case Kind::PageFooter:
        return Translate(QStringLiteral("Page footer"));
    case Kind::Child:
        return Translate(QStringLiteral("Child"));
    }
    return QString();
}

// Paired kinds share a colour (title with summary, page header with page footer, group header with
// group footer, master with detail data), so related bands read alike; light grey covers values
// outside the enum.
QColor captionColour(Kind kind) {
    switch (kind) {
    case Kind::ReportTitle:
    case Kind::ReportSummary:
        return QColor(0xdd, 0xe6, 0xd5);
    case Kind::PageHeader:
    case Kind::PageFooter:
        return QColor(0xe4, 0xe4, 0xe4);
    case Kind::GroupHeader:
    case Kind::GroupFooter:
        return QColor(0xf3, 0xe3, 0xc6);
    case Kind::MasterData:
    case Kind::DetailData:
        return QColor(0xd3, 0xe0, 0xf0);
    case Kind::Child:
        return QColor(0xea, 0xe0, 0xee);
    }
    return QColor(Qt::lightGray);
}

// The object as the report prints it, for PreparedPagePainter.
PreparedItemOrigin originOf(const ReportObject& object, const QString& folder) {
    // Only the fields that matter to the object's kind are set; the others stay as the
    // default-constructed origin has them.
    PreparedItemOrigin origin;
    origin.objectName = object.name;
    switch (object.kind()) {
    case ReportObject::Kind::Text: {
        // static_cast depends on kind() agreeing with the object's concrete class.
        const auto& text = static_cast<const ReportTextObject&>(object);
        origin.kind = PreparedItemOrigin::Kind::Text;
        origin.font = text.font;
        origin.color = text.color;
        origin.fill = text.fill;
        origin.horizontalAlignment = text.horizontalAlignment;
        origin.verticalAlignment = text.verticalAlignment;
        origin.frame = text.frame;
        break;
    }
    case ReportObject::Kind::Line: {
        const auto& line = static_cast<const ReportLineObject&>(object);
        origin.kind = PreparedItemOrigin::Kind::Line;
        origin.color = line.color;
        origin.lineWidth = line.lineWidth;
        break;
    }
    case ReportObject::Kind::Rectangle: {
        const auto& rectangle = static_cast<const ReportRectangleObject&>(object);
        origin.kind = PreparedItemOrigin::Kind::Rectangle;
        origin.color = rectangle.color;
        origin.lineWidth = rectangle.lineWidth;
        origin.fill = rectangle.fill;
        break;
    }
    case ReportObject::Kind::Picture: {
        const auto& picture = static_cast<const ReportPictureObject&>(object);
        origin.kind = PreparedItemOrigin::Kind::Picture;
        origin.keepAspectRatio = picture.keepAspectRatio;
        // The image is looked up through the template's folder; only ChvError is caught, so any
        // other exception still leaves the paint.
        try {
            origin.image = picture.image(folder);
        } catch (const ChvError&) {
            // A missing picture is drawn as its outline only.
        }
        break;
    }
    }
    return origin;
}

// A text as the page shows it: a field of a data source by its field name alone ("[ClientID]" for
// "[frxDBDataset1."ClientID"]"), so that the columns of a band can be told apart; the tool tip has the whole text.
QString shownText(const QString& text) {
    // Static, so each pattern is compiled once; the quoted form runs first. A match includes any
    // surrounding angle brackets, so "<frxDBDataset2.Amount>" becomes "Amount", while square
    // brackets stay, as the existing example shows.
    static const QRegularExpression quotedField(QStringLiteral("<?frxDBDataset[12]\\.\"([^\"]*)\">?"));
    static const QRegularExpression plainField(QStringLiteral("<?frxDBDataset[12]\\.([A-Za-z0-9_]+)>?"));
    QString shown = text;
    shown.replace(quotedField, QStringLiteral("\\1"));
    shown.replace(plainField, QStringLiteral("\\1"));
    return shown;
}

// One measurer shared by every band paint, created on first use.
TextMeasurer& measurer() {
    static TextMeasurer shared;
    return shared;
}

} // namespace

// Payloads under this type are UTF-8 text that dropEvent splits on a newline and uses only when it
// gives exactly two parts.
const QString DesignerCanvas::FieldMimeType = QStringLiteral("application/x-chronvale-report-field");
// Payloads under this type are UTF-8 text passed whole to addExpressionText.
const QString DesignerCanvas::ExpressionMimeType = QStringLiteral("application/x-chronvale-report-expression");

// Strong focus lets the arrow, Delete and Escape keys reach keyPressEvent, and mouse tracking lets
// mouseMoveEvent set hover cursors with no button held.
DesignerCanvas::DesignerCanvas(DesignerDocument& document, UserPrompt& prompt, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_prompt(prompt) {
    setObjectName(QStringLiteral("DesignerCanvas"));
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0x9a, 0xa0, 0xa6));
    setPalette(background);
    connect(&m_document, &DesignerDocument::templateChanged, this, &DesignerCanvas::relayout);
    // A selection change only repaints, since it moves no band; qOverload picks the no-argument
    // update among its overloads.
    connect(&m_document, &DesignerDocument::selectionChanged, this, qOverload<>(&QWidget::update));
    // Lays the bands out once so the widget has its size before the first signal arrives.
    relayout();
}

void DesignerCanvas::setZoom(double zoom) {
    // Zoom is kept between a quarter and four times; setZoom(10) gives 4.
    m_zoom = std::clamp(zoom, 0.25, 4.0);
    relayout();
}

void DesignerCanvas::setInsertKind(std::optional<ReportObject::Kind> kind) {
    m_insertKind = kind;
    // The cross cursor marks insert mode, which mousePressEvent ends after one press on a band.
    setCursor(kind ? Qt::CrossCursor : Qt::ArrowCursor);
}

// Stacks every top-level band and then its chain of child bands downward, so a child sits right
// under its parent. Report units become pixels by multiplying by m_zoom: a band 40 units high at
// zoom 1.5 gets a 60 px body, and the next caption starts 66 px below that body's top.
void DesignerCanvas::relayout() {
    m_bands.clear();
    const ReportTemplate& reportTemplate = m_document.reportTemplate();
    const double width = reportTemplate.page().printableSizeUnits().width() * m_zoom;
    double y = Margin;
    for (const auto& top : reportTemplate.bands()) {
        for (const ReportBand* band = top.get(); band; band = band->child.get()) {
            BandPlace place;
            place.name = band->name;
            place.kind = band->kind();
            place.caption = kindLabel(band->kind()) + QStringLiteral(": ") + band->name;
            // Group headers show their condition and data bands their data source after a dash.
            if (band->kind() == Kind::GroupHeader)
                place.caption += QStringLiteral("  \u2014  ") + band->condition;
            else if (band->isDataBand())
                place.caption += QStringLiteral("  \u2014  ") + band->dataSource;
            place.captionRect = QRectF(Margin, y, width, CaptionHeight);
            y += CaptionHeight;
            // A zero-height band still gets a 2 px body so it can be seen and hit.
            place.body = QRectF(Margin, y, width, std::max(band->height * m_zoom, 2.0));
            y += place.body.height() + BandGap;
            m_bands.push_back(place);
        }
    }
    // The widget is sized to the layout, at least 200 px tall so the message for an empty report
    // fits.
    setFixedSize(int(std::ceil(width + 2 * Margin)), int(std::ceil(std::max(y + Margin, 200.0))));
    update();
}

// Bands are tested in layout order and the first whose caption, body and gap below contain the
// point wins. Returned pointers point into m_bands and hold only until the next relayout.
const DesignerCanvas::BandPlace* DesignerCanvas::bandAt(const QPointF& point) const {
    for (const BandPlace& place : m_bands) {
        if (place.captionRect.united(place.body).adjusted(0, 0, 0, BandGap).contains(point))
            return &place;
    }
    return nullptr;
}

// First band place with that name, or null; the pointer lasts only until the next relayout.
const DesignerCanvas::BandPlace* DesignerCanvas::bandNamed(const QString& name) const {
    for (const BandPlace& place : m_bands) {
        if (place.name == name)
            return &place;
    }
    return nullptr;
}

// Gives an empty rectangle for a band not in the layout.
QRect DesignerCanvas::bandBody(const QString& bandName) const {
    const BandPlace* place = bandNamed(bandName);
    return place ? place->body.toRect() : QRect();
}

QRect DesignerCanvas::objectRect(const QString& objectName) const {
    return objectRectF(objectName).toRect();
}

// Object coordinates are in units relative to its band body: with the body at (24, 42), left 10,
// top 5 and zoom 2, the result starts at (44, 52). normalized keeps a negative width or height
// from producing an inverted rectangle. Empty when the object or its band is not laid out.
QRectF DesignerCanvas::objectRectF(const QString& objectName) const {
    const ReportObject* object = m_document.reportTemplate().findObject(objectName);
    const BandPlace* place = bandNamed(m_document.bandOfObject(objectName));
    if (!object || !place)
        return QRectF();
    return QRectF(place->body.left() + object->left * m_zoom, place->body.top() + object->top * m_zoom,
                  object->width * m_zoom, object->height * m_zoom)
        .normalized();
}

QString DesignerCanvas::objectAt(const QPointF& point) const {
    const ReportTemplate& reportTemplate = m_document.reportTemplate();
    // Walks bands and objects from last to first, so the object painted last, which is on top,
    // wins.
    for (auto place = m_bands.rbegin(); place != m_bands.rend(); ++place) {
        const ReportBand* band = reportTemplate.findBand(place->name);
        if (!band)
            continue;
        for (auto object = band->objects.rbegin(); object != band->objects.rend(); ++object) {
            // Three pixels of slack let a zero-height line still be picked.
            if (objectRectF((*object)->name).adjusted(-3, -3, 3, 3).contains(point))
                return (*object)->name;
        }
    }
    return QString();
}

std::vector<QRectF> DesignerCanvas::handles(const QRectF& rect) const {
    // Handle indices run clockwise from the top-left: 0 top-left, 1 top, 2 top-right, 3 right, 4
    // bottom-right, 5 bottom, 6 bottom-left, 7 left. draggedRect and the hover cursors depend on
    // this order.
    const QPointF points[] = {rect.topLeft(),     QPointF(rect.center().x(), rect.top()),
                              rect.topRight(),    QPointF(rect.right(), rect.center().y()),
                              rect.bottomRight(), QPointF(rect.center().x(), rect.bottom()),
                              rect.bottomLeft(),  QPointF(rect.left(), rect.center().y())};
    std::vector<QRectF> result;
    for (const QPointF& point : points)
        result.emplace_back(point.x() - HandleSize / 2, point.y() - HandleSize / 2, HandleSize, HandleSize);
    return result;
}

int DesignerCanvas::handleAt(const QPointF& point) const {
    // Handles exist only when exactly one object is selected.
    if (m_document.selection().objects.size() != 1)
        return -1;
    const std::vector<QRectF> all = handles(objectRectF(m_document.selection().objects.first()));
    for (size_t i = 0; i < all.size(); ++i) {
        // Each handle gets two extra pixels on every side so it is easier to grab.
        if (all[i].adjusted(-2, -2, 2, 2).contains(point))
            return int(i);
    }
    return -1;
}

QRectF DesignerCanvas::draggedRect(const QString& objectName) const {
    const ReportObject* object = m_document.reportTemplate().findObject(objectName);
    // The object is dereferenced unchecked, so the name must be one findObject knows.
    QRectF rect(object->left, object->top, object->width, object->height);
    // Without a resize in progress, or for an object outside the selection, this is the stored
    // rectangle in units.
    if (m_drag != Drag::Resize || !m_document.selection().objects.contains(objectName))
        return rect;
    // Pointer travel is turned from pixels into units before snapping.
    const double dx = toUnits(m_dragPoint.x() - m_pressPoint.x());
    const double dy = toUnits(m_dragPoint.y() - m_pressPoint.y());
    double left = rect.left(), top = rect.top(), right = rect.right(), bottom = rect.bottom();
    // Each handle moves only the edges it touches, and an edge is clamped at the opposite one.
    // With left 10, right 50 and the left handle dragged 60 units right, left becomes
    // min(snap(70), 50) = 50 and the width is 0.
    if (m_handle == 0 || m_handle == 6 || m_handle == 7)
        left = std::min(m_document.snap(left + dx), right);
    if (m_handle == 2 || m_handle == 3 || m_handle == 4)
        right = std::max(m_document.snap(right + dx), left);
    if (m_handle == 0 || m_handle == 1 || m_handle == 2)
        top = std::min(m_document.snap(top + dy), bottom);
    if (m_handle == 4 || m_handle == 5 || m_handle == 6)
        bottom = std::max(m_document.snap(bottom + dy), top);
    return QRectF(std::max(0.0, left), std::max(0.0, top), right - left, bottom - top);
}

void DesignerCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double width = m_document.reportTemplate().page().printableSizeUnits().width() * m_zoom;
    // Only the message is drawn here for an empty report; the selection code below has nothing to
    // draw then.
    if (m_bands.empty()) {
        painter.setPen(Qt::white);
        painter.drawText(QRectF(Margin, Margin, width, 60), Qt::AlignCenter,
                         Translate(QStringLiteral("The report has no bands: add one from the Band menu.")));
    }
    for (const BandPlace& place : m_bands)
        paintBand(painter, place);

    // Selection on top of everything.
    const DesignerSelection& selection = m_document.selection();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const QString& name : selection.objects) {
        QRectF rect = objectRectF(name);
        // m_dragPoint is already snapped by mouseMoveEvent, so the outline shows where the release
        // will place the objects.
        if (m_drag == Drag::Move)
            rect.translate(m_dragPoint - m_pressPoint);
        painter.setPen(QPen(QColor(0x1e, 0x64, 0xc8), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
        // Handles are hidden while moving and when more than one object is selected.
        if (selection.objects.size() == 1 && m_drag != Drag::Move) {
            painter.setPen(QColor(0x1e, 0x64, 0xc8));
            painter.setBrush(Qt::white);
            for (const QRectF& handle : handles(rect))
                painter.drawRect(handle);
        }
    }
    // The rubber band is a translucent rectangle from the press point to the pointer, in either
    // direction.
    if (m_drag == Drag::Rubber) {
        painter.setPen(QPen(QColor(0x1e, 0x64, 0xc8), 1, Qt::DotLine));
        painter.setBrush(QColor(0x1e, 0x64, 0xc8, 30));
        painter.drawRect(QRectF(m_pressPoint, m_dragPoint).normalized());
    }
}

void DesignerCanvas::paintBand(QPainter& painter, const BandPlace& place) {
    const ReportBand* band = m_document.reportTemplate().findBand(place.name);
    if (!band)
        return;
    // A selected band gets a blue caption and a bold caption font.
    const bool selected = m_document.selection().band == place.name;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(place.captionRect, selected ? QColor(0x9c, 0xc0, 0xea) : captionColour(place.kind));
    painter.setPen(QColor(0x30, 0x30, 0x30));
    QFont captionFont = font();
    captionFont.setPointSizeF(8.5);
    captionFont.setBold(selected);
    painter.setFont(captionFont);
    // The text is cut short to the caption width less the 6 px inset on each side.
    painter.drawText(
        place.captionRect.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft,
        painter.fontMetrics().elidedText(place.caption, Qt::ElideRight, int(place.captionRect.width()) - 12));

    QRectF body = place.body;
    // During a height drag the body is previewed with the height the release will store, by the
    // same snap and clamp at zero.
    if (m_drag == Drag::BandHeight && m_dragBand == place.name)
        body.setHeight(std::max(0.0, m_document.snap(band->height + toUnits(m_dragPoint.y() - m_pressPoint.y()))) *
                       m_zoom);
    painter.fillRect(body, Qt::white);
    // The grid, where its points are far enough apart to help.
    const double step = m_document.gridStep() * m_zoom;
    if (m_document.snapToGrid() && step >= 6) {
        painter.setPen(QColor(0xc8, 0xc8, 0xc8));
        for (double y = body.top(); y <= body.bottom(); y += step) {
            for (double x = body.left(); x <= body.right(); x += step)
                painter.drawPoint(QPointF(x, y));
        }
    }
    painter.setPen(QColor(0xa0, 0xa0, 0xa0));
    painter.drawLine(body.bottomLeft(), body.bottomRight());

    // The objects as they print.
    PreparedReport report;
    // A throwaway one-page report carries this band's objects to PreparedPagePainter.
    report.page = m_document.reportTemplate().page();
    report.pages.resize(1);
    std::vector<QRectF> outlines;
    const QString folder = m_document.reportTemplate().folder();
    const QPointF moveOffset = m_drag == Drag::Move ? m_dragPoint - m_pressPoint : QPointF();
    for (const auto& object : band->objects) {
        PreparedItem item;
        // item.origin indexes report.origins, so it is taken before the matching push_back below.
        item.origin = int(report.origins.size());
        // draggedRect supplies the resize preview; selected objects in a move are then shifted by
        // the snapped offset, turned into units.
        QRectF rect = draggedRect(object->name);
        const bool moving = m_drag == Drag::Move && m_document.selection().objects.contains(object->name);
        if (moving)
            rect.translate(toUnits(moveOffset.x()), toUnits(moveOffset.y()));
        item.rect = rect;
        report.origins.push_back(originOf(*object, folder));
        if (const auto* text = dynamic_cast<const ReportTextObject*>(object.get())) {
            item.text = shownText(text->text);
            // Lines are laid out for the width inside the horizontal padding on both sides, never
            // below zero, and clip keeps long text inside its box.
            const double inner = std::max(0.0, rect.width() - 2 * TextPadding::Horizontal);
            item.lines = measurer().layout(item.text, text->font, inner, text->wordWrap).lines;
            item.clip = true;
            if (!text->frame.anySide())
                outlines.push_back(rect.normalized());
        } else if (object->kind() == ReportObject::Kind::Picture) {
            outlines.push_back(rect.normalized());
        }
        report.pages[0].items.push_back(item);
    }
    // The translation and scale line the page painter's drawing up with the body and the zoom;
    // save and restore keep them off the outline drawing below, which works in widget pixels.
    painter.save();
    painter.translate(body.topLeft());
    painter.scale(m_zoom * ReportUnits::PerInch / logicalDpiX(), m_zoom * ReportUnits::PerInch / logicalDpiY());
    PreparedPagePainter::paint(painter, report, 0);
    painter.restore();
    // Texts without a frame and pictures show their box faintly, so that an empty one can still be found.
    painter.setPen(QPen(QColor(0xb4, 0xb4, 0xb4), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    for (const QRectF& outline : outlines)
        painter.drawRect(QRectF(body.left() + outline.left() * m_zoom, body.top() + outline.top() * m_zoom,
                                outline.width() * m_zoom, outline.height() * m_zoom));
}

bool DesignerCanvas::event(QEvent* event) {
    // Every tool-tip event is consumed: over a text object it shows the name and the full text,
    // which shownText shortens on the page, and elsewhere any tip is hidden.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const auto* text =
            dynamic_cast<const ReportTextObject*>(m_document.reportTemplate().findObject(objectAt(help->pos())));
        if (text)
            QToolTip::showText(help->globalPos(), text->name + QStringLiteral(": ") + text->text, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void DesignerCanvas::tryEdit(const std::function<void()>& change) {
    // Only ChvError is caught and shown as a warning box; the event handler then returns normally.
    try {
        change();
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
    }
}

// The checks run in a fixed order: insert mode, resize handle, band bottom edge, object, caption,
// then empty space, which starts a rubber band. Handles come before objects so a press on a
// selected object's handle resizes rather than moves.
void DesignerCanvas::mousePressEvent(QMouseEvent* event) {
    setFocus();
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF point = event->position();
    m_pressPoint = m_dragPoint = point;
    const BandPlace* place = bandAt(point);

    if (m_insertKind) {
        if (!place)
            return;
        const ReportObject::Kind kind = *m_insertKind;
        // The press point becomes unit coordinates in the band, with y clamped at 0 so a press on
        // the caption inserts at the top, and then both are snapped.
        const QPointF local((point.x() - place->body.left()) / m_zoom,
                            std::max(0.0, (point.y() - place->body.top()) / m_zoom));
        const QPointF at(m_document.snap(local.x()), m_document.snap(local.y()));
        const auto cm = [](double value) { return ReportUnits::fromCentimetres(value); };
        tryEdit([&] {
            switch (kind) {
            case ReportObject::Kind::Text:
                m_document.addObject(place->name, kind, QRectF(at, QSizeF(cm(2.5), cm(0.5))));
                break;
            case ReportObject::Kind::Line:
                // A new line has zero height, so it starts horizontal.
                m_document.addObject(place->name, kind, QRectF(at, QSizeF(cm(3), 0)));
                break;
            case ReportObject::Kind::Rectangle:
                m_document.addObject(place->name, kind, QRectF(at, QSizeF(cm(3), cm(1))));
                break;
            case ReportObject::Kind::Picture: {
                const QString file =
                    m_prompt.chooseOpenFile(Translate(QStringLiteral("Picture")), m_document.reportTemplate().folder(),
                                            Translate(QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.gif)")));
                // Cancelling the file dialog adds nothing, but insert mode still ends below.
                if (file.isEmpty())
                    break;
                QFile image(file);
                if (!image.open(QIODevice::ReadOnly))
                    throw ChvError(QStringLiteral("Could not read %1: %2").arg(file, image.errorString()));
                m_document.addPicture(place->name, QRectF(at, QSizeF(cm(2), cm(2))), image.readAll());
                break;
            }
            }
        });
        // Insert mode ends after any press on a band, whether or not an object was added; a press
        // outside all bands keeps it.
        setInsertKind(std::nullopt);
        emit insertFinished();
        return;
    }

    m_handle = handleAt(point);
    if (m_handle >= 0) {
        m_drag = Drag::Resize;
        return;
    }
    // The second test only checks that the pointer lies within the body's width.
    if (place && std::abs(point.y() - place->body.bottom()) <= EdgeGrip &&
        place->body.contains(point.x(), place->body.top())) {
        m_drag = Drag::BandHeight;
        m_dragBand = place->name;
        return;
    }
    const QString hit = objectAt(point);
    // Shift or Ctrl toggles the hit object in the selection and starts no drag.
    const bool adding = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    if (!hit.isEmpty()) {
        QStringList selected = m_document.selection().objects;
        if (adding) {
            if (selected.contains(hit))
                selected.removeAll(hit);
            else
                selected.append(hit);
            m_document.selectObjects(selected);
            return;
        }
        // Pressing an object that is already selected keeps the whole selection, so the group
        // moves together.
        if (!selected.contains(hit))
            m_document.selectObjects({hit});
        m_drag = Drag::Move;
        return;
    }
    if (place && place->captionRect.contains(point)) {
        m_document.selectBand(place->name);
        return;
    }
    // A press on empty body space selects that band, or clears everything outside any band; with
    // Shift or Ctrl the selection is kept so the rubber band can add to it.
    if (!adding) {
        if (place)
            m_document.selectBand(place->name);
        else
            m_document.setSelection(DesignerSelection());
    }
    m_drag = Drag::Rubber;
}

void DesignerCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPointF point = event->position();
    if (m_drag == Drag::None) {
        // Show what a press would do.
        const BandPlace* place = bandAt(point);
        const int handle = handleAt(point);
        Qt::CursorShape shape = m_insertKind ? Qt::CrossCursor : Qt::ArrowCursor;
        // Handles 1 and 5 show a vertical cursor, 3 and 7 a horizontal one, 0 and 4 the top-left
        // to bottom-right diagonal and 2 and 6 the other.
        if (handle >= 0)
            shape = (handle == 1 || handle == 5)   ? Qt::SizeVerCursor
                    : (handle == 3 || handle == 7) ? Qt::SizeHorCursor
                    : (handle == 0 || handle == 4) ? Qt::SizeFDiagCursor
                                                   : Qt::SizeBDiagCursor;
        else if (place && std::abs(point.y() - place->body.bottom()) <= EdgeGrip)
            shape = Qt::SizeVerCursor;
        else if (!objectAt(point).isEmpty())
            shape = Qt::SizeAllCursor;
        setCursor(shape);
        return;
    }
    if (m_drag == Drag::Move) {
        // Snap the first selected object and move the others by as much; the pointer may carry them to another band.
        const QString anchorName = m_document.selection().objects.value(0);
        const ReportObject* anchor = m_document.reportTemplate().findObject(anchorName);
        const BandPlace* from = bandNamed(m_document.bandOfObject(anchorName));
        if (!anchor || !from)
            return;
        const QPointF delta = point - m_pressPoint;
        // With snapping to a 5-unit grid at zoom 1, an anchor at left 10 dragged 7 px lands at 15,
        // so m_dragPoint.x becomes the press x plus 5.
        const double left = m_document.snap(anchor->left + toUnits(delta.x()));
        const BandPlace* target = bandAt(point);
        if (!target)
            target = from;
        // The anchor's new screen top is made relative to the band under the pointer, or its own
        // band when none, then snapped and kept at or below the body top.
        const double absoluteTop = from->body.top() + anchor->top * m_zoom + delta.y();
        const double top = std::max(0.0, m_document.snap(toUnits(absoluteTop - target->body.top())));
        m_dragBand = target->name;
        // m_dragPoint holds the snapped offset from the anchor's old screen position, not the raw
        // pointer, so the paint and the release both reuse it.
        m_dragPoint =
            m_pressPoint + QPointF((left - anchor->left) * m_zoom,
                                   target->body.top() + top * m_zoom - (from->body.top() + anchor->top * m_zoom));
    } else {
        m_dragPoint = point;
    }
    update();
}

void DesignerCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_drag == Drag::None)
        return;
    const Drag drag = m_drag;
    // The mode is cleared before the commit, so the repaint that follows shows no preview.
    m_drag = Drag::None;
    const QPointF moved = m_dragPoint - m_pressPoint;
    switch (drag) {
    case Drag::Move: {
        const QString anchorName = m_document.selection().objects.value(0);
        const ReportObject* anchor = m_document.reportTemplate().findObject(anchorName);
        const BandPlace* from = bandNamed(m_document.bandOfObject(anchorName));
        // A press and release without motion leaves m_dragBand empty, and an unmoved anchor in its
        // own band needs no edit.
        if (!anchor || !from || (moved.isNull() && m_dragBand == from->name) || m_dragBand.isEmpty())
            break;
        const BandPlace* target = bandNamed(m_dragBand);
        const double dx = m_document.snap(anchor->left + toUnits(moved.x())) - anchor->left;
        const double newTop = toUnits(from->body.top() + anchor->top * m_zoom + moved.y() - target->body.top());
        // Rounding to four decimals drops the error left by the pixel-to-unit round trip; dy is
        // measured from the anchor's old top.
        const double dy = std::round(newTop * 10000.0) / 10000.0 - anchor->top;
        // An empty target band name means the objects stay in their own band.
        const QString targetBand = target->name == from->name ? QString() : target->name;
        tryEdit([&] { m_document.moveSelection(dx, dy, targetBand); });
        break;
    }
    case Drag::Resize: {
        const QString name = m_document.selection().objects.value(0);
        // draggedRect applies the resize only while m_drag is Resize, so the mode is set again
        // just for this call.
        m_drag = Drag::Resize;
        const QRectF rect = draggedRect(name);
        m_drag = Drag::None;
        tryEdit([&] { m_document.setObjectRect(name, rect); });
        break;
    }
    case Drag::BandHeight: {
        const ReportBand* band = m_document.reportTemplate().findBand(m_dragBand);
        if (band) {
            // The same snap and clamp as the preview in paintBand, so the stored height matches
            // what was shown.
            const double height = std::max(0.0, m_document.snap(band->height + toUnits(moved.y())));
            tryEdit([&] { m_document.setBandHeight(m_dragBand, height); });
        }
        break;
    }
    case Drag::Rubber: {
        const QRectF area = QRectF(m_pressPoint, m_dragPoint).normalized();
        // A rubber band under 3 px both ways is treated as a click, leaving the selection the
        // press made.
        if (area.width() < 3 && area.height() < 3)
            break;
        QStringList picked = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
                                 ? m_document.selection().objects
                                 : QStringList();
        for (const BandPlace& place : m_bands) {
            const ReportBand* band = m_document.reportTemplate().findBand(place.name);
            for (const auto& object : band->objects) {
                // Objects are picked when they touch the area, with one pixel of slack, not only
                // when fully inside; with Shift or Ctrl they are added to the current selection
                // without duplicates.
                if (area.intersects(objectRectF(object->name).adjusted(-1, -1, 1, 1)) && !picked.contains(object->name))
                    picked.append(object->name);
            }
        }
        // An area that picks nothing leaves the selection as it was.
        if (!picked.isEmpty())
            m_document.selectObjects(picked);
        break;
    }
    case Drag::None:
        break;
    }
    // Cleared so the next move's release can tell whether the pointer moved.
    m_dragBand.clear();
    update();
}

void DesignerCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    const QString hit = objectAt(event->position());
    const ReportObject* object = m_document.reportTemplate().findObject(hit);
    // Only text objects ask for an editor; a double-click elsewhere does nothing.
    if (object && object->kind() == ReportObject::Kind::Text)
        emit editTextRequested(hit);
}

void DesignerCanvas::keyPressEvent(QKeyEvent* event) {
    const DesignerSelection& selection = m_document.selection();
    if (event->key() == Qt::Key_Escape) {
        // Escape first leaves insert mode; only when not inserting does it clear the selection.
        if (m_insertKind) {
            setInsertKind(std::nullopt);
            emit insertFinished();
        } else {
            m_document.setSelection(DesignerSelection());
        }
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        tryEdit([this] { m_document.deleteSelection(); });
        return;
    }
    double dx = 0, dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    default:
        // Keys other than Escape, Delete and the arrows go to the base class.
        QWidget::keyPressEvent(event);
        return;
    }
    if (selection.objects.isEmpty())
        return;
    // By a grid step, or by one unit with Ctrl or without the grid.
    const double step =
        (event->modifiers() & Qt::ControlModifier) || !m_document.snapToGrid() ? 1.0 : m_document.gridStep();
    tryEdit([&] {
        if (event->modifiers() & Qt::ShiftModifier)
            m_document.resizeSelection(dx * step, dy * step, true);
        else
            m_document.moveSelection(dx * step, dy * step, QString(), true);
    });
}

void DesignerCanvas::dragEnterEvent(QDragEnterEvent* event) {
    // Only the two payload types this canvas understands are accepted.
    if (event->mimeData()->hasFormat(FieldMimeType) || event->mimeData()->hasFormat(ExpressionMimeType))
        event->acceptProposedAction();
}

void DesignerCanvas::dragMoveEvent(QDragMoveEvent* event) {
    // The drop is offered only while the pointer is over a band.
    if (bandAt(event->position()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DesignerCanvas::dropEvent(QDropEvent* event) {
    const BandPlace* place = bandAt(event->position());
    if (!place)
        return;
    // The drop point is turned into band units with y clamped at 0 but, unlike an insert, not
    // snapped here.
    const QPointF local((event->position().x() - place->body.left()) / m_zoom,
                        std::max(0.0, (event->position().y() - place->body.top()) / m_zoom));
    const QMimeData* dropped = event->mimeData();
    const QString band = place->name;
    tryEdit([&] {
        if (dropped->hasFormat(FieldMimeType)) {
            const QStringList parts = QString::fromUtf8(dropped->data(FieldMimeType)).split(QLatin1Char('\n'));
            // A field payload that does not split into exactly two lines adds nothing, though the
            // drop is still accepted.
            if (parts.size() == 2)
                m_document.addFieldText(band, local, parts[0], parts[1]);
        } else if (dropped->hasFormat(ExpressionMimeType)) {
            m_document.addExpressionText(band, local, QString::fromUtf8(dropped->data(ExpressionMimeType)));
        }
    });
    event->acceptProposedAction();
    // Focus comes back so the arrow keys act on the new object at once.
    setFocus();
}
