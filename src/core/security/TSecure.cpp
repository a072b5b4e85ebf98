#include "TSecure.h"

#include "app/IniFile.h"

void TSecure::ReadSecurityFlag(const IniFile& sharedSettings)
{
    Security = sharedSettings.readBool(QStringLiteral("Options"), QStringLiteral("Security"), false);
}
