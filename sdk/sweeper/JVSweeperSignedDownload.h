#pragma once
// JVSweeperSignedDownload: one stored file fetched by a signed address,
// with credentials its owner can renew. Credentials that have run out by
// the server-corrected clock are renewed once before the fetch; a store
// refusal of 403 renews them once more and tries again. An address that
// cannot be signed ends in 1501 "URL not be a nil". The completion runs
// exactly once, on the main queue.
//
//   JVSweeperSignedDownload::start(service, [w] { return config of w; },
//       [w](auto done) { w->reload(done); }, bucket, path, complete);
//
// Thread-safety: main queue.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/sweeper/JVSweeperDeviceService.h"
#include "sdk/sweeper/JarvoSmartSweeperConfigModel.h"

class JVSweeperSignedDownload {
public:
    static constexpr double kExpiryMargin = 30;

    using ConfigSource = std::function<std::optional<JarvoSmartSweeperConfigModel>()>;
    using Renewal = std::function<void(std::function<void(std::optional<NSError>)> done)>;
    using Completion = JVSweeperDeviceService::DataCompletion;

    // An empty bucket signs for the credentials' own.
    static void start(std::shared_ptr<JVSweeperDeviceService> service, ConfigSource config, Renewal renew,
        std::string bucket, std::string path, Completion complete);
    // The signed address with "https://" in front, or nullopt.
    static std::optional<std::string> address(const std::optional<JarvoSmartSweeperConfigModel>& config,
        const std::string& bucket, const std::string& path);
    static bool hasRunOut(const std::optional<JarvoSmartSweeperConfigModel>& config);
};
