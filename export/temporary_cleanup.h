// New files that an export has not finished yet, removed when the program is
// stopped by a signal, so that an interrupted export leaves nothing behind.
#pragma once

#include <signal.h>

#include <string>

// Installs the handlers of SIGINT, SIGTERM and SIGHUP (each signal not
// ignored at the start): they remove the new files listed and end the
// program as the signal would have. SIGXFSZ is caught too, and only returns,
// so that the write past the file-size limit fails and its writer removes its
// file and says why. The stopping signals are held back in oneTBB's worker
// threads, so that they reach the program's own. Each program calls it once
// at its start.
void RemoveTemporariesOnSignals();

// Lists path, to be removed on a signal until ForgetTemporary(slot). Returns
// the slot, or -1 when all are taken (the file is then only removed by its
// writer).
int ListTemporary(const std::string& path);
void ForgetTemporary(int slot);

// Holds the signals above back while a new file is made and listed, or
// renamed and forgotten, so that none falls between the two.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous_;
};
