#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// The tool-bar icons of the report preview, drawn as simple line figures in the given colour so that they are
// sharp at any screen resolution and need no icon theme: "Print1", "Export1", "SendMail1", "FirstPage1",
// "PriorPage1", "NextPage1", "LastPage1", "ZoomIn1", "ZoomOut1", "Find1", "FindNext1", "FindPrevious1", "Close1". Other
// names give an empty icon.
namespace PreviewIcons {
QIcon icon(const QString& commandName, const QColor& color);
} // namespace PreviewIcons
