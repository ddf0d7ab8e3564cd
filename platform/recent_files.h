// The files last opened, kept across runs in the user's configuration
// ($XDG_CONFIG_HOME) and listed in a submenu of the frame's menu.
#pragma once

#include <string>
#include <vector>

#include "platform/window_system.h"

namespace platform {

// Replaces the frame's menu item placeholderId by a submenu of the same label
// listing the last `count` files opened, newest first, as read from the
// configuration. Choosing one tells the frame FilesToOpen with its path.
void AttachRecentFiles(Window& frame, int placeholderId, int count);
// Puts the file first in the list, as an absolute path, and keeps the list in
// the configuration.
void AddRecentFile(const std::string& path);
// Takes the file out of the list, when it is there.
void ForgetRecentFile(const std::string& path);
// Newest first.
std::vector<std::string> RecentFiles();
// Keeps the list and lets the submenu go; the frame is about to be destroyed.
void DetachRecentFiles();

}  // namespace platform
