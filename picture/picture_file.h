// Opening a picture file and reading its bytes, each refusal told in a
// message that names the file.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// "« path »", path made printable (terrain/printable_text.h), as every
// message names a file; in the user's language's quotes.
std::string Named(const char* path);

// "Impossible de lire « path » : reason", in the user's language. reason is
// put in as it is: the caller makes a library's printable.
std::string CannotRead(const char* path, std::string_view reason);

// A descriptor open for reading on a regular file of at least one byte, its
// status in status; -1 with the reason in message otherwise (missing, a
// folder, no permission, no regular file, empty).
int OpenPictureFile(const char* path, struct stat& status, std::string& message);

// Exactly count bytes from where file stands, read as many times as the
// system needs (one read stops short of 2 GiB, a pipe gives what it holds).
// True, or false with the reason in message.
bool ReadFileBytes(int file, const char* path, std::uint8_t* into, std::size_t count,
                   std::string& message);
