#pragma once

#include "core/api/ApiTestServer.h"
#include "support/ManualDispatch.h"
#include "support/RecordingURLOpener.h"
#include "support/ScopedEnvironment.h"
#include "support/ShownOverlays.h"

#include "app/views/HomeZavroSetView.h"
#include "app/views/ZavroSetTableCell.h"
#include "core/store/ZavroUserDataManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace setview_test {

// A stored visitor or user record as the store keeps it.
inline foundation::Value storedRecord(const std::string& username, const std::string& viptime)
{
    return { { "openad", "1" }, { "user", { { "userZavroId", "7" }, { "uuid", "u-" + username }, { "username", username }, { "viptime", viptime } } } };
}

// The side panel as the home screen makes it, in a key window, against the API test server,
// with opened addresses recorded and the clock under the test's hand.
class SidePanelTest : public ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        ui::Application::shared().setURLOpener(opener);
        window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        panel = HomeZavroSetView::initWithFrame(ui::Screen::main().bounds());
        panel->setHidden(true);
        window->addSubview(panel);
    }
    void TearDown() override
    {
        ui::Application::shared().setURLOpener(nullptr);
        ApiTest::TearDown();
    }

    void tapView(const ui::View& view)
    {
        window->tap(view.convertToWindow(view.bounds().center()));
        dispatch.runUntilIdle();
    }

    // Taps the row whose title reads `title`.
    void tapRow(const std::string& title)
    {
        const auto& table = panel->tableZavroView();
        for (int row = 0; row < table->numberOfRows(); ++row) {
            auto cell = std::dynamic_pointer_cast<ZavroSetTableCell>(table->cellForRow(row));
            if (cell && cell->zavroTitleLabel()->text() == title) {
                tapView(*cell);
                return;
            }
        }
        ADD_FAILURE() << "no row " << title;
    }

    test::ManualDispatch dispatch;
    std::shared_ptr<test_support::RecordingURLOpener> opener { std::make_shared<test_support::RecordingURLOpener>() };
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<HomeZavroSetView> panel;
};

}
