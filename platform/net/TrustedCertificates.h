#pragma once

#include <filesystem>
#include <memory>
#include <openssl/ssl.h>
#include <vector>

namespace net {

// Extra CA certificates added to every TLS context next to the system's store, so both the
// system's authorities and a local service's CA are trusted. Verification stays on.
class TrustedCertificates {
public:
    // Every certificate of a PEM file; an unreadable file is logged and adds nothing.
    static std::shared_ptr<const TrustedCertificates> fromPemFile(const std::filesystem::path& file);

    bool isEmpty() const { return m_certificates.empty(); }
    void addTo(SSL_CTX* context) const;

private:
    struct X509Deleter {
        void operator()(X509* certificate) const { X509_free(certificate); }
    };
    std::vector<std::unique_ptr<X509, X509Deleter>> m_certificates;
};

}
