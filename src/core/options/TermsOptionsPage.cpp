/*
 * Backs the Terms options page: the firm's words for client, project and task, and their ranks.
 * load copies them from TConfig, and validate requires three distinct ranks within 1 to 3. store
 * writes them back. For a login that may not change shared settings the whole page is disabled,
 * and validate and store then do nothing.
 */
#include "TermsOptionsPage.h"

#include "app/Messages.h"
#include "app/NumberText.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "security/TSecure.h"

// Only the Defaults button needs a name and caption here; execute recognises it by that name.
TermsOptionsPage::TermsOptionsPage(TConfig& config, const Session& session)
    : m_config(config)
    , m_session(session) {
    btnDefaults.name = QStringLiteral("btnDefaults");
    btnDefaults.caption = QStringLiteral("Defaults");
}

// The enabled flag set at the end gates validate and store for the whole page, not just its
// widgets.
void TermsOptionsPage::load() {
    edtProjectTerm.text = m_config.ProjectTerm;
    edtTaskTerm.text = m_config.TaskTerm;
    edtClientTerm.text = m_config.ClientTerm;
    edtProjRank.text = QString::number(m_config.ProjRank);
    edtTaskRank.text = QString::number(m_config.TaskRank);
    edtClientRank.text = QString::number(m_config.ClientRank);
    // The words appear in every login's windows and reports.
    enabled = !m_config.Security || m_session.IsAdmin();
}

std::vector<OptionsField> TermsOptionsPage::fields() {
    std::vector<OptionsField> list;
    const auto line = [&list](const char* name, const char* caption, TextField& text, const char* group,
                              const QString& mask = {}) {
        OptionsField field;
        field.name = QString::fromLatin1(name);
        field.caption = QString::fromLatin1(caption);
        field.group = QString::fromLatin1(group);
        field.text = &text;
        field.inputMask = mask;
        list.push_back(field);
    };
    // Each rank mask takes a single digit, so 0 to 9 can be typed; validate narrows that to 1 to
    // 3.
    const QString digit = QStringLiteral("9");
    line("edtProjectTerm", "Term:", edtProjectTerm, "Project");
    line("edtProjRank", "Rank:", edtProjRank, "Project", digit);
    line("edtTaskTerm", "Term:", edtTaskTerm, "Task");
    line("edtTaskRank", "Rank:", edtTaskRank, "Task", digit);
    line("edtClientTerm", "Term:", edtClientTerm, "Client");
    line("edtClientRank", "Rank:", edtClientRank, "Client", digit);
    OptionsField defaults;
    defaults.kind = OptionsField::Kind::Button;
    defaults.name = btnDefaults.name;
    defaults.caption = btnDefaults.caption;
    defaults.command = &btnDefaults;
    list.push_back(defaults);
    return list;
}

// Only resets the fields; nothing reaches TConfig until OK stores the page.
void TermsOptionsPage::execute(const QString& fieldName) {
    if (fieldName != btnDefaults.name)
        return;
    edtClientTerm.text = QStringLiteral("Client");
    edtProjectTerm.text = QStringLiteral("Project");
    edtTaskTerm.text = QStringLiteral("Task");
    edtClientRank.text = QStringLiteral("1");
    edtProjRank.text = QStringLiteral("2");
    edtTaskRank.text = QStringLiteral("3");
    emit changed();
}

std::optional<OptionsFailure> TermsOptionsPage::validate() {
    if (!enabled)
        return std::nullopt; // the firm's terms, read-only for this login
    // Uniqueness is tested before range. Ranks 4, 4, 1 report the duplicate, while 0, 2, 3 pass
    // the first two tests and fail as lower than one.
    const int project = FirstInteger(edtProjRank.text);
    const int task = FirstInteger(edtTaskRank.text);
    const int client = FirstInteger(edtClientRank.text);
    // Every rank failure selects the project rank field, whichever rank is at fault.
    const auto failure = [this](const char* message) {
        return OptionsFailure{Translate(QString::fromLatin1(message)), name(), QStringLiteral("edtProjRank")};
    };
    if (project == task || project == client || task == client)
        return failure("Each term rank must have a different value.");
    if (project > 3 || task > 3 || client > 3)
        return failure("No term rank can be higher than three.");
    if (project < 1 || task < 1 || client < 1)
        return failure("No term rank can be lower than one.");
    return std::nullopt;
}

void TermsOptionsPage::store() {
    if (!enabled)
        return;
    const auto term = [](const TextField& field, const char* fallback) {
        // Only an empty text falls back to the translated word; a text of blanks is stored as
        // typed.
        return field.text.isEmpty() ? Translate(QString::fromLatin1(fallback)) : field.text;
    };
    m_config.ClientTerm = term(edtClientTerm, "Client");
    m_config.ProjectTerm = term(edtProjectTerm, "Project");
    m_config.TaskTerm = term(edtTaskTerm, "Task");
    // validate has held each rank to 1 to 3 by the time these quint16 casts run.
    m_config.ProjRank = static_cast<quint16>(FirstInteger(edtProjRank.text));
    m_config.TaskRank = static_cast<quint16>(FirstInteger(edtTaskRank.text));
    m_config.ClientRank = static_cast<quint16>(FirstInteger(edtClientRank.text));
}
