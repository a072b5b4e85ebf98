#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUuid>
#include <gtest/gtest.h>

TEST(SingleInstance, SecondClaimFailsAndAsksTheFirstToComeToTheFront) {
    const QString key = QStringLiteral("chv-test-") + QUuid::createUuid().toString(QUuid::Id128);
    SingleInstance first(key);
    ASSERT_TRUE(first.claim());
    int activations = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++activations; });

    // The second start runs in the same process here, so the first one's events are pumped while it waits.
    SingleInstance second(key);
    bool secondClaimed = true;
    QElapsedTimer timer;
    timer.start();
    QMetaObject::invokeMethod(
        qApp, [&] { secondClaimed = second.claim(); }, Qt::QueuedConnection);
    while (activations == 0 && timer.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(secondClaimed);
    EXPECT_EQ(activations, 1);
}

TEST(SingleInstance, StaleSocketOfACrashedRunIsTakenOver) {
    const QString key = QStringLiteral("chv-test-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        SingleInstance crashed(key);
        ASSERT_TRUE(crashed.claim());
    }
    SingleInstance next(key);
    EXPECT_TRUE(next.claim());
}
