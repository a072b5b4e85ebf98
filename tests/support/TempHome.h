#pragma once

#include <QString>
#include <QTemporaryDir>

// A private CHRONVALE_HOME for one test: every folder of the program lies below it and is removed afterwards.
class TempHome {
public:
    TempHome();
    ~TempHome();
    QString path() const { return m_dir.path(); }
    QString userData() const { return m_dir.path() + QStringLiteral("/Documents/Tolvane/"); }
    QString commonData() const { return m_dir.path() + QStringLiteral("/Common/Tolvane/"); }
    QString dataPath() const { return commonData() + QStringLiteral("Chronv/"); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};
