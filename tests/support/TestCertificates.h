#pragma once
// A throw-away certificate authority for TLS tests.
//
// Keys and certificates are made at test time, so nothing secret lives in the
// repository. Keys are P-256 (fast to generate); certificates are valid from
// a day ago for thirty days of real time, since TLS libraries check validity
// against the system clock, not the platform clock.
//
//   TestCertificateAuthority ca;
//   TestIdentity server = ca.issueServerIdentity({"api.test.local", "127.0.0.1"});
//   HttpsTestServer https(server);
//   config.setAdditionalTrustedCertificatesPEM(ca.certificatePem());
//
// Names that read as IPv4 or IPv6 addresses become IP entries of the subject
// alternative name, the others DNS entries.
//
// Thread-safety: an authority may issue from one thread at a time; the
// returned identities are plain values.

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"

namespace testsupport {

// A certificate with its private key.
struct TestIdentity {
    std::string certificatePem;
    std::string privateKeyPem;
    Bytes certificateDer;
};

class TestCertificateAuthority {
public:
    explicit TestCertificateAuthority(const std::string& commonName = "JV Test Root CA");
    ~TestCertificateAuthority();
    TestCertificateAuthority(const TestCertificateAuthority&) = delete;
    TestCertificateAuthority& operator=(const TestCertificateAuthority&) = delete;

    const std::string& certificatePem() const { return m_identity.certificatePem; }
    const Bytes& certificateDer() const { return m_identity.certificateDer; }

    // A leaf certificate for TLS servers, signed by this authority.
    TestIdentity issueServerIdentity(const std::vector<std::string>& names) const;

private:
    struct Keys;
    std::unique_ptr<Keys> m_keys;
    TestIdentity m_identity;
};

// Lower-case hexadecimal SHA-256 of bytes (certificate digests for pinning).
std::string sha256Hex(const Bytes& bytes);

} // namespace testsupport
