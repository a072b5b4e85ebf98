#pragma once

#include "reports/ReportBand.h"
#include "reports/ReportObject.h"
#include "reports/ReportVariable.h"
#include "reports/designer/DesignerProperty.h"
#include "reports/designer/DesignerSelection.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUndoStack>
#include <QVariant>

#include <functional>

class ReportTemplate;

// The template under design with its undo stack and selection: every change the designer makes goes through here
// as one undo step (TemplateEditCommand), and a change that is refused (a name used twice, a group without a
// condition) throws ChvError and leaves the template as it was. The template is the report engine's own, edited in
// place; after every change it is read back from its canonical text, so that what the designer shows is what a
// save writes. Positions and sizes are screen units (ReportUnits), relative to the band.
class DesignerDocument : public QObject {
    Q_OBJECT
public:
    enum class Alignment { Left, Right, Top, Bottom, HorizontalCentre, VerticalCentre, SameWidth, SameHeight };

    // Starts on the template as it is, unchanged and with nothing to undo.
    explicit DesignerDocument(ReportTemplate& reportTemplate, QObject* parent = nullptr);

    ReportTemplate& reportTemplate() { return m_template; }
    const ReportTemplate& reportTemplate() const { return m_template; }
    QUndoStack& undoStack() { return m_undoStack; }

    // The template's file; empty for a report never saved.
    const QString& fileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }
    // Changed since it was opened or last saved (undoing back to that state counts as unchanged).
    bool isModified() const { return !m_undoStack.isClean(); }
    // Reads a template file into the engine's template; nothing to undo afterwards. Throws ChvError when the file
    // cannot be read (the template stays as it was).
    void open(const QString& fileName);
    // Writes the template (it must be valid) to the file, which becomes the document's file; the transient
    // variables are left out. Throws ChvError.
    void saveAs(const QString& fileName);
    // Variables the program set for generating the report that the template's file does not hold (varDateFrom,
    // ...): the preview needs them, the file does not, so a template opened and saved unchanged keeps its bytes.
    const QStringList& transientVariables() const { return m_transientVariables; }
    void setTransientVariables(const QStringList& names) { m_transientVariables = names; }
    // Gives the template the variables it does not have, as transient ones, without an undo step (after open, so
    // that the previous template's program variables serve its preview too).
    void carryVariables(const QList<ReportVariable>& variables);
    // Gives an empty template what a new report starts with: the main report query over TimeHist, its data source
    // and a master data band. Not an undo step; the document counts as unchanged.
    void startNewReport();
    // Forgets the undo steps and marks the template unchanged, after it was replaced from outside.
    void resetHistory();

    // Selection
    const DesignerSelection& selection() const { return m_selection; }
    void setSelection(const DesignerSelection& selection);
    void selectObjects(const QStringList& names);
    void selectBand(const QString& name);
    // The band new objects and pasted ones go on: the selected band, or the band of the first selected object;
    // empty when nothing is selected.
    QString currentBand() const;
    // The band (child bands included) that holds the object; empty when none.
    QString bandOfObject(const QString& objectName) const;

    // Grid: positions snap to multiples of the step (screen units) when snapping is on.
    double gridStep() const { return m_gridStep; }
    void setGridStep(double step) { m_gridStep = step > 0 ? step : m_gridStep; }
    bool snapToGrid() const { return m_snapToGrid; }
    void setSnapToGrid(bool on) { m_snapToGrid = on; }
    double snap(double value) const;

    // Edits: each one undo step, signalled by templateChanged; the new names are returned and selected.
    // A new object of the kind at the rectangle on the band; texts get the text. Pictures are added by addPicture.
    QString addObject(const QString& bandName, ReportObject::Kind kind, const QRectF& rect,
                      const QString& text = QString());
    // A text object printing a field of a data source (dragged from the data tree) with its top left corner at the
    // place; the data source is declared when it was not.
    QString addFieldText(const QString& bandName, const QPointF& place, const QString& dataSource,
                         const QString& field);
    // A text object printing an expression ("varDateFrom", "SUM(...)") as "[expression]".
    QString addExpressionText(const QString& bandName, const QPointF& place, const QString& expression);
    // A picture embedded from the image file's bytes.
    QString addPicture(const QString& bandName, const QRectF& rect, const QByteArray& imageBytes);
    // Moves the selected objects by the distance; with targetBand, onto that band as well. Positions stay at 0 or
    // more. Successive nudges of the same objects (mergeNudges) are one undo step.
    void moveSelection(double dx, double dy, const QString& targetBand = QString(), bool mergeNudges = false);
    // Grows or shrinks the selected objects (width and height stay at 0 or more; lines may be 0 either way).
    void resizeSelection(double dWidth, double dHeight, bool mergeNudges = false);
    void setObjectRect(const QString& objectName, const QRectF& rect);
    void alignSelection(Alignment alignment);
    // Deletes the selected objects, or else the selected band.
    void deleteSelection();
    // The selected objects as text for the clipboard (a template holding them); empty when none is selected.
    QString copySelection() const;
    // Adds the objects of a copied text to the band under new names where theirs are taken, shifted by a grid step
    // while they would lie exactly on objects there. Throws ChvError when the text holds no objects.
    QStringList paste(const QString& text, const QString& bandName);

    // Bands
    // Whether a band of that kind can be added now (one title, page header, summary and page footer each; a detail
    // band needs a master data band; a child band needs a current band without a child).
    bool canAddBand(ReportBand::Kind kind) const;
    // Adds a band at its place in the layout: title first, then the page header; a group header right above the
    // current data band (the group then holds it), a group footer below the current data band and its detail
    // bands, a master data band after the last data band, a detail band below the current or last master data
    // band; the summary and the page footer last. A child band hangs below the current band. Group headers need a
    // condition. Returns the new name.
    QString addBand(ReportBand::Kind kind, const QString& condition = QString());
    // Removes a band with its objects and child bands; removing a group header removes its group footer too.
    void removeBand(const QString& name);
    void setBandHeight(const QString& name, double height);

    // Sets a property (DesignerProperties) of the named objects or bands, as one step. A new name must be an
    // identifier not used by another band or object, and can be given to one target only.
    void setProperty(const QStringList& targets, DesignerProperty property, const QVariant& value);

    // Variables (names without regard to case)
    void setVariable(const QString& name, const QString& value);
    void removeVariable(const QString& name);

    // Runs a change as one undo step: change edits the template (and may set the selection); a change that
    // throws is undone and its error passed on. A change that alters nothing adds no step.
    void edit(const QString& label, const std::function<void()>& change, const QString& mergeKey = QString());

    // Puts the template and selection back to a state (undo and redo do this).
    void restore(const QString& text, const DesignerSelection& selection);

    // A name not used by any band or object: prefix followed by the smallest number from 1 that is free.
    QString uniqueName(const QString& prefix) const;
    // Throws ChvError unless the name can be given to a band or object (identifier, not used by another).
    void checkNewName(const QString& name, const QString& currentName) const;

signals:
    // The template changed (an edit, undo, redo, open); views read it again.
    void templateChanged();
    void selectionChanged();

private:
    ReportObject* object(const QString& name) const;
    ReportBand& band(const QString& name) const;
    QString placeNewObject(ReportBand& band, std::unique_ptr<ReportObject> object);
    // The selection without names that no longer exist.
    void pruneSelection();

    ReportTemplate& m_template;
    QUndoStack m_undoStack;
    DesignerSelection m_selection;
    QString m_fileName;
    QStringList m_transientVariables;
    double m_gridStep;
    bool m_snapToGrid = true;
};
