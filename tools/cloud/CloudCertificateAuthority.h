#pragma once
// CloudCertificateAuthority: the local cloud's own certificate authority,
// made in memory when the cloud starts.
//
// Nothing of it is written to disk but the public certificate, which the
// app or a test adds to its trusted authorities, unless the cloud is asked
// to keep its identity between runs (CloudKeptIdentity). The server identity it
// issues names the cloud's host names and loopback addresses, so standard
// verification (chain and host name) works exactly as against a real cloud.
//
//   auto ca = CloudCertificateAuthority::create();
//   auto identity = ca->issueServerIdentity({"api.kalvor.test", "127.0.0.1"});
//   trustStore.add(ca->certificatePem());
//
// Keys are P-256. Certificates are valid from a day ago for thirty days of
// real time, because TLS stacks check validity against the system clock.
//
// Thread-safety: issue from one thread at a time; identities are values.

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

struct CloudServerIdentity {
    std::string certificatePem;
    std::string privateKeyPem;
    Bytes certificateDer;
    // Lower-case hexadecimal SHA-256 of certificateDer, as pin lists name it.
    std::string sha256;
    // Expiry in seconds since 1970.
    double notAfter { 0 };
};

class CloudCertificateAuthority {
public:
    static constexpr long kValiditySeconds = 30L * 24 * 3600;

    static Result<std::unique_ptr<CloudCertificateAuthority>> create(
        const std::string& commonName = "Kalvor Local Cloud CA", long validitySeconds = kValiditySeconds);
    // An authority kept from an earlier run (CloudKeptIdentity).
    static Result<std::unique_ptr<CloudCertificateAuthority>> load(const std::string& certificatePem, const std::string& privateKeyPem);
    // A kept server certificate with its key, read back into an identity.
    static Result<CloudServerIdentity> identityOf(const std::string& certificatePem, const std::string& privateKeyPem);
    ~CloudCertificateAuthority();
    CloudCertificateAuthority(const CloudCertificateAuthority&) = delete;
    CloudCertificateAuthority& operator=(const CloudCertificateAuthority&) = delete;

    const std::string& certificatePem() const { return m_certificatePem; }
    // Only for keeping the authority between runs (CloudKeptIdentity).
    Result<std::string> privateKeyPem() const;

    // Names that read as IP addresses become IP entries of the subject
    // alternative name, the others DNS entries.
    Result<CloudServerIdentity> issueServerIdentity(
        const std::vector<std::string>& names, long validitySeconds = kValiditySeconds) const;

private:
    struct Keys;
    CloudCertificateAuthority();

    std::unique_ptr<Keys> m_keys;
    std::string m_certificatePem;
};
