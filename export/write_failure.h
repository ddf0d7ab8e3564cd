// Why the last export failed, kept by the file machinery for the message
// that names the file.
#pragma once

#include <string>

// Forgets the reason kept; called before an export.
void ClearWriteFailure();

// Keeps error (an errno value, or one of the codes below) unless a reason is
// kept already: the first failure is the one that tells.
void KeepWriteFailure(int error);

// The output is the picture being converted.
constexpr int kWriteIsPicture = -1;

// The reason kept, in the system's words for an errno value; empty when none
// is known.
std::string WriteFailureReason();
