/*
 * Runs the archive dialog's OK step. It checks the date order, picks the source table from the
 * mode, and hands the range, the direction and the source table's login condition to the move. A
 * database refusal is reported in a warning.
 */
#include "TfrmArchive.h"

#include "app/ChvError.h"
#include "app/Clock.h"
#include "app/Messages.h"
#include "data/ArchiveRecords.h"
#include "data/TDM.h"
#include "security/LoginFilter.h"

TfrmArchive::TfrmArchive(TDM& dm, UserPrompt& prompt, Clock& clock, bool unArchive)
    : UnArchive(unArchive)
    , Caption(unArchive ? QStringLiteral("Unarchive History Data") : QStringLiteral("Archive History Data"))
    , lblText(unArchive ? QStringLiteral("Unarchive all time history archive data between these dates")
                        : QStringLiteral("Archive all time history data between these dates"))
    , dtpFrom(clock.today().addDays(-730))
    , dtpTo(clock.today().addDays(-365))
    , m_dm(dm)
    , m_prompt(prompt) {}

bool TfrmArchive::btnOKClick() {
    // Equal dates pass, so a range of a single day is allowed.
    if (dtpTo < dtpFrom) {
        ShowMessageBox(m_prompt, QStringLiteral("From date cannot be greater than the To date."), MessageIcon::Warning);
        return false;
    }
    // The login condition is built for the table the records leave, because it restricts the rows
    // there.
    const QString source = UnArchive ? QStringLiteral("Archive") : QStringLiteral("TimeHist");
    try {
        // The login filter stays part of the condition: a login below administrator moves only its own records.
        Moved = MoveTimeRecordsInRange(m_dm, UnArchive ? ArchiveDirection::FromArchive : ArchiveDirection::ToArchive,
                                       dtpFrom, dtpTo, ApplyLoginFilter(m_dm, source));
        // Moved is set only on success; a refused move leaves the count of the previous OK.
        return true;
    } catch (const ChvError& error) {
        ShowMessageBox(m_prompt, error.message(), MessageIcon::Warning);
        return false;
    }
}
