/*
 * Builds a panel of a title row with three tool buttons above a drag tree, and fills the tree from
 * the document's template variables, the designer's program and page/line value lists, the
 * engine's user functions and a fixed table of built-in functions. refresh runs once at
 * construction and again on every templateChanged of the document, rebuilding the whole tree and
 * restoring the current template variable by name. The add, edit and remove handlers only call the
 * document's setVariable and removeVariable and never touch the tree; it is rebuilt through that
 * signal. Template variable entries carry their name under VariableRole, which is how
 * currentVariable and the double-click handler tell them apart from every other entry.
 */
#include "DesignerVariablesPanel.h"

#include "DesignerDragTree.h"
#include "app/ChvError.h"
#include "app/Messages.h"
#include "reports/ReportTemplate.h"
#include "reports/designer/DesignerDocument.h"
#include "reports/designer/TfrmReportDesigner.h"
#include "reports/engine/ReportEngine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Item data role holding a template variable's name; only entries of the template's own variables
// set it, so an empty value marks headers, program values and functions.
constexpr int VariableRole = Qt::UserRole + 3;

// The functions of the expression language, with what they give.
const std::pair<const char*, const char*> BuiltinFunctions[] = {
    {"SUM(x, Band)", "the sum of x over the rows of the band"},
    {"AVG(x, Band)", "the average of x over the rows of the band"},
    {"MIN(x, Band)", "the smallest value of x over the rows of the band"},
    {"MAX(x, Band)", "the largest value of x over the rows of the band"},
    {"COUNT(Band)", "the number of rows of the band"},
    {"IIF(condition, then, else)", "then when the condition holds, else otherwise"},
    {"ROUND(x, decimals)", "x rounded, halves away from zero"},
    {"TRUNC(x)", "the whole part of x"},
    {"ABS(x)", "the absolute value of x"},
    {"LENGTH(s)", "the length of a text"},
    {"COPY(s, index, count)", "part of a text"},
    {"POS(part, s)", "the position of a part in a text (0 when absent)"},
    {"UPPERCASE(s)", "the text in capitals"},
    {"LOWERCASE(s)", "the text in small letters"},
    {"TRIM(s)", "the text without leading and trailing blanks"},
    {"STR(x)", "a number as text"},
    {"FORMATFLOAT(pattern, x)", "a number by a number pattern"},
    {"FORMATDATETIME(pattern, d)", "a date-time by format letters"},
    {"DATETOSTR(d)", "the date in the short date format"},
    {"YEAROF(d)", "the year of a date"},
    {"MONTHOF(d)", "the month of a date"},
    {"DAYOF(d)", "the day of a date"},
    {"DAYOFWEEK(d)", "the day of the week (1 is Sunday)"},
};

} // namespace

