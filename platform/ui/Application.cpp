/*
 * A process-wide singleton that tracks windows weakly, along with the key window, whether the
 * keyboard is up, URL opening through a replaceable opener and process exit through a replaceable
 * handler. Window reports each window that becomes key through windowBecameKey, which records the
 * window once and prunes dead entries. windows() returns only the windows still alive. Passing a
 * null opener or handler puts the default back.
 */
#include "platform/ui/Application.h"

#include "platform/dispatch/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/KeyboardNotifications.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/XdgURLOpener.h"

#include <algorithm>
#include <cstdlib>

namespace ui {

Application& Application::shared()
{
    // A function-local static is built on the first call, and the language runs that
    // initialisation only once, even when several threads call at the same time.
    static Application application;
    return application;
}

Application::Application()
    : m_urlOpener(std::make_shared<XdgURLOpener>())
    , m_terminationHandler([](int status) { std::exit(status); })
{
}

std::string Application::openSettingsURLString()
{
    return "app-settings:";
}

std::shared_ptr<Window> Application::keyWindow() const
{
    return m_keyWindow.lock();
}

Rect Application::statusBarFrame() const
{
    Screen screen = Screen::main();
    return { 0, 0, screen.bounds().width(), screen.statusBarHeight() };
}

std::vector<std::shared_ptr<Window>> Application::windows() const
{
    std::vector<std::shared_ptr<Window>> live;
    for (const auto& window : m_windows) {
        if (auto strong = window.lock())
            live.push_back(std::move(strong));
    }
    return live;
}

bool Application::canOpenURL(const std::string& url) const
{
    return m_urlOpener->canOpen(url);
}

void Application::openURL(const std::string& url, std::function<void(bool)> completion)
{
    bool opened = m_urlOpener->open(url);
    if (completion)
        dispatch::mainQueue().async([completion = std::move(completion), opened] { completion(opened); });
}

void Application::setURLOpener(std::shared_ptr<URLOpener> opener)
{
    m_urlOpener = opener ? std::move(opener) : std::make_shared<XdgURLOpener>();
}

void Application::terminate(int status)
{
    foundation::UserDefaults::standard().synchronize();
    m_terminationHandler(status);
}

void Application::setTerminationHandler(std::function<void(int)> handler)
{
    m_terminationHandler = handler ? std::move(handler) : [](int status) { std::exit(status); };
}

void Application::showKeyboard()
{
    // This guard makes repeated show calls post one notification; hideKeyboard has the mirror
    // guard.
    if (m_keyboardVisible)
        return;
    m_keyboardVisible = true;
    foundation::NotificationCenter::defaultCenter().post(keyboardWillShowNotification);
}

void Application::hideKeyboard()
{
    if (!m_keyboardVisible)
        return;
    m_keyboardVisible = false;
    foundation::NotificationCenter::defaultCenter().post(keyboardWillHideNotification);
}

void Application::windowBecameKey(const std::shared_ptr<Window>& window)
{
    // Expired entries are removed before the lookup, and erase_if keeps the order of the rest, so
    // windows() still lists the windows oldest first.
    std::erase_if(m_windows, [](const auto& known) { return known.expired(); });
    bool known = std::any_of(m_windows.begin(), m_windows.end(), [&](const auto& w) { return w.lock() == window; });
    if (!known)
        m_windows.push_back(window);
    m_keyWindow = window;
}

}
