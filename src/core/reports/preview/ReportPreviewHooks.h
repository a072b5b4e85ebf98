#pragma once

#include "reports/prepared/PreparedReport.h"

#include <QString>

#include <functional>

// What the program hands the report preview to do the work that is not the preview's own: printing, the
// prepared-report files and e-mail. A hook left empty leaves its command disabled.
struct ReportPreviewHooks {
    // Reports progress: pages done so far and of how many.
    using Progress = std::function<void(int done, int total)>;
    // Shows the print dialog (currentPage, from 0, for its "current page" choice) and prints, telling progress
    // once the pages go out. Returns false when the user cancelled; throws ChvError when printing fails.
    std::function<bool(const PreparedReport& report, int currentPage, const Progress& progress)> print;
    // Writes / reads a prepared report file; throw ChvError naming the file when that fails. The file choosers
    // offer the filter and add the suffix (without the dot) to a name typed without one.
    std::function<void(const PreparedReport& report, const QString& fileName)> saveReport;
    std::function<PreparedReport(const QString& fileName)> loadReport;
    QString reportFileFilter = QStringLiteral("Prepared report (*.chvp)");
    QString reportFileSuffix = QStringLiteral("chvp");
    // Sends the report by e-mail (as a PDF attachment in the mail window); throws ChvError when that fails.
    std::function<void(const PreparedReport& report)> sendByMail;
};
