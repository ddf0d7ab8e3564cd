// The registry of window classes: name to class, names compared without case
// as the program's classes and the standard "EDIT" and "button" are.
#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "platform/wx/wx_records.h"

namespace platform {
namespace {

// Stores window classes in one map under their lower-cased names, so that lookups ignore case.
// Each entry owns a copy of the name, and its copy of the class points to that one. A name already
// taken is refused, not replaced, and a class cannot be removed while windows of it are live.
struct RegisteredClass {
    std::string name;
    WindowClass windowClass;
};

std::string Key(const char* name) {
    std::string key(name);
    // Goes through unsigned char because tolower is undefined for negative values; "EDIT" and
    // "Edit" both become "edit".
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

std::map<std::string, RegisteredClass>& Registry() {
    static std::map<std::string, RegisteredClass> registry;
    return registry;
}

}  // namespace

int RegisterWindowClass(const WindowClass& windowClass) {
    if (!windowClass.name || !*windowClass.name || !windowClass.proc) return 0;
    auto [entry, inserted] = Registry().try_emplace(Key(windowClass.name));
    if (!inserted) return 0;
    entry->second.name = windowClass.name;
    entry->second.windowClass = windowClass;
    // The caller's string may not last, so the name points to the entry's own copy, which stays
    // put because map nodes do not move.
    entry->second.windowClass.name = entry->second.name.c_str();
    return 1;
}

int UnregisterWindowClass(const char* className) {
    if (!className) return 0;
    auto entry = Registry().find(Key(className));
    if (entry == Registry().end() || LiveWindowsOfClass(className) > 0) return 0;
    Registry().erase(entry);
    return 1;
}

// The pointer stays good while other classes come and go, until this one is unregistered.
const WindowClass* FindWindowClass(const char* className) {
    if (!className) return nullptr;
    auto entry = Registry().find(Key(className));
    return entry == Registry().end() ? nullptr : &entry->second.windowClass;
}

// The name must not be null, as a string is built from it.
int LiveWindowsOfClass(const char* className) {
    const std::string key = Key(className);
    int count = 0;
    for (const auto& record : AllWindows()) {
        // Records whose window is gone are passed over.
        if (record->window && Key(record->className.c_str()) == key) ++count;
    }
    return count;
}

}  // namespace platform
