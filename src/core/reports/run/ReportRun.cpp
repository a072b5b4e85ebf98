/*
 * Runs a loaded report template against the data module's database and produces it in one of four
 * ways. The constructor binds two SQL queries to the engine's main and detail data sources,
 * installs the formatting and user functions, and routes the engine's end of each document to
 * afterGeneration. The usual order is load, then prepareQueries (or bindRows for computed rows),
 * then output. prepareQueries rebinds fresh queries, builds the filter twice (qualified for the
 * statement, unqualified for marking), sets the variables and SQL, and stores the printed
 * condition. afterGeneration later reads that condition and m_marksPrinted. Because prepareQueries
 * resets m_marksPrinted to true, setMarksPrinted(false) only holds when called after it.
 */
#include "reports/run/ReportRun.h"

#include "app/ChvError.h"
#include "app/Clock.h"
#include "app/DateTimeText.h"
#include "app/FileHelpers.h"
#include "app/HoursRounding.h"
#include "app/Messages.h"
#include "app/Session.h"
#include "app/SqlText.h"
#include "app/TConfig.h"
#include "app/UserPrompt.h"
#include "app/WindowFactory.h"
#include "data/Invoicing.h"
#include "data/StoredLogin.h"
#include "data/TDM.h"
#include "data/dialect/SqlDialect.h"
#include "reports/ExactDecimal.h"
#include "reports/MissingVariableError.h"
#include "reports/ReportPictureObject.h"
#include "reports/ReportUnits.h"
#include "reports/ReportUserFunctions.h"
#include "reports/export/ReportMail.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The tables whose rows each filter narrows, for the alias of a joined statement.
const QString kLoginTables =
    QStringLiteral("TimeHist,Expenses,Estimate,Archive,ProgramTime,UserClients,UserProjects,UserTasks,Security,Users,"
                   "WorkGrp");
const QString kProjectTables = QStringLiteral("TimeHist,Expenses,Estimate,Archive,UserProjects,Projects,Tasks");
const QString kTaskTables = QStringLiteral("TimeHist,Expenses,Estimate,Archive,UserTasks,Tasks");
const QString kClientTables = QStringLiteral("TimeHist,Expenses,Estimate,Archive,UserClients,Clients,Projects");

// The left edges (centimetres) of the seven weekday columns of a week report, first day of the week first.
constexpr double kWeekdayColumnLeft[7] = {4.03, 5.93, 7.84, 10.04, 11.95, 13.85, 15.76};

