// A folder of the test's own under /tmp, removed with all it holds when the
// object goes.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace test_support {

struct ScratchFolder {
    ScratchFolder() {
        char name[] = "/tmp/kelvarion-test-XXXXXX";
        if (mkdtemp(name) != nullptr) path = name;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path path;  // empty when no folder could be made
};

}  // namespace test_support
