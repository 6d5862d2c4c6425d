#pragma once
// Runs one of the built programs for an end-to-end test and collects its exit code and output.
// The simulator's environment switches are cleared so a developer's shell cannot leak into a test.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace halvex::test {

inline const QString kHalvexctl = QStringLiteral(HALVEX_BINARY_DIR "/tools/halvexctl/halvexctl");
inline constexpr int kProgramTimeoutMs = 10000;

struct ProgramRun {
    int exit_code = -1;  // -1 when the program crashed or did not end in time
    QByteArray out;
    QByteArray err;
};

struct ProgramInput {
    QString working_dir;
    QByteArray stdin_bytes;
    QStringList env;  // NAME=VALUE entries added to the environment
    QStringList unset;  // names removed from the environment
    int timeout_ms = kProgramTimeoutMs;
};

inline ProgramRun RunProgram(const QString& program, const QStringList& args, const ProgramInput& input = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("HALVEX_SIM_FAULTS"));
    environment.remove(QStringLiteral("HALVEX_SIM_TRACE"));
    for (const auto& name : input.unset) environment.remove(name);
    for (const auto& e : input.env) environment.insert(e.section('=', 0, 0), e.section('=', 1));
    process.setProcessEnvironment(environment);
    if (!input.working_dir.isEmpty()) process.setWorkingDirectory(input.working_dir);
    process.start(program, args);
    EXPECT_TRUE(process.waitForStarted()) << program.toStdString();
    process.write(input.stdin_bytes);
    process.closeWriteChannel();
    const bool finished = process.waitForFinished(input.timeout_ms);
    EXPECT_TRUE(finished) << program.toStdString() << " did not end in time";
    if (!finished) process.kill();
    const bool normal = finished && process.exitStatus() == QProcess::NormalExit;
    return {normal ? process.exitCode() : -1, process.readAllStandardOutput(), process.readAllStandardError()};
}

}  // namespace halvex::test
