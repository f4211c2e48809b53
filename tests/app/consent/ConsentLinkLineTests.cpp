/*
 * Tests the line under the consent title. Tapping each of its 21 characters either opens the
 * agreement page, opens the policy page, or does nothing, and the two page names are drawn in
 * blue. The pages are built from the host that the fixture puts in ZAVRO_SERVICE_HOST, and a
 * recording opener captures each page the application asks to open. Character positions come from
 * probing the label's own hit testing, so a change to the font or text moves the taps along with
 * it.
 */
#include "ConsentScreenFixture.h"

#include "platform/ui/Application.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/RichTextLabel.h"
#include "support/RecordingURLOpener.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace consent_test {
namespace {

using RecordingOpener = test_support::RecordingURLOpener;

// The number of characters the probe must find. Fewer means some character cannot be hit at the
// line's middle.
constexpr std::size_t kLineLength = 21;
// Both pages contain the host set in the fixture's environment, so that setting and these strings
// must change together.
const std::string agreement = "https://consent.test:8443/vofw.html";
const std::string policy = "https://consent.test:8443/voys.html";

// What a tap on each character opens, and the colour it is drawn in.
struct CharacterCase {
    // Inclusive character index range of one group.
    std::size_t first;
    std::size_t last;
    // Null means a tap on these characters must open nothing. Otherwise it points at one of the
    // two page constants above.
    const std::string* page;
    bool blue;
};
// The groups run without gaps from 0 to 20, covering all 21 characters.
const CharacterCase characterCases[] = {
    { 0, 7, nullptr, false },    // 请充分阅读并理解
    { 8, 13, &agreement, true }, // 《用户协议》
    { 14, 14, nullptr, false },  // 和
    { 15, 20, &policy, true },   // 《隐私政策》
};

class ConsentLinkLine : public ConsentScreenFixture {
protected:
    ConsentLinkLine()
    {
        // Set before show, so the environment variable is already in force while the screen is
        // built.
        environment.set("ZAVRO_SERVICE_HOST", "consent.test:8443");
        ui::Application::shared().setURLOpener(opener);
        show("phone");
    }
    // Removes the opener so later tests do not record into this test's opener.
    ~ConsentLinkLine() override { ui::Application::shared().setURLOpener(nullptr); }

    // The span of each character along the line's middle, in the label's points, found by
    // asking the label itself rather than measuring the text again.
    std::map<std::size_t, std::pair<double, double>> characterSpans() const
    {
        const auto& label = *screen->zavroYsXyLabel();
        std::map<std::size_t, std::pair<double, double>> spans;
        // Steps along the line every quarter point, asking the label which character lies under
        // each x.
        for (double x = 0; x < label.width(); x += 0.25) {
            std::size_t index = label.characterIndexAt({ x, label.height() / 2 });
            if (index == ui::RichTextLabel::noCharacter)
                continue;
            // try_emplace keeps the first x found for a character. The next line then moves the
            // span's end to each later x.
            auto [span, added] = spans.try_emplace(index, x, x);
            span->second.second = x;
        }
        return spans;
    }

    test_support::ScopedEnvironment environment;
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
};

TEST_F(ConsentLinkLine, EachCharacterOpensItsPageOrNothing)
{
    auto spans = characterSpans();
    ASSERT_EQ(spans.size(), kLineLength);
    const auto& label = *screen->zavroYsXyLabel();
    for (const auto& group : characterCases) {
        for (std::size_t index = group.first; index <= group.last; ++index) {
            SCOPED_TRACE("character " + std::to_string(index));
            opener->opened.clear();
            auto [left, right] = spans.at(index);
            // Taps at the middle of a character's span, away from its neighbours' edges.
            window->tap(label.convertToWindow({ (left + right) / 2, label.height() / 2 }));
            // Runs queued work, so any opening caused by the tap is recorded before the check.
            dispatch.runUntilIdle();
            auto expected = group.page ? std::vector<std::string> { *group.page } : std::vector<std::string> {};
            EXPECT_EQ(opener->opened, expected);
        }
    }
    // Opening a page leaves the screen where it is.
    EXPECT_EQ(window->rootViewController(), navigation);
    EXPECT_EQ(navigation->topViewController(), screen);
}

// A tap beside the centred line reaches the screen as the largest index, which counts as
// past the agreement's name.
TEST_F(ConsentLinkLine, TapBesideTheTextOpensThePolicy)
{
    const auto& label = *screen->zavroYsXyLabel();
    // x = 1 and width - 1 lie outside the centred text on either side. Per the comment above, each
    // of these taps reaches the screen as the largest index.
    window->tap(label.convertToWindow({ 1, label.height() / 2 }));
    window->tap(label.convertToWindow({ label.width() - 1, label.height() / 2 }));
    EXPECT_EQ(opener->opened, (std::vector<std::string> { policy, policy }));
}

TEST_F(ConsentLinkLine, PageNamesAreBlueAndTheRestBlack)
{
    // Pixel coordinates are points times this scale, so spans are multiplied by it before use.
    constexpr double scale = 2;
    auto spans = characterSpans();
    auto surface = ui::Renderer(scale).render(*screen->zavroYsXyLabel());
    for (const auto& group : characterCases) {
        for (std::size_t index = group.first; index <= group.last; ++index) {
            SCOPED_TRACE("character " + std::to_string(index));
            auto [left, right] = spans.at(index);
            int blue = 0;
            int black = 0;
            // Skips the first pixel and stops before the span's end, leaving out pixels that
            // neighbouring characters may share.
            for (int x = static_cast<int>(left * scale) + 1; x < static_cast<int>(right * scale); ++x) {
                for (int y = 0; y < surface.height(); ++y) {
                    ui::Color ink = surface.pixel(x, y);
                    // Transparent or faint pixels count as neither colour.
                    if (ink.alpha < 0.5)
                        continue;
                    // Mid-tone anti-aliasing greys fall into neither bucket, so only clearly blue
                    // and near-black pixels are counted.
                    if (ink.blue > 0.8 && ink.red < 0.5)
                        ++blue;
                    else if (ink.red < 0.1 && ink.green < 0.1 && ink.blue < 0.1)
                        ++black;
                }
            }
            // A page name needs some blue and no black. Other characters need some black and no
            // blue.
            EXPECT_GT(group.blue ? blue : black, 0);
            EXPECT_EQ(group.blue ? black : blue, 0);
        }
    }
}

}
}
