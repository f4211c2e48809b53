#pragma once

#include <map>
#include <string>

namespace localservice {

using Fields = std::map<std::string, std::string>;

// The signature of a request's common fields: MD5 of "_l", "_t", "_v", "_s", "_sv", "getdata"
// and the salt, concatenated.
std::string signatureFor(const Fields& fields, const std::string& salt);

// True when every common field is present, "_a" is "getdata" and "_sign" matches.
bool hasValidSignature(const Fields& fields, const std::string& salt);

}
