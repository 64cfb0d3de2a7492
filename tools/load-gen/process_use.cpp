/*
 * Reads a process's CPU time and memory from Linux /proc. CPU time is utime plus stime from
 * /proc/pid/stat, turned from clock ticks into seconds. Memory is the VmHWM and VmRSS lines of
 * /proc/pid/status, in kB. A pid not above zero, or a process whose files cannot be opened, gives
 * nullopt.
 */
#include "process_use.h"

#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace tw::loadgen {

std::optional<ProcessUse> ReadProcess(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    ProcessUse use;
    // The command name may hold spaces and parentheses: fields count from the last ')'.
    const QByteArray line = stat.readAll();
    // The +2 skips the ')' and the space after it, so fields[0] is the state. fields[11] and
    // fields[12] are then utime and stime.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() > 12) {
        const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
        use.CpuSeconds = (fields[11].toDouble() + fields[12].toDouble()) / ticks;
    }
    for (const QByteArray &row : status.readAll().split('\n')) {
        // simplified() folds tabs and runs of spaces, so a row splits into name, number and unit.
        const QList<QByteArray> parts = row.simplified().split(' ');
        if (parts.size() >= 2 && parts[0] == "VmHWM:") {
            use.HighWaterKb = parts[1].toLong();
        } else if (parts.size() >= 2 && parts[0] == "VmRSS:") {
            use.ResidentKb = parts[1].toLong();
        }
    }
    return use;
}

}  // namespace tw::loadgen
