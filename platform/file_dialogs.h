// The Open and Save dialogs on a persistent record: filters, chosen filter,
// remembered path, flags. Backends: wxWidgets' native dialogs; scripted in tests.
#pragma once

#include <cstdint>
#include <string>

#include "platform/window_system.h"

namespace platform {

enum : std::uint32_t {
    OFN_OVERWRITEPROMPT = 0x00000002,
    OFN_HIDEREADONLY = 0x00000004,
    OFN_CREATEPROMPT = 0x00002000,
};

constexpr std::uint32_t OPENFILENAME_SIZE_VERSION_400 = 76;

struct FileDialogRecord {
    std::uint32_t lStructSize = 0;
    WindowHandle hwndOwner = nullptr;
    // Pairs of zero-terminated strings (description, patterns separated by
    // ';'), the list ended by an empty string.
    const char* lpstrFilter = nullptr;
    std::uint32_t nFilterIndex = 0;        // 1-based; 0 picks the first filter
    std::string* lpstrFile = nullptr;      // in: initial path; out: chosen path
    std::string* lpstrFileTitle = nullptr; // out: chosen name without folder
    const char* lpstrInitialDir = nullptr;
    const char* lpstrTitle = nullptr;
    std::uint32_t Flags = 0;
    const char* lpstrDefExt = nullptr;
};

// Nonzero when the user confirmed a file; 0 when cancelled or failed.
int GetOpenFileName(FileDialogRecord& record);
int GetSaveFileName(FileDialogRecord& record);

}  // namespace platform
