#pragma once

#include "options/FormOptionsPage.h"

class TConfig;
struct Session;
class UserPrompt;

// The "Reporting" page: how report times are rounded, where the report templates are, and the invoice figures
// (sales tax, prefix, late interest).
class ReportingOptionsPage : public FormOptionsPage {
    Q_OBJECT
public:
    ReportingOptionsPage(TConfig& config, const Session& session, UserPrompt& prompt);

    QString name() const override { return QStringLiteral("Reporting"); }
    bool needsDatabase() const override { return true; }
    void load() override;
    std::optional<OptionsFailure> validate() override;
    void store() override;
    std::vector<OptionsField> fields() override;
    void fieldChanged(const QString& name) override;
    void fieldLeft(const QString& name) override;
    void execute(const QString& name) override;
    // Lets the user pick the report folder in the desktop's folder chooser.
    void BrowseReportsPath();

    TextField rgRound; // "Up", "Nearest", "None" or "Down"
    QStringList rgRoundItems;
    TextField edtRound;
    TextField edtReportsPath;
    TextField edtSalesTax;
    TextField edtReportInterval;
    TextField edtInvoicePrefix;
    TextField edtLateInterest;
    TextField edtInterestDays;
    Command btnBrowseReportsPath;
    Command chkDefaultPrevWeek, chkAllowPrintedEdits, chkArchiveAfterInvoice;

private:
    void applyEnabling();

    TConfig& m_config;
    const Session& m_session;
    UserPrompt& m_prompt;
};
