/*
 * Backs the Reporting options page. load copies TConfig into the field texts and command states,
 * and fields describes them for the view. The view reports edits through fieldChanged, fieldLeft
 * and execute. validate reads every typed number before store parses the same texts again into
 * TConfig. A login that may not change shared settings is checked and stored only for rounding and
 * the two personal check boxes.
 */
#include "ReportingOptionsPage.h"

#include "app/HoursRounding.h"
#include "data/Invoicing.h"

#include "app/ChvError.h"
#include "app/Messages.h"
#include "app/NumberText.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "app/WorkstationLocale.h"
#include "options/OptionsText.h"
#include "security/TSecure.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

namespace {

// Gives a command only its name and caption; the check boxes and the browse button start from
// this.
Command box(const char* name, const char* caption) {
    Command command;
    command.name = QString::fromLatin1(name);
    command.caption = QString::fromLatin1(caption);
    return command;
}

} // namespace

// The item order is load-bearing: 0 is Up, 1 Nearest, 2 None, 3 Down. load, applyEnabling and
// store look items up by these positions, so reordering the list changes what each stored flag
// means.
ReportingOptionsPage::ReportingOptionsPage(TConfig& config, const Session& session, UserPrompt& prompt)
    : btnBrowseReportsPath(box("btnBrowseReportsPath", "&Browse..."))
    , chkDefaultPrevWeek(box("chkDefaultPrevWeek", "Default to previous week"))
    , chkAllowPrintedEdits(box("chkAllowPrintedEdits", "Allow record edits after print"))
    , chkArchiveAfterInvoice(box("chkArchiveAfterInvoice", "Archive after invoice"))
    , m_config(config)
    , m_session(session)
    , m_prompt(prompt) {
    // "Nearest" is the stored meaning of rounding on without rounding up; "Down" is stored in a setting of its own.
    rgRoundItems = {QStringLiteral("Up"), QStringLiteral("Nearest"), QStringLiteral("None"), QStringLiteral("Down")};
}

void ReportingOptionsPage::load() {
    // Maps the mode read from the settings to its radio item; for example, Mode::Down selects item
    // 3, "Down".
    switch (HoursRounding::fromSettings(m_config).mode()) {
    case HoursRounding::Mode::None:
        rgRound.text = rgRoundItems[2];
        break;
    case HoursRounding::Mode::Up:
        rgRound.text = rgRoundItems[0];
        break;
    case HoursRounding::Mode::Down:
        rgRound.text = rgRoundItems[3];
        break;
    case HoursRounding::Mode::Nearest:
        rgRound.text = rgRoundItems[1];
        break;
    }
    // The rounding factor is shown in its shortest exact form, unlike the fixed four decimals of
    // the percentages.
    edtRound.text = OptionsText::shortest(m_config.Round);
    edtReportsPath.text = m_config.ReportsPath;
    // Sales tax is kept as a fraction and shown as a percentage, so 0.0825 shows as 8.2500. The
    // late interest rate is already a percentage and is shown unscaled.
    edtSalesTax.text = OptionsText::fixed(m_config.SalesTax * 100, 4);
    edtReportInterval.text = QString::number(m_config.ReportInterval);
    edtInvoicePrefix.text = m_config.InvoicePrefix;
    edtLateInterest.text = OptionsText::fixed(m_config.LateInterestRate, 4);
    edtInterestDays.text = QString::number(m_config.InterestDays);
    chkDefaultPrevWeek.checked = m_config.DefaultPrevWeek;
    chkAllowPrintedEdits.checked = m_config.AllowPrintedEdits;
    chkArchiveAfterInvoice.checked = m_config.ArchiveAfterInvoice;

    // Tax, report period, archiving, the invoice figures and the template folder are the firm's business, not one
    // login's.
    const bool admin = mayChangeSharedSettings(m_config, m_session);
    // These fields are still filled from the settings, so a login without the right sees the
    // values but cannot edit them.
    for (TextField* field :
         {&edtReportInterval, &edtSalesTax, &edtReportsPath, &edtInvoicePrefix, &edtLateInterest, &edtInterestDays})
        field->enabled = admin;
    chkArchiveAfterInvoice.enabled = admin;
    btnBrowseReportsPath.enabled = admin;
    applyEnabling();
}

void ReportingOptionsPage::applyEnabling() {
    // The factor field is editable for every choice except None, item 2.
    edtRound.enabled = rgRound.text != rgRoundItems[2];
}

