/*
 * Edits the template's two statements one at a time: a combo picks the data source, a SQL editor
 * holds its text, and Test runs that text and lists the rows below. m_shownSource and m_loadedText
 * record which statement the editor holds and its text as last loaded or applied. apply() writes
 * the editor text back only when it differs from m_loadedText, and load() reads the chosen source
 * afresh. Switching statements applies the current one first; when that is refused, the editor
 * stays on the old statement.
 */
#include "DesignerSqlEditor.h"

#include "app/ChvError.h"
#include "app/Messages.h"
#include "reports/ReportTemplate.h"
#include "reports/designer/TfrmReportDesigner.h"

#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

DesignerSqlEditor::DesignerSqlEditor(TfrmReportDesigner& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("DesignerSqlEditor"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(Translate(QStringLiteral("Statement:")), this));
    m_cboStatement = new QComboBox(this);
    m_cboStatement->setObjectName(QStringLiteral("cboStatement"));
    m_cboStatement->addItem(
        Translate(QStringLiteral("SQL: main report query (%1)")).arg(ReportTemplate::MainDataSource),
        ReportTemplate::MainDataSource);
    m_cboStatement->addItem(
        Translate(QStringLiteral("SubSQL: sub-report query (%1)")).arg(ReportTemplate::DetailDataSource),
        ReportTemplate::DetailDataSource);
    bar->addWidget(m_cboStatement);
    bar->addStretch(1);
    auto* btnTest = new QPushButton(Translate(QStringLiteral("Test")), this);
    btnTest->setObjectName(QStringLiteral("btnTest"));
    btnTest->setToolTip(
        Translate(QStringLiteral("Run the statement with the current filters and show its first rows")));
    bar->addWidget(btnTest);
    layout->addLayout(bar);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    m_editor = new QsciScintilla(splitter);
    m_editor->setObjectName(QStringLiteral("edtSql"));
    auto* lexer = new QsciLexerSQL(m_editor);
    // The lexer and the line-number margin share the system fixed-width font; the margin is sized
    // to fit four digits.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    lexer->setDefaultFont(fixed);
    lexer->setFont(fixed);
    m_editor->setLexer(lexer);
    m_editor->setUtf8(true);
    m_editor->setMarginType(0, QsciScintilla::NumberMargin);
    m_editor->setMarginWidth(0, QStringLiteral("0000"));
    m_editor->setMarginsFont(fixed);
    m_editor->setWrapMode(QsciScintilla::WrapWord);
    m_editor->setBraceMatching(QsciScintilla::SloppyBraceMatch);
    m_editor->setAutoIndent(true);

    auto* results = new QWidget(splitter);
    auto* resultsLayout = new QVBoxLayout(results);
    resultsLayout->setContentsMargins(0, 0, 0, 0);
    m_lblResult = new QLabel(results);
    m_lblResult->setObjectName(QStringLiteral("lblTestResult"));
    m_lblResult->setWordWrap(true);
    m_lblResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    resultsLayout->addWidget(m_lblResult);
    m_grdRows = new QTableWidget(results);
    m_grdRows->setObjectName(QStringLiteral("grdTestRows"));
    m_grdRows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdRows->verticalHeader()->setDefaultSectionSize(m_grdRows->fontMetrics().height() + 6);
    resultsLayout->addWidget(m_grdRows, 1);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter, 1);

    connect(btnTest, &QPushButton::clicked, this, &DesignerSqlEditor::test);
    // Activated arrives after the combo has already moved to the new item. On a refused apply, the
    // combo is set back to m_shownSource; otherwise load() reads the newly chosen source.
    connect(m_cboStatement, &QComboBox::activated, this, [this] {
        if (!apply()) {
            m_cboStatement->setCurrentIndex(m_cboStatement->findData(m_shownSource));
            return;
        }
        load();
    });
    // Undoing a statement shows it again, unless the editor holds changes of its own.
    connect(&m_model.document(), &DesignerDocument::templateChanged, this, [this] {
        // Text equal to m_loadedText means the editor holds no edits of its own.
        if (m_editor->text() == m_loadedText)
            load();
    });
    load();
}

// This reads the combo, which can differ from m_shownSource, the statement the editor actually
// holds.
QString DesignerSqlEditor::dataSource() const {
    return m_cboStatement->currentData().toString();
}

void DesignerSqlEditor::setDataSource(const QString& dataSource) {
    if (!apply())
        return;
    // An unknown source gives -1 from findData, and std::max turns that into the first item.
    m_cboStatement->setCurrentIndex(std::max(0, m_cboStatement->findData(dataSource)));
    load();
}

void DesignerSqlEditor::load() {
    m_shownSource = dataSource();
    // The editor text is replaced only when it differs, so an unchanged statement leaves the
    // editor's cursor and undo history alone.
    m_loadedText = m_model.statementOf(m_shownSource);
    if (m_editor->text() != m_loadedText)
        m_editor->setText(m_loadedText);
}

bool DesignerSqlEditor::apply() {
    const QString text = m_editor->text();
    // Unchanged text needs no write and emits no statementApplied.
    if (text == m_loadedText)
        return true;
    try {
        m_loadedText = text;
        m_model.setStatement(m_shownSource, text);
    } catch (const ChvError& error) {
        ShowMessageBox(m_model.prompt(), error.message(), MessageIcon::Warning);
        return false;
    }
    // Emitted only after the model has taken the statement.
    emit statementApplied();
    return true;
}

void DesignerSqlEditor::test() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The editor's text is tested rather than the stored statement, so edits can be tried before
    // they are applied.
    const DesignerQueries::Result result = m_model.testStatement(dataSource(), m_editor->text());
    QApplication::restoreOverrideCursor();
    // The grid is emptied before the result is checked, so a failure or an empty statement leaves
    // no rows from an earlier test.
    m_grdRows->clear();
    m_grdRows->setRowCount(0);
    m_grdRows->setColumnCount(0);
    if (!result.ok()) {
        m_lblResult->setStyleSheet(QStringLiteral("color: #b02020;"));
        m_lblResult->setText(result.error);
        return;
    }
    m_lblResult->setStyleSheet(QString());
    if (result.statement.trimmed().isEmpty()) {
        m_lblResult->setText(Translate(QStringLiteral("There is no statement to run.")));
        return;
    }
    // Fewer rows than TestRows means the statement returned all its rows. Reaching the limit, for
    // example exactly TestRows rows, is reported as "the first N rows", since more may exist.
    m_lblResult->setText((result.rows.size() < TfrmReportDesigner::TestRows
                              ? Translate(QStringLiteral("%1 rows."))
                              : Translate(QStringLiteral("The first %1 rows.")))
                             .arg(result.rows.size()));
    m_grdRows->setColumnCount(int(result.fieldNames.size()));
    m_grdRows->setHorizontalHeaderLabels(result.fieldNames);
    m_grdRows->setRowCount(int(result.rows.size()));
    for (int row = 0; row < result.rows.size(); ++row) {
        for (int column = 0; column < result.rows[row].size(); ++column) {
            const QVariant value = result.rows[row][column];
            // A null value is shown as an empty cell.
            m_grdRows->setItem(row, column, new QTableWidgetItem(value.isNull() ? QString() : value.toString()));
        }
    }
    m_grdRows->resizeColumnsToContents();
}
