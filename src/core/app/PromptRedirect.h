#pragma once

#include "UserPrompt.h"

// A prompt that passes everything to another one, which can be swapped for a while: the running window answers
// a command handed over from the command line through the command line's prompt, so that its messages go back
// to the terminal instead of opening dialogs.
class PromptRedirect : public UserPrompt {
public:
    explicit PromptRedirect(UserPrompt& normal)
        : m_normal(normal) {}

    // Sends everything to target until the returned scope ends; scopes nest.
    class Scope {
    public:
        Scope(PromptRedirect& redirect, UserPrompt& target)
            : m_redirect(redirect)
            , m_previous(redirect.m_current) {
            m_redirect.m_current = &target;
        }
        ~Scope() { m_redirect.m_current = m_previous; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        PromptRedirect& m_redirect;
        UserPrompt* m_previous;
    };

    bool redirected() const { return m_current != &m_normal; }

    PromptButton showMessage(const QString& text, const QString& caption, MessageIcon icon,
                             ButtonSet buttons) override {
        return m_current->showMessage(text, caption, icon, buttons);
    }
    std::optional<QString> inputText(const QString& caption, const QString& prompt, const QString& initial,
                                     bool hidden) override {
        return m_current->inputText(caption, prompt, initial, hidden);
    }
    QString chooseOpenFile(const QString& caption, const QString& folder, const QString& filter) override {
        return m_current->chooseOpenFile(caption, folder, filter);
    }
    QString chooseSaveFile(const QString& caption, const QString& folder, const QString& filter) override {
        return m_current->chooseSaveFile(caption, folder, filter);
    }
    QString chooseFolder(const QString& caption, const QString& folder) override {
        return m_current->chooseFolder(caption, folder);
    }
    void showNotice(const QString& text) override { m_current->showNotice(text); }

private:
    UserPrompt& m_normal;
    UserPrompt* m_current = &m_normal;
};
