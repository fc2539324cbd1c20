#pragma once
// gzip-compressed tar archives for the panel bundles the local cloud hosts,
// made from a folder of sources or from a list of entries (tests build
// hostile archives this way: links, devices, names that climb out).
//
//   auto archive = CloudPanelArchive::packFolder("tools/cloud/bundles/plugweb_1.0.0/files");
//   auto evil = CloudPanelArchive::pack({ CloudPanelArchive::Entry::file("../x", "boom") });
//
// Thread-safety: pure functions.

#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

class CloudPanelArchive {
public:
    struct Entry {
        enum class Kind { File, Directory, Symlink, Hardlink, CharDevice, Fifo };
        Kind kind { Kind::File };
        // Written as given, "../" and leading "/" included.
        std::string name;
        Bytes content;
        // Symlink and hard-link target.
        std::string target;

        static Entry file(std::string name, std::string_view text);
        static Entry directory(std::string name);
        static Entry symlink(std::string name, std::string target);
        static Entry hardlink(std::string name, std::string target);
        static Entry charDevice(std::string name);
        static Entry fifo(std::string name);
    };

    static Result<Bytes> pack(const std::vector<Entry>& entries);
    // Every plain file under `folder`, by relative path in sorted order.
    static Result<Bytes> packFolder(const std::string& folder);
};
