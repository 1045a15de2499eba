#pragma once
// A time limit for a test that could block for ever if a fault came back (a
// FIFO opened for reading, a lock waited on): past it the test process ends
// with a message and fails, instead of hanging the suite.
#include <csignal>
#include <unistd.h>

struct Deadline {
    explicit Deadline(unsigned seconds)
    {
        std::signal(SIGALRM, [](int) {
            const char message[] = "\nthe test ran past its time limit: something blocked\n";
            (void)!write(2, message, sizeof message - 1);
            _exit(1);
        });
        alarm(seconds);
    }
    ~Deadline() { alarm(0); }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;
};
