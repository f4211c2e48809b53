#pragma once

#include <memory>

namespace ui {
class Application;
class Window;
}

// The application delegate: its launch step counts the launch, starts the analytics and
// advertising services and shows the launch screen in the key window.
class AppDelegate {
public:
    // The launch step; launch options are not read. Answers true.
    bool didFinishLaunchingWithOptions(ui::Application& application);

    // Stores 1 under the launch counter when it is absent, else its value plus 1.
    void appZavroOpenNumber();
    void pushOpenZavroViewController();

    // The application holds its windows weakly; this keeps the one window for the process.
    const std::shared_ptr<ui::Window>& window() const { return m_window; }

private:
    std::shared_ptr<ui::Window> m_window;
};
