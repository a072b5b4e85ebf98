// Reading a settings file of 200,000 sections (one key each) from disk, as the program reads its machine, user
// and language files at start: decoding, splitting into sections and keys, and looking up every key once.
// Target well below 1 s.
//
//   chv_settings_bench [--sections=N] [--repetitions=N]

#include "app/ChvError.h"
#include "app/IniFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int sections = 200000;
    int repetitions = 5;
    for (const QString& arg : app.arguments().mid(1)) {
        if (arg.startsWith(QLatin1String("--sections=")))
            sections = std::max(1, arg.mid(11).toInt());
        else if (arg.startsWith(QLatin1String("--repetitions=")))
            repetitions = std::max(1, arg.mid(14).toInt());
    }
    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("Chv.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        for (int i = 0; i < sections; ++i)
            file.write(QStringLiteral("[Section %1]\nKey=Value %1\n").arg(i).toUtf8());
    }
    QList<double> times;
    for (int run = 0; run < repetitions; ++run) {
        QElapsedTimer timer;
        timer.start();
        IniFile ini(path);
        try {
            ini.loadSettingsFile();
        } catch (const ChvError& error) {
            std::fprintf(stderr, "%s\n", qPrintable(error.message()));
            return 1;
        }
        int found = 0;
        for (int i = 0; i < sections; ++i)
            found += ini.hasKey(QStringLiteral("Section %1").arg(i), QStringLiteral("Key")) ? 1 : 0;
        times << timer.nsecsElapsed() / 1e9;
        std::printf("run %d: %d sections read and %d keys found in %.3f s\n", run + 1, sections, found, times.last());
    }
    std::sort(times.begin(), times.end());
    std::printf("median of %d: %.3f s for %d sections (target well below 1 s)\n", repetitions, times[times.size() / 2],
                sections);
    return 0;
}
