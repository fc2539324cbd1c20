#pragma once
// The panel ids, versions, kinds and product ids that arrive from the cloud
// become folder and file names of the panel store and the download cache.
// Only plain names pass: letters, digits, '.', '-' and '_', not starting
// with '.', at most 128 characters, so no cloud text can name a folder
// outside the store, a hidden working folder or the record file.
//
// Thread-safety: pure functions.

#include <string_view>

bool JVPanelIsSafeName(std::string_view name);
