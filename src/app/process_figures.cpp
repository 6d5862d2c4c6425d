/*
 * Reads the process's own /proc files for its age in milliseconds and its resident memory in
 * kilobytes. Each function returns nullopt when a file cannot be read or a field does not parse.
 */
#include "app/process_figures.h"

#include <ctime>
#include <unistd.h>

#include <QFile>
#include <QList>
#include <QString>

namespace halvex {
namespace {

constexpr int kStartTimeField = 22;       // of /proc/self/stat, counted from 1
constexpr double kMsPerSecond = 1000.0;
constexpr double kMsPerNanosecond = 1e-6;

QByteArray ReadProcFile(const char* path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

}  // namespace

std::optional<double> MillisecondsSinceProcessStart()
{
    const QByteArray stat = ReadProcFile("/proc/self/stat");
    // The command name (field 2) may hold spaces; fields are counted after its closing parenthesis.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0) return std::nullopt;
    // Skipping ')' and the space after it, the list starts at field 3, so field 22 is at index 19.
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    const qsizetype index = kStartTimeField - 3;
    if (fields.size() <= index) return std::nullopt;
    bool ok = false;
    const double start_ticks = fields[index].toDouble(&ok);
    const long ticks_per_second = sysconf(_SC_CLK_TCK);
    timespec now{};
    // The start field counts clock ticks since boot, so it is turned into milliseconds with the
    // tick rate and subtracted from the boot-time clock; e.g. 500 ticks at 100 per second is 5000
    // ms.
    if (!ok || ticks_per_second <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return std::nullopt;
    const double now_ms = static_cast<double>(now.tv_sec) * kMsPerSecond + static_cast<double>(now.tv_nsec) * kMsPerNanosecond;
    return now_ms - start_ticks * kMsPerSecond / static_cast<double>(ticks_per_second);
}

std::optional<long> ResidentKilobytes()
{
    for (const QByteArray& line : ReadProcFile("/proc/self/status").split('\n')) {
        if (!line.startsWith("VmRSS:")) continue;
        bool ok = false;
        // The text after the six-character "VmRSS:" tag is trimmed and its first word parsed; a
        // line that fails to parse moves on to the next.
        const long kb = line.mid(6).trimmed().split(' ').value(0).toLong(&ok);
        if (ok) return kb;
    }
    return std::nullopt;
}

}  // namespace halvex
