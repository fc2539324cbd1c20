/*
 * Makes and reads X.509 certificates with OpenSSL. An authority is either created with a new
 * self-signed certificate or loaded from kept PEM text, and then signs server certificates, each
 * with its own key. Both kinds start in newCertificate, which leaves the issuer, extensions and
 * signature to the caller. The signature must come last because it covers all the rest. Failures
 * come back as errors, and the owning pointers free the OpenSSL objects on each early return.
 */
#include "tools/cloud/CloudCertificateAuthority.h"
#include "tools/cloud/CloudErrorDomain.h"

#include <arpa/inet.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <ctime>

#include "platform/foundation/Hex.h"

namespace {

// Deleters that let unique_ptr own OpenSSL objects, which must be released by their own free
// functions and not by delete.
struct PKeyFree { void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); } };
struct X509Free { void operator()(X509* c) const { X509_free(c); } };
struct BioFree { void operator()(BIO* b) const { BIO_free(b); } };
using PKeyPtr = std::unique_ptr<EVP_PKEY, PKeyFree>;
using X509Ptr = std::unique_ptr<X509, X509Free>;
using BioPtr = std::unique_ptr<BIO, BioFree>;

std::unexpected<NSError> failure(const std::string& what)
{
    return makeError(kLocalCloudErrorDomain, 1, "certificate authority: " + what);
}

// The memory belongs to the BIO and is not zero-terminated, so the text is copied by length before
// the caller's BIO is freed.
std::string bioText(BIO* bio)
{
    char* data = nullptr;
    long size = BIO_get_mem_data(bio, &data);
    return std::string(data, std::size_t(size));
}

Result<std::string> pemOfCertificate(X509* cert)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_X509(bio.get(), cert) != 1)
        return failure("certificate PEM");
    return bioText(bio.get());
}

Result<std::string> keyPem(EVP_PKEY* key)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return failure("key PEM");
    return bioText(bio.get());
}

Result<Bytes> certificateDer(X509* cert)
{
    // The first call only measures the encoding, the second writes it. i2d_X509 moves the pointer
    // it is given past the written bytes, so it gets a copy and not the buffer's own pointer.
    int size = i2d_X509(cert, nullptr);
    if (size <= 0)
        return failure("certificate DER");
    Bytes der(std::size_t(size), 0);
    unsigned char* out = der.data();
    i2d_X509(cert, &out);
    return der;
}

// The context names issuer and subject because some values are computed from them: "hash" uses the
// subject's public key, and "keyid:always" reads the issuer's subject key identifier. Both must be
// in place before the extension is built.
bool addExtension(X509* cert, X509* issuer, int nid, const std::string& value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext)
        return false;
    bool added = X509_add_ext(cert, ext, -1) == 1;
    // X509_add_ext stores a copy, so this one is freed whether or not the addition worked.
    X509_EXTENSION_free(ext);
    return added;
}

// The result is unsigned and has no issuer yet. The certificate takes its own reference to the
// public key, so the caller keeps ownership of subjectKey.
Result<X509Ptr> newCertificate(const std::string& commonName, EVP_PKEY* subjectKey, long validitySeconds)
{
    X509Ptr cert(X509_new());
    if (!cert)
        return failure("allocation");
    // The field counts from zero: 2 means version 3, the version that allows extensions.
    X509_set_version(cert.get(), 2);

    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1)
        return failure("serial number");
    // Clears the top bit, leaving 127 random bits, so the serial fits in 16 bytes as a positive
    // DER integer without a leading zero byte.
    serial[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);

    // Both times are offsets from now. Starting a day back accepts clients whose clock runs
    // somewhat behind; the validity is still counted from the present, so the default ends thirty
    // days from now.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -24L * 3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), validitySeconds);
    X509_set_pubkey(cert.get(), subjectKey);

    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Kalvor Local Cloud"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    return cert;
}

bool isIPAddress(const std::string& name)
{
    // 16 bytes hold the larger of the two forms, an IPv6 address; the parsed bytes themselves are
    // not used.
    unsigned char buffer[16];
    return inet_pton(AF_INET, name.c_str(), buffer) == 1 || inet_pton(AF_INET6, name.c_str(), buffer) == 1;
}

double notAfterSeconds(X509* cert)
{
    // The certificate's time is in UTC, hence timegm and not mktime, which would apply the local
    // zone. A time that cannot be read gives 0.
    std::tm tm {};
    if (ASN1_TIME_to_tm(X509_get0_notAfter(cert), &tm) != 1)
        return 0;
    return double(timegm(&tm));
}

