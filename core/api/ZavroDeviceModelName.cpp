/*
 * Maps a hardware identifier to the display name sent as "phone", using a fixed table and
 * returning unknown identifiers unchanged. zavroDeviceModelName applies that lookup to the current
 * device's identifier.
 */
#include "core/api/ZavroDeviceModelName.h"

#include "platform/foundation/Device.h"

#include <string_view>
#include <unordered_map>

std::string zavroDeviceModelNameForIdentifier(const std::string& identifier)
{
    // The map is built once, on the first call. Its keys and values are string_views of string
    // literals, which live for the whole program, so no lookup allocates except when copying the
    // result.
    static const std::unordered_map<std::string_view, std::string_view> names {
        { "Watch1,1", "Apple Watch 38mm" }, { "Watch1,2", "Apple Watch 42mm" },
        { "Watch2,3", "Apple Watch Series 2 38mm" }, { "Watch2,4", "Apple Watch Series 2 42mm" },
        { "Watch2,6", "Apple Watch Series 1 38mm" }, { "Watch2,7", "Apple Watch Series 1 42mm" },

        { "iPod1,1", "iPod Touch 1G" }, { "iPod2,1", "iPod Touch 2G" }, { "iPod3,1", "iPod Touch 3G" },
        { "iPod4,1", "iPod Touch 4G" }, { "iPod5,1", "iPod Touch 5G" }, { "iPod7,1", "iPod Touch 6G" },

        { "iPhone1,1", "iPhone 2G" }, { "iPhone1,2", "iPhone 3G" }, { "iPhone2,1", "iPhone 3GS" },
        { "iPhone3,1", "iPhone 4" }, { "iPhone3,2", "iPhone 4" }, { "iPhone3,3", "iPhone 4" },
        { "iPhone4,1", "iPhone 4S" }, { "iPhone5,1", "iPhone 5" }, { "iPhone5,2", "iPhone 5" },
        { "iPhone5,3", "iPhone 5c" }, { "iPhone5,4", "iPhone 5c" }, { "iPhone6,1", "iPhone 5s" },
        { "iPhone6,2", "iPhone 5s" }, { "iPhone7,1", "iPhone 6 Plus" }, { "iPhone7,2", "iPhone 6" },
        { "iPhone8,1", "iPhone 6s" }, { "iPhone8,2", "iPhone 6s Plus" }, { "iPhone8,4", "iPhone SE" },
        { "iPhone9,1", "iPhone 7" }, { "iPhone9,2", "iPhone 7 Plus" }, { "iPhone9,3", "iPhone 7" },
        { "iPhone9,4", "iPhone 7 Plus" },

        { "iPad1,1", "iPad" }, { "iPad2,1", "iPad 2" }, { "iPad2,2", "iPad 2" }, { "iPad2,3", "iPad 2" },
        { "iPad2,4", "iPad 2" }, { "iPad2,5", "iPad Mini" }, { "iPad2,6", "iPad Mini" }, { "iPad2,7", "iPad Mini" },
        { "iPad3,1", "iPad 3" }, { "iPad3,2", "iPad 3" }, { "iPad3,3", "iPad 3" }, { "iPad3,4", "iPad 4" },
        { "iPad3,5", "iPad 4" }, { "iPad3,6", "iPad 4" }, { "iPad4,1", "iPad Air" }, { "iPad4,2", "iPad Air" },
        { "iPad4,3", "iPad Air" }, { "iPad4,4", "iPad Mini 2" }, { "iPad4,5", "iPad Mini 2" },
        { "iPad4,6", "iPad Mini 2" }, { "iPad4,7", "iPad Mini 3" }, { "iPad4,8", "iPad Mini 3" },
        { "iPad4,9", "iPad Mini 3" }, { "iPad5,1", "iPad Mini 4" }, { "iPad5,2", "iPad Mini 4" },
        { "iPad5,3", "iPad Air 2" }, { "iPad5,4", "iPad Air 2" }, { "iPad6,3", "iPad Pro 9.7" },
        { "iPad6,4", "iPad Pro 9.7" }, { "iPad6,7", "iPad Pro 12.9" }, { "iPad6,8", "iPad Pro 12.9" },

        { "AppleTV2,1", "Apple TV 2" }, { "AppleTV3,1", "Apple TV 3" }, { "AppleTV5,3", "Apple TV 4" },

        { "i386", "Simulator" }, { "x86_64", "Simulator" }, { "arm64", "Simulator" },
    };
    // The identifier is converted to a string_view for find. A miss returns a copy of the input,
    // e.g. "iPhone10,3" comes back as "iPhone10,3".
    auto found = names.find(identifier);
    return found == names.end() ? identifier : std::string(found->second);
}

std::string zavroDeviceModelName()
{
    // The identifier comes from foundation::Device::current().modelIdentifier at every call;
    // nothing is cached here apart from the table.
    return zavroDeviceModelNameForIdentifier(foundation::Device::current().modelIdentifier);
}
