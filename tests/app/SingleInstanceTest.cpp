/*
 * Tests the single-instance guard on a named key. A second claim of a held key fails and makes the
 * holder emit activationRequested. A key whose holder was destroyed can be claimed again. A
 * command forwarded to the holder reaches its command handler, and the handler's exit code and
 * output texts come back. Each test builds a fresh random key, so runs and tests do not meet one
 * another.
 */
#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUuid>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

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
    // The second claim is queued so it runs from inside the event loop pumped below, where the
    // first instance is also served; the loop stops at the first activation or after three
    // seconds.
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
        // Leaving this block destroys the holder, and the next claim on the same key must still
        // succeed.
        SingleInstance crashed(key);
        ASSERT_TRUE(crashed.claim());
    }
    SingleInstance next(key);
    EXPECT_TRUE(next.claim());
}

TEST(SingleInstance, ForwardedCommandIsAnsweredByTheRunningInstance) {
    const QString key = QStringLiteral("chv-test-") + QUuid::createUuid().toString(QUuid::Id128);
    // With no holder, forwardCommand returns an empty optional instead of a reply.
    EXPECT_FALSE(SingleInstance::forwardCommand(key, {QStringLiteral("status")}, 500)) << "nothing runs yet";

    SingleInstance running(key);
    ASSERT_TRUE(running.claim());
    QStringList received;
    // The handler records what arrived and returns a reply whose exit code, output and error text
    // are checked one for one below.
    running.setCommandHandler([&](const QStringList& arguments) {
        received = arguments;
        return SingleInstance::Reply{1, QStringLiteral("out line\n"), QStringLiteral("Warning: \"quoted\"\n")};
    });
    // The command line waits for the answer; here it runs in a thread of its own while this one serves.
    std::optional<SingleInstance::Reply> reply;
    std::atomic<bool> done = false;
    std::thread commandLine([&] {
        // The arguments include an empty one and non-ASCII text with a space; all must arrive
        // unchanged and in order.
        reply = SingleInstance::forwardCommand(key,
                                               {QStringLiteral("chronvale"), QStringLiteral("punch"),
                                                QStringLiteral("in"), QString(), QStringLiteral("Ü x")},
                                               5000);
        done = true;
    });
    QElapsedTimer timer;
    timer.start();
    // This thread pumps events so the running instance can answer the forwarded command; the
    // thread is joined once it reports done or the time limit passes.
    while (!done && timer.elapsed() < 6000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    commandLine.join();
    EXPECT_EQ(received, (QStringList{QStringLiteral("chronvale"), QStringLiteral("punch"), QStringLiteral("in"),
                                     QString(), QStringLiteral("Ü x")}));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->exitCode, 1);
    EXPECT_EQ(reply->out, QStringLiteral("out line\n"));
    EXPECT_EQ(reply->err, QStringLiteral("Warning: \"quoted\"\n"));
}
