#include "platform/net/TrustedCertificates.h"

#include "platform/foundation/Log.h"

#include <cstdio>
#include <openssl/err.h>
#include <openssl/pem.h>

namespace net {

namespace {

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

}

std::shared_ptr<const TrustedCertificates> TrustedCertificates::fromPemFile(const std::filesystem::path& file)
{
    auto trusted = std::make_shared<TrustedCertificates>();
    std::unique_ptr<FILE, FileCloser> input(std::fopen(file.c_str(), "rb"));
    if (!input) {
        foundation::systemLog("Cannot read the CA file " + file.string());
        return trusted;
    }
    while (X509* certificate = PEM_read_X509(input.get(), nullptr, nullptr, nullptr))
        trusted->m_certificates.emplace_back(certificate);
    // The loop ends on the "no more certificates" error, which is expected.
    ERR_clear_error();
    if (trusted->m_certificates.empty())
        foundation::systemLog("No certificate in the CA file " + file.string());
    return trusted;
}

void TrustedCertificates::addTo(SSL_CTX* context) const
{
    X509_STORE* store = SSL_CTX_get_cert_store(context);
    for (const auto& certificate : m_certificates)
        X509_STORE_add_cert(store, certificate.get());
    // A certificate already in a shared store is reported as an error; it is still trusted.
    ERR_clear_error();
}

}
