#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

// One node of the report catalogue: a folder of the report folder or a report template in it.
struct ReportCatalogueNode {
    // The images of the tree: a report, a closed folder, an open folder (a folder's selected image).
    enum Image { ReportImage = 0, FolderImage = 1, OpenFolderImage = 2 };

    QString text; // a folder's name; a report's file name without its extension
    bool folder = false;
    std::vector<ReportCatalogueNode> children; // sorted by text

    int imageIndex() const { return folder ? FolderImage : ReportImage; }
    int selectedImageIndex() const { return folder ? OpenFolderImage : ReportImage; }
};

// The catalogue of report templates: the tree of the report folder with its sub-folders and the templates found
// in them, and the file of a catalogue entry.
class ReportCatalogue {
public:
    // True when a directory entry of that name is listed as a report: its name does not begin with a lower-case
    // "r" (the old report files) nor with ".", and holds ".fr3" (any case) after its first character.
    static bool isReportFileName(const QString& fileName);

    // The root node (the folder without its trailing separator) with every sub-folder (recursively, whatever its
    // name, except hidden ones beginning with ".") and every report file below it, each level sorted by text
    // without regard to case. A folder that does not exist gives the root alone.
    static ReportCatalogueNode scan(const QString& folder);

    // The file of a node given by its path of texts from the root (the root text first): the texts joined with
    // "/" followed by ".fr3".
    static QString fileOf(const QStringList& path);

    // The node at the path of texts from the root (the root text first); nullptr when there is none.
    static const ReportCatalogueNode* find(const ReportCatalogueNode& root, const QStringList& path);

private:
    static void addFolder(const QString& folder, ReportCatalogueNode& parent, QSet<QString>& visited);
};
