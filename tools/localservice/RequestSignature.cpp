/*
 * Checks a request's common fields against an MD5 signature built from those fields and a salt.
 */
#include "tools/localservice/RequestSignature.h"

#include "platform/foundation/Md5.h"

namespace localservice {

namespace {

std::string field(const Fields& fields, const std::string& key)
{
    auto found = fields.find(key);
    return found == fields.end() ? std::string() : found->second;
}

}

std::string signatureFor(const Fields& fields, const std::string& salt)
{
    return foundation::md5Hex(field(fields, "_l") + field(fields, "_t") + field(fields, "_v") + field(fields, "_s")
        + field(fields, "_sv") + "getdata" + salt);
}

bool hasValidSignature(const Fields& fields, const std::string& salt)
{
    // An absent field would read as empty text in signatureFor, so each one must exist before the
    // signature is compared.
    for (const char* key : { "_a", "_l", "_t", "_v", "_s", "_sv", "_sign" }) {
        if (!fields.contains(key))
            return false;
    }
    return field(fields, "_a") == "getdata" && field(fields, "_sign") == signatureFor(fields, salt);
}

}
