#include "platform/pixbuf/quiet_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace platform::pixbuf {

// What was buffered before goes where it was meant to; what the library
// buffers meanwhile is flushed into /dev/null before the streams come back.
QuietOutput::QuietOutput() {
    const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (sink < 0) return;
    std::fflush(stdout);
    std::fflush(stderr);
    savedOut_ = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    savedErr_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (savedOut_ >= 0) dup2(sink, STDOUT_FILENO);
    if (savedErr_ >= 0) dup2(sink, STDERR_FILENO);
    close(sink);
}

QuietOutput::~QuietOutput() {
    std::fflush(stdout);
    std::fflush(stderr);
    if (savedOut_ >= 0) {
        dup2(savedOut_, STDOUT_FILENO);
        close(savedOut_);
    }
    if (savedErr_ >= 0) {
        dup2(savedErr_, STDERR_FILENO);
        close(savedErr_);
    }
}

}  // namespace platform::pixbuf
