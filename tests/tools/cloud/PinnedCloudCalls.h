/*
 * Posts to a LocalCloud through a newly configured NSURLSession and lets a trust handler accept
 * the connection only if the SHA-256 digest of the chain's first certificate is among the current
 * pins. The handler records the digest before it decides, so the record also holds refused
 * certificates. One mutex guards both the pins and the record, which the handler shares with the
 * methods that set and read them.
 */
#pragma once
// Calls to the local cloud from new sessions, as the SDK makes one per call,
// holding the cloud to the pins as they are when the handler runs, and the
// certificates the handler was shown.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/crypto/MessageDigest.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/NSURLSession.h"
#include "tools/cloud/LocalCloud.h"

class PinnedCloudCalls {
public:
    static std::string digestOf(const Bytes& der)
    {
        return hexEncode(MessageDigest::digest(MessageDigest::Algorithm::SHA256, der));
    }

    std::optional<NSError> postTo(LocalCloud& cloud, const std::string& trustIdentity, Bytes body = bytesFromString("[{}]"))
    {
        auto config = NSURLSessionConfiguration::defaultSessionConfiguration();
        config.setAdditionalTrustedCertificatesPEM(cloud.caCertificatePem());
        config.setHostAddressOverrides(cloud.hostAddressOverrides());
        // The handler reads the pins when it runs, not when the session is configured. It captures
        // this, so the object must outlive the call.
        config.setServerTrustHandler(
            [this](const NSURLServerTrust& trust) {
                std::lock_guard guard(m_lock);
                m_seen.push_back(digestOf(trust.certificateChain.front()));
                return m_pins.contains(m_seen.back());
            },
            trustIdentity);
        auto request = NSMutableURLRequest::requestWithURL(cloud.url("/v1/certs_query"));
        request->setHTTPMethod("POST");
        request->setHTTPBody(std::move(body));
        auto result = std::make_shared<std::optional<NSError>>();
        // A counter rather than a flag, so that a second completion shows up. Shared ownership
        // keeps both results alive for a completion that comes after the wait has timed out.
        auto done = std::make_shared<int>(0);
        NSURLSession::sessionWithConfiguration(config)
            ->dataTaskWithRequest_completionHandler(request,
                [result, done](const Bytes&, const std::shared_ptr<NSURLResponse>&, const std::optional<NSError>& error) {
                    *result = error;
                    ++*done;
                })
            ->resume();
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return *done > 0; }, 30));
        // Drains work still queued, so a duplicate completion is counted before the check for
        // exactly one.
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(*done, 1);
        return *result;
    }

    // Replaces the whole set; with no pins the handler refuses every certificate.
    void pin(std::set<std::string> digests)
    {
        std::lock_guard guard(m_lock);
        m_pins = std::move(digests);
    }
    std::vector<std::string> seen()
    {
        std::lock_guard guard(m_lock);
        return m_seen;
    }

private:
    std::mutex m_lock;
    std::set<std::string> m_pins;
    std::vector<std::string> m_seen;
};
