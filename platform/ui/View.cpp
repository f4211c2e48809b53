/*
 * Keeps a view's place in the retained tree: its frame, a bounds origin that scrolling moves, the
 * strong child list and weak parent link, and conversions between its coordinates and its
 * window's. Changes to the frame, the bounds origin or the parent all reach subviews through
 * positionInWindowChanged, which cascades down the tree. Hit testing walks children from the top
 * down. Touches that a view leaves unhandled climb parent by parent.
 */
#include "platform/ui/View.h"

#include "platform/dispatch/MainQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {

namespace {

// Views this transparent are skipped by hit testing, as they are by the eye.
constexpr double minimumHitAlpha = 0.01;

}

View::View(const Rect& frame)
    : m_frame(frame)
{
}

View::~View() = default;

void View::animate(double, const std::function<void()>& animations, std::function<void(bool)> completion)
{
    // The final state is applied synchronously. The completion always reports true, but only on a
    // later turn of the main queue, so it runs after the caller returns.
    animations();
    if (completion)
        dispatch::mainQueue().async([completion = std::move(completion)] { completion(true); });
}

void View::setFrame(const Rect& frame)
{
    if (frame == m_frame)
        return;
    // Layout runs only when the size changes. A pure move skips layoutSubviews but still tells the
    // subtree its position moved.
    bool resized = frame.size != m_frame.size;
    m_frame = frame;
    if (resized)
        layoutSubviews();
    positionInWindowChanged();
}

void View::setBoundsOrigin(Point origin)
{
    if (origin == m_boundsOrigin)
        return;
    m_boundsOrigin = origin;
    notifySubviewsOfPosition();
}

void View::setCenter(Point center)
{
    // Keeps the size. Example: centre (50, 40) with size 20×10 gives the origin (40, 35).
    setFrame({ { center.x - width() / 2, center.y - height() / 2 }, m_frame.size });
}

void View::setX(double x)
{
    setFrame({ x, y(), width(), height() });
}

void View::setY(double y)
{
    setFrame({ x(), y, width(), height() });
}

void View::setWidth(double width)
{
    setFrame({ x(), y(), width, height() });
}

void View::setHeight(double height)
{
    setFrame({ x(), y(), width(), height });
}

void View::setCenterX(double centerX)
{
    setCenter({ centerX, centerY() });
}

void View::setCenterY(double centerY)
{
    setCenter({ centerX(), centerY });
}

void View::addSubview(const std::shared_ptr<View>& view)
{
    if (!view || view.get() == this)
        return;
    // Detaching first keeps a view in at most one parent's list. Re-adding a view to its own
    // parent moves it to the top.
    view->removeFromSuperview();
    view->m_superview = weak_from_this();
    m_subviews.push_back(view);
    view->positionInWindowChanged();
}

void View::removeFromSuperview()
{
    auto parent = m_superview.lock();
    // The link is cleared even when the parent no longer exists.
    m_superview.reset();
    if (!parent)
        return;
    std::erase_if(parent->m_subviews, [this](const auto& child) { return child.get() == this; });
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view)
{
    auto found = std::find(m_subviews.begin(), m_subviews.end(), view);
    if (found == m_subviews.end())
        return;
    // Moves only that view to the end, which is the top; the others keep their order: [a, b, c]
    // with a brought forward becomes [b, c, a].
    std::rotate(found, found + 1, m_subviews.end());
}

std::shared_ptr<Window> View::window() const
{
    auto root = std::const_pointer_cast<View>(shared_from_this());
    while (auto parent = root->superview())
        root = parent;
    // Null when the root of the tree is not a Window.
    return std::dynamic_pointer_cast<Window>(root);
}

bool View::isDescendantOf(const View& ancestor) const
{
    for (const View* view = this; view; view = view->m_superview.lock().get()) {
        if (view == &ancestor)
            return true;
    }
    return false;
}

