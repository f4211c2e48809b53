#pragma once

#include "platform/ui/Geometry.h"

#include <chrono>
#include <string>
#include <variant>

namespace sim {

using Seconds = std::chrono::duration<double>;

// Taps the centre of the topmost visible view showing this text (an equal text before one
// that only contains it).
struct TapText {
    std::string text;
    bool operator==(const TapText&) const = default;
};

// Taps a point of the key window, in points.
struct TapPoint {
    ui::Point point;
    bool operator==(const TapPoint&) const = default;
};

// Runs the main queue for a while.
struct Wait {
    Seconds duration;
    bool operator==(const Wait&) const = default;
};

// Runs the main queue until the text is on screen; fails when the timeout passes first.
struct WaitFor {
    std::string text;
    Seconds timeout;
    bool operator==(const WaitFor&) const = default;
};

struct Expect {
    std::string text;
    bool operator==(const Expect&) const = default;
};

struct ExpectNot {
    std::string text;
    bool operator==(const ExpectNot&) const = default;
};

// Holds when the application has opened an address that starts with the prefix.
struct ExpectOpened {
    std::string prefix;
    bool operator==(const ExpectOpened&) const = default;
};

// Saves the key window as NAME.png in the output folder.
struct Screenshot {
    std::string name;
    bool operator==(const Screenshot&) const = default;
};

using StepAction = std::variant<TapText, TapPoint, Wait, WaitFor, Expect, ExpectNot, ExpectOpened, Screenshot>;

// One line of a script: what to do, and where it came from for messages.
struct ScriptStep {
    int line { 0 };
    std::string source;
    StepAction action;
};

}
