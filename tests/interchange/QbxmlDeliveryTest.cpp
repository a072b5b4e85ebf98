#include "interchange/QbxmlDelivery.h"
#include "app/ChvError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The command gets the file and the company file as two arguments, untouched by any shell, and its exit status
// and error output come back.
TEST(QbxmlDeliveryTest, CommandGetsThePathsAsArgumentsAndReportsItsStatus) {
    QTemporaryDir folder;
    const QString script = folder.filePath(QStringLiteral("deliver"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nprintf '%s|%s|%s' \"$#\" \"$1\" \"$2\" >&2\nexit 3\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString request = QStringLiteral("/tmp/a b; touch x $(id).xml");
    const QbxmlDeliveryResult result = DeliverQbxmlRequest(script, request, QStringLiteral("C:\\co file.QBW"));
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_FALSE(result.succeeded());
    EXPECT_EQ(result.errorOutput, QStringLiteral("2|") + request + QStringLiteral("|C:\\co file.QBW"));
    EXPECT_EQ(DeliverQbxmlRequest(script, request, QString()).errorOutput, QStringLiteral("1|") + request + u'|');
}

TEST(QbxmlDeliveryTest, AMissingProgramIsAnError) {
    EXPECT_THROW(DeliverQbxmlRequest(QStringLiteral("/nonexistent/deliver"), QStringLiteral("f.xml"), QString()),
                 ChvError);
}
