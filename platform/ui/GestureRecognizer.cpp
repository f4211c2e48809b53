/*
 * Records where a touch starts in its view's coordinates. When the touch ends, it runs the action
 * only if the view is still alive, the recognizer is enabled, the subclass's matches accepts the
 * start and end, and the delegate, if one is set, agrees.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/View.h"

namespace ui {

GestureRecognizer::GestureRecognizer(Action action)
    : m_action(std::move(action))
{
}

void GestureRecognizer::touchBegan(Point windowPoint)
{
    if (auto view = m_view.lock())
        m_start = view->convertFromWindow(windowPoint);
}

bool GestureRecognizer::touchEnded(Point windowPoint)
{
    auto view = m_view.lock();
    // A view that has gone away makes the gesture fail rather than use an end point it cannot
    // convert.
    if (!view || !m_enabled || !matches(m_start, view->convertFromWindow(windowPoint)))
        return false;
    if (auto delegate = m_delegate.lock(); delegate && !delegate->gestureRecognizerShouldBegin(*this))
        return false;
    if (m_action)
        m_action(*this);
    return true;
}

}
