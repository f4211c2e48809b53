/*
 * Holds the application's information values, read once from Info.json in the resources folder
 * into the main bundle and looked up by key.
 */
#include "platform/foundation/Bundle.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"

namespace foundation {

namespace {

Value readInfo()
{
    auto path = resourcesDirectory() / "Info.json";
    auto text = readWholeFile(path);
    if (!text) {
        systemLog("Bundle information " + path.string() + " cannot be read");
        // A missing or unparsable file gives an empty object, so every lookup returns nothing
        // rather than failing.
        return Value::object();
    }
    auto info = Value::parse(*text, nullptr, false);
    if (info.is_discarded() || !info.is_object()) {
        systemLog("Bundle information " + path.string() + " is not a JSON object");
        return Value::object();
    }
    return info;
}

}

Bundle& Bundle::main()
{
    // Built on the first call; setMainInfo() also goes through here, so the file is read before
    // its values are replaced.
    static Bundle bundle(readInfo());
    return bundle;
}

void Bundle::setMainInfo(Value info)
{
    main().m_info = std::move(info);
}

Bundle::Bundle(Value info)
    : m_info(std::move(info))
{
}

std::optional<std::string> Bundle::stringForKey(const std::string& key) const
{
    if (!m_info.is_object())
        return std::nullopt;
    auto found = m_info.find(key);
    // A key holding a number or another non-string value yields nothing.
    if (found == m_info.end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

const Value& Bundle::info() const
{
    return m_info;
}

}
