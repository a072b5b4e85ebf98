#pragma once

#include "app/ChvError.h"
#include "app/TConfig.h"
#include "data/TDM.h"
#include "data/dialect/SqlDialect.h"

#include <QString>

// The benchmarks' own SQLite database: a file in a scratch folder, with the program's schema.
namespace ScratchSqlite {

// Points the settings at the database "name" in the folder.
inline void configure(TConfig& config, const QString& folder, const QString& name) {
    config.DataPath = folder + QLatin1Char('/');
    config.Protocol = QStringLiteral("sqlite");
    config.DataBaseName = name;
}

// Connects, and creates the schema where the file has none yet; throws ChvError with the driver's message.
inline void open(TDM& dm) {
    if (!dm.Connect())
        throw ChvError(dm.ErrorMsg);
    if (!dm.hasRow(dm.dialect().schemaTest()))
        dm.CreateSchema();
}

} // namespace ScratchSqlite
