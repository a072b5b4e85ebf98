/*
 * Holds a report template being edited in the designer, together with the current selection, and
 * turns each editing action into an undoable step. Every editing method runs its change inside
 * edit. edit snapshots the template's canonical text and the selection before and after the
 * change, and reads the after text back through the template reader. It then pushes a
 * TemplateEditCommand carrying both states. restore is the one path that replaces m_template and
 * emits templateChanged and selectionChanged. open, carryVariables and startNewReport rebuild the
 * template and reset the history instead of pushing a step. New band and object names are chosen
 * and checked against both bands and objects.
 */
#include "reports/designer/DesignerDocument.h"

#include "app/ChvError.h"
#include "reports/ReportLineObject.h"
#include "reports/ReportPictureObject.h"
#include "reports/ReportRectangleObject.h"
#include "reports/ReportTemplate.h"
#include "reports/ReportTemplateReader.h"
#include "reports/ReportTextObject.h"
#include "reports/ReportUnits.h"
#include "reports/designer/DesignerProperties.h"
#include "reports/designer/TemplateEditCommand.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

using Kind = ReportBand::Kind;

// The template stores four decimals; keeping edits there keeps what is shown equal to what is saved.
double rounded(double units) {
    // Rounds to four decimals. For example, 1.23456 becomes round(12345.6) / 10000 = 1.2346.
    return std::round(units * 10000.0) / 10000.0;
}

// Converts centimetres to template units rounded to four decimals; used for default sizes and the
// grid step.
double centimetres(double value) {
    return rounded(ReportUnits::fromCentimetres(value));
}

// Where a band kind goes in the layout: title, page header, the body (groups and data), summary, page footer.
int layoutRank(Kind kind) {
    // Rank 2, the body, covers group headers, data bands, group footers and every other kind.
    // addBand compares ranks to keep this order.
    switch (kind) {
    case Kind::ReportTitle:
        return 0;
    case Kind::PageHeader:
        return 1;
    case Kind::ReportSummary:
        return 3;
    case Kind::PageFooter:
        return 4;
    default:
        return 2;
    }
}

// Kinds a template may hold at most once; canAddBand refuses a second one.
bool isSingleBand(Kind kind) {
    return kind == Kind::ReportTitle || kind == Kind::PageHeader || kind == Kind::ReportSummary ||
           kind == Kind::PageFooter;
}

// Prefixes that uniqueName numbers for new bands, for example MasterData1.
QString namePrefix(Kind kind) {
    switch (kind) {
    case Kind::ReportTitle:
        return QStringLiteral("ReportTitle");
    case Kind::PageHeader:
        return QStringLiteral("PageHeader");
    case Kind::GroupHeader:
        return QStringLiteral("GroupHeader");
    case Kind::MasterData:
        return QStringLiteral("MasterData");
    case Kind::DetailData:
        return QStringLiteral("DetailData");
    case Kind::GroupFooter:
        return QStringLiteral("GroupFooter");
    case Kind::ReportSummary:
        return QStringLiteral("ReportSummary");
    case Kind::PageFooter:
        return QStringLiteral("PageFooter");
    case Kind::Child:
        return QStringLiteral("Child");
    }
    return QStringLiteral("Band");
}

// Prefixes for new objects; text objects are numbered Memo1, Memo2 and so on.
QString objectPrefix(ReportObject::Kind kind) {
    switch (kind) {
    case ReportObject::Kind::Text:
        return QStringLiteral("Memo");
    case ReportObject::Kind::Line:
        return QStringLiteral("Line");
    case ReportObject::Kind::Rectangle:
        return QStringLiteral("Shape");
    case ReportObject::Kind::Picture:
        return QStringLiteral("Picture");
    }
    return QStringLiteral("Object");
}

