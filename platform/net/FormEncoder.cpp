#include "platform/net/FormEncoder.h"

#include <algorithm>
#include <vector>

namespace net {

namespace {

bool staysUnescaped(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
        || c == '-' || c == '.' || c == '_' || c == '~' || c == '/' || c == '?';
}

std::string textForm(const foundation::Value& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_boolean())
        return value.get<bool>() ? "1" : "0";
    return value.dump();
}

void appendPairs(std::vector<std::string>& pairs, const std::string& key, const foundation::Value& value)
{
    if (value.is_object()) {
        std::vector<std::string> keys;
        for (const auto& item : value.items())
            keys.push_back(item.key());
        std::sort(keys.begin(), keys.end());
        for (const auto& nestedKey : keys)
            appendPairs(pairs, key.empty() ? nestedKey : key + "[" + nestedKey + "]", value.at(nestedKey));
    } else if (value.is_array()) {
        for (const auto& element : value)
            appendPairs(pairs, key + "[]", element);
    } else if (value.is_null()) {
        pairs.push_back(percentEscape(key));
    } else {
        pairs.push_back(percentEscape(key) + "=" + percentEscape(textForm(value)));
    }
}

}

std::string percentEscape(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (unsigned char c : text) {
        if (staysUnescaped(c)) {
            escaped.push_back(static_cast<char>(c));
        } else {
            escaped.push_back('%');
            escaped.push_back(hex[c >> 4]);
            escaped.push_back(hex[c & 0xF]);
        }
    }
    return escaped;
}

std::string formEncode(const foundation::Value& parameters)
{
    std::vector<std::string> pairs;
    if (parameters.is_object())
        appendPairs(pairs, {}, parameters);
    std::string body;
    for (const auto& pair : pairs) {
        if (!body.empty())
            body.push_back('&');
        body += pair;
    }
    return body;
}

}