std::vector<OptionsField> ReportingOptionsPage::fields() {
    const QString separator = WorkstationLocale::current().decimalSeparator;
    std::vector<OptionsField> list;
    OptionsField round;
    round.kind = OptionsField::Kind::Radio;
    round.name = QStringLiteral("rgRound");
    round.caption = QStringLiteral("Round");
    round.group = QStringLiteral("Round");
    round.text = &rgRound;
    round.items = &rgRoundItems;
    list.push_back(round);
    // Appends a plain Line field bound to text; callers adjust list.back() afterwards for other
    // kinds.
    const auto line = [&list](const char* name, const char* caption, TextField& text, const QString& group = {},
                              const QString& suffix = {}, const QString& mask = {}) {
        OptionsField field;
        field.name = QString::fromLatin1(name);
        field.caption = QString::fromLatin1(caption);
        field.group = group;
        field.suffix = suffix;
        field.text = &text;
        field.inputMask = mask;
        list.push_back(field);
    };
    // The mask takes one digit, the workstation's separator and three more digits, e.g. 0.250
    // where the separator is a dot. The field shares the Round group with the radio buttons.
    line("edtRound", "Round time by:", edtRound, QStringLiteral("Round"), {},
         QStringLiteral("9") + separator + QStringLiteral("999"));
    line("edtReportsPath", "Reports Location:", edtReportsPath);
    // Turns the field just added into a folder field whose chooser is btnBrowseReportsPath, which
    // reaches execute under that name.
    list.back().kind = OptionsField::Kind::Folder;
    list.back().command = &btnBrowseReportsPath;
    line("edtSalesTax", "Sales tax:", edtSalesTax, {}, QStringLiteral("%"));
    line("edtReportInterval", "Report interval:", edtReportInterval);
    line("edtInvoicePrefix", "Invoice prefix:", edtInvoicePrefix);
    line("edtLateInterest", "Late interest:", edtLateInterest, {}, QStringLiteral("%"));
    line("edtInterestDays", "interest after", edtInterestDays, {}, QStringLiteral("days"));
    // The check boxes take name and caption from their commands and keep their state in
    // command.checked.
    for (Command* command : {&chkDefaultPrevWeek, &chkAllowPrintedEdits, &chkArchiveAfterInvoice}) {
        OptionsField field;
        field.kind = OptionsField::Kind::Check;
        field.name = command->name;
        field.caption = command->caption;
        field.command = command;
        list.push_back(field);
    }
    return list;
}

void ReportingOptionsPage::fieldChanged(const QString& fieldName) {
    // Only the radio choice needs a reaction: it toggles the factor field and signals the view to
    // refresh.
    if (fieldName == QLatin1String("rgRound")) {
        applyEnabling();
        emit changed();
    }
}

void ReportingOptionsPage::fieldLeft(const QString& fieldName) {
    // On leaving the field, an interval that reads is rewritten as a whole number; text that does
    // not read stays for validate to name.
    if (fieldName == QLatin1String("edtReportInterval")) {
        edtReportInterval.text = OptionsText::normalised(edtReportInterval.text, NumberKind::Count, 0);
        emit changed();
    }
}

void ReportingOptionsPage::execute(const QString& fieldName) {
    if (fieldName == btnBrowseReportsPath.name)
        BrowseReportsPath();
}

void ReportingOptionsPage::BrowseReportsPath() {
    // The chooser opens at the typed folder, or at the stored one when the field is blank.
    const QString start = edtReportsPath.text.trimmed().isEmpty() ? m_config.ReportsPath : edtReportsPath.text;
    const QString chosen = m_prompt.chooseFolder(Translate(QStringLiteral("Reports Location")), start);
    // An empty result means the chooser was dismissed, so the field and the change signal are left
    // alone.
    if (chosen.isEmpty())
        return;
    // Kept folders end in a slash, so /srv/reports becomes /srv/reports/.
    edtReportsPath.text = chosen.endsWith(QLatin1Char('/')) ? chosen : chosen + QLatin1Char('/');
    emit changed();
}