// Copies through the concrete type so that fields specific to each kind are kept; copy and paste
// both use it.
std::unique_ptr<ReportObject> cloneObject(const ReportObject& object) {
    switch (object.kind()) {
    case ReportObject::Kind::Text:
        return std::make_unique<ReportTextObject>(static_cast<const ReportTextObject&>(object));
    case ReportObject::Kind::Line:
        return std::make_unique<ReportLineObject>(static_cast<const ReportLineObject&>(object));
    case ReportObject::Kind::Rectangle:
        return std::make_unique<ReportRectangleObject>(static_cast<const ReportRectangleObject&>(object));
    case ReportObject::Kind::Picture:
        return std::make_unique<ReportPictureObject>(static_cast<const ReportPictureObject&>(object));
    }
    return nullptr;
}

// Calls visit for every band of the template, child bands after their band.
template <typename Visit> void forEachBand(const ReportTemplate& reportTemplate, Visit visit) {
    for (const auto& top : reportTemplate.bands()) {
        for (ReportBand* band = top.get(); band; band = band->child.get())
            visit(*band);
    }
}

// The place of the top-level band that is or carries the named band; -1 when none.
int topIndexOf(const ReportTemplate& reportTemplate, const QString& name) {
    // Names are matched exactly, case included.
    const auto& bands = reportTemplate.bands();
    for (size_t i = 0; i < bands.size(); ++i) {
        for (const ReportBand* band = bands[i].get(); band; band = band->child.get()) {
            if (band->name == name)
                return int(i);
        }
    }
    return -1;
}

// The place after a band and the detail bands that print below its rows.
size_t afterWithDetails(const ReportTemplate& reportTemplate, size_t index) {
    // For example, with bands [MasterData, DetailData, DetailData, GroupFooter] and index 0, end
    // advances past both detail bands and returns 3, the place before the footer.
    const auto& bands = reportTemplate.bands();
    size_t end = index + 1;
    while (end < bands.size() && bands[end]->kind() == Kind::DetailData)
        ++end;
    return end;
}

} // namespace

// The grid step starts at 0.25 cm in template units.
DesignerDocument::DesignerDocument(ReportTemplate& reportTemplate, QObject* parent)
    : QObject(parent)
    , m_template(reportTemplate)
    , m_gridStep(centimetres(0.25)) {
    // Read back from the canonical text at once, so that the first undo step starts from what a save writes.
    restore(m_template.toText(), DesignerSelection());
}

// Loading comes first, so if it throws, the document keeps its template, file name, variables and
// history.
void DesignerDocument::open(const QString& fileName) {
    ReportTemplate loaded = ReportTemplate::load(fileName);
    m_template = std::move(loaded);
    m_fileName = fileName;
    // Variables carried in earlier belonged to the old template, so they are forgotten.
    m_transientVariables.clear();
    m_selection = DesignerSelection();
    restore(m_template.toText(), DesignerSelection());
    resetHistory();
}

// Adds only the variables the template lacks, leaving existing values alone, and records their
// names as transient. Those names are what saveAs later leaves out. The history is cleared
// afterwards, so the added variables become part of the starting state.
void DesignerDocument::carryVariables(const QList<ReportVariable>& variables) {
    for (const ReportVariable& variable : variables) {
        if (m_template.hasVariable(variable.name))
            continue;
        m_template.setVariable(variable.name, variable.value);
        m_transientVariables.append(variable.name);
    }
    restore(m_template.toText(), m_selection);
    resetHistory();
}

void DesignerDocument::saveAs(const QString& fileName) {
    // With transient variables, a separate copy is read from the canonical text and stripped of
    // them, so the edited template keeps them.
    if (m_transientVariables.isEmpty()) {
        m_template.save(fileName);
    } else {
        ReportTemplate written = ReportTemplateReader::read(m_template.toText());
        for (const QString& name : m_transientVariables)
            written.removeVariable(name);
        written.save(fileName);
    }
    m_fileName = fileName;
    // Marks the current undo position as the saved state.
    m_undoStack.setClean();
}

// Fills in only what is missing: an SQL variable and, for a template without bands, the main data
// source with one master data band 0.6 cm high.
void DesignerDocument::startNewReport() {
    if (!m_template.hasVariable(QStringLiteral("SQL")))
        m_template.setVariable(QStringLiteral("SQL"), QStringLiteral("Select * From TimeHist"));
    if (m_template.bands().empty()) {
        m_template.addDataSource(ReportTemplate::MainDataSource);
        m_template.addBand(Kind::MasterData, uniqueName(namePrefix(Kind::MasterData))).height = centimetres(0.6);
    }
    restore(m_template.toText(), DesignerSelection());
    resetHistory();
}

