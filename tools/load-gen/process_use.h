// The CPU time and memory of a process, read from /proc.
#pragma once

#include <QtGlobal>
#include <optional>

namespace tw::loadgen {

struct ProcessUse {
    double CpuSeconds = 0;
    long HighWaterKb = 0;
    long ResidentKb = 0;
};

// Nothing when the process is not there (or pid is not a process id).
std::optional<ProcessUse> ReadProcess(qint64 pid);

}  // namespace tw::loadgen
