/*
 * Builds the process-wide HTTP client once and assembles its configuration from the service host,
 * the device's preferred languages, the user agent and an optional extra certificate file.
 */
#include "core/api/ZavroHTTPSessionManager.h"

#include "core/api/ZavroRequestHeaders.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Settings.h"

ZavroHTTPSessionManager& ZavroHTTPSessionManager::sharedClient()
{
    // A function-local static is initialized exactly once, even when several threads make the
    // first call at the same time; the object is made with new and never deleted, so it is never
    // destroyed at exit.
    static ZavroHTTPSessionManager* client = new ZavroHTTPSessionManager(zavroConfiguration());
    return *client;
}

ZavroHTTPSessionManager::ZavroHTTPSessionManager(net::HttpClientConfiguration configuration)
    : net::HttpClient(std::move(configuration))
{
}

net::HttpClientConfiguration ZavroHTTPSessionManager::zavroConfiguration()
{
    net::HttpClientConfiguration configuration;
    configuration.baseAddress = "https://" + foundation::serviceHost() + "/";
    configuration.headers = {
        { "Accept-Language", zavroAcceptLanguageHeader(foundation::Device::preferredLanguages()) },
        { "User-Agent", zavroUserAgentHeader() },
    };
    configuration.noDataTimeout = std::chrono::seconds(20);
    configuration.acceptedContentTypes = { "application/json", "text/html", "text/json", "text/javascript", "text/plain", "image/gif" };
    configuration.minimumAcceptedStatus = 200;
    configuration.maximumAcceptedStatus = 299;
    // An empty setting leaves extraCaFile unset, so only the system trust applies.
    if (auto caFile = foundation::environmentSetting("ZAVRO_CA_FILE"); !caFile.empty())
        configuration.extraCaFile = caFile;
    return configuration;
}
