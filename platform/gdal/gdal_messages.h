// GDAL's messages, from any thread, gathered for the reads at work and
// never printed. Inside the GDAL backend only.
#pragma once

#include <cpl_error.h>

#include <string>

namespace platform {

struct MessageCollector;

// Installed once, as GDAL's handler for the whole process: warnings are
// dropped, failures go to the reads at work, nothing reaches the terminal.
void CollectGdalMessage(CPLErr level, CPLErrorNum number, const char* text);

// The failures GDAL reports while it lives: those of the thread that made
// it and of the threads a Helper routes to it; a failure of any other
// thread, which cannot say whose it is, goes to every read at work. At most
// a few hundred bytes are kept, however many blocks fail.
class CollectedRead {
public:
    CollectedRead();
    ~CollectedRead();
    CollectedRead(const CollectedRead&) = delete;
    CollectedRead& operator=(const CollectedRead&) = delete;

    // Routes the messages of the calling thread to a read for as long as it
    // lives: a thread that works for the read.
    class Helper {
    public:
        explicit Helper(CollectedRead& read);
        ~Helper();
        Helper(const Helper&) = delete;
        Helper& operator=(const Helper&) = delete;

    private:
        MessageCollector* outer_;
    };

    // What GDAL reported as failing so far, "" when nothing.
    std::string Failures() const;

private:
    MessageCollector* collector_;
    MessageCollector* outer_;
};

}  // namespace platform
