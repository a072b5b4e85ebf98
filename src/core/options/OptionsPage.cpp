/*
 * Shared helpers for the options pages. One decides whether the login may edit the settings kept
 * in the database. The other reads a typed number and turns a ChvError into a failure naming this
 * page and the field.
 */
#include "OptionsPage.h"

#include "app/ChvError.h"
#include "app/Session.h"
#include "app/TConfig.h"

bool OptionsPage::mayChangeSharedSettings(const TConfig& config, const Session& session) {
    return !config.Security || session.IsAdmin();
}

std::optional<OptionsFailure> OptionsPage::readNumber(const QString& text, const char* field, const char* caption,
                                                      NumberKind kind, double& value) const {
    try {
        value = ReadTypedNumber(text, QString::fromLatin1(caption), kind);
    } catch (const ChvError& error) {
        return OptionsFailure{error.message(), name(), QString::fromLatin1(field)};
    }
    return std::nullopt;
}