// Returns null for text that does not parse; callers check for it. The BIO reads the string in
// place, so it must not outlive pem.
X509Ptr readCertificate(const std::string& pem)
{
    BioPtr bio(BIO_new_mem_buf(pem.data(), int(pem.size())));
    return X509Ptr(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

PKeyPtr readKey(const std::string& pem)
{
    BioPtr bio(BIO_new_mem_buf(pem.data(), int(pem.size())));
    return PKeyPtr(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

// The DER form has to be filled in before the digest, which is taken over exactly those bytes. The
// 32-byte digest becomes 64 hexadecimal characters.
Result<CloudServerIdentity> identityFromCertificate(X509* cert, EVP_PKEY* key)
{
    CloudServerIdentity identity;
    JV_TRY(identity.certificatePem, pemOfCertificate(cert));
    JV_TRY(identity.privateKeyPem, keyPem(key));
    JV_TRY(identity.certificateDer, certificateDer(cert));
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(identity.certificateDer.data(), identity.certificateDer.size(), digest);
    identity.sha256 = hexEncode(Bytes(digest, digest + sizeof digest));
    identity.notAfter = notAfterSeconds(cert);
    return identity;
}

} // namespace

// Defined here so that the header needs no OpenSSL types.
struct CloudCertificateAuthority::Keys {
    PKeyPtr key;
    X509Ptr certificate;
};

CloudCertificateAuthority::CloudCertificateAuthority()
    : m_keys(std::make_unique<Keys>())
{
}

// Defaulted here and not in the header, because destroying m_keys needs the complete Keys type.
CloudCertificateAuthority::~CloudCertificateAuthority() = default;

Result<std::unique_ptr<CloudCertificateAuthority>> CloudCertificateAuthority::create(
    const std::string& commonName, long validitySeconds)
{
    // Uses new because the constructor is private and make_unique could not reach it.
    std::unique_ptr<CloudCertificateAuthority> ca(new CloudCertificateAuthority());
    ca->m_keys->key.reset(EVP_EC_gen("P-256"));
    if (!ca->m_keys->key)
        return failure("key generation");
    JV_TRY(ca->m_keys->certificate, newCertificate(commonName, ca->m_keys->key.get(), validitySeconds));
    X509* cert = ca->m_keys->certificate.get();
    // Issuer and subject are the same name, and the certificate's own key signs it below: this is
    // a root certificate.
    X509_set_issuer_name(cert, X509_get_subject_name(cert));
    if (!addExtension(cert, cert, NID_basic_constraints, "critical,CA:TRUE")
        || !addExtension(cert, cert, NID_key_usage, "critical,keyCertSign,cRLSign")
        || !addExtension(cert, cert, NID_subject_key_identifier, "hash"))
        return failure("CA extensions");
    if (X509_sign(cert, ca->m_keys->key.get(), EVP_sha256()) <= 0)
        return failure("CA signature");
    JV_TRY(ca->m_certificatePem, pemOfCertificate(cert));
    return ca;
}

Result<CloudServerIdentity> CloudCertificateAuthority::issueServerIdentity(
    const std::vector<std::string>& names, long validitySeconds) const
{
    if (names.empty())
        return failure("a server certificate needs at least one name");
    // Each identity gets a new key; the authority keeps no copy, so the returned PEM is the only
    // one.
    PKeyPtr key(EVP_EC_gen("P-256"));
    if (!key)
        return failure("key generation");
    JV_TRY(X509Ptr cert, newCertificate(names.front(), key.get(), validitySeconds));
    X509* ca = m_keys->certificate.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(ca));

    std::string altNames;
    for (const auto& name : names) {
        if (!altNames.empty())
            altNames += ",";
        altNames += (isIPAddress(name) ? "IP:" : "DNS:") + name;
    }
    if (!addExtension(cert.get(), ca, NID_basic_constraints, "critical,CA:FALSE")
        || !addExtension(cert.get(), ca, NID_key_usage, "critical,digitalSignature")
        || !addExtension(cert.get(), ca, NID_ext_key_usage, "serverAuth")
        || !addExtension(cert.get(), ca, NID_subject_alt_name, altNames)
        || !addExtension(cert.get(), ca, NID_authority_key_identifier, "keyid:always"))
        return failure("server extensions");
    // Signed with the authority's key, not the new one, which is what ties the certificate to the
    // root.
    if (X509_sign(cert.get(), m_keys->key.get(), EVP_sha256()) <= 0)
        return failure("server signature");

    return identityFromCertificate(cert.get(), key.get());
}

Result<std::unique_ptr<CloudCertificateAuthority>> CloudCertificateAuthority::load(
    const std::string& certificatePem, const std::string& privateKeyPem)
{
    std::unique_ptr<CloudCertificateAuthority> ca(new CloudCertificateAuthority());
    ca->m_keys->certificate = readCertificate(certificatePem);
    ca->m_keys->key = readKey(privateKeyPem);
    // Both parts must parse and belong together. A key from another certificate is refused here;
    // otherwise it would sign certificates that fail verification against this root.
    if (!ca->m_keys->certificate || !ca->m_keys->key || X509_check_private_key(ca->m_keys->certificate.get(), ca->m_keys->key.get()) != 1)
        return failure("the kept authority does not load");
    // Keeps the text as given instead of encoding it again, so certificatePem() returns exactly
    // what was loaded.
    ca->m_certificatePem = certificatePem;
    return ca;
}

Result<CloudServerIdentity> CloudCertificateAuthority::identityOf(const std::string& certificatePem, const std::string& privateKeyPem)
{
    X509Ptr cert = readCertificate(certificatePem);
    PKeyPtr key = readKey(privateKeyPem);
    // Needs no authority and does not look at who signed the certificate; it only requires that
    // the key matches. The digest and expiry are computed again from the certificate, so they need
    // not be kept with it.
    if (!cert || !key || X509_check_private_key(cert.get(), key.get()) != 1)
        return failure("the kept server certificate does not load");
    return identityFromCertificate(cert.get(), key.get());
}

Result<std::string> CloudCertificateAuthority::privateKeyPem() const
{
    // Writes the key as unencrypted PEM, the form that load reads back.
    return keyPem(m_keys->key.get());
}
