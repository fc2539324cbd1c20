#pragma once
// Private to the platform's TLS clients (URL loading, MQTT): certificate
// stores for connections, one per set of authorities a session adds to the
// system's. The system's authorities are
// set up once per set, not once per connection (read lazily from the hashed
// folder when there is one); the store is shared by reference among the TLS
// contexts that use it and never changed after it is made.
//
// Thread-safety: storeFor() may be called from any thread; OpenSSL locks a
// store's own lookups.

#include <string>

#include <openssl/x509_vfy.h>

struct SystemAuthorities {
    // Either may be empty.
    std::string bundleFile;
    std::string hashedFolder;
};

// OpenSSL's own default places (SSL_CERT_FILE and SSL_CERT_DIR override
// them, as they do for the library).
SystemAuthorities defaultSystemAuthorities();

// A reference the caller owns to the store trusting the system's authorities
// and `extraPEM`'s, with `flags` set; null when it could not be made.
// Stores are kept for later calls, the least recently used dropped beyond a
// few.
X509_STORE* trustStoreFor(const SystemAuthorities& system, const std::string& extraPEM, unsigned long flags);
