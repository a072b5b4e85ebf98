/*
 * Builds the six buttons of a record editor in tuple order, each with its component name, its
 * captioned accelerator and a hint that ends with the record word.
 */
#include "EditorCommands.h"

EditorCommands MakeEditorCommands(const QString& word) {
    // Edit, Save and Delete start disabled through their fifth value, while New, Help and OK keep
    // Command's default. With word "client", New's hint reads "Clear fields to enter new client".
    return {Command{QStringLiteral("btnNew"), QStringLiteral("&New"), QString(),
                    QStringLiteral("Clear fields to enter new ") + word},
            Command{QStringLiteral("btnEdit"), QStringLiteral("&Edit"), QString(),
                    QStringLiteral("Edit the current ") + word, false},
            Command{QStringLiteral("btnSave"), QStringLiteral("&Save"), QString(),
                    QStringLiteral("Save changes to the current ") + word, false},
            Command{QStringLiteral("btnDelete"), QStringLiteral("&Delete"), QString(),
                    QStringLiteral("Delete the current ") + word, false},
            Command{QStringLiteral("btnHelp"), QStringLiteral("&Help"), QString(), QStringLiteral("Get help")},
            Command{QStringLiteral("btnOK"), QStringLiteral("&OK"), QString(), QStringLiteral("Exit")}};
}
