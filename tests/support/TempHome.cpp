/*
 * Points CHRONVALE_HOME at a fresh temporary folder while the object lives, then restores the
 * earlier value.
 */
#include "TempHome.h"

TempHome::TempHome()
    : m_previous(qgetenv("CHRONVALE_HOME")) {
    qputenv("CHRONVALE_HOME", m_dir.path().toLocal8Bit());
}

TempHome::~TempHome() {
    if (m_previous.isEmpty())
        qunsetenv("CHRONVALE_HOME");
    else
        qputenv("CHRONVALE_HOME", m_previous);
}
