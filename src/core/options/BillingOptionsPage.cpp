/*
 * Binds the Billing options page's text fields and check boxes to TConfig. load copies the
 * settings into the fields and enables the firm-wide ones only for a session allowed to change
 * them. fields describes them to the form in groups, fieldLeft and execute react to edits,
 * validate checks the numbers and the logo, and store writes back. store expects validate to have
 * passed, since it reads the numbers again without checks and narrows the interval to 16 bits. The
 * firm's settings are written only when mayChangeSharedSettings allows, whatever the fields hold.
 */
#include "BillingOptionsPage.h"

#include "app/ChvError.h"
#include "app/Messages.h"
#include "app/NumberText.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "options/OptionsText.h"
#include "security/TSecure.h"

#include "app/UserPrompt.h"
#include <QFileInfo>
#include <QImage>
#include <cstdlib>

namespace {

// Gives a Command the name the form looks fields up by and its caption; checked and enabled keep
// their defaults until load sets them.
Command box(const char* name, const char* caption) {
    Command command;
    command.name = QString::fromLatin1(name);
    command.caption = QString::fromLatin1(caption);
    return command;
}

} // namespace

// Only the commands get a name and caption here; the text fields are named when fields() builds
// its list. The page holds references to config, session and prompt, which must outlive it.
BillingOptionsPage::BillingOptionsPage(TConfig& config, const Session& session, UserPrompt& prompt)
    : chkPunchOutOnNewProject(box("chkPunchOutOnNewProject", "Punch out on new project"))
    , chkPunchOutOnNewTask(box("chkPunchOutOnNewTask", "Punch out on new task"))
    // The setting keeps its stored name; here it means the end of the desktop session.
    , chkPunchOutOnWindowsClose(box("chkPunchOutOnWindowsClose", "Punch out when the desktop session ends"))
    , chkPunchOutOnProgramClose(box("chkPunchOutOnProgramClose", "Punch out on program close"))
    , chkPunchInOnStart(box("chkPunchInOnStart", "Punch in on start"))
    , chkForceProject(box("chkForceProject", "Force Project"))
    , chkForceTask(box("chkForceTask", "Force Task"))
    , chkForceClient(box("chkForceClient", "Force Client"))
    , chkForceComments(box("chkForceComments", "Force Comments"))
    , chkAllowMultPunchIn(box("chkAllowMultPunchIn", "Allow multiple punch ins"))
    , chkAllowProjectChangeAfterPunchIn(box("chkAllowProjectChangeAfterPunchIn", "Change project after punch in"))
    , chkSimultaneousBilling(box("chkSimultaneousBilling", "Simultaneous billing"))
    , chkClearFieldsOnNewProject(box("chkClearFieldsOnNewProject", "Clear fields on new Project"))
    , chkClearFieldsOnPunchOut(box("chkClearFieldsOnPunchOut", "Clear fields on punch out"))
    , chkTrackPrograms(box("chkTrackPrograms", "Track programs"))
    , btnChooseLogo(box("btnChooseLogo", "Choose logo..."))
    , m_config(config)
    , m_session(session)
    , m_prompt(prompt) {}

void BillingOptionsPage::load() {
    // The hours go to OptionsText::fixed with 2 decimals; the interval is shown as a plain whole
    // number.
    edtMinBill.text = OptionsText::fixed(m_config.MinBill, 2);
    edtProjUpdateInterval.text = QString::number(m_config.ProjUpdateInterval);
    edtPunchOutAfter.text = OptionsText::fixed(m_config.PunchOutAfterXHours, 2);
    chkPunchOutOnNewProject.checked = m_config.PunchOutOnNewProject;
    chkPunchOutOnNewTask.checked = m_config.PunchOutOnNewTask;
    chkPunchOutOnWindowsClose.checked = m_config.PunchOutOnWindowsClose;
    chkPunchOutOnProgramClose.checked = m_config.PunchOutOnProgramClose;
    chkPunchInOnStart.checked = m_config.PunchInOnStart;
    chkForceProject.checked = m_config.ForceProject;
    chkForceTask.checked = m_config.ForceTask;
    chkForceClient.checked = m_config.ForceClient;
    chkForceComments.checked = m_config.ForceComments;
    chkAllowMultPunchIn.checked = m_config.AllowMultPunchIn;
    chkAllowProjectChangeAfterPunchIn.checked = m_config.AllowProjectChangeAfterPunchIn;
    chkSimultaneousBilling.checked = m_config.SimultaneousBilling;
    chkClearFieldsOnNewProject.checked = m_config.ClearFieldsOnNewProject;
    chkClearFieldsOnPunchOut.checked = m_config.ClearFieldsOnPunchOut;
    chkTrackPrograms.checked = m_config.TrackPrograms;
    edtFirmName.text = m_config.FirmName;
    edtFirmAddress.text = m_config.FirmAddress;
    edtFirmPhone.text = m_config.FirmPhone;
    edtFirmEMail.text = m_config.FirmEMail;
    edtFirmTaxNumber.text = m_config.FirmTaxNumber;
    edtFirmLogo.text = m_config.FirmLogo;

    // What is billed and what every punch must name is the firm's rule, not one login's.
    const bool admin = mayChangeSharedSettings(m_config, m_session);
    // The punch-out and punch-in triggers, clearing fields, the interval and the punch-out hours
    // are not touched here and stay as they were for every session.
    for (Command* command : {&chkTrackPrograms, &chkForceProject, &chkForceTask, &chkForceClient, &chkForceComments,
                             &chkAllowMultPunchIn, &chkSimultaneousBilling, &chkAllowProjectChangeAfterPunchIn})
        command->enabled = admin;
    edtMinBill.enabled = admin;
    for (TextField* field :
         {&edtFirmName, &edtFirmAddress, &edtFirmPhone, &edtFirmEMail, &edtFirmTaxNumber, &edtFirmLogo})
        field->enabled = admin;
    btnChooseLogo.enabled = admin;
}

