#pragma once
// The local cloud's certificate authority and server certificate kept in a
// folder between runs, so an app that pinned the server certificate meets
// the same one at its next start (the run command keeps them in the cloud's
// data folder). The folder is 0700 and every file 0600: it holds the keys.
//
// A kept identity is used again while it names the same hosts and its
// server certificate has more than a week left; otherwise a new one is made
// and kept (an app that pinned the old one refuses the new one until it
// fetches the cloud's list again, as against any cloud).
//
//   JV_TRY(auto kept, CloudKeptIdentity::loadOrMake(dataDir / "identity", names));
//
// Kept certificates are valid for 398 days (the old one's CA for as long).

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tools/cloud/CloudCertificateAuthority.h"

struct CloudKeptIdentity {
    static constexpr long kValiditySeconds = 398L * 24 * 3600;
    static constexpr double kRenewBeforeSeconds = 7 * 24 * 3600;

    std::unique_ptr<CloudCertificateAuthority> authority;
    CloudServerIdentity server;

    static Result<CloudKeptIdentity> loadOrMake(const std::filesystem::path& folder, const std::vector<std::string>& names);
};
