#pragma once
// JVConfigUsage: the program's declarations of the configurations it reads.
//
// Code that reads a configuration declares it once, next to the reading
// code, at namespace scope:
//
//   JV_CONFIG_USAGE("activator", "guide");
//
// Each declaration puts a pointer to the text "<group>:<name>" into the
// ELF section "JVConfigUsage"; the linker gathers them from every object
// file linked in, and the hub asks the cloud for each even before anything
// has been read. A declaration in an object file that nothing else pulls
// from a static library is dropped with that file, so declare beside code
// that is used.
//
// Thread-safety: the records are read once, on first use, from any thread.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/config/JVConfigMetaData.h"

#define JV_CONFIG_USAGE_CAT2(a, b) a##b
#define JV_CONFIG_USAGE_CAT(a, b) JV_CONFIG_USAGE_CAT2(a, b)
#define JV_CONFIG_USAGE(group, name)                                                                       \
    [[gnu::used, gnu::section("JVConfigUsage")]] static const char* const JV_CONFIG_USAGE_CAT(            \
        jvConfigUsage_, __COUNTER__) = group ":" name

class JVConfigUsage {
public:
    // The section's texts, in section order.
    static std::vector<std::string> sectionEntries();
    // Identical texts once; each "<group>:<name>" with exactly one ":" gives
    // a record (version 0, no data id, the app's version); others are
    // ignored.
    static std::vector<JVConfigMetaData> recordsFromEntries(const std::vector<std::string>& entries);
    // recordsFromEntries(sectionEntries()), read once per process.
    static const std::vector<JVConfigMetaData>& userConfigUsage();
};
