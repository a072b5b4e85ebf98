#include "app/IniFile.h"

#include <gtest/gtest.h>

TEST(IniFile, NamesCompareWithoutCase)
{
    IniFile ini;
    ini.setText(QStringLiteral("[Options]\nPort=3306\n"));
    EXPECT_EQ(ini.readString(QStringLiteral("OPTIONS"), QStringLiteral("port")), QStringLiteral("3306"));
}
