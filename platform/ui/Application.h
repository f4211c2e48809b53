#pragma once

#include "platform/ui/Geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class URLOpener;
class Window;

// The running application: its windows, the keyboard, addresses opened outside it and the
// end of the process.
class Application {
public:
    static Application& shared();

    // The address of the system's settings page for this application.
    static std::string openSettingsURLString();

    std::shared_ptr<Window> keyWindow() const;
    // The status bar's frame in screen points.
    Rect statusBarFrame() const;
    // Windows made visible, oldest first.
    std::vector<std::shared_ptr<Window>> windows() const;

    bool canOpenURL(const std::string& url) const;
    // The completion runs on a later turn of the main queue with whether the address was
    // handed over.
    void openURL(const std::string& url, std::function<void(bool success)> completion = {});
    void setURLOpener(std::shared_ptr<URLOpener> opener);

    // Flushes the user-defaults store, then ends the process through the termination
    // handler (std::exit unless a test replaced it).
    void terminate(int status);
    void setTerminationHandler(std::function<void(int status)> handler);

    bool isKeyboardVisible() const { return m_keyboardVisible; }
    // Bring the keyboard up or down, posting the keyboard notifications.
    void showKeyboard();
    void hideKeyboard();

private:
    friend class Window;
    Application();
    void windowBecameKey(const std::shared_ptr<Window>& window);

    std::weak_ptr<Window> m_keyWindow;
    std::vector<std::weak_ptr<Window>> m_windows;
    std::shared_ptr<URLOpener> m_urlOpener;
    std::function<void(int)> m_terminationHandler;
    bool m_keyboardVisible { false };
};

}