// Used once a whole new template is in place: no step can undo past it, and the selection drops
// names that no longer exist.
void DesignerDocument::resetHistory() {
    m_undoStack.clear();
    m_undoStack.setClean();
    pruneSelection();
    emit templateChanged();
}

// An object selection wins over a band name given with it, so afterwards at most one of the two is
// set.
void DesignerDocument::setSelection(const DesignerSelection& selection) {
    if (selection == m_selection)
        return;
    m_selection = selection;
    if (!m_selection.objects.isEmpty())
        m_selection.band.clear();
    pruneSelection();
    emit selectionChanged();
}

void DesignerDocument::selectObjects(const QStringList& names) {
    setSelection({names, QString()});
}

void DesignerDocument::selectBand(const QString& name) {
    setSelection({QStringList(), name});
}

// Returns the selected band, else the band of the first selected object, else empty. addBand and
// canAddBand use it to place child, group and data bands.
QString DesignerDocument::currentBand() const {
    if (!m_selection.band.isEmpty())
        return m_selection.band;
    if (!m_selection.objects.isEmpty())
        return bandOfObject(m_selection.objects.first());
    return QString();
}

// Searches every band and child band; the first band holding the name wins, and the result is
// empty when none holds it.
QString DesignerDocument::bandOfObject(const QString& objectName) const {
    QString found;
    forEachBand(m_template, [&](const ReportBand& band) {
        if (found.isEmpty() && band.findObject(objectName))
            found = band.name;
    });
    return found;
}

// With snapping on, a value of 1.3 grid steps becomes exactly 1 step. With snapping off, or with a
// step of zero or less, the value is only rounded to four decimals.
double DesignerDocument::snap(double value) const {
    if (!m_snapToGrid || m_gridStep <= 0)
        return rounded(value);
    return rounded(std::round(value / m_gridStep) * m_gridStep);
}

// When called inside edit, a throw here rolls the template back to its state before the change.
ReportObject* DesignerDocument::object(const QString& name) const {
    ReportObject* found = m_template.findObject(name);
    if (!found)
        throw ChvError(QStringLiteral("The report has no object \"%1\"").arg(name));
    return found;
}

ReportBand& DesignerDocument::band(const QString& name) const {
    ReportBand* found = m_template.findBand(name);
    if (!found)
        throw ChvError(QStringLiteral("The report has no band \"%1\"").arg(name));
    return *found;
}

// Gives the object a fresh name, keeps its position at zero or more, and rounds its width and
// height without clamping them. It then makes the object the only selected one and returns its
// name.
QString DesignerDocument::placeNewObject(ReportBand& target, std::unique_ptr<ReportObject> newObject) {
    newObject->name = uniqueName(objectPrefix(newObject->kind()));
    newObject->left = rounded(std::max(0.0, newObject->left));
    newObject->top = rounded(std::max(0.0, newObject->top));
    newObject->width = rounded(newObject->width);
    newObject->height = rounded(newObject->height);
    const QString name = newObject->name;
    target.objects.push_back(std::move(newObject));
    m_selection = {{name}, QString()};
    return name;
}

QString DesignerDocument::addObject(const QString& bandName, ReportObject::Kind kind, const QRectF& rect,
                                    const QString& text) {
    QString name;
    // name is filled in by the lambda that edit runs; if the step throws, addObject throws as
    // well.
    edit(tr("Add object"), [&] {
        std::unique_ptr<ReportObject> created;
        switch (kind) {
        case ReportObject::Kind::Text: {
            auto textObject = std::make_unique<ReportTextObject>();
            textObject->text = text;
            created = std::move(textObject);
            break;
        }
        case ReportObject::Kind::Line:
            created = std::make_unique<ReportLineObject>();
            break;
        case ReportObject::Kind::Rectangle:
            created = std::make_unique<ReportRectangleObject>();
            break;
        case ReportObject::Kind::Picture:
            // Pictures are added through addPicture, which receives the image bytes.
            throw ChvError(QStringLiteral("A picture needs an image"));
        }
        created->left = rect.left();
        created->top = rect.top();
        created->width = rect.width();
        created->height = rect.height();
        name = placeNewObject(band(bandName), std::move(created));
    });
    return name;
}