// Checks run in field order and only the first failure is returned. A login without the
// shared-settings right goes straight to the rounding check.
std::optional<OptionsFailure> ReportingOptionsPage::validate() {
    const auto failure = [this](const QString& message, const char* field) {
        return OptionsFailure{message, name(), QString::fromLatin1(field)};
    };
    // A login that may not change the firm's figures is not held up by them.
    if (!mayChangeSharedSettings(m_config, m_session))
        return validateRounding();
    double interval = 0, salesTax = 0, lateInterest = 0, interestDays = 0;
    // Each number is read before its range is tested, so text that does not read fails with
    // readNumber's message, not the range message.
    if (auto failed =
            readNumber(edtReportInterval.text, "edtReportInterval", "Report interval:", NumberKind::Count, interval))
        return failed;
    // The interval and the days are kept in 16 bits; a larger number would wrap to a small one.
    if (interval < 0 || interval > 65535)
        return failure(Translate(QStringLiteral("The report interval you entered is not valid.")), "edtReportInterval");
    // Sales tax only has to read as a number; no range applies.
    if (auto failed = readNumber(edtSalesTax.text, "edtSalesTax", "Sales tax:", NumberKind::Real, salesTax))
        return failed;
    if (auto failed =
            readNumber(edtLateInterest.text, "edtLateInterest", "Late interest:", NumberKind::Real, lateInterest))
        return failed;
    // The rate is a percentage, so 0.5 is refused and 1 or more passes, with no upper limit.
    if (lateInterest < 1)
        return failure(Translate(QStringLiteral("You cannot have an interest percentage of less than one percent.")),
                       "edtLateInterest");
    if (auto failed =
            readNumber(edtInterestDays.text, "edtInterestDays", "Interest days:", NumberKind::Count, interestDays))
        return failed;
    // An empty days field is refused here whatever readNumber made of it. The 0 to 65535 bound
    // matches the quint16 cast in store.
    if (edtInterestDays.text.trimmed().isEmpty() || interestDays < 0 || interestDays > 65535)
        return failure(Translate(QStringLiteral("The interest days period you entered is not valid.")),
                       "edtInterestDays");
    // The default folder stands even before the first report created it; a fresh installation must not be
    // stuck in the dialog.
    const QString path = edtReportsPath.text.trimmed();
    // cleanPath lets /a/b/ match /a/b, so a trailing slash does not hide the default folder. An
    // empty path passes because store substitutes the default.
    const bool defaultFolder = QDir::cleanPath(path) == QDir::cleanPath(m_config.DefaultReportsPath());
    if (!path.isEmpty() && !defaultFolder && !QFileInfo(path).isDir())
        return failure(OptionsText::invalid(edtReportsPath.text, QStringLiteral("is not a valid report path.")),
                       "edtReportsPath");
    // The number needs six digits of the invoice number's column.
    if (edtInvoicePrefix.text.size() > MaxInvoicePrefixLength())
        return failure(Translate(QStringLiteral("The invoice prefix can have at most %1 characters: the rest of the "
                                                "invoice number is six digits."))
                           .arg(MaxInvoicePrefixLength()),
                       "edtInvoicePrefix");
    // Rounding is checked last, so its failure shows only once the shared figures pass.
    return validateRounding();
}

std::optional<OptionsFailure> ReportingOptionsPage::validateRounding() const {
    // A rounding factor that does not convert is refused here, before anything is stored.
    double factor = 0;
    // The factor is read even when the choice is None, and the value is discarded; only whether
    // the text reads matters.
    return readNumber(edtRound.text, "edtRound", "Round time by:", NumberKind::Real, factor);
}

void ReportingOptionsPage::store() {
    // validate() has read every number.
    m_config.Round = ReadTypedNumber(edtRound.text, QString(), NumberKind::Real);
    // Nearest sets only Rounding, Up and Down each add their own flag, and None clears all three.
    m_config.Rounding = rgRound.text != rgRoundItems[2];
    m_config.RoundUp = rgRound.text == rgRoundItems[0];
    m_config.RoundDown = rgRound.text == rgRoundItems[3];
    m_config.DefaultPrevWeek = chkDefaultPrevWeek.checked;
    m_config.AllowPrintedEdits = chkAllowPrintedEdits.checked;
    // Rounding and the two personal check boxes are written for every login; everything below only
    // for a login allowed to change shared settings.
    if (!mayChangeSharedSettings(m_config, m_session))
        return;
    // validate held both counts to 0..65535, so the quint16 casts keep the typed value.
    m_config.ReportInterval = static_cast<quint16>(ReadTypedCount(edtReportInterval.text, QString()));
    // The typed percentage becomes a fraction: 8.25 is stored as 0.0825.
    m_config.SalesTax = ReadTypedNumber(edtSalesTax.text, QString(), NumberKind::Real) / 100;
    m_config.ArchiveAfterInvoice = chkArchiveAfterInvoice.checked;
    m_config.LateInterestRate = ReadTypedNumber(edtLateInterest.text, QString(), NumberKind::Real);
    m_config.InterestDays = static_cast<quint16>(ReadTypedCount(edtInterestDays.text, QString()));
    const QString path = edtReportsPath.text.trimmed();
    // An empty path falls back to DefaultReportsPath; any other path gets a trailing slash if it
    // lacks one.
    m_config.ReportsPath = path.isEmpty()                    ? m_config.DefaultReportsPath()
                           : path.endsWith(QLatin1Char('/')) ? path
                                                             : path + QLatin1Char('/');
    m_config.InvoicePrefix = edtInvoicePrefix.text;
}