// Case and surrounding blanks are ignored: " TRUE " counts, while "1", "yes" and an empty text do
// not.
bool isTrue(const QString& text) {
    return text.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace

// Quotes are doubled inside the quotes, so O'Neil becomes 'O''Neil'.
QString ReportRun::textExpression(const QString& text) {
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

// Fixed notation with ten decimals keeps any exponent out. Trailing zeros and then the dot are cut
// while a dot remains: 2.5 gives "2.5000000000" and then "2.5"; 7 gives "7". A tiny negative value
// that rounds to "-0" comes back as "0".
QString ReportRun::numberExpression(double value) {
    QString text = QString::number(value, 'f', 10);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// The division happens in ExactDecimal, so 1234 hundredths becomes 12.34 without binary
// floating-point rounding.
QString ReportRun::hundredthsExpression(qint64 hundredths) {
    return (ExactDecimal::fromInteger(hundredths) / ExactDecimal::fromInteger(100)).toText();
}

ReportRun::ReportRun(TDM& dm, UserPrompt& prompt, WindowFactory& windows, Clock& clock, TMail& mail, QObject* parent)
    : QObject(parent)
    , m_dm(dm)
    , m_prompt(prompt)
    , m_windows(windows)
    , m_clock(clock)
    , m_mail(mail)
    , m_formatting(ValueFormatting::fromWorkstation()) {
    // The queries must exist before any template is loaded. Connecting endOfDocument means marking
    // runs after every generation, including one the preview starts again.
    bindQueries();
    setFormatting(m_formatting);
    connect(&m_engine, &ReportEngine::endOfDocument, this, &ReportRun::afterGeneration);
}

// m_engine is declared before the query members, so it outlives them during destruction; unbinding
// first keeps it from holding pointers to freed queries.
ReportRun::~ReportRun() {
    m_engine.bindDataSource(ReportTemplate::MainDataSource, nullptr);
    m_engine.bindDataSource(ReportTemplate::DetailDataSource, nullptr);
}

void ReportRun::bindQueries() {
    // The queries follow the data module's connection, which may have been opened again since.
    m_qryReport = std::make_unique<SqlReportQuery>(m_dm.database(), ReportTemplate::MainDataSource);
    m_qrySubReport = std::make_unique<SqlReportQuery>(m_dm.database(), ReportTemplate::DetailDataSource);
    m_engine.bindDataSource(ReportTemplate::MainDataSource, m_qryReport.get());
    m_engine.bindDataSource(ReportTemplate::DetailDataSource, m_qrySubReport.get());
    // Computed rows from bindRows are dropped because the engine now reads from the new queries.
    m_mainRows.reset();
    m_detailRows.reset();
}

// The engine gets the raw pointer and the run keeps ownership. Any name other than the main data
// source is stored as the detail rows, replacing those bound before.
void ReportRun::bindRows(const QString& dataSource, std::unique_ptr<ReportDataSource> rows) {
    m_engine.bindDataSource(dataSource, rows.get());
    if (dataSource == ReportTemplate::MainDataSource)
        m_mainRows = std::move(rows);
    else
        m_detailRows = std::move(rows);
}

void ReportRun::setFormatting(const ValueFormatting& formatting) {
    m_formatting = formatting;
    m_engine.setFormatting(formatting);
    // The registry is replaced so that no function registered with the earlier formatting or hours
    // rounding stays behind. The rounding is read from the configuration at this call.
    m_engine.userFunctions() = UserFunctionRegistry();
    ReportUserFunctions(HoursRounding::fromSettings(m_dm.config()), m_formatting)
        .registerWith(m_engine.userFunctions());
}

void ReportRun::warn(const QString& text) const {
    ShowMessageBox(m_prompt, text, MessageIcon::Warning);
}

void ReportRun::load(const QString& fileName) {
    m_engine.loadFromFile(fileName);
}

// A template without the variable yields an empty text, which isTrue treats as false.
QString ReportRun::templateVariable(const QString& name) const {
    try {
        return m_engine.variable(name);
    } catch (const MissingVariableError&) {
        return QString();
    }
}

QString ReportRun::templateSql() const {
    return m_dm.dialect().translateReportSql(ReplaceBooleanWords(templateVariable(QStringLiteral("SQL"))));
}

bool ReportRun::isInvoiceTemplate() const {
    return isTrue(templateVariable(QStringLiteral("Invoice")));
}

bool ReportRun::linePerRecord() const {
    return isTrue(templateVariable(QStringLiteral("varLinePerRecord")));
}

QString ReportRun::reportUser(const QString& chosenUser) const {
    const TConfig& config = m_dm.config();
    const Session& session = m_dm.session();
    // With security off no login is named, so varLogin stays empty.
    if (!config.Security)
        return QString();
    if (session.IsAdmin())
        return chosenUser;
    return session.LoginID;
}

// Each condition is ANDed into two texts: unqualified into the printed condition, and prefixed
// with GetTableAlias for the given table list into the statement's filter. The date range is added
// unqualified to both.
QString ReportRun::buildFilter(const QString& sql, const ReportFilters& filters, const ReportFilterSwitches& switches,
                               QString* printedCondition) const {
    const SqlDialect& dialect = m_dm.dialect();
    const TConfig& config = m_dm.config();
    const Session& session = m_dm.session();
    QString printed;
    QString filter;
    auto add = [&](const QString& condition, const QString& tables) {
        printed = AndCondition(printed, condition);
        filter = AndCondition(filter, GetTableAlias(sql, tables) + condition);
    };
    if (config.Security) {
        if (session.IsAdmin()) {
            // An administrator who names no user, or whose user switch is off, reports on all
            // logins.
            if (switches.user && !filters.user.isEmpty())
                add(QStringLiteral("LoginID = ") + dialect.textLiteral(filters.user), kLoginTables);
        } else {
            // Everybody but an administrator reports on their own records only.
            add(QStringLiteral("LoginID = ") + dialect.textLiteral(StoredLoginID(session.LoginID)), kLoginTables);
        }
    }
    // A filter applies only when its switch is on and a value is chosen; an empty ID means all.
    if (switches.project && !filters.project.isEmpty())
        add(QStringLiteral("ProjectID = ") + dialect.textLiteral(filters.project), kProjectTables);
    if (switches.task && !filters.task.isEmpty())
        add(QStringLiteral("TaskID = ") + dialect.textLiteral(filters.task), kTaskTables);
    if (switches.client && !filters.client.isEmpty())
        add(QStringLiteral("ClientID = ") + dialect.textLiteral(filters.client), kClientTables);
    if (switches.dates) {
        const QString range = ReportDateRange(sql, dialect, filters.from, filters.to);
        printed = AndCondition(printed, range);
        filter = AndCondition(filter, range);
        // The test for "null" is case-sensitive. The EndTime condition goes into the printed
        // condition only, never into the statement's filter.
        if (ReportDateColumn(sql) == QLatin1String("StartTime") && !sql.contains(QLatin1String("null")))
            printed = AndCondition(printed, QStringLiteral("EndTime IS NOT Null"));
    }
    if (printedCondition)
        *printedCondition = printed;
    return filter;
}

QString ReportRun::composeStatement(const QString& dataSource, const QString& sql, const ReportFilters& filters,
                                    const ReportFilterSwitches& switches) const {
    const QString translated = m_dm.dialect().translateReportSql(ReplaceBooleanWords(sql));
    // A detail statement, or an empty one, is returned without any filter.
    if (dataSource != ReportTemplate::MainDataSource || translated.trimmed().isEmpty())
        return translated;
    return AddWhereCondition(translated, buildFilter(translated, filters, switches));
}

void ReportRun::prepareQueries(const ReportFilters& filters, const ReportFilterSwitches& switches) {
    bindQueries();
    QString sql = templateSql();
    // Lower-cased so the week-report test below ignores case.
    const QString neutral = ReplaceBooleanWords(templateVariable(QStringLiteral("SQL"))).toLower();
    // Looked for in the neutral text: the translation rewrites it on most engines.
    if (neutral.contains(QLatin1String("when extract(dayofweek from starttime)=6")))
        arrangeWeekdayColumns();
    QString printed;
    // The filter is built on the translated statement, because that is the text whose table
    // aliases are looked up.
    const QString filter = buildFilter(sql, filters, switches, &printed);
    setReportVariables(filters);
    // Both queries are closed before their SQL changes.
    m_qryReport->close();
    m_qrySubReport->close();
    sql = AddWhereCondition(sql, filter);
    // A report of expenses or accounts prints no time records: none is marked.
    m_printedCondition = sql.toLower().contains(QLatin1String("timehist")) ? printed : QString();
    // Resetting here means a caller that turns marking off must do so after this call.
    m_marksPrinted = true;
    // A template without SQL prints from no rows, never from the previous report's query.
    m_qryReport->setSql(sql);
    m_qrySubReport->setSql(m_dm.dialect().translateReportSql(templateVariable(QStringLiteral("SubSQL"))));
}

// Each row names its memo objects in weekday order k = 1..7. The column is (7 − firstDay + k) mod
// 7, brought into 0..6 even when the C++ remainder is negative. With firstDay 0, k = 1 lands in
// column 1 and k = 7 in column 0; with firstDay 1, k = 1 lands in column 0 and k = 7 in column 6.
void ReportRun::arrangeWeekdayColumns() {
    static const char* const rows[3][7] = {
        {"Memo11", "Memo12", "Memo13", "Memo14", "Memo15", "Memo16", "Memo17"},
        {"Memo5", "Memo6", "Memo7", "Memo8", "Memo9", "Memo10", "Memo4"},
        {"Memo22", "Memo23", "Memo24", "Memo25", "Memo26", "Memo27", "Memo21"},
    };
    const int firstDay = m_dm.config().wrdDOW;
    for (const auto& row : rows) {
        for (int k = 1; k <= 7; ++k) {
            const QString name = QLatin1String(row[k - 1]);
            // A week template may leave out a row.
            if (!m_engine.findObject(name))
                continue;
            const int column = ((7 - firstDay + k) % 7 + 7) % 7;
            // Centimetres are converted to the engine's report units.
            m_engine.setObjectLeft(name, kWeekdayColumnLeft[column] * ReportUnits::PerCentimetre);
        }
    }
}

void ReportRun::setFirmLogo() {
    const TConfig& config = m_dm.config();
    // A template shows the logo in its picture "FirmLogo"; without the setting the template's own picture stays.
    auto* picture = dynamic_cast<ReportPictureObject*>(m_engine.findObject(QStringLiteral("FirmLogo")));
    if (!picture || config.FirmLogo.isEmpty())
        return;
    QFile file(config.FirmLogo);
    if (!file.open(QIODevice::ReadOnly))
        throw ChvError(
            QStringLiteral("The firm's logo %1 cannot be read: %2").arg(config.FirmLogo, file.errorString()));
    // The logo's bytes are embedded and the picture's file name is cleared, so the picture shows
    // the bytes read here.
    picture->embedded = file.readAll();
    picture->file.clear();
}

void ReportRun::setReportVariables(const ReportFilters& filters) {
    const TConfig& config = m_dm.config();
    const QString dateFormat = m_formatting.shortDateFormat;
    // Each value is set as an expression, so texts go through textExpression and numbers through
    // numberExpression.
    m_engine.setVariable(QStringLiteral("varSystemDate"), textExpression(m_clock.today().toString(dateFormat)));
    m_engine.setVariable(QStringLiteral("varDateFrom"), textExpression(filters.from.toString(dateFormat)));
    m_engine.setVariable(QStringLiteral("varDateTo"), textExpression(filters.to.toString(dateFormat)));
    const QString user = reportUser(filters.user);
    m_engine.setVariable(QStringLiteral("varLogin"),
                         textExpression(user.isEmpty() ? QString() : Translate(QStringLiteral("User: ")) + user));
    m_engine.setVariable(QStringLiteral("varTermCharge"), textExpression(config.ProjectTerm));
    m_engine.setVariable(QStringLiteral("varTermProject"), textExpression(config.TaskTerm));
    m_engine.setVariable(QStringLiteral("varTermClient"), textExpression(config.ClientTerm));
    m_engine.setVariable(QStringLiteral("varCurrencyStr"), textExpression(m_formatting.currencySymbol));
    m_engine.setVariable(QStringLiteral("varSalesTax"), numberExpression(config.SalesTax));
    // The firm that sends the invoices.
    m_engine.setVariable(QStringLiteral("varFirmName"), textExpression(config.FirmName));
    m_engine.setVariable(QStringLiteral("varFirmAddress"), textExpression(config.FirmAddress));
    m_engine.setVariable(QStringLiteral("varFirmPhone"), textExpression(config.FirmPhone));
    m_engine.setVariable(QStringLiteral("varFirmEMail"), textExpression(config.FirmEMail));
    m_engine.setVariable(QStringLiteral("varFirmTaxNumber"), textExpression(config.FirmTaxNumber));
    setFirmLogo();
    // varInterest gets 0 only when the template has not set it, so a template's own value stays.
    if (!m_engine.hasVariable(QStringLiteral("varInterest")))
        m_engine.setVariable(QStringLiteral("varInterest"), QStringLiteral("0"));
}

bool ReportRun::output(TPrintType kind, const QString& pdfFile) {
    // Emits busy(true) on entry and busy(false) on every exit from this function, including a
    // return from any case or a thrown ChvError.
    struct Busy {
        ReportRun& run;
        explicit Busy(ReportRun& r)
            : run(r) {
            emit run.busy(true);
        }
        ~Busy() { emit run.busy(false); }
    } busyCursor(*this);
    switch (kind) {
    case ptPrint:
        m_engine.prepareReport();
        return m_engine.printPreparedReport();
    case ptPreview:
        // The preview generates by itself, so no report is prepared here.
        m_engine.showPreview();
        return true;
    case ptEMail: {
        const PreparedReport& report = m_engine.prepareReport();
        // The attachment lives in a folder of its own until the mail window has closed.
        QTemporaryDir folder(TempFolder() + QStringLiteral("chv-report-XXXXXX"));
        if (!folder.isValid())
            throw ChvError(QStringLiteral("Could not create a temporary folder in %1").arg(TempFolder()));
        const QString pdf = MailPreparedReport(report, m_mail, m_dm.config().DefaultFromEMailAddress, folder.path());
        // No PDF on disk means nothing was mailed; the temporary folder is removed when this
        // case's scope ends.
        if (!QFileInfo::exists(pdf))
            return false;
        m_windows.openMail();
        return true;
    }
    case ptPdf: {
        // The file is asked for before preparing, so a cancelled choice does no generation.
        const QString pdf =
            !pdfFile.isEmpty()
                ? pdfFile
                : m_prompt.chooseSaveFile(Translate(QStringLiteral("Save as PDF")), m_dm.config().DataPath,
                                          QStringLiteral("PDF Files (*.pdf);;All Files (*)"));
        if (pdf.isEmpty())
            return false;
        m_engine.prepareReport();
        m_engine.exportToPdf(pdf);
        return true;
    }
    }
    // Reached only for a value outside the four kinds.
    return false;
}

void ReportRun::afterGeneration() {
    // Nothing is marked when marking is off, or when the printed condition is empty because the
    // statement has no timehist.
    if (!m_marksPrinted || m_printedCondition.isEmpty())
        return;
    try {
        // A failure is turned into a warning, since this runs from the engine's signal where a
        // thrown error would have no caller to handle it.
        MarkPrinted(m_dm, m_printedCondition);
    } catch (const ChvError& error) {
        warn(error.message());
    }
}