QString DesignerDocument::addFieldText(const QString& bandName, const QPointF& place, const QString& dataSource,
                                       const QString& field) {
    // Quoted, so that a field whose name holds blanks reads as well.
    const QString written = QStringLiteral("\"%1\"").arg(field);
    QString name;
    edit(tr("Add field"), [&] {
        // Adding the data source is part of the same step, so an undo also removes it if this step
        // added it.
        m_template.addDataSource(dataSource);
        auto text = std::make_unique<ReportTextObject>();
        // For example, data source Orders and field Cust Name give the text [Orders."Cust Name"].
        text->text = QStringLiteral("[%1.%2]").arg(dataSource, written);
        text->left = snap(place.x());
        text->top = snap(place.y());
        // A new field text is 2.5 cm wide and 0.5 cm high; an expression text is 3 cm wide.
        text->width = centimetres(2.5);
        text->height = centimetres(0.5);
        name = placeNewObject(band(bandName), std::move(text));
    });
    return name;
}

QString DesignerDocument::addExpressionText(const QString& bandName, const QPointF& place, const QString& expression) {
    QString name;
    edit(tr("Add expression"), [&] {
        auto text = std::make_unique<ReportTextObject>();
        text->text = QStringLiteral("[%1]").arg(expression);
        text->left = snap(place.x());
        text->top = snap(place.y());
        text->width = centimetres(3);
        text->height = centimetres(0.5);
        name = placeNewObject(band(bandName), std::move(text));
    });
    return name;
}

QString DesignerDocument::addPicture(const QString& bandName, const QRectF& rect, const QByteArray& imageBytes) {
    QString name;
    edit(tr("Add picture"), [&] {
        auto picture = std::make_unique<ReportPictureObject>();
        picture->embedded = imageBytes;
        // The bytes must decode to an image; otherwise the step throws and edit restores the
        // template.
        if (picture->image(QString()).isNull())
            throw ChvError(QStringLiteral("The file holds no image"));
        picture->left = rect.left();
        picture->top = rect.top();
        picture->width = rect.width();
        picture->height = rect.height();
        name = placeNewObject(band(bandName), std::move(picture));
    });
    return name;
}

// Moves every selected object by dx and dy, keeping positions at zero or more. When targetBand
// names another band, objects are also moved into it. The key is the same for repeated moves of
// the same selection and empty without mergeNudges; it goes to TemplateEditCommand as its merge
// key.
void DesignerDocument::moveSelection(double dx, double dy, const QString& targetBand, bool mergeNudges) {
    if (m_selection.objects.isEmpty())
        return;
    const QString key = mergeNudges ? QStringLiteral("move:") + m_selection.objects.join(u',') : QString();
    edit(
        tr("Move"),
        [&] {
            // band throws for an unknown target name, which undoes every move already made in this
            // step.
            ReportBand* target = targetBand.isEmpty() ? nullptr : &band(targetBand);
            for (const QString& name : m_selection.objects) {
                ReportObject* moved = object(name);
                moved->left = rounded(std::max(0.0, moved->left + dx));
                moved->top = rounded(std::max(0.0, moved->top + dy));
                // The band is looked up per object, because selected objects may sit in different
                // bands.
                ReportBand& from = band(bandOfObject(name));
                if (!target || target == &from)
                    continue;
                const auto at = std::find_if(from.objects.begin(), from.objects.end(),
                                             [moved](const auto& held) { return held.get() == moved; });
                // The owning pointer moves into the target before its emptied slot is erased from
                // the source, so the object is never destroyed.
                target->objects.push_back(std::move(*at));
                from.objects.erase(at);
            }
        },
        key);
}

