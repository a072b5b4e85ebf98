#pragma once

#include "app/NumberText.h"

#include <QString>
#include <optional>

class TConfig;
struct Session;

// A check of the options dialog that failed: the warning, the page to show and the field whose text to select.
struct OptionsFailure {
    QString message;
    QString page;
    QString field;
};

// One page of the options dialog: its fields, loaded from the settings, checked and stored on OK. Pages that
// edit settings kept in the database are shown only while the database is reachable.
class OptionsPage {
public:
    virtual ~OptionsPage() = default;
    // The page's caption, which is also its name ("Network").
    virtual QString name() const = 0;
    virtual bool needsDatabase() const = 0;
    // Shows the settings in the fields.
    virtual void load() = 0;
    // The first failing check of the page, in the page's order; nothing when all pass.
    virtual std::optional<OptionsFailure> validate() = 0;
    // Writes the fields into the settings object (the dialog saves the stores afterwards).
    virtual void store() = 0;

    // True when the login may change the firm's shared settings, the ones kept in the database: security is off,
    // or it is an administrator. Other logins see those fields read-only, and no page stores them for them.
    static bool mayChangeSharedSettings(const TConfig& config, const Session& session);

protected:
    // Reads the number typed into the field captioned caption (ReadTypedNumber) into value; the failure naming the
    // field and the accepted form when it does not read.
    std::optional<OptionsFailure> readNumber(const QString& text, const char* field, const char* caption,
                                             NumberKind kind, double& value) const;
};
