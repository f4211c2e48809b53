#pragma once

#include "platform/ui/Geometry.h"

#include <functional>
#include <memory>

namespace ui {

class GestureRecognizerDelegate;
class View;

// Watches the touches that start on its view or a descendant. When a touch ends as its
// gesture and the delegate (if any) agrees, it runs its action and the touch is cancelled for
// the view under it.
class GestureRecognizer {
public:
    using Action = std::function<void(GestureRecognizer&)>;

    explicit GestureRecognizer(Action action);
    virtual ~GestureRecognizer() = default;

    std::shared_ptr<View> view() const { return m_view.lock(); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { m_delegate = std::move(delegate); }

    // Called by the window with points in window coordinates. touchEnded answers whether the
    // gesture was recognised and its action ran.
    void touchBegan(Point windowPoint);
    bool touchEnded(Point windowPoint);

protected:
    // Whether a touch from start to end (in the view's coordinates) is this gesture.
    virtual bool matches(Point start, Point end) const = 0;

private:
    friend class View;
    void setView(std::weak_ptr<View> view) { m_view = std::move(view); }

    Action m_action;
    std::weak_ptr<View> m_view;
    std::weak_ptr<GestureRecognizerDelegate> m_delegate;
    bool m_enabled { true };
    Point m_start;
};

}