Point View::convertToWindow(Point point) const
{
    for (const View* view = this; view; view = view->m_superview.lock().get()) {
        // The root adds no offset, so window coordinates are the root's own. Each other view adds
        // its frame origin minus its bounds origin: (5, 0) in an unscrolled view at x 10 becomes
        // (15, 0) in its parent.
        if (!view->superview())
            break;
        point = { point.x - view->m_boundsOrigin.x + view->x(), point.y - view->m_boundsOrigin.y + view->y() };
    }
    return point;
}

Point View::convertFromWindow(Point point) const
{
    // If this view's bounds origin (0, 0) lies at window (30, 20), then window point (35, 25) maps
    // to (5, 5).
    Point origin = convertToWindow({ m_boundsOrigin.x, m_boundsOrigin.y });
    return { point.x - origin.x + m_boundsOrigin.x, point.y - origin.y + m_boundsOrigin.y };
}

std::shared_ptr<View> View::hitTest(Point point)
{
    // Any of these conditions hides the whole subtree from touches, not just this view.
    if (m_hidden || m_alpha < minimumHitAlpha || !m_userInteractionEnabled || !pointInside(point))
        return nullptr;
    // Walks from the last subview, the topmost, so overlapping children resolve to the one drawn
    // above. The point is shifted into the child's bounds coordinates.
    for (auto child = m_subviews.rbegin(); child != m_subviews.rend(); ++child) {
        const auto& view = *child;
        Point inChild { point.x - view->x() + view->m_boundsOrigin.x, point.y - view->y() + view->m_boundsOrigin.y };
        if (auto hit = view->hitTest(inChild))
            return hit;
    }
    // No child took the point, so this view does.
    return shared_from_this();
}

bool View::pointInside(Point point) const
{
    return bounds().contains(point);
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer)
{
    // Adding the same recognizer twice does nothing. A recognizer attached elsewhere is moved
    // here.
    if (std::find(m_gestureRecognizers.begin(), m_gestureRecognizers.end(), recognizer) != m_gestureRecognizers.end())
        return;
    if (auto previous = recognizer->view())
        previous->removeGestureRecognizer(recognizer);
    recognizer->setView(weak_from_this());
    m_gestureRecognizers.push_back(recognizer);
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer)
{
    auto removed = std::erase(m_gestureRecognizers, recognizer);
    // The recognizer's view is cleared only if it was attached to this view.
    if (removed)
        recognizer->setView({});
}

// The mode is not consulted. The answer is false when the keyboard is already hidden or this view
// is outside the key window.
bool View::endEditing(EndEditing)
{
    auto key = Application::shared().keyWindow();
    if (!key || !isDescendantOf(*key) || !Application::shared().isKeyboardVisible())
        return false;
    Application::shared().hideKeyboard();
    return true;
}

void View::touchBegan(Point windowPoint)
{
    // Each level forwards the event to its parent; it stops silently at the root.
    if (auto parent = superview())
        parent->touchBegan(windowPoint);
}

void View::touchMoved(Point windowPoint)
{
    if (auto parent = superview())
        parent->touchMoved(windowPoint);
}

void View::touchEnded(Point windowPoint)
{
    if (auto parent = superview())
        parent->touchEnded(windowPoint);
}

void View::touchCancelled()
{
    if (auto parent = superview())
        parent->touchCancelled();
}

void View::drawContent(cairo_t*) const
{
}

void View::layoutSubviews()
{
}

void View::positionInWindowChanged()
{
    // Subviews hear of the change only through this call, so an override that skips it cuts the
    // notice off from the subtree.
    notifySubviewsOfPosition();
}

void View::notifySubviewsOfPosition()
{
    // By index and holding each child: a child may change this view's subviews.
    for (std::size_t i = 0; i < m_subviews.size(); ++i) {
        // The copy keeps the child alive if a callback removes it from m_subviews during the loop.
        auto child = m_subviews[i];
        child->positionInWindowChanged();
    }
}

}
