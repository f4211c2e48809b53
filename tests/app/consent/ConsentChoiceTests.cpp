#include "ConsentScreenFixture.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "support/ChildProcess.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace consent_test {
namespace {

const std::string launchCounter = "appOpenZavroNumber";

// The launch counter of a first launch, in a store file of the test's own.
class ConsentChoice : public ConsentScreenFixture {
protected:
    ConsentChoice()
    {
        foundation::UserDefaults::resetStandard(storeFile);
        foundation::UserDefaults::standard().setInteger(1, launchCounter);
        foundation::UserDefaults::standard().synchronize();
    }
    ~ConsentChoice() override
    {
        ui::Application::shared().setTerminationHandler({});
        foundation::UserDefaults::resetStandard(foundation::dataDirectory() / "defaults.json");
    }

    // What a fresh start would read from the file.
    std::optional<foundation::Value> counterOnDisk() const
    {
        return foundation::UserDefaults(storeFile).objectForKey(launchCounter);
    }

    test_support::TemporaryDirectory directory;
    std::filesystem::path storeFile = directory / "defaults.json";
};

TEST_F(ConsentChoice, AgreeMakesTheNextScreenTheRootOfANewNavigationController)
{
    show("phone");
    auto agree = screen->zavroAgreeButton();
    std::weak_ptr<ui::ViewController> consent = screen;
    std::weak_ptr<ui::ViewController> oldNavigation = navigation;
    screen.reset();
    navigation.reset();

    tap(*agree);

    auto root = std::dynamic_pointer_cast<ui::NavigationController>(window->rootViewController());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->viewControllers(), (std::vector<std::shared_ptr<ui::ViewController>> { nextScreen }));
    EXPECT_EQ(nextScreensMade, 1);
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_TRUE(nextScreen->view()->isDescendantOf(*window));
    // The consent screen goes with the old root.
    EXPECT_TRUE(consent.expired());
    EXPECT_TRUE(oldNavigation.expired());
    // Agreeing stores nothing: the next launch raises the counter past 1.
    EXPECT_EQ(foundation::UserDefaults::standard().integerForKey(launchCounter), 1);
}

class ConsentRefusal : public ConsentChoice, public testing::WithParamInterface<std::string> { };

TEST_P(ConsentRefusal, RefuseForgetsTheCounterOnDiskAndEndsWithStatusZero)
{
    show(GetParam());
    std::vector<int> statuses;
    std::optional<foundation::Value> counterAtEnd;
    ui::Application::shared().setTerminationHandler([&](int status) {
        statuses.push_back(status);
        counterAtEnd = counterOnDisk();
    });

    tap(*screen->zavroNoButton());

    EXPECT_EQ(statuses, std::vector<int> { 0 });
    EXPECT_EQ(counterAtEnd, std::nullopt);
    EXPECT_EQ(foundation::UserDefaults::standard().objectForKey(launchCounter), std::nullopt);
    EXPECT_EQ(nextScreensMade, 0);
}

INSTANTIATE_TEST_SUITE_P(DeviceProfiles, ConsentRefusal, testing::Values("phone", "tablet"), profileTestName);

// The real ending: the process exits with status 0 and the file no longer holds the counter.
TEST_F(ConsentChoice, RefuseEndsTheProcessAndTheNextStartCountsAfresh)
{
    ASSERT_EQ(counterOnDisk(), foundation::Value(1));
    // A store without a writer thread yet: a forked child would wait at its exit for a thread
    // that only the parent has.
    foundation::UserDefaults::resetStandard(storeFile);
    test_support::ChildProcess child([this] {
        show("phone");
        tap(*screen->zavroNoButton());
        // Still running: the refusal did not end the process.
        return 3;
    });
    EXPECT_EQ(child.wait(), 0);
    EXPECT_EQ(counterOnDisk(), std::nullopt);
}

}
}
