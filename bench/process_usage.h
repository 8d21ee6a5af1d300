// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/resource.h>

// The processor time this process has used so far (user and system, all threads) and how
// often it gave up the processor (each a wake-up once it runs again).
struct ProcessUsage {
    double cpuSeconds = 0;
    long switches = 0;
};

inline ProcessUsage processUsage() {
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    return {double(self.ru_utime.tv_sec + self.ru_stime.tv_sec) +
                double(self.ru_utime.tv_usec + self.ru_stime.tv_usec) / 1e6,
            self.ru_nvcsw + self.ru_nivcsw};
}
