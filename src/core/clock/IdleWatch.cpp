#include "IdleWatch.h"

#include "TfrmMain.h"
#include "app/Clock.h"
#include "app/IdleTimeSource.h"
#include "app/Session.h"
#include "app/TConfig.h"
#include "app/WindowFactory.h"

IdleWatch::IdleWatch(TfrmMain& main, TConfig& config, Session& session, IdleTimeSource& source, WindowFactory& windows,
                     Clock& clock)
    : m_main(main)
    , m_config(config)
    , m_session(session)
    , m_source(source)
    , m_windows(windows)
    , m_clock(clock) {}

void IdleWatch::forget() {
    m_idleSince = QDateTime();
    m_lastIdleMsecs = 0;
}

void IdleWatch::Tick() {
    // The question is modal: ticks that come while it is open must not ask again.
    if (m_asking)
        return;
    const std::optional<qint64> idle = m_config.IdleMinutes > 0 ? m_source.idleMsecs() : std::nullopt;
    if (!idle) {
        forget();
        return;
    }
    // Wall-clock arithmetic, as with every stored time: the spell began this long before now.
    const QDateTime now = m_clock.now();
    if (!m_idleSince.isValid()) {
        if (m_main.IsPunchedIn() && *idle > qint64(m_config.IdleMinutes) * 60000)
            m_idleSince = now.addMSecs(-*idle);
        m_lastIdleMsecs = *idle;
        return;
    }
    if (*idle >= m_lastIdleMsecs) {
        m_lastIdleMsecs = *idle; // still away
        return;
    }
    // The idle time started again from nothing: somebody came back.
    const QDateTime idleStart = m_idleSince;
    forget();
    ask(idleStart, now.addMSecs(-*idle));
}

void IdleWatch::ask(QDateTime idleStart, const QDateTime& returned) {
    // Punched out meanwhile (the automatic punch-out), or a record that began after the return: nothing to ask.
    if (!m_main.IsPunchedIn())
        return;
    if (m_session.StartTime.isValid()) {
        if (m_session.StartTime >= returned)
            return;
        // A record that began during the spell was idle from its start only.
        if (idleStart < m_session.StartTime)
            idleStart = m_session.StartTime;
    }
    const int minutes = int(idleStart.secsTo(returned) / 60);
    m_asking = true;
    const IdleReturnChoice choice = m_windows.openIdleReturn(minutes);
    m_asking = false;
    switch (choice) {
    case IdleReturnChoice::Keep:
        break;
    case IdleReturnChoice::Discard:
        discard(idleStart);
        break;
    case IdleReturnChoice::Stop:
        m_main.PunchOutAt(m_main.SelectedProjectID(), idleStart);
        break;
    }
}

void IdleWatch::discard(const QDateTime& idleStart) {
    // The punch-out may clear the account fields (ClearFieldsOnPunchOut); the new record takes the same account.
    const int client = m_main.cboClient.itemIndex();
    const int project = m_main.cboProject.itemIndex();
    const int task = m_main.cboTask.itemIndex();
    const int item = m_main.cboItem.itemIndex();
    const QString amount = m_main.cboNumItems.text;
    if (!m_main.PunchOutAt(m_main.SelectedProjectID(), idleStart))
        return;
    m_main.cboClient.setItemIndex(client);
    m_main.cboProject.setItemIndex(project);
    m_main.cboTask.setItemIndex(task);
    m_main.cboItem.setItemIndex(item);
    m_main.cboNumItems.text = amount;
    m_main.PunchIn(false);
}
