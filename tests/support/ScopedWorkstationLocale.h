#pragma once

#include "app/WorkstationLocale.h"

// Sets the locale the helpers read for the life of one test and restores the previous one afterwards.
class ScopedWorkstationLocale {
public:
    explicit ScopedWorkstationLocale(const WorkstationLocale& locale)
        : m_previous(WorkstationLocale::current()) {
        WorkstationLocale::setCurrent(locale);
    }
    ~ScopedWorkstationLocale() { WorkstationLocale::setCurrent(m_previous); }
    ScopedWorkstationLocale(const ScopedWorkstationLocale&) = delete;
    ScopedWorkstationLocale& operator=(const ScopedWorkstationLocale&) = delete;

    // The program's usual settings: "/" dates, ":" times, "." decimals, AM and PM, twelve-hour clock.
    static WorkstationLocale english() { return WorkstationLocale{}; }

private:
    WorkstationLocale m_previous;
};
