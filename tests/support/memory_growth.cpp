/*
 * Measures how much some work raises peak resident memory by running it in a forked child, so the
 * parent's own peak is not affected. The child sends its growth in bytes through a pipe; the
 * parent gives -1 if the pipe, the fork, the read or the child's exit fails.
 */
#include "memory_growth.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

long long peakMemoryGrowth(const std::function<void()>& work)
{
    int pipe_fd[2];
    if (::pipe(pipe_fd) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_fd[0]);
        struct rusage before {
        }, after {};
        ::getrusage(RUSAGE_SELF, &before);
        work();
        ::getrusage(RUSAGE_SELF, &after);
        // ru_maxrss counts kilobytes on Linux, so multiplying by 1024 gives bytes.
        const long long grown = (static_cast<long long>(after.ru_maxrss) - before.ru_maxrss) * 1024;
        const bool sent = ::write(pipe_fd[1], &grown, sizeof grown) == static_cast<ssize_t>(sizeof grown);
        ::_exit(sent ? 0 : 1);
    }
    ::close(pipe_fd[1]);
    long long grown = -1;
    if (child < 0 || ::read(pipe_fd[0], &grown, sizeof grown) != static_cast<ssize_t>(sizeof grown))
        grown = -1;
    ::close(pipe_fd[0]);
    int status = 0;
    if (child > 0)
        ::waitpid(child, &status, 0);
    // A read that succeeded still gives -1 unless the child exited with status 0.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? grown : -1;
}

} // namespace testing_support
