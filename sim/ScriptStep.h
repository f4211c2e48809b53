#pragma once

#include "platform/ui/Geometry.h"

#include <chrono>
#include <optional>
#include <string>
#include <variant>

namespace sim {

using Seconds = std::chrono::duration<double>;

// Taps the centre of the topmost visible view showing this text (an equal text before one
// that only contains it); with `beside`, only among the views on the line of the one showing
// that text.
struct TapText {
    std::string text;
    std::optional<std::string> beside {};
    bool operator==(const TapText&) const = default;
};

// Taps the centre of the one visible view showing the picture of this asset name.
struct TapPicture {
    std::string name;
    bool operator==(const TapPicture&) const = default;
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

// Notes the whole text of the topmost view showing this text, for a later expect-changed.
struct Remember {
    std::string text;
    bool operator==(const Remember&) const = default;
};

// Holds when the topmost view showing this text now shows a whole text other than the one
// remembered for it: a value that the steps in between should have changed.
struct ExpectChanged {
    std::string text;
    bool operator==(const ExpectChanged&) const = default;
};

// Saves the key window as NAME.png in the output folder.
struct Screenshot {
    std::string name;
    bool operator==(const Screenshot&) const = default;
};

using StepAction = std::variant<TapText, TapPicture, TapPoint, Wait, WaitFor, Expect, ExpectNot, ExpectOpened, Remember, ExpectChanged, Screenshot>;

// One line of a script: what to do, and where it came from for messages.
struct ScriptStep {
    int line { 0 };
    std::string source;
    StepAction action;
};

}
