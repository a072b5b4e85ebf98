#pragma once

#include "options/FormOptionsPage.h"

class TConfig;
struct Session;

// The "Terms" page: the firm's own words for client, project and task, and the rank that orders them in
// reports.
class TermsOptionsPage : public FormOptionsPage {
    Q_OBJECT
public:
    explicit TermsOptionsPage(TConfig& config, const Session& session);

    QString name() const override { return QStringLiteral("Terms"); }
    bool needsDatabase() const override { return true; }
    void load() override;
    // Ranks must be different before their range is checked.
    std::optional<OptionsFailure> validate() override;
    // Empty terms fall back to the translated default words.
    void store() override;
    std::vector<OptionsField> fields() override;
    void execute(const QString& name) override;

    TextField edtProjectTerm, edtTaskTerm, edtClientTerm;
    TextField edtProjRank, edtTaskRank, edtClientRank;
    Command btnDefaults;

private:
    TConfig& m_config;
    const Session& m_session;
};
