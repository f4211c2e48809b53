/*
 * Tests how a window finds the view under a touch, and how tap gesture recognisers behave. Each
 * test builds a fresh Tree. It then either probes points in window coordinates with hitTest, or
 * drives touches through the window and checks which actions ran and which delegates were asked.
 */
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Frames are in the parent's coordinates. The panel spans window x 50–250 and y 100–300. The child
// sits at 150,150 inside the panel, so it spans window x 200–300 and y 250–350, hanging 50 points
// past the panel's right and bottom edges.
struct Tree {
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect { 0, 0, 375, 667 });
    std::shared_ptr<ui::View> panel = std::make_shared<ui::View>(ui::Rect { 50, 100, 200, 200 });
    std::shared_ptr<ui::View> child = std::make_shared<ui::View>(ui::Rect { 150, 150, 100, 100 });

    Tree()
    {
        window->addSubview(panel);
        panel->addSubview(child);
    }
};

TEST(HitTest, FindsTheDeepestViewAndTheLaterOfTwoSiblings)
{
    Tree tree;
    // The point 210,260 is 160,160 in the panel and 10,10 in the child, so the deepest view is
    // hit. The point 60,110 is 10,10 in the panel but outside the child.
    EXPECT_EQ(tree.window->hitTest({ 210, 260 }), tree.child);
    EXPECT_EQ(tree.window->hitTest({ 60, 110 }), tree.panel);
    EXPECT_EQ(tree.window->hitTest({ 10, 10 }), tree.window);

    auto above = std::make_shared<ui::View>(ui::Rect { 0, 0, 200, 200 });
    // This view is added after the child and covers the whole panel, so as the later sibling it
    // wins at 60,110. Bringing the child to the front makes the child the later sibling again.
    tree.panel->addSubview(above);
    EXPECT_EQ(tree.window->hitTest({ 60, 110 }), above);
    tree.panel->bringSubviewToFront(tree.child);
    EXPECT_EQ(tree.window->hitTest({ 210, 260 }), tree.child);
}

TEST(HitTest, SkipsHiddenTransparentAndNonInteractiveViews)
{
    struct Case {
        const char* name;
        std::function<void(ui::View&)> change;
    };
    const Case cases[] = {
        { "hidden", [](ui::View& v) { v.setHidden(true); } },
        { "nearly transparent", [](ui::View& v) { v.setAlpha(0.005); } },
        { "interaction off", [](ui::View& v) { v.setUserInteractionEnabled(false); } },
    };
    for (const auto& c : cases) {
        Tree tree;
        c.change(*tree.panel);
        // Neither the view nor its subviews are hit; the touch falls through to the window.
        EXPECT_EQ(tree.window->hitTest({ 210, 260 }), tree.window) << c.name;
        EXPECT_EQ(tree.window->hitTest({ 60, 110 }), tree.window) << c.name;
    }
    // Alpha 0.005 was skipped above, while alpha 0.02 still takes touches.
    Tree faint;
    faint.panel->setAlpha(0.02);
    EXPECT_EQ(faint.window->hitTest({ 60, 110 }), faint.panel);
}

TEST(HitTest, PartsOfSubviewsOutsideTheirParentAreNotHit)
{
    Tree tree;
    // The child reaches from 150 to 250 inside a 200-point panel: its outer part is not hit.
    EXPECT_EQ(tree.window->hitTest({ 240, 290 }), tree.child);
    // The point 260,310 is 210,210 in the panel, which is past the panel's edge but still inside
    // the child's frame. The window gets it whether or not the panel clips.
    EXPECT_EQ(tree.window->hitTest({ 260, 310 }), tree.window);
    tree.panel->layer().setMasksToBounds(true);
    EXPECT_EQ(tree.window->hitTest({ 260, 310 }), tree.window);
}

TEST(HitTest, LabelsPassTouchesToTheViewBelow)
{
    Tree tree;
    auto label = std::make_shared<ui::Label>(ui::Rect { 0, 0, 100, 20 });
    tree.panel->addSubview(label);
    // The label covers 60,110, yet the panel below it is returned.
    EXPECT_EQ(tree.window->hitTest({ 60, 110 }), tree.panel);
}

TEST(HitTest, AnOverlayTakesEveryTouchOnItsView)
{
    Tree tree;
    bool tapped = false;
    tree.child->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([&](ui::GestureRecognizer&) { tapped = true; }));
    auto overlay = ui::ProgressOverlay::showAddedTo(tree.panel, ui::Animated::Yes);
    // The overlay matches the panel's bounds and is found above the child, so the child's tap
    // recogniser never fires.
    EXPECT_EQ(overlay->frame(), tree.panel->bounds());
    EXPECT_EQ(tree.window->hitTest({ 210, 260 }), overlay);
    tree.window->tap({ 210, 260 });
    EXPECT_FALSE(tapped);
    // Outside the covered view touches go on as before.
    EXPECT_EQ(tree.window->hitTest({ 10, 10 }), tree.window);
}

// Delegate that counts how often it is asked whether a recogniser may begin, and returns the
// stored answer.
struct Refusing final : ui::GestureRecognizerDelegate {
    bool answer { false };
    int asked { 0 };
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer&) override
    {
        ++asked;
        return answer;
    }
};

TEST(GestureRecognizers, TapRunsItsActionUnlessTheDelegateRefuses)
{
    Tree tree;
    int taps = 0;
    auto tap = std::make_shared<ui::TapGestureRecognizer>([&](ui::GestureRecognizer&) { ++taps; });
    // The recogniser is on the panel, an ancestor of the child that 210,260 hits, and it still
    // sees the tap.
    tree.panel->addGestureRecognizer(tap);
    auto delegate = std::make_shared<Refusing>();
    tap->setDelegate(delegate);

    tree.window->tap({ 210, 260 });
    EXPECT_EQ(delegate->asked, 1);
    EXPECT_EQ(taps, 0);
    delegate->answer = true;
    tree.window->tap({ 210, 260 });
    EXPECT_EQ(taps, 1);

    // A touch that wanders off is no tap; a disabled recogniser is not asked.
    tree.window->touchDown({ 60, 110 });
    // The touch goes down at x 60 and up at x 120, 60 points away.
    tree.window->touchUp({ 120, 110 });
    EXPECT_EQ(taps, 1);
    tap->setEnabled(false);
    tree.window->tap({ 210, 260 });
    // The count stays at 2 from the two earlier taps, so neither the wandering touch nor the tap
    // on the disabled recogniser asked the delegate.
    EXPECT_EQ(delegate->asked, 2);
    tree.panel->removeGestureRecognizer(tap);
    // Removing the recogniser also clears its view.
    EXPECT_EQ(tap->view(), nullptr);
}

}