std::vector<OptionsField> BillingOptionsPage::fields() {
    // The list holds pointers into this page's members and is valid only while the page lives. It
    // runs in this order: the ungrouped numbers, the Invoices group with its logo button, then the
    // check boxes in three groups.
    std::vector<OptionsField> list;
    const auto line = [&list](const char* name, const char* caption, TextField& text, const char* suffix,
                              const char* group = "") {
        OptionsField field;
        field.group = QString::fromLatin1(group);
        field.name = QString::fromLatin1(name);
        field.caption = QString::fromLatin1(caption);
        field.suffix = QString::fromLatin1(suffix);
        field.text = &text;
        list.push_back(field);
    };
    line("edtMinBill", "Minimum billing increment:", edtMinBill, "hours");
    line("edtProjUpdateInterval", "Project total update interval:", edtProjUpdateInterval, "seconds");
    line("edtPunchOutAfter", "Punch out after", edtPunchOutAfter, "hours");
    line("edtFirmName", "Firm name:", edtFirmName, "", "Invoices");
    line("edtFirmAddress", "Address:", edtFirmAddress, "", "Invoices");
    line("edtFirmPhone", "Phone:", edtFirmPhone, "", "Invoices");
    line("edtFirmEMail", "E-mail:", edtFirmEMail, "", "Invoices");
    line("edtFirmTaxNumber", "Tax number:", edtFirmTaxNumber, "", "Invoices");
    line("edtFirmLogo", "Logo file:", edtFirmLogo, "", "Invoices");
    OptionsField chooseLogo;
    chooseLogo.kind = OptionsField::Kind::Button;
    chooseLogo.name = btnChooseLogo.name;
    chooseLogo.caption = btnChooseLogo.caption;
    chooseLogo.group = QStringLiteral("Invoices");
    chooseLogo.command = &btnChooseLogo;
    list.push_back(chooseLogo);
    const auto checks = [&list](std::initializer_list<Command*> commands, const char* group) {
        for (Command* command : commands) {
            OptionsField field;
            field.kind = OptionsField::Kind::Check;
            field.name = command->name;
            field.caption = command->caption;
            field.group = QString::fromLatin1(group);
            field.command = command;
            list.push_back(field);
        }
    };
    checks({&chkPunchOutOnNewProject, &chkPunchOutOnNewTask, &chkPunchOutOnWindowsClose, &chkPunchOutOnProgramClose,
            &chkPunchInOnStart},
           "Punching");
    checks({&chkForceProject, &chkForceTask, &chkForceClient, &chkForceComments}, "Required");
    checks({&chkAllowMultPunchIn, &chkAllowProjectChangeAfterPunchIn, &chkSimultaneousBilling,
            &chkClearFieldsOnNewProject, &chkClearFieldsOnPunchOut, &chkTrackPrograms},
           "Other");
    return list;
}

void BillingOptionsPage::fieldLeft(const QString& fieldName) {
    // A rewritten number field emits changed; any other field name returns without a signal. Hours
    // keep two decimals and the interval none.
    if (fieldName == QLatin1String("edtMinBill"))
        edtMinBill.text = OptionsText::normalised(edtMinBill.text, NumberKind::Hours, 2);
    else if (fieldName == QLatin1String("edtPunchOutAfter"))
        edtPunchOutAfter.text = OptionsText::normalised(edtPunchOutAfter.text, NumberKind::Hours, 2);
    else if (fieldName == QLatin1String("edtProjUpdateInterval"))
        edtProjUpdateInterval.text = OptionsText::normalised(edtProjUpdateInterval.text, NumberKind::Count, 0);
    else
        return;
    emit changed();
}