void DesignerDocument::resizeSelection(double dWidth, double dHeight, bool mergeNudges) {
    if (m_selection.objects.isEmpty())
        return;
    const QString key = mergeNudges ? QStringLiteral("size:") + m_selection.objects.join(u',') : QString();
    edit(
        tr("Resize"),
        [&] {
            for (const QString& name : m_selection.objects) {
                ReportObject* resized = object(name);
                // Only lines may get a negative width or height; other objects stop at zero.
                const bool line = resized->kind() == ReportObject::Kind::Line;
                resized->width = rounded(line ? resized->width + dWidth : std::max(0.0, resized->width + dWidth));
                resized->height = rounded(line ? resized->height + dHeight : std::max(0.0, resized->height + dHeight));
            }
        },
        key);
}

// Sets position and size in one step. The position is clamped at zero; the size is only rounded.
void DesignerDocument::setObjectRect(const QString& objectName, const QRectF& rect) {
    edit(tr("Resize"), [&] {
        ReportObject* changed = object(objectName);
        changed->left = rounded(std::max(0.0, rect.left()));
        changed->top = rounded(std::max(0.0, rect.top()));
        changed->width = rounded(rect.width());
        changed->height = rounded(rect.height());
    });
}

// With fewer than two selected objects there is nothing to align.
void DesignerDocument::alignSelection(Alignment alignment) {
    if (m_selection.objects.size() < 2)
        return;
    edit(tr("Align"), [&] {
        // The first selected object is the anchor and does not move. For example, Right with an
        // anchor at left 2 and width 3, and an object of width 1, sets the object's left to 2 + 3
        // - 1 = 4.
        const ReportObject* anchor = object(m_selection.objects.first());
        for (qsizetype i = 1; i < m_selection.objects.size(); ++i) {
            ReportObject* aligned = object(m_selection.objects[i]);
            switch (alignment) {
            case Alignment::Left:
                aligned->left = anchor->left;
                break;
            case Alignment::Right:
                aligned->left = rounded(std::max(0.0, anchor->left + anchor->width - aligned->width));
                break;
            case Alignment::Top:
                aligned->top = anchor->top;
                break;
            case Alignment::Bottom:
                aligned->top = rounded(std::max(0.0, anchor->top + anchor->height - aligned->height));
                break;
            case Alignment::HorizontalCentre:
                aligned->left = rounded(std::max(0.0, anchor->left + (anchor->width - aligned->width) / 2));
                break;
            case Alignment::VerticalCentre:
                aligned->top = rounded(std::max(0.0, anchor->top + (anchor->height - aligned->height) / 2));
                break;
            case Alignment::SameWidth:
                aligned->width = anchor->width;
                break;
            case Alignment::SameHeight:
                aligned->height = anchor->height;
                break;
            }
        }
    });
}

// With no objects selected, a selected band is deleted instead, through removeBand's own step.
void DesignerDocument::deleteSelection() {
    if (m_selection.objects.isEmpty()) {
        if (!m_selection.band.isEmpty())
            removeBand(m_selection.band);
        return;
    }
    edit(tr("Delete"), [&] {
        for (const QString& name : m_selection.objects) {
            ReportBand& from = band(bandOfObject(name));
            // Each object is erased from whichever band currently holds it, which destroys it.
            std::erase_if(from.objects, [&name](const auto& held) { return held->name == name; });
        }
        m_selection = DesignerSelection();
    });
}

// Returns an empty text when nothing is selected. Selected names that no longer resolve are
// skipped.
QString DesignerDocument::copySelection() const {
    if (m_selection.objects.isEmpty())
        return QString();
    // A template of one band holding copies of the objects: the clipboard text is readable by the template reader.
    ReportTemplate clip;
    clip.addDataSource(ReportTemplate::MainDataSource);
    ReportBand& holder = clip.addBand(Kind::MasterData, QStringLiteral("Clipboard"));
    for (const QString& name : m_selection.objects) {
        if (const ReportObject* copied = m_template.findObject(name))
            holder.objects.push_back(cloneObject(*copied));
    }
    return clip.toText();
}

