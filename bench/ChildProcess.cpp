/*
 * Starts a program with its standard output on a pipe, then alternates between sampling its memory
 * from /proc and collecting output until the pipe closes. After that the child is reaped, which
 * yields its exit status and resource use. If the pipe or the spawn fails, the default ChildRun
 * comes back, and its exit code of -1 makes ok() false.
 */
#include "ChildProcess.h"

#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

extern char** environ;

namespace {

// The process's anonymous resident memory now, in MiB (0 once it is gone).
double privateMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("RssAnon:", 0) == 0)
            return std::stod(line.substr(8)) / 1024.0;
    return 0;
}

} // namespace

ChildRun runChild(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ChildRun run;
    int out[2];
    if (pipe(out) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or read() would never report the end of the output.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return run;
    }
    char buf[4096];
    for (pollfd output{out[0], POLLIN, 0};;) {
        run.peakPrivateMiB = std::max(run.peakPrivateMiB, privateMiB(pid));
        // Silence for 5 ms leads back to another sample.
        if (poll(&output, 1, 5) == 0)
            continue;
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0)
            break;
        run.out.append(buf, static_cast<size_t>(n));
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    // Unlike getrusage for children, wait4 reports this child alone.
    wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
