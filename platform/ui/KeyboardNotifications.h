#pragma once

namespace ui {

// Posted on the default notification centre when the keyboard is about to come up or go.
inline constexpr const char* keyboardWillShowNotification = "ui.keyboardWillShow";
inline constexpr const char* keyboardWillHideNotification = "ui.keyboardWillHide";

}
