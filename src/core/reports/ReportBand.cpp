/*
 * Finds a band's object by name: the first match in list order, or nullptr.
 */
#include "reports/ReportBand.h"

ReportObject* ReportBand::findObject(const QString& objectName) const {
    for (const auto& object : objects) {
        if (object->name == objectName)
            return object.get();
    }
    return nullptr;
}
