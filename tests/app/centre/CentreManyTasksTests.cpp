#include "CentreFixture.h"

#include "core/api/ZavroFreeTaskModel.h"

#include <cmath>

namespace centre_test {
namespace {

// A million tasks, all but the first few empty: a 3 MB answer. The task table is as tall as
// all of them, yet only the rows the window shows get views, each showing its own task, and a
// row's button reaches that row's task.
TEST_F(CentreTest, AMillionTasksMakeRowViewsOnlyForWhatTheWindowShows)
{
    constexpr int count = 1'000'000;
    constexpr int named = 12;
    std::string tasks;
    tasks.reserve(count * 3 + named * 60);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            tasks += ',';
        std::string n = std::to_string(i);
        tasks += i < named ? R"({"id":")" + n + R"(","name":"任务)" + n + R"(","type":"2"})" : "{}";
    }
    answers.set("api/ZWtask", taskList(tasks));
    show();

    // The advertisement task is off, so the service's last task is left out.
    const auto& table = *screen->tableZavroTView();
    ASSERT_EQ(table.numberOfRows(), count - 1);
    auto units = ZavroDesignUnits::current();
    EXPECT_DOUBLE_EQ(table.height(), (count - 1) * units.h(75));
    int shownRows = static_cast<int>(std::ceil((window->height() - table.convertToWindow({}).y) / units.h(75)));
    ASSERT_LT(shownRows, named);
    EXPECT_LE(table.subviews().size(), static_cast<std::size_t>(shownRows + 1));
    for (int row = 0; row < shownRows; ++row) {
        SCOPED_TRACE(row);
        auto cell = taskRow(row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->model(), screen->dataZavroTArray()[static_cast<std::size_t>(row)]);
        EXPECT_EQ(cell->zavroTitleLabel()->text(), "任务" + std::to_string(row));
    }

    int last = shownRows - 2;
    tap(*taskRow(last)->zavroButton());
    ASSERT_TRUE(screen->zavroModel());
    EXPECT_EQ(screen->zavroModel()->zavroTaskId(), std::to_string(last));
    EXPECT_FALSE(screen->memberZavroAlertView()->isHidden());
}

}
}