// Any template text is accepted, and objects from all of its bands and child bands are pasted into
// the one target band.
QStringList DesignerDocument::paste(const QString& text, const QString& bandName) {
    ReportTemplate clip;
    try {
        clip = ReportTemplateReader::read(text);
    } catch (const ChvError&) {
        throw ChvError(QStringLiteral("The clipboard holds no report objects"));
    }
    std::vector<const ReportObject*> pasted;
    forEachBand(clip, [&](const ReportBand& held) {
        for (const auto& copied : held.objects)
            pasted.push_back(copied.get());
    });
    if (pasted.empty())
        throw ChvError(QStringLiteral("The clipboard holds no report objects"));
    QStringList names;
    edit(tr("Paste"), [&] {
        ReportBand& target = band(bandName);
        // Shift while a copy would cover an object of the band exactly, so that the pasted objects can be seen.
        double shift = 0;
        // True when some copy, at this offset, would land exactly on the position of an object
        // already in the target band.
        const auto covers = [&](double offset) {
            for (const ReportObject* copied : pasted) {
                for (const auto& present : target.objects) {
                    if (present->left == rounded(copied->left + offset) &&
                        present->top == rounded(copied->top + offset))
                        return true;
                }
            }
            return false;
        };
        // Tries up to 50 grid steps, applied to left and top alike. For example, a copy at (1, 1)
        // over an original still at (1, 1) moves to (1 + step, 1 + step) if that spot is free.
        for (int tries = 0; tries < 50 && covers(shift); ++tries)
            shift += m_gridStep;
        for (const ReportObject* copied : pasted) {
            std::unique_ptr<ReportObject> added = cloneObject(*copied);
            added->left += shift;
            added->top += shift;
            // placeNewObject adds each copy to the template before the next name is chosen, so
            // pasted copies never share a name.
            names.append(placeNewObject(target, std::move(added)));
        }
        m_selection = {names, QString()};
    });
    return names;
}

// A single kind is allowed only when none exists yet; a detail band or group footer needs some
// master data band; a child band needs a current band without a child. Every other kind is always
// allowed.
bool DesignerDocument::canAddBand(ReportBand::Kind kind) const {
    if (isSingleBand(kind)) {
        return std::none_of(m_template.bands().begin(), m_template.bands().end(),
                            [kind](const auto& present) { return present->kind() == kind; });
    }
    if (kind == Kind::DetailData || kind == Kind::GroupFooter) {
        return std::any_of(m_template.bands().begin(), m_template.bands().end(),
                           [](const auto& present) { return present->kind() == Kind::MasterData; });
    }
    if (kind == Kind::Child) {
        const ReportBand* current = m_template.findBand(currentBand());
        return current && !current->child;
    }
    return true;
}

