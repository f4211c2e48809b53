/*
 * Configures one libcurl easy handle for a POST and gathers its answer through static callbacks
 * that get the transfer back through their data pointer. Each callback also stamps the time of the
 * last byte, which noDataDeadline() reads. When the worker sees the transfer end, finish() turns
 * libcurl's result, or a refusal of an answer that was too large, into an outcome, and deliver()
 * posts it to the main queue.
 */
#include "platform/net/CurlTransfer.h"

#include "platform/dispatch/MainQueue.h"
#include "platform/net/CurlErrors.h"

#include <openssl/x509.h>

namespace net {

CurlTransfer::CurlTransfer(const Settings& settings, std::string body, SuccessHandler success, FailureHandler failure)
    : m_easy(curl_easy_init())
    , m_body(std::move(body))
    , m_maximumBodyBytes(settings.maximumBodyBytes)
    , m_noDataTimeout(settings.noDataTimeout)
    , m_extraCertificates(settings.extraCertificates)
    , m_success(std::move(success))
    , m_failure(std::move(failure))
{
    CURL* easy = m_easy.get();
    // When curl_easy_init failed, no option is set; handle() is then null and the worker fails the
    // request before it starts.
    if (!easy)
        return;
    curl_easy_setopt(easy, CURLOPT_URL, settings.url.c_str());
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // libcurl keeps this pointer and does not copy the bytes, so the body is stored in the
    // transfer for the whole request.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, m_body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_body.size()));
    // The header list belongs to the worker and is shared by every transfer, so it must outlive
    // them all.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, settings.headers);
    // No signals are used for timeouts, which libcurl needs when it runs off the main thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // libcurl's low-speed limit averages over its window, so a slow trickle would be cut off;
    // the worker times the gap since the last byte instead (noDataDeadline()).
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_noDataTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // The system's authorities from its hashed directory, which OpenSSL reads one issuer at a
    // time as a chain needs it; the single-file bundle would be parsed whole (some 140
    // certificates) before the first handshake of the process could finish.
    curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(easy, CURLOPT_CAPATH, X509_get_default_cert_dir());
    // This refuses an answer whose announced length is too large before it arrives; receive()
    // enforces the same limit for answers that announce no length.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_maximumBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::receive);
    // libcurl holds this raw pointer, so the transfer must stay at one address; it is always held
    // through a unique_ptr.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlTransfer::receiveHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    // libcurl writes its text for a failure here, and finish() passes it on as the detail.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_errorText);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    // The TLS context callback is installed only when there are extra authorities to add.
    if (m_extraCertificates && !m_extraCertificates->isEmpty()) {
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &CurlTransfer::configureTls);
        curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, this);
    }
}

size_t CurlTransfer::receive(char* data, size_t size, size_t count, void* self)
{
    auto* transfer = static_cast<CurlTransfer*>(self);
    size_t bytes = size * count;
    transfer->m_lastData = std::chrono::steady_clock::now();
    // For example, with a limit of 100, 90 bytes held and a chunk of 20, 110 exceeds 100: the flag
    // is set and 0 is returned, so libcurl aborts the transfer.
    if (transfer->m_response.size() + bytes > transfer->m_maximumBodyBytes) {
        transfer->m_tooLarge = true;
        return 0;
    }
    transfer->m_response.append(data, bytes);
    return bytes;
}

// Header bytes also count as data, so a slow header phase does not trip the no-data deadline.
size_t CurlTransfer::receiveHeader(char*, size_t size, size_t count, void* self)
{
    static_cast<CurlTransfer*>(self)->m_lastData = std::chrono::steady_clock::now();
    return size * count;
}

CURLcode CurlTransfer::configureTls(CURL*, void* context, void* self)
{
    // Adds the extra authorities to the context libcurl is about to use for the handshake; this
    // callback never fails.
    static_cast<CurlTransfer*>(self)->m_extraCertificates->addTo(static_cast<SSL_CTX*>(context));
    return CURLE_OK;
}

HttpOutcome CurlTransfer::finish(CURLcode result, const ResponseDecoder& decoder)
{
    // The refusal in receive() shows up as a write error; this reports it as an answer that was
    // too large instead.
    if (m_tooLarge)
        result = CURLE_FILESIZE_EXCEEDED;
    if (result != CURLE_OK)
        return { std::nullopt, transportErrorFromCurl(result, m_errorText) };

    long status = 0;
    char* contentType = nullptr;
    curl_easy_getinfo(m_easy.get(), CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(m_easy.get(), CURLINFO_CONTENT_TYPE, &contentType);
    // A missing content type reaches the decoder as an empty string.
    return decoder.decode(status, contentType ? contentType : "", m_response);
}

void CurlTransfer::deliver(HttpOutcome outcome)
{
    // The handlers are moved into the queued task, so they run on the main queue even after the
    // transfer is destroyed. Exactly one of them is called, and a missing one is skipped.
    dispatch::mainQueue().async([success = std::move(m_success), failure = std::move(m_failure), outcome = std::move(outcome)]() mutable {
        if (outcome.error) {
            if (failure)
                failure(std::move(*outcome.error));
        } else if (success) {
            success(std::move(outcome.value));
        }
    });
}

}
