/*
 * Makes X.509 certificates with OpenSSL and exports them as PEM and DER. The constructor creates a
 * self-signed root, whose key then signs each leaf that issueServerIdentity makes with a fresh key
 * of its own. Both follow the same order: newCertificate fills in the common fields, the caller
 * sets issuer and extensions, and signing comes last because the signature covers all of them. A
 * failed check throws std::runtime_error.
 */
#include "tests/support/TestCertificates.h"

#include <arpa/inet.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

namespace testsupport {

// Named (not anonymous) because the authority's key holder uses them and
// the benchmark compiles this file into another one.
namespace certificates {
struct PKeyFree { void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); } };
struct X509Free { void operator()(X509* c) const { X509_free(c); } };
struct BioFree { void operator()(BIO* b) const { BIO_free(b); } };
using PKeyPtr = std::unique_ptr<EVP_PKEY, PKeyFree>;
using X509Ptr = std::unique_ptr<X509, X509Free>;
using BioPtr = std::unique_ptr<BIO, BioFree>;
} // namespace certificates

namespace {

using certificates::BioPtr;
using certificates::PKeyPtr;
using certificates::X509Ptr;

// Test setup cannot go on without its certificates, so failures throw and
// fail the test that asked.
void check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("test certificate: ") + what);
}

PKeyPtr generateKey()
{
    PKeyPtr key(EVP_EC_gen("P-256"));
    check(key != nullptr, "key generation");
    return key;
}

std::string bioText(BIO* bio)
{
    // The buffer still belongs to the BIO and has no terminating zero, so it is copied out by its
    // size.
    char* data = nullptr;
    long size = BIO_get_mem_data(bio, &data);
    return std::string(data, std::size_t(size));
}

std::string certificatePem(X509* cert)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    check(PEM_write_bio_X509(bio.get(), cert) == 1, "certificate PEM");
    return bioText(bio.get());
}

std::string keyPem(EVP_PKEY* key)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    // With no cipher and no password the key is written unencrypted, ready for a server to load
    // without a prompt.
    check(PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1, "key PEM");
    return bioText(bio.get());
}

Bytes certificateDer(X509* cert)
{
    // The first call only measures. The second writes and moves its pointer past the end, which is
    // why it gets `out` and not the vector's own pointer.
    int size = i2d_X509(cert, nullptr);
    check(size > 0, "certificate DER");
    Bytes der(std::size_t(size), 0);
    unsigned char* out = der.data();
    i2d_X509(cert, &out);
    return der;
}

void addExtension(X509* cert, X509* issuer, int nid, const std::string& value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Some values are computed from these two certificates: "hash" reads the subject's public key,
    // and "keyid" copies the issuer's subject key identifier. Both must be in place before the
    // extension that needs them is added.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    check(ext != nullptr, "extension");
    // X509_add_ext stores a copy, at the end for -1, so the original is freed here.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

X509Ptr newCertificate(const std::string& commonName, EVP_PKEY* subjectKey)
{
    X509Ptr cert(X509_new());
    check(cert != nullptr, "allocation");
    // The field counts from zero: 2 means version 3, the one that allows extensions.
    X509_set_version(cert.get(), 2);

    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // Clearing the top bit keeps the serial within 16 bytes once encoded as a positive integer: a
    // first byte of 0xff becomes 0x7f, where 0xff would need a leading zero byte.
    serial[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);

    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -24L * 3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 30L * 24 * 3600);
    X509_set_pubkey(cert.get(), subjectKey);

    // The name is the certificate's own, changed in place, so it must not be freed here.
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8,
        reinterpret_cast<const unsigned char*>("JV Tests"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
        reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    return cert;
}

bool isIPAddress(const std::string& name)
{
    // Sixteen bytes hold an IPv6 address, the larger of the two; the parsed bytes themselves are
    // not used.
    unsigned char buffer[16];
    return inet_pton(AF_INET, name.c_str(), buffer) == 1 || inet_pton(AF_INET6, name.c_str(), buffer) == 1;
}

} // namespace

struct TestCertificateAuthority::Keys {
    certificates::PKeyPtr key;
    certificates::X509Ptr certificate;
};

TestCertificateAuthority::TestCertificateAuthority(const std::string& commonName)
    : m_keys(std::make_unique<Keys>())
{
    m_keys->key = generateKey();
    m_keys->certificate = newCertificate(commonName, m_keys->key.get());
    X509* cert = m_keys->certificate.get();
    // Issuer equal to subject, and a signature by its own key, make this a root.
    X509_set_issuer_name(cert, X509_get_subject_name(cert));
    addExtension(cert, cert, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert, cert, NID_key_usage, "critical,keyCertSign,cRLSign");
    // Leaves refer to this identifier in their authority key identifier; without it,
    // "keyid:always" would fail when one is issued.
    addExtension(cert, cert, NID_subject_key_identifier, "hash");
    check(X509_sign(cert, m_keys->key.get(), EVP_sha256()) > 0, "CA signature");

    m_identity.certificatePem = testsupport::certificatePem(cert);
    m_identity.privateKeyPem = keyPem(m_keys->key.get());
    m_identity.certificateDer = testsupport::certificateDer(cert);
}

// Defined here because deleting m_keys needs the complete Keys type, which the header only
// declares.
TestCertificateAuthority::~TestCertificateAuthority() = default;

TestIdentity TestCertificateAuthority::issueServerIdentity(const std::vector<std::string>& names) const
{
    check(!names.empty(), "a server certificate needs at least one name");
    PKeyPtr key = generateKey();
    // The first name serves as common name and is listed again among the alternative names below,
    // where TLS clients look for the host.
    X509Ptr cert = newCertificate(names.front(), key.get());
    X509* ca = m_keys->certificate.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(ca));

    std::string altNames;
    for (const auto& name : names) {
        if (!altNames.empty())
            altNames += ",";
        altNames += (isIPAddress(name) ? "IP:" : "DNS:") + name;
    }
    addExtension(cert.get(), ca, NID_basic_constraints, "critical,CA:FALSE");
    addExtension(cert.get(), ca, NID_key_usage, "critical,digitalSignature");
    addExtension(cert.get(), ca, NID_ext_key_usage, "serverAuth");
    addExtension(cert.get(), ca, NID_subject_alt_name, altNames);
    addExtension(cert.get(), ca, NID_authority_key_identifier, "keyid:always");
    check(X509_sign(cert.get(), m_keys->key.get(), EVP_sha256()) > 0, "server signature");

    TestIdentity identity;
    identity.certificatePem = testsupport::certificatePem(cert.get());
    identity.privateKeyPem = keyPem(key.get());
    identity.certificateDer = testsupport::certificateDer(cert.get());
    return identity;
}

std::string sha256Hex(const Bytes& bytes)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(bytes.data(), bytes.size(), digest);
    std::string hex;
    hex.reserve(2 * sizeof digest);
    for (unsigned char byte : digest) {
        // Two digits and the terminator; the zero padding keeps byte 10 as "0a", so the 32 bytes
        // always give 64 characters.
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", byte);
        hex += pair;
    }
    return hex;
}

} // namespace testsupport