QString DesignerDocument::addBand(ReportBand::Kind kind, const QString& condition) {
    if (!canAddBand(kind)) {
        throw ChvError(kind == Kind::Child  ? QStringLiteral("Select a band without a child band first")
                       : isSingleBand(kind) ? QStringLiteral("The report has a band of this kind already")
                                            : QStringLiteral("A detail band or group footer needs a master data band"));
    }
    // A group header must carry a condition; blank text counts as none.
    if (kind == Kind::GroupHeader && condition.trimmed().isEmpty())
        throw ChvError(QStringLiteral("A group header needs a condition"));
    QString name;
    edit(tr("Add band"), [&] {
        name = uniqueName(namePrefix(kind));
        auto added = std::make_unique<ReportBand>(kind);
        added->name = name;
        // Single bands and child bands start 1 cm high, all others 0.6 cm.
        added->height = centimetres(isSingleBand(kind) || kind == Kind::Child ? 1.0 : 0.6);
        added->condition = condition.trimmed();
        if (kind == Kind::MasterData)
            added->dataSource = ReportTemplate::MainDataSource;
        if (kind == Kind::DetailData)
            added->dataSource = ReportTemplate::DetailDataSource;
        if (added->isDataBand())
            m_template.addDataSource(added->dataSource);
        if (kind == Kind::Child) {
            // A child band hangs below the current band and is not placed in the top-level list.
            band(currentBand()).child = std::move(added);
            m_selection = {QStringList(), name};
            return;
        }
        const auto& bands = m_template.bands();
        const int current = topIndexOf(m_template, currentBand());
        // currentInBody tells whether the selection lies in a body band, which steers where group
        // headers, group footers and detail bands go.
        const bool currentInBody = current >= 0 && layoutRank(bands[size_t(current)]->kind()) == 2;
        size_t place = bands.size();
        // By default a band goes after every band of its rank or an earlier one.
        for (size_t i = 0; i < bands.size(); ++i) {
            // For example, with [PageHeader, MasterData, PageFooter], a ReportSummary (rank 3)
            // stops at PageFooter (rank 4) and goes to place 2.
            if (layoutRank(bands[i]->kind()) > layoutRank(kind)) {
                place = i;
                break;
            }
        }
        const auto lastOf = [&](Kind wanted) {
            int last = -1;
            for (size_t i = 0; i < bands.size(); ++i) {
                if (bands[i]->kind() == wanted)
                    last = int(i);
            }
            return last;
        };
        // A group header goes just before the current body band, or else before the last master
        // data band.
        if (kind == Kind::GroupHeader && currentInBody) {
            place = size_t(current);
        } else if (kind == Kind::GroupHeader) {
            const int master = lastOf(Kind::MasterData);
            if (master >= 0)
                place = size_t(master);
        } else if (kind == Kind::GroupFooter || kind == Kind::DetailData) {
            // Footers and detail bands go after the anchor and its detail bands. The anchor is the
            // current data band when one is selected, otherwise the last master data band. With
            // neither, the place found by rank stays.
            int anchor = currentInBody && bands[size_t(current)]->isDataBand() ? current : lastOf(Kind::MasterData);
            if (kind == Kind::DetailData && anchor >= 0) {
                // Below the master band's last detail band.
                place = afterWithDetails(m_template, size_t(anchor));
            } else if (anchor >= 0) {
                place = afterWithDetails(m_template, size_t(anchor));
            }
        }
        m_template.insertBand(place, std::move(added));
        m_selection = {QStringList(), name};
    });
    return name;
}

// A child band is unlinked from its parent, and the bands below it move up. A top-level group
// header also takes its group footer with it.
void DesignerDocument::removeBand(const QString& name) {
    edit(tr("Delete band"), [&] {
        const int index = topIndexOf(m_template, name);
        if (index < 0)
            throw ChvError(QStringLiteral("The report has no band \"%1\"").arg(name));
        ReportBand* top = m_template.bands()[size_t(index)].get();
        if (top->name != name) {
            // A child band: the bands hanging below it move up to its parent.
            for (ReportBand* parent = top; parent->child; parent = parent->child.get()) {
                if (parent->child->name == name) {
                    parent->child = std::move(parent->child->child);
                    break;
                }
            }
        } else {
            const ReportBand* footer = top->kind() == Kind::GroupHeader ? m_template.groupFooterOf(*top) : nullptr;
            const QString footerName = footer ? footer->name : QString();
            m_template.takeBand(size_t(index));
            // The footer's index is looked up afresh, because taking out the header shifts the
            // places after it by one.
            if (!footerName.isEmpty())
                m_template.takeBand(size_t(topIndexOf(m_template, footerName)));
        }
        m_selection = DesignerSelection();
    });
}

// A negative height is raised to zero.
void DesignerDocument::setBandHeight(const QString& name, double height) {
    edit(tr("Band height"), [&] { band(name).height = rounded(std::max(0.0, height)); });
}

// A target found among the objects is changed as an object; any other name is taken as a band, and
// band throws if none exists. A rename is checked before the step and is allowed for one target
// only.
void DesignerDocument::setProperty(const QStringList& targets, DesignerProperty property, const QVariant& value) {
    if (targets.isEmpty())
        return;
    if (property == DesignerProperty::Name) {
        if (targets.size() != 1)
            throw ChvError(QStringLiteral("Only one object at a time can be renamed"));
        checkNewName(value.toString(), targets.first());
    }
    edit(DesignerProperties::label(property), [&] {
        for (const QString& target : targets) {
            if (ReportObject* changed = m_template.findObject(target))
                DesignerProperties::apply(*changed, property, value);
            else
                DesignerProperties::apply(band(target), property, value);
            // Setting a data source also adds it to the template within the same step.
            if (property == DesignerProperty::DataSource)
                m_template.addDataSource(value.toString().trimmed());
        }
        if (property == DesignerProperty::Name) {
            // The selection follows the renamed object or band.
            if (m_selection.objects.contains(targets.first()))
                m_selection.objects.replace(m_selection.objects.indexOf(targets.first()), value.toString());
            if (m_selection.band == targets.first())
                m_selection.band = value.toString();
        }
    });
}

