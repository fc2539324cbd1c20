#pragma once
// TarGzExtractor: unpacks a gzip-compressed tar archive into a folder.
// Entries that would land outside the folder (absolute names, "..", links
// pointing out) are refused, and the whole unpack fails.
//
//   if (auto done = TarGzExtractor::extract(archive, folder); !done) log(done.error());
//
// Thread rule: any thread; one call touches only its own files.
#include <string>

#include "platform/foundation/NSError.h"

class TarGzExtractor {
public:
    static Status extract(const std::string& archivePath, const std::string& folder);
};
