#pragma once
// Runs a piece of a test in a child process (its own identity, limits or mount
// namespace stay there) and brings back what it wrote to the descriptor it is
// given, and its exit status (-1 when a signal ended it).
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

struct ChildReport {
    std::string written;
    int status = -1;
};

inline ChildReport reportFromChild(const std::function<int(int fd)>& body)
{
    ChildReport report;
    int channel[2];
    if (pipe(channel) != 0)
        return report;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        _exit(body(channel[1]));
    }
    close(channel[1]);
    char chunk[256];
    for (ssize_t n; (n = read(channel[0], chunk, sizeof chunk)) > 0;)
        report.written.append(chunk, static_cast<size_t>(n));
    close(channel[0]);
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        report.status = WEXITSTATUS(status);
    return report;
}
