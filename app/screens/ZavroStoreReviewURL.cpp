/*
 * Joins the service host, the store identifier and the fixed write-review query into one https
 * address.
 */
#include "app/screens/ZavroStoreReviewURL.h"

#include "platform/foundation/Settings.h"

std::string zavroStoreWriteReviewURL()
{
    return "https://" + foundation::serviceHost() + "/app/id" + foundation::storeId() + "?action=write-review&mt=8";
}
