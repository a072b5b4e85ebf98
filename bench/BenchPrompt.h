#pragma once

#include "app/UserPrompt.h"

// A prompt that answers nothing: the benchmarks run without a user, and a message would be a failure.
class BenchPrompt : public UserPrompt {
public:
    int messages = 0;
    PromptButton showMessage(const QString&, const QString&, MessageIcon, ButtonSet) override {
        ++messages;
        return PromptButton::Ok;
    }
    std::optional<QString> inputText(const QString&, const QString&, const QString&, bool) override {
        return std::nullopt;
    }
    QString chooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
};
