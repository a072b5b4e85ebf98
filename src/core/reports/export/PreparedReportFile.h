#pragma once

#include <QString>

struct PreparedReport;

// A prepared report kept in a file of the program's own (".chvp"), so that a report made once can be looked at,
// printed or exported again later without its data: the pages as laid out, the looks of every object and the
// pictures, in a versioned binary form (QDataStream) with a check sum over its content.
class PreparedReportFile {
public:
    // 2: texts carry the number they print.
    static constexpr int Version = 2;

    // "chvp", and the file-dialog filter "Prepared report (*.chvp)".
    static QString suffix();
    static QString filter();

    // Writes the file whole or not at all. Throws ChvError naming the file when it cannot be written.
    static void save(const PreparedReport& report, const QString& fileName);
    // Reads a file that save wrote. Throws ChvError naming the file when it cannot be read, is no prepared report,
    // comes from a newer version of the program or is damaged.
    static PreparedReport load(const QString& fileName);
};
