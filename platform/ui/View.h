#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Layer.h"

#include <cairo.h>

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class GestureRecognizer;
class Window;

enum class EndEditing { IfAllowed, Force };

// A rectangle in the retained view tree. Parents hold their subviews; a subview knows its
// parent weakly. Later subviews lie above earlier ones.
class View : public std::enable_shared_from_this<View> {
public:
    View() = default;
    explicit View(const Rect& frame);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Applies the animation's final state at once and calls the completion on a later turn of
    // the main queue: nothing in the system depends on the frames in between.
    static void animate(double duration, const std::function<void()>& animations,
        std::function<void(bool finished)> completion = {});

    const Rect& frame() const { return m_frame; }
    void setFrame(const Rect& frame);
    // The view's own coordinates: origin at the top-left of the visible content (scroll views
    // move it), size the frame's.
    Rect bounds() const { return { m_boundsOrigin, m_frame.size }; }
    Point center() const { return m_frame.center(); }
    void setCenter(Point center);

    double x() const { return m_frame.x(); }
    double y() const { return m_frame.y(); }
    double width() const { return m_frame.width(); }
    double height() const { return m_frame.height(); }
    double right() const { return m_frame.right(); }
    double bottom() const { return m_frame.bottom(); }
    double centerX() const { return m_frame.centerX(); }
    double centerY() const { return m_frame.centerY(); }
    void setX(double x);
    void setY(double y);
    // Keeps the origin.
    void setWidth(double width);
    void setHeight(double height);
    // Keeps the other coordinate of the centre and the size.
    void setCenterX(double centerX);
    void setCenterY(double centerY);

    const Color& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const Color& color) { m_backgroundColor = color; }
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha) { m_alpha = alpha; }
    Layer& layer() { return m_layer; }
    const Layer& layer() const { return m_layer; }

    std::shared_ptr<View> superview() const { return m_superview.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const { return m_subviews; }
    // Moves the view from any earlier parent to the top of this one.
    void addSubview(const std::shared_ptr<View>& view);
    void removeFromSuperview();
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    // The window at the root of this view's tree, if it is in one.
    std::shared_ptr<Window> window() const;
    bool isDescendantOf(const View& ancestor) const;

    Point convertToWindow(Point point) const;
    Point convertFromWindow(Point point) const;

    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }
    // The deepest visible, interactive view under a point given in this view's coordinates.
    virtual std::shared_ptr<View> hitTest(Point point);
    virtual bool pointInside(Point point) const;

    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return m_gestureRecognizers; }

    // Dismisses the keyboard when this view lies in the key window. Answers whether it went.
    bool endEditing(EndEditing mode);

    // Touches in window coordinates. A view that does not handle them passes them to its
    // parent, so a touch on a row's label reaches the table.
    virtual void touchBegan(Point windowPoint);
    virtual void touchMoved(Point windowPoint);
    virtual void touchEnded(Point windowPoint);
    virtual void touchCancelled();

    // Draws what the view shows besides its background, border and subviews, in its own
    // coordinates.
    virtual void drawContent(cairo_t* cr) const;

protected:
    // Called after the frame's size changed.
    virtual void layoutSubviews();
    // Called on a view, then on its subviews, when where it lies in its window may have
    // changed: its own or an ancestor's frame changed, an ancestor scrolled, or it was added
    // to a parent.
    virtual void positionInWindowChanged();
    // Scrolls the content; the subviews hear of it.
    void setBoundsOrigin(Point origin);

private:
    void notifySubviewsOfPosition();

    Rect m_frame;
    Point m_boundsOrigin;
    Color m_backgroundColor { Color::clear() };
    bool m_hidden { false };
    double m_alpha { 1 };
    Layer m_layer;
    bool m_userInteractionEnabled { true };
    std::weak_ptr<View> m_superview;
    std::vector<std::shared_ptr<View>> m_subviews;
    std::vector<std::shared_ptr<GestureRecognizer>> m_gestureRecognizers;
};

}
