#pragma once

#include "options/FormOptionsPage.h"

class TConfig;
class UserPrompt;
struct Session;

// The "Billing" page: the minimum billing increment, the timers, the rules of punching in and out, and the firm
// printed at the top of the invoices.
class BillingOptionsPage : public FormOptionsPage {
    Q_OBJECT
public:
    BillingOptionsPage(TConfig& config, const Session& session, UserPrompt& prompt);

    QString name() const override { return QStringLiteral("Billing"); }
    bool needsDatabase() const override { return true; }
    void load() override;
    std::optional<OptionsFailure> validate() override;
    void store() override;
    std::vector<OptionsField> fields() override;
    // Leaving a number field rewrites it in its fixed form.
    void fieldLeft(const QString& name) override;
    // "Choose logo...": a picture file dialog that fills the logo field.
    void execute(const QString& name) override;

    TextField edtMinBill, edtProjUpdateInterval, edtPunchOutAfter;
    TextField edtFirmName, edtFirmAddress, edtFirmPhone, edtFirmEMail, edtFirmTaxNumber, edtFirmLogo;
    Command chkPunchOutOnNewProject, chkPunchOutOnNewTask, chkPunchOutOnWindowsClose, chkPunchOutOnProgramClose,
        chkPunchInOnStart;
    Command chkForceProject, chkForceTask, chkForceClient, chkForceComments;
    Command chkAllowMultPunchIn, chkAllowProjectChangeAfterPunchIn, chkSimultaneousBilling, chkClearFieldsOnNewProject,
        chkClearFieldsOnPunchOut, chkTrackPrograms;
    Command btnChooseLogo;

private:
    TConfig& m_config;
    const Session& m_session;
    UserPrompt& m_prompt;
};
