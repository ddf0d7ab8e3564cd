// Keeps what a library prints on standard output and error off the terminal
// while it runs in this process: the WMF loader (libwmf) writes its
// complaints there, and standard output carries the converter's answer.
#pragma once

namespace platform::pixbuf {

class QuietOutput {
public:
    QuietOutput();
    ~QuietOutput();
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

private:
    int savedOut_ = -1;
    int savedErr_ = -1;
};

}  // namespace platform::pixbuf
