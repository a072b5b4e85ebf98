#pragma once

#include "CommandResult.h"
#include "app/UserPrompt.h"

#include <QStringList>

// The prompt of the command line: every message the models show becomes a line of the command's messages
// ("Warning: ..."), and nothing waits for an answer. Questions are answered by one rule: No (the answer that
// leaves things as they are) unless the command was given --yes; input boxes are cancelled; a file chooser gets
// the file named on the command line. A warning or stop message counts as a refusal of the command.
class ConsolePrompt : public UserPrompt {
public:
    explicit ConsolePrompt(CommandResult& result, bool answerYes = false);

    // The file a file chooser returns (the --pdf or --csv file); empty: choosers are cancelled.
    void setChosenFile(const QString& file) { m_chosenFile = file; }

    // The warnings and stop messages shown so far: each one refused what was asked.
    const QStringList& refusals() const { return m_refusals; }
    bool refused() const { return !m_refusals.isEmpty(); }
    void clearRefusals() { m_refusals.clear(); }

    PromptButton showMessage(const QString& text, const QString& caption, MessageIcon icon, ButtonSet buttons) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& initial,
                                     bool hidden) override;
    QString chooseOpenFile(const QString& caption, const QString& folder, const QString& filter) override;
    QString chooseSaveFile(const QString& caption, const QString& folder, const QString& filter) override;

private:
    CommandResult& m_result;
    bool m_answerYes;
    QString m_chosenFile;
    QStringList m_refusals;
};
