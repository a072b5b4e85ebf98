/*
 * Builds an in-memory tree of a report folder and resolves paths in it. scan starts a depth-first
 * walk through addFolder, which shares one set of canonical paths across the whole recursion. find
 * and fileOf both take a path whose first element is the root text, so a path collected from the
 * tree can be looked up or turned into a file name.
 */
#include "reports/window/ReportCatalogue.h"

#include "app/FileHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

bool ReportCatalogue::isReportFileName(const QString& fileName) {
    if (fileName.isEmpty() || fileName.startsWith(QLatin1Char('r')) || fileName.startsWith(QLatin1Char('.')))
        return false;
    // Lower-casing first makes the extension case-free: "Time.FR3" becomes "time.fr3", where
    // ".fr3" is found at index 4.
    return fileName.toLower().indexOf(QLatin1String(".fr3"), 1) >= 1;
}

ReportCatalogueNode ReportCatalogue::scan(const QString& folder) {
    ReportCatalogueNode root;
    root.text = WithoutTrailingSeparator(folder);
    root.folder = true;
    QSet<QString> visited;
    addFolder(root.text, root, visited);
    return root;
}

void ReportCatalogue::addFolder(const QString& folder, ReportCatalogueNode& parent, QSet<QString>& visited) {
    const QDir dir(folder);
    // A link back to a folder above is listed but not entered again.
    if (!dir.exists() || visited.contains(dir.canonicalPath()))
        return;
    // The canonical path is recorded before descending, so a link inside this folder that resolves
    // back to it or an ancestor stops at the check above.
    visited.insert(dir.canonicalPath());
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (name.startsWith(QLatin1Char('.')))
            continue;
        ReportCatalogueNode node;
        if (entry.isDir()) {
            node.text = name;
            node.folder = true;
            // The real name: folder names on this system are case-sensitive.
            addFolder(entry.absoluteFilePath(), node, visited);
        } else if (isReportFileName(name)) {
            // completeBaseName drops only the last suffix, so "Time Detail.fr3" becomes "Time
            // Detail"; fileOf adds the suffix back.
            node.text = entry.completeBaseName();
        } else {
            continue;
        }
        parent.children.push_back(std::move(node));
    }
    // Folders and reports share one order. The stable sort keeps the listing's own order among
    // texts that are equal without case; "beta" and "Alpha" come out Alpha, beta.
    std::stable_sort(parent.children.begin(), parent.children.end(),
                     [](const ReportCatalogueNode& a, const ReportCatalogueNode& b) {
                         return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
                     });
}

QString ReportCatalogue::fileOf(const QStringList& path) {
    return path.join(QLatin1Char('/')) + QStringLiteral(".fr3");
}

const ReportCatalogueNode* ReportCatalogue::find(const ReportCatalogueNode& root, const QStringList& path) {
    if (path.isEmpty() || path.first() != root.text)
        return nullptr;
    const ReportCatalogueNode* node = &root;
    for (qsizetype i = 1; i < path.size(); ++i) {
        const auto& children = node->children;
        // Texts compare case-sensitively. Where a folder "X" and a report "X.fr3" share the text
        // "X", the first child in sorted order is taken.
        const auto found = std::find_if(children.begin(), children.end(),
                                        [&](const ReportCatalogueNode& child) { return child.text == path[i]; });
        if (found == children.end())
            return nullptr;
        node = &*found;
    }
    return node;
}
