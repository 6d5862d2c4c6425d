/*
 * Tests run a separate probe executable through QProcess and judge it only by the markers it
 * prints to stdout, such as "shown", "restored" and "ended". Each probe gets the fixture's private
 * temporary folder as XDG_RUNTIME_DIR and uses the offscreen Qt platform. The fixture starts
 * probes, waits for a marker and collects their final output. The tests check three cases: a
 * second start hands over to a running minimised copy, a new start works after the first exits,
 * and a lock file left by a killed copy does not block a start.
 */
#include <gtest/gtest.h>

#include <csignal>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "config/build_constants.h"

namespace {

// Timeouts in milliseconds: kStartMs bounds a launch, and kEndMs bounds each wait for output or
// for exit.
constexpr int kStartMs = 10000;
constexpr int kEndMs = 15000;

// Each probe runs with its own runtime folder so the test never meets a real running copy.
class SingleInstanceHandOver : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime_.isValid());
        // Owner-only permissions match what an XDG runtime folder is expected to have.
        QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    std::unique_ptr<QProcess> Start(const QStringList& args)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime_.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::SeparateChannels);
        process->start(HALVEX_INSTANCE_PROBE, args);
        // EXPECT is used rather than ASSERT because gtest's ASSERT cannot be used in a function
        // that returns a value, so the process is returned even if it failed to start.
        EXPECT_TRUE(process->waitForStarted(kStartMs)) << "probe did not start: " << HALVEX_INSTANCE_PROBE;
        return process;
    }

    // Reads stdout lines until one starts with `prefix`; returns the whole output read.
    static QString WaitFor(QProcess& process, const QString& prefix)
    {
        QString seen;
        // Stops once prefix appears anywhere in the accumulated text, or when no output arrives
        // within kEndMs, so a silent probe returns what was read instead of hanging.
        while (!seen.contains(prefix)) {
            if (!process.waitForReadyRead(kEndMs)) {
                break;
            }
            seen += QString::fromUtf8(process.readAllStandardOutput());
        }
        return seen;
    }

    static QString Finish(QProcess& process)
    {
        EXPECT_TRUE(process.waitForFinished(kEndMs));
        // Returns only output not already consumed by earlier WaitFor calls.
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QTemporaryDir runtime_;
};

TEST_F(SingleInstanceHandOver, SecondStartRaisesTheMinimisedFirstAndEndsWithoutAWindow)
{
    auto first = Start({"--minimised"});
    ASSERT_TRUE(WaitFor(*first, "shown").contains("shown minimised"));

    auto second = Start({});
    const QString second_output = Finish(*second);
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_FALSE(second_output.contains("shown")) << second_output.toStdString();
    EXPECT_TRUE(second_output.contains("ended\n")) << second_output.toStdString();

    // The earlier "shown minimised" was already read, so this waits only for the restore that the
    // second start triggered.
    const QString first_output = WaitFor(*first, "restored");
    EXPECT_TRUE(first_output.contains("restored\n")) << first_output.toStdString();
    Finish(*first);
    EXPECT_EQ(first->exitCode(), 0);
}

TEST_F(SingleInstanceHandOver, NewStartSucceedsOnceTheFirstHasEnded)
{
    auto first = Start({"--close-after", "50"});
    Finish(*first);
    auto next = Start({"--close-after", "50"});
    EXPECT_TRUE(Finish(*next).contains("shown"));
}

TEST_F(SingleInstanceHandOver, LockLeftByACrashedCopyNeverBlocksAStart)
{
    auto crashed = Start({});
    ASSERT_TRUE(WaitFor(*crashed, "shown").contains("shown"));
    ::kill(static_cast<pid_t>(crashed->processId()), SIGKILL);
    ASSERT_TRUE(crashed->waitForFinished(kEndMs));
    EXPECT_TRUE(QFile::exists(runtime_.filePath(
        QString::fromLatin1(halvex::build::kInstanceName) + ".lock")));

    auto next = Start({"--close-after", "50"});
    const QString output = Finish(*next);
    EXPECT_TRUE(output.contains("shown")) << output.toStdString();
}

}  // namespace
