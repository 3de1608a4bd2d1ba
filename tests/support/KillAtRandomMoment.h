#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <random>
#include <thread>

// Forks a child that runs `work(ready)`: it writes one byte to `ready` once its first unit of work is
// stored, then goes on until it is killed. The parent waits for that byte, lets a random moment of up to
// `maxWaitMicroseconds` pass, kills the child with SIGKILL and reaps it. True when the child had signalled
// before it was killed (false too when the fork failed).
inline bool KillAtRandomMoment(const std::function<void(int ready)>& work, std::mt19937& random,
                               int maxWaitMicroseconds) {
    int ready[2];
    if (pipe(ready) != 0) return false;
    const pid_t child = fork();
    if (child < 0) {
        close(ready[0]);
        close(ready[1]);
        return false;
    }
    if (child == 0) {
        close(ready[0]);
        work(ready[1]);
        _exit(0);
    }
    close(ready[1]);
    char signal = 0;
    const bool started = read(ready[0], &signal, 1) == 1;  // EOF if the child ended before signalling
    close(ready[0]);
    std::uniform_int_distribution<int> wait(0, maxWaitMicroseconds);
    std::this_thread::sleep_for(std::chrono::microseconds(wait(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    return waitpid(child, &status, 0) == child && started;
}
