#pragma once

#include <functional>
#include <string>

namespace ui {

enum class AlertActionStyle { Default, Cancel, Destructive };

// A button of an alert; its handler runs after the alert has been dismissed.
struct AlertAction {
    std::string title;
    AlertActionStyle style { AlertActionStyle::Default };
    std::function<void(const AlertAction&)> handler;
};

}
