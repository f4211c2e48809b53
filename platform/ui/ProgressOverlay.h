#pragma once

#include "platform/ui/Animated.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {

class ActivityIndicatorView;
class Label;

enum class ProgressOverlayMode { Busy, Text };

// A busy spinner or a one-line message in a rounded box, over the whole of the view it is
// added to. While shown it takes every touch on that view. Several overlays may lie on one
// view; hiding fades one out and removes it.
class ProgressOverlay : public View {
public:
    explicit ProgressOverlay(const Rect& frame);
    ~ProgressOverlay() override;

    // Adds a new busy overlay covering the view and shows it.
    template<typename Overlay = ProgressOverlay>
    static std::shared_ptr<Overlay> showAddedTo(const std::shared_ptr<View>& view, Animated animated)
    {
        auto overlay = std::make_shared<Overlay>(view->bounds());
        view->addSubview(overlay);
        overlay->show(animated);
        return overlay;
    }
    // The topmost overlay on the view that is not already hiding.
    static std::shared_ptr<ProgressOverlay> overlayForView(const View& view);
    // Hides that overlay; false when there is none.
    static bool hideOverlayForView(const View& view, Animated animated);

    ProgressOverlayMode mode() const { return m_mode; }
    void setMode(ProgressOverlayMode mode);
    // The message label of text mode: one line, never wrapped or shrunk.
    const std::shared_ptr<Label>& label() const { return m_label; }
    void setText(std::string text);
    const Color& boxColor() const;
    void setBoxColor(const Color& color);
    double margin() const { return m_margin; }
    double cornerRadius() const;

    void show(Animated animated);
    // Fades out, then leaves its parent on a later turn of the main queue.
    void hide(Animated animated);
    bool isHiding() const { return m_hiding; }

    void touchBegan(Point windowPoint) override;
    void touchMoved(Point windowPoint) override;
    void touchEnded(Point windowPoint) override;
    void touchCancelled() override;

protected:
    void layoutSubviews() override;

private:
    void layoutBox();

    ProgressOverlayMode m_mode { ProgressOverlayMode::Busy };
    std::shared_ptr<View> m_box;
    std::shared_ptr<ActivityIndicatorView> m_indicator;
    std::shared_ptr<Label> m_label;
    double m_margin { 20 };
    bool m_hiding { false };
};

}
