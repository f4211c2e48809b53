#pragma once

#include <optional>
#include <string>
#include <vector>

namespace foundation {

enum class Idiom { Phone, Tablet, Unspecified };

// What the device reports about itself and its screen, in points.
struct DeviceProfile {
    std::string name;              // "phone", "phone-notch", "tablet", "phone-old"
    double screenWidth { 375 };
    double screenHeight { 667 };
    double scale { 2 };
    double statusBarHeight { 20 };
    double bottomSafeAreaInset { 0 };
    Idiom idiom { Idiom::Phone };
    std::string systemVersion;     // "16.7"
    std::string modelIdentifier;   // hardware model as "hw.machine" reports it, "iPhone10,4"
};

class Device {
public:
    // The profile set by setCurrent(), else the one named by ZAVRO_DEVICE ("phone" when unset
    // or unknown; an unknown name is logged once).
    static const DeviceProfile& current();
    // Puts a profile in place of the setting (tests); nullopt goes back to ZAVRO_DEVICE.
    static void setCurrent(std::optional<DeviceProfile> profile);
    static const std::vector<DeviceProfile>& profiles();
    // "phone, phone-notch, tablet, phone-old", for messages.
    static std::string profileNames();
    static const DeviceProfile* profileNamed(const std::string& name);

    // Preferred languages as language tags ("zh-Hans-CN"): ZAVRO_LANGUAGES (comma separated)
    // when set, else the process locale.
    static std::vector<std::string> preferredLanguages();
};

// True when `version` ("14.2.1") is at least `minimum` ("14.3"), compared part by part.
bool systemVersionAtLeast(const std::string& version, const std::string& minimum);

}
