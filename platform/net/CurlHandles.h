/*
 * Gives libcurl's easy handles, multi handles and header lists owners that free them with the
 * matching libcurl call.
 */
#pragma once

#include <curl/curl.h>
#include <memory>

namespace net {

struct CurlEasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct CurlMultiDeleter {
    void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};
struct CurlListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;
using CurlMulti = std::unique_ptr<CURLM, CurlMultiDeleter>;
using CurlList = std::unique_ptr<curl_slist, CurlListDeleter>;

// Appends to a header list, keeping the list owned by `list`.
inline void appendToList(CurlList& list, const char* text)
{
    // When the list is non-empty, libcurl returns its existing head. release() comes first so that
    // reset() does not free the list it is handed back. On failure the list is unchanged and the
    // text is not added.
    curl_slist* grown = curl_slist_append(list.get(), text);
    if (grown) {
        (void)list.release();
        list.reset(grown);
    }
}

}
