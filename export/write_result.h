// What an export came to: written, stopped on request, or failed with the
// reason the system gave, so that the message that names the file can say it.
#pragma once

#include <string>

class WriteResult {
public:
    // The output is the picture being converted.
    static constexpr int kIsPicture = -1;
    // A coordinate beyond what the format holds (3MF's billion millimetres).
    static constexpr int kBeyondFormat3mf = -2;
    // A Wavefront file's .mtl and .png, which go beside it, asked of a device.
    static constexpr int kNoFolderBeside = -3;
    // A name that a Wavefront file's lines would hold, with a control character.
    static constexpr int kNameNotInLine = -4;

    // Written.
    WriteResult() = default;
    // Failed with error, an errno value or one of the k constants above (0 when no
    // reason is known).
    static WriteResult Failure(int error) { return WriteResult(Outcome::Failed, error); }
    // Stopped because it was asked to: no failure, nothing written.
    static WriteResult Stop() { return WriteResult(Outcome::Stopped, 0); }

    bool Ok() const { return outcome_ == Outcome::Written; }
    bool Stopped() const { return outcome_ == Outcome::Stopped; }
    bool Failed() const { return outcome_ == Outcome::Failed; }
    explicit operator bool() const { return Ok(); }
    int Error() const { return error_; }

    // The reason of a failure in the user's language, in the system's words
    // for an errno value; empty when none is known, and for a result that is
    // no failure.
    std::string Reason() const;

    // Keeps this result unless it is Ok and next is not: the first failure,
    // or stop, is the one that tells.
    WriteResult& Then(const WriteResult& next) {
        if (Ok()) *this = next;
        return *this;
    }

private:
    enum class Outcome { Written, Stopped, Failed };
    WriteResult(Outcome outcome, int error) : outcome_(outcome), error_(error) {}
    Outcome outcome_ = Outcome::Written;
    int error_ = 0;
};
