#pragma once

#include <QString>

struct PreparedReport;

// Writes a prepared report as a PDF file: the template's paper, orientation and margins, every page as laid out,
// texts as text in embedded fonts (searchable and selectable), pictures embedded once however many pages show them.
class ReportPdfWriter {
public:
    // Writes the file whole or not at all (an existing file is replaced only when the new one is complete). Throws
    // ChvError naming the file when it cannot be written.
    static void write(const PreparedReport& report, const QString& fileName);
};
