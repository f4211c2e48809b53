#pragma once

#include "app/screens/BaseZavroViewController.h"
#include "app/screens/ZavroLinesArray.h"
#include "platform/ui/NavigationControllerDelegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class ZavroLinesDataInfoModel;

namespace ui {
class Button;
class ImageView;
class TableView;
}

// The line list: the two modes above one row per line. It reports every mode change at once
// and a chosen line through its owner's callbacks, marks the choice in the owner's own
// records, and leaves one second after a line is chosen. It sends nothing and stores nothing.
class LinesZavroViewController final : public BaseZavroViewController, public ui::NavigationControllerDelegate {
public:
    using LinesZavroBlock = std::function<void(std::int64_t mode, std::shared_ptr<ZavroLinesDataInfoModel> line)>;
    using LinesZavroPatternBlock = std::function<void(std::int64_t mode)>;

    // The owner sets all four before the view loads; both callbacks must be set.
    std::int64_t zavroPattern() const { return m_zavroPattern; }
    void setZavroPattern(std::int64_t zavroPattern) { m_zavroPattern = zavroPattern; }
    // The owner's array itself, never a copy: row i shows element i.
    const std::shared_ptr<ZavroLinesArray>& dataZavroArray() const { return m_dataZavroArray; }
    void setDataZavroArray(std::shared_ptr<ZavroLinesArray> lines) { m_dataZavroArray = std::move(lines); }
    const LinesZavroBlock& linesZavroBlock() const { return m_linesZavroBlock; }
    void setLinesZavroBlock(LinesZavroBlock block) { m_linesZavroBlock = std::move(block); }
    const LinesZavroPatternBlock& linesZavroPatternBlock() const { return m_linesZavroPatternBlock; }
    void setLinesZavroPatternBlock(LinesZavroPatternBlock block) { m_linesZavroPatternBlock = std::move(block); }

    // The mode shown and reported: 1 global, anything else speed.
    std::int64_t zavroChooseType() const { return m_zavroChooseType; }
    // The row tapped last.
    const std::optional<int>& zavroIndexPath() const { return m_zavroIndexPath; }

    // Each view is made, with its frame, on first read; a view's frame follows the one above.
    const std::shared_ptr<ui::ImageView>& zavroBgImageView();
    const std::shared_ptr<ui::Button>& zavroBackButton();
    const std::shared_ptr<ui::View>& zavroChooseBgView();
    const std::shared_ptr<ui::Button>& zavroAllButton();
    const std::shared_ptr<ui::Button>& zavroMaxButton();
    const std::shared_ptr<ui::View>& zavroWhiteView();
    const std::shared_ptr<ui::TableView>& tableZavroView();

    void zavroAllButtonClick();
    void zavroMaxButtonClick();
    void zavroBackButtonClick();
    // Colours the mode buttons for the mode shown and reports it.
    void zavroUpdateChooseButtonUIAction();
    // Marks the tapped row's record, reports it, and leaves a second later.
    void zavroSelectLineAction();

    void viewWillAppear(ui::Animated animated) override;
    void viewWillDisappear(ui::Animated animated) override;
    void willShowViewController(ui::NavigationController& navigationController,
        ui::ViewController& viewController, ui::Animated animated) override;

protected:
    void viewDidLoad() override;

private:
    void zavroAcceleratorSetUI();
    // Whether the list holds a line at the row. The home screen may change its list while the
    // table still counts the rows of its last reload.
    bool holdsLine(int row) const;
    std::shared_ptr<LinesZavroViewController> strongSelf();
    std::weak_ptr<LinesZavroViewController> weakSelf() { return strongSelf(); }
    // Binds a button's touch-up-inside to a member without keeping the screen alive.
    void bindTouchUpInside(ui::Button& button, void (LinesZavroViewController::*action)());

    std::int64_t m_zavroPattern { 1 };
    std::shared_ptr<ZavroLinesArray> m_dataZavroArray { std::make_shared<ZavroLinesArray>() };
    LinesZavroBlock m_linesZavroBlock;
    LinesZavroPatternBlock m_linesZavroPatternBlock;
    std::int64_t m_zavroChooseType { 1 };
    std::optional<int> m_zavroIndexPath;

    std::shared_ptr<ui::ImageView> m_zavroBgImageView;
    std::shared_ptr<ui::Button> m_zavroBackButton;
    std::shared_ptr<ui::View> m_zavroChooseBgView;
    std::shared_ptr<ui::Button> m_zavroAllButton;
    std::shared_ptr<ui::Button> m_zavroMaxButton;
    std::shared_ptr<ui::View> m_zavroWhiteView;
    std::shared_ptr<ui::TableView> m_tableZavroView;
};
