#pragma once
// Small helpers of the bundle tests: archives written to files and the
// files of a stored panel.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudPanelArchive.h"

namespace panelbundles {

inline std::filesystem::path writeArchive(const std::filesystem::path& path,
    const std::vector<CloudPanelArchive::Entry>& entries)
{
    auto bytes = CloudPanelArchive::pack(entries);
    if (!bytes)
        throw std::runtime_error(bytes.error().message());
    testsupport::writeFile(path, stringFromBytes(*bytes));
    return path;
}

// Every name under `dir`, recursively, sorted.
inline std::vector<std::string> listTree(const std::filesystem::path& dir)
{
    std::vector<std::string> out;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        out.push_back(std::filesystem::relative(it->path(), dir).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

inline std::vector<CloudPanelArchive::Entry> scriptBundle(const std::string& entryName = "main.jsbundle")
{
    using E = CloudPanelArchive::Entry;
    return { E::file(entryName, "panel.start();"), E::directory("assets"), E::file("assets/icon.svg", "<svg/>"),
        E::file("i18n/strings.json", "{\"power\":\"Power\"}") };
}

} // namespace panelbundles