void BillingOptionsPage::execute(const QString& fieldName) {
    if (fieldName != btnChooseLogo.name)
        return;
    // The dialog opens in the folder of the current logo path. Cancelling gives an empty name and
    // leaves the field and the page unchanged.
    const QString file =
        m_prompt.chooseOpenFile(Translate(QStringLiteral("Choose the firm's logo")), QFileInfo(edtFirmLogo.text).path(),
                                QStringLiteral("Pictures (*.png *.jpg *.jpeg *.svg *.bmp);;All Files (*)"));
    if (file.isEmpty())
        return;
    edtFirmLogo.text = file;
    emit changed();
}

std::optional<OptionsFailure> BillingOptionsPage::validate() {
    // Checks run in field order and the first failure is returned, naming this page and the field
    // to focus. An unreadable number fails in readNumber before its range is checked.
    const auto failure = [this](const QString& message, const char* field) {
        return OptionsFailure{message, name(), QString::fromLatin1(field)};
    };
    double minBill = 0;
    if (auto failed =
            readNumber(edtMinBill.text, "edtMinBill", "Minimum billing increment:", NumberKind::Hours, minBill))
        return failed;
    // Both ends are allowed: 0 and 24 pass, 24.01 fails.
    if (minBill < 0 || minBill > 24)
        return failure(
            Translate(QStringLiteral("You cannot have a minimum bill time of less than 0 hours or more than 24 hours")),
            "edtMinBill");
    double interval = 0;
    if (auto failed = readNumber(edtProjUpdateInterval.text, "edtProjUpdateInterval",
                                 "Project total update interval:", NumberKind::Count, interval))
        return failed;
    // The timer counts seconds in 16 bits; a larger interval would wrap to a short one.
    if (interval < 0 || interval > 65535)
        return failure(Translate(QStringLiteral("The project total update interval you entered is not valid.")),
                       "edtProjUpdateInterval");
    double punchOutAfter = 0;
    if (auto failed =
            readNumber(edtPunchOutAfter.text, "edtPunchOutAfter", "Punch out after", NumberKind::Hours, punchOutAfter))
        return failed;
    if (punchOutAfter < 0 || punchOutAfter > 24)
        return failure(
            Translate(QStringLiteral("You cannot have a punch out time of less than 0 hours or more than 24 hours")),
            "edtPunchOutAfter");
    // Every invoice would fail on a logo that does not load: refuse it here, where it can be corrected.
    const QString logo = edtFirmLogo.text.trimmed();
    // An empty logo is allowed. A nonempty path must load as an image, so a missing file and an
    // unreadable format both fail.
    if (!logo.isEmpty() && QImage(logo).isNull())
        return failure(Translate(QStringLiteral("The logo file cannot be read as a picture.")), "edtFirmLogo");
    return std::nullopt;
}

void BillingOptionsPage::store() {
    // These per-login settings are written for every session.
    m_config.PunchOutOnNewProject = chkPunchOutOnNewProject.checked;
    m_config.PunchOutOnNewTask = chkPunchOutOnNewTask.checked;
    m_config.PunchOutOnWindowsClose = chkPunchOutOnWindowsClose.checked;
    m_config.PunchOutOnProgramClose = chkPunchOutOnProgramClose.checked;
    m_config.PunchInOnStart = chkPunchInOnStart.checked;
    // validate() has read every number.
    m_config.ProjUpdateInterval = static_cast<quint16>(ReadTypedCount(edtProjUpdateInterval.text, QString()));
    m_config.PunchOutAfterXHours = ReadTypedNumber(edtPunchOutAfter.text, QString(), NumberKind::Hours);
    m_config.ClearFieldsOnNewProject = chkClearFieldsOnNewProject.checked;
    m_config.ClearFieldsOnPunchOut = chkClearFieldsOnPunchOut.checked;
    // Permission is checked again here rather than relying on the disabled fields. Without it, the
    // firm's values in the config stay as they were, whatever the fields show.
    if (!mayChangeSharedSettings(m_config, m_session))
        return;
    m_config.ForceProject = chkForceProject.checked;
    m_config.ForceTask = chkForceTask.checked;
    m_config.ForceClient = chkForceClient.checked;
    m_config.ForceComments = chkForceComments.checked;
    m_config.AllowMultPunchIn = chkAllowMultPunchIn.checked;
    m_config.AllowProjectChangeAfterPunchIn = chkAllowProjectChangeAfterPunchIn.checked;
    m_config.SimultaneousBilling = chkSimultaneousBilling.checked;
    m_config.MinBill = ReadTypedNumber(edtMinBill.text, QString(), NumberKind::Hours);
    m_config.TrackPrograms = chkTrackPrograms.checked;
    // The firm texts are stored trimmed, matching the trimmed logo path that validate checked.
    m_config.FirmName = edtFirmName.text.trimmed();
    m_config.FirmAddress = edtFirmAddress.text.trimmed();
    m_config.FirmPhone = edtFirmPhone.text.trimmed();
    m_config.FirmEMail = edtFirmEMail.text.trimmed();
    m_config.FirmTaxNumber = edtFirmTaxNumber.text.trimmed();
    m_config.FirmLogo = edtFirmLogo.text.trimmed();
}
