/*
 * Shared fixture for the line-list screen tests. It builds a three-record list and pushes the
 * screen over a recording owner screen in a fresh key window. It records the mode reports and
 * chosen lines the screen's callbacks receive. The helpers tap a view at its centre and then drain
 * the manual dispatch. They read the marks back both as visible cells draw them and as the records
 * store them.
 */
#pragma once

#include "support/ManualDispatch.h"
#include "support/ShownOverlays.h"

#include "app/screens/LinesZavroViewController.h"
#include "app/views/LinesZavroTableCell.h"
#include "core/api/ZavroLinesDataInfoModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lines_test {

using namespace std::chrono_literals;

// The screen below the line list; it notes how it came back into view.
class OwnerScreen final : public ui::ViewController {
public:
    // Records the animation flag of each reappearance, so tests can tell the back button's
    // animated return from the delayed exit's unanimated one.
    void viewWillAppear(ui::Animated animated) override
    {
        ui::ViewController::viewWillAppear(animated);
        reappearances.push_back(animated);
    }
    std::vector<ui::Animated> reappearances;
};

// Builds one record with the given name, country, select value and ping.
inline std::shared_ptr<ZavroLinesDataInfoModel> line(const char* name, const char* country, std::int64_t select, std::int64_t ping)
{
    auto record = std::make_shared<ZavroLinesDataInfoModel>();
    record->setXianlu(name);
    record->setCountry(country);
    record->setZavroSelect(select);
    record->setZavroPingNum(ping);
    return record;
}

// The line list pushed over an owner screen in a key window, with both callbacks recording
// what they receive and the clock under the test's hand.
class LinesScreenTest : public testing::Test {
protected:
    // The first record is selected and the other two are not. Tests may edit `lines` before
    // open(), because the screen is handed this same shared list.
    LinesScreenTest()
    {
        lines->push_back(line("美国 01", "美国", 1, 53));
        lines->push_back(line("日本 02", "日本", 0, 57));
        lines->push_back(line("香港 03", "香港", 0, 50));
    }

    // Each call makes a new window and navigation. The push is drained so the appearance
    // completes, and only then are the owner's reappearances cleared, so tests see only later
    // returns.
    void open(std::int64_t mode = 1)
    {
        window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        navigation = ui::NavigationController::create(owner);
        window->setRootViewController(navigation);
        screen = std::make_shared<LinesZavroViewController>();
        screen->setDataZavroArray(lines);
        screen->setZavroPattern(mode);
        screen->setLinesZavroBlock([this](std::int64_t chosenMode, std::shared_ptr<ZavroLinesDataInfoModel> chosen) {
            chosenLines.emplace_back(chosenMode, std::move(chosen));
        });
        screen->setLinesZavroPatternBlock([this](std::int64_t reported) { modes.push_back(reported); });
        navigation->pushViewController(screen, ui::Animated::Yes);
        dispatch.runUntilIdle();
        owner->reappearances.clear();
    }

    // Taps the view's centre in window coordinates and drains queued work, so callbacks and
    // immediate updates have run before it returns.
    void tapView(const ui::View& view)
    {
        window->tap(view.convertToWindow(view.bounds().center()));
        dispatch.runUntilIdle();
    }

    // Fails the test if the row has no cell at present.
    void tapRow(int row)
    {
        auto cell = screen->tableZavroView()->cellForRow(row);
        ASSERT_TRUE(cell);
        tapView(*cell);
    }

    std::shared_ptr<LinesZavroTableCell> cell(int row) const
    {
        return std::dynamic_pointer_cast<LinesZavroTableCell>(screen->tableZavroView()->cellForRow(row));
    }

    // The select mark each visible row shows: true for the chosen picture.
    std::vector<bool> shownMarks() const
    {
        std::vector<bool> marks;
        for (int row = 0; row < screen->tableZavroView()->numberOfRows(); ++row) {
            auto shown = cell(row);
            marks.push_back(shown && shown->zavroSelectImgView()->image() == ui::Image::named("Zavro_Lines_Image 3"));
        }
        return marks;
    }

    std::vector<std::int64_t> storedMarks() const
    {
        std::vector<std::int64_t> marks;
        for (const auto& record : *lines)
            marks.push_back(record->zavroSelect() ? record->zavroSelect()->integerValue() : -1);
        return marks;
    }

    bool busy() const { return test_support::isBusy(*screen->view()); }

    test::ManualDispatch dispatch;
    std::shared_ptr<ZavroLinesArray> lines { std::make_shared<ZavroLinesArray>() };
    std::shared_ptr<OwnerScreen> owner { std::make_shared<OwnerScreen>() };
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<LinesZavroViewController> screen;
    std::vector<std::int64_t> modes;
    std::vector<std::pair<std::int64_t, std::shared_ptr<ZavroLinesDataInfoModel>>> chosenLines;
};

}
