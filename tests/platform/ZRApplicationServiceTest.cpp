/*
 * Checks the service over the real session bus from both ends: the test process registers a name,
 * and a spawned gdbus tool calls that name's methods as a second process would. The helper turns
 * each round trip into an exit code, while signal handlers in the test collect what arrived. The
 * name must be registered before a call can reach it, and without a session bus the tests skip
 * themselves.
 */
#include "platform/ZRApplicationService.h"

#include "support/ZRWaitUntil.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {
const QString kName = QStringLiteral("com.orbitfold.MovraServiceTest");


// Calls the registered service from another process, as a later start does.
int gdbusCall(const QStringList& methodAndArguments)
{
    QProcess gdbus;
    // The arguments go as a list with no shell in between, so the quotes and brackets of the D-Bus
    // values reach gdbus unchanged.
    gdbus.start(QStringLiteral("gdbus"),
        QStringList { QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"), kName,
            QStringLiteral("--object-path"), ZRApplicationService::objectPathForServiceName(kName),
            QStringLiteral("--method") }
            + methodAndArguments);
    // The call is answered on this process's event loop.
    if (!ZRWaitUntil([&] { return gdbus.state() == QProcess::NotRunning; }))
        return -1;
    if (gdbus.exitCode() != 0)
        ADD_FAILURE() << gdbus.readAllStandardError().constData();
    return gdbus.exitCode();
}
} // namespace

TEST(ZRApplicationService, TheFirstProcessKeepsTheNameAndHearsActivateAndOpen)
{
    if (!ZRApplicationService::isSessionBusConnected())
        GTEST_SKIP() << "no session bus";
    EXPECT_EQ(ZRApplicationService::objectPathForServiceName(QStringLiteral("com.orbitfold.Movra")),
        "/com/orbitfold/Movra");
    // (A second process that neither queues for the name nor takes it is the
    // program test's: a process has one connection to the bus.)
    ZRApplicationService first(kName);
    ASSERT_TRUE(first.registerService());

    int activations = 0;
    QList<QList<QUrl>> opened;
    QObject::connect(&first, &ZRApplicationService::activateRequested, [&] { ++activations; });
    QObject::connect(&first, &ZRApplicationService::openRequested, [&](const QList<QUrl>& urls) { opened.append(urls); });
    EXPECT_EQ(gdbusCall({ QStringLiteral("org.freedesktop.Application.Activate"), QStringLiteral("{}") }), 0);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(gdbusCall({ QStringLiteral("org.freedesktop.Application.Open"),
                  QStringLiteral("['file:///tmp/a%20b.mp4', 'https://example.com/v']"), QStringLiteral("{}") }),
        0);
    ASSERT_EQ(opened.size(), 1);
    // The %20 in the sent URL and the space given to fromLocalFile name the same file, so the two
    // lists compare equal.
    EXPECT_EQ(opened.first(),
        (QList<QUrl> { QUrl::fromLocalFile(QStringLiteral("/tmp/a b.mp4")), QUrl(QStringLiteral("https://example.com/v")) }));
    // Opening nothing activates.
    EXPECT_EQ(gdbusCall({ QStringLiteral("org.freedesktop.Application.Open"), QStringLiteral("@as []"),
                  QStringLiteral("{}") }),
        0);
    // One comes from Activate and one from the empty Open; the Open with two URLs added none.
    EXPECT_EQ(activations, 2);
}

TEST(ZRApplicationService, AHandOverWithoutARunningInstanceFails)
{
    if (!ZRApplicationService::isSessionBusConnected())
        GTEST_SKIP() << "no session bus";
    // Nothing in this test registers this name, so the request has no receiver and the result must
    // be false.
    EXPECT_FALSE(ZRApplicationService::handOver(QStringLiteral("com.orbitfold.MovraNobody"), {}));
}