DesignerVariablesPanel::DesignerVariablesPanel(DesignerDocument& document, ReportEngine& engine, UserPrompt& prompt,
                                               QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_engine(engine)
    , m_prompt(prompt) {
    setObjectName(QStringLiteral("DesignerVariablesPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* head = new QHBoxLayout;
    auto* title = new QLabel(Translate(QStringLiteral("Variables and functions")), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    head->addWidget(title, 1);
    const auto button = [&](const char* name, const char* text, const char* tip) {
        auto* tool = new QToolButton(this);
        tool->setObjectName(QLatin1String(name));
        tool->setText(Translate(QString::fromUtf8(text)));
        tool->setToolTip(Translate(QLatin1String(tip)));
        head->addWidget(tool);
        return tool;
    };
    connect(button("btnAddVariable", "+", "Add a report variable"), &QToolButton::clicked, this,
            &DesignerVariablesPanel::addVariable);
    connect(button("btnEditVariable", "Edit", "Change the value of the report variable"), &QToolButton::clicked, this,
            &DesignerVariablesPanel::editVariable);
    connect(button("btnRemoveVariable", "\u2212", "Remove the report variable"), &QToolButton::clicked, this,
            &DesignerVariablesPanel::removeVariable);
    layout->addLayout(head);
    m_tree = new DesignerDragTree(this);
    m_tree->setObjectName(QStringLiteral("tvVariables"));
    layout->addWidget(m_tree, 1);
    // A double click edits only entries of template variables; other entries have no VariableRole
    // value and are ignored.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (!item->data(0, VariableRole).toString().isEmpty())
            editVariable();
    });
    connect(&m_document, &DesignerDocument::templateChanged, this, &DesignerVariablesPanel::refresh);
    refresh();
}

void DesignerVariablesPanel::refresh() {
    // Read before clear(), which deletes the items, so the selection can be restored by name after
    // the rebuild.
    const QString current = currentVariable();
    m_tree->clear();
    const auto section = [this](const QString& text) {
        auto* top = new QTreeWidgetItem(m_tree, {text});
        // Section headers are enabled but not selectable and carry no VariableRole, so they never
        // count as a variable.
        top->setFlags(Qt::ItemIsEnabled);
        top->setExpanded(true);
        return top;
    };
    // An entry with an expression stores it under the drag tree's ExpressionRole and can be
    // dragged onto a band; one without it can only be selected, and its tool tip is its sole extra
    // text.
    const auto entry = [](QTreeWidgetItem* parent, const QString& text, const QString& expression, const QString& tip) {
        auto* item = new QTreeWidgetItem(parent, {text});
        if (!expression.isEmpty()) {
            item->setData(0, DesignerDragTree::ExpressionRole, expression);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        } else {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
        item->setToolTip(0, tip);
        return item;
    };

    QTreeWidgetItem* own = section(Translate(QStringLiteral("Report variables")));
    // Variables with these names, compared without regard to case, hold statements rather than
    // printable values, so their entries get no drag expression and cannot be dropped onto a band.
    static const QStringList programsOwn = {QStringLiteral("SQL"), QStringLiteral("SubSQL"), QStringLiteral("Invoice"),
                                            QStringLiteral("Timesheet")};
    for (const ReportVariable& variable : m_document.reportTemplate().variables()) {
        const bool statement = programsOwn.contains(variable.name, Qt::CaseInsensitive);
        // Whitespace is collapsed and the value cut to 60 characters, so a two-line value "a"
        // newline "  b" shows as "Name = a b"; the full value stays in the tool tip.
        const QString shown = variable.name + QStringLiteral(" = ") + variable.value.simplified().left(60);
        QTreeWidgetItem* item =
            entry(own, shown, statement ? QString() : QStringLiteral("<%1>").arg(variable.name), variable.value);
        item->setData(0, VariableRole, variable.name);
        // The match is case-sensitive, so the restored entry is the one with exactly the
        // remembered name.
        if (variable.name == current)
            m_tree->setCurrentItem(item);
    }
    QTreeWidgetItem* program = section(Translate(QStringLiteral("Set by the program")));
    // Program and page/line values drag as their name exactly as the designer lists it.
    for (const QString& name : TfrmReportDesigner::programVariables())
        entry(program, name, name, QString());
    QTreeWidgetItem* system = section(Translate(QStringLiteral("Page and line")));
    for (const QString& name : TfrmReportDesigner::systemValues())
        entry(system, name, name, QString());
    QTreeWidgetItem* userFunctions = section(Translate(QStringLiteral("User functions")));
    // User functions and built-ins get no expression, so they are shown for reference with their
    // description as tool tip and cannot be dragged.
    for (const auto& declaration : m_engine.userFunctions().declarations())
        entry(userFunctions, declaration.declaration, QString(), declaration.description);
    QTreeWidgetItem* functions = section(Translate(QStringLiteral("Functions")));
    // The built-in functions start collapsed, unlike the other sections.
    functions->setExpanded(false);
    for (const auto& [signature, description] : BuiltinFunctions)
        entry(functions, QLatin1String(signature), QString(), Translate(QLatin1String(description)));
}

QString DesignerVariablesPanel::currentVariable() const {
    const QTreeWidgetItem* item = m_tree->currentItem();
    return item ? item->data(0, VariableRole).toString() : QString();
}

// Two prompts in a row; cancelling either or giving a blank name adds nothing, and the value
// prompt starts with a pair of single quotes.
void DesignerVariablesPanel::addVariable() {
    const std::optional<QString> name =
        m_prompt.inputText(Translate(QStringLiteral("Report variable")), Translate(QStringLiteral("Name:")));
    if (!name || name->trimmed().isEmpty())
        return;
    const std::optional<QString> value = m_prompt.inputText(
        Translate(QStringLiteral("Report variable")),
        Translate(QStringLiteral("Value (an expression; texts in single quotes):")), QStringLiteral("''"));
    if (!value)
        return;
    try {
        // The duplicate check throws a ChvError so it ends in the same warning as any error
        // setVariable throws.
        if (m_document.reportTemplate().hasVariable(name->trimmed()))
            throw ChvError(QStringLiteral("The variable \"%1\" exists already").arg(name->trimmed()));
        // The name is stored trimmed, the value as typed.
        m_document.setVariable(name->trimmed(), *value);
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
    }
}

// The prompt starts with the stored value; cancelling keeps it, and confirming an unchanged value
// still calls setVariable.
void DesignerVariablesPanel::editVariable() {
    const QString name = currentVariable();
    if (name.isEmpty())
        return;
    const std::optional<QString> value =
        m_prompt.inputText(Translate(QStringLiteral("Report variable")), name + QLatin1Char(':'),
                           m_document.reportTemplate().variable(name));
    if (!value)
        return;
    try {
        m_document.setVariable(name, *value);
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
    }
}

// Removes at once without confirmation; nothing happens when the current entry is not a template
// variable.
void DesignerVariablesPanel::removeVariable() {
    const QString name = currentVariable();
    if (name.isEmpty())
        return;
    m_document.removeVariable(name);
}
