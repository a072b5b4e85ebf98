#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>

class TDM;
class UserPrompt;

// "&Sync with Windows Mobile": the exchange with the handheld, reached as its storage mounted at the device folder
// (machine settings, Handheld/DeviceFolder) and a command that starts the companion program on it
// (Handheld/DeviceCommand, run as a program with the arguments companion program, "/S", login ID; never through a
// shell). The client, project and task lists go to the device's "My Documents" as CSV files; the companion program
// writes the time file "timehistce.csv" there, which is copied back and inserted into TimeHist.
//
// The waits for the time file (13 looks, 5 seconds apart) run on the event loop, so the window stays responsive;
// the progress window shows Status and offers Cancel. finished() is emitted once the exchange has ended, however
// it ended.
class THandheldSync : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxLooks = 13;

    THandheldSync(TDM& dm, UserPrompt& prompt, QObject* parent = nullptr);

    // The pause between two looks for the time file (5 seconds; tests shorten it).
    void setLookIntervalMs(int ms) { m_lookIntervalMs = ms; }

    // Runs the steps up to the wait; the rest follows on the event loop.
    void Start();
    // The user's Cancel while waiting: the exchange ends without importing.
    void Cancel();
    bool running() const { return m_running; }

    // What the progress window shows.
    QString Status;
    int Look = 0;
    // The records inserted by the last exchange.
    int Imported = 0;

    // The device's folders and files as seen on this workstation.
    QString exchangeFolder() const;
    QString companionProgram() const;

signals:
    void changed();
    void finished();

private:
    enum class Waiting { None, DeviceFile };
    void lookForDeviceFile();
    void importLocalFile();
    // A failure of the copy, start or import steps: the box captioned "Error".
    void showStepError(const QString& text);
    void finish();
    void setStatus(const QString& text);
    // Writes one CSV file of the data folder; throws ChvError.
    void writeList(const QString& fileName, const QList<QStringList>& rows) const;
    QString dataFile(const QString& fileName) const;

    TDM& m_dm;
    UserPrompt& m_prompt;
    QTimer m_lookTimer;
    QProcess m_companion;
    int m_lookIntervalMs = 5000;
    bool m_running = false;
};
