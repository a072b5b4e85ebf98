#pragma once

#include "app/ViewTypes.h"

#include <QString>
#include <tuple>

// The buttons every record editor has, in the order New, Edit, Save, Delete, Help, OK, their hints naming the kind
// of record ("client", "estimate"): New, Help and OK enabled, Edit, Save and Delete disabled until a record is
// shown. An editor takes them with std::tie(btnNew, btnEdit, btnSave, btnDelete, btnHelp, btnOK) = ....
using EditorCommands = std::tuple<Command, Command, Command, Command, Command, Command>;
EditorCommands MakeEditorCommands(const QString& word);