void DesignerDocument::setVariable(const QString& name, const QString& value) {
    // Refuses the empty name, names with surrounding blanks, and names holding any of [ ] < > " '.
    static const QRegularExpression allowed(QStringLiteral("^[^\\[\\]<>\"']+$"));
    if (name.trimmed() != name || !allowed.match(name).hasMatch())
        throw ChvError(QStringLiteral("\"%1\" cannot be the name of a variable").arg(name));
    edit(tr("Variable"), [&] { m_template.setVariable(name, value); });
}

void DesignerDocument::removeVariable(const QString& name) {
    edit(tr("Delete variable"), [&] { m_template.removeVariable(name); });
}

// Runs change between two snapshots. A throw from change restores the before state and rethrows.
// The after text is then read back; if it does not read, the before state returns and the error
// passes on. An unchanged text pushes no step and only signals a changed selection.
void DesignerDocument::edit(const QString& label, const std::function<void()>& change, const QString& mergeKey) {
    TemplateEditCommand::State before{m_template.toText(), m_selection};
    try {
        change();
    } catch (...) {
        restore(before.text, before.selection);
        throw;
    }
    TemplateEditCommand::State after{m_template.toText(), m_selection};
    // Read back what a save would write, and check that it reads: a change the format cannot hold is refused.
    try {
        restore(after.text, after.selection);
    } catch (const ChvError&) {
        restore(before.text, before.selection);
        throw;
    }
    if (after.text == before.text) {
        if (!(after.selection == before.selection))
            emit selectionChanged();
        return;
    }
    // The command receives both snapshots and the merge key.
    m_undoStack.push(new TemplateEditCommand(*this, label, std::move(before), std::move(after), mergeKey));
}

// Replaces the template with one read from text and gives it the current template's folder. If
// reading throws, nothing has changed yet.
void DesignerDocument::restore(const QString& text, const DesignerSelection& selection) {
    const QString folder = m_template.folder();
    ReportTemplate restored = ReportTemplateReader::read(text);
    restored.setFolder(folder);
    m_template = std::move(restored);
    // Compared before the assignment, so selectionChanged fires only when the selection passed in
    // differs from the current one.
    const bool selectionChanges = !(selection == m_selection);
    m_selection = selection;
    pruneSelection();
    emit templateChanged();
    if (selectionChanges)
        emit selectionChanged();
}

// Counts up from 1 until the name is free among both bands and objects. For example, with Memo1
// and Memo2 present, the prefix Memo gives Memo3.
QString DesignerDocument::uniqueName(const QString& prefix) const {
    for (int number = 1;; ++number) {
        const QString name = prefix + QString::number(number);
        if (!m_template.findBand(name) && !m_template.findObject(name))
            return name;
    }
}

// Keeping the current name is allowed; any other name already taken by a band or an object is
// refused.
void DesignerDocument::checkNewName(const QString& name, const QString& currentName) const {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(name).hasMatch())
        throw ChvError(
            QStringLiteral("The name \"%1\" may hold only letters, digits and \"_\" and not start with a digit")
                .arg(name));
    if (name != currentName && (m_template.findBand(name) || m_template.findObject(name)))
        throw ChvError(QStringLiteral("The name \"%1\" is used already").arg(name));
}

// Drops selected names that no longer exist, as happens after restores and deletions.
void DesignerDocument::pruneSelection() {
    m_selection.objects.removeIf([this](const QString& name) { return !m_template.findObject(name); });
    if (!m_selection.band.isEmpty() && !m_template.findBand(m_selection.band))
        m_selection.band.clear();
}
