#pragma once

#include "app/screens/BaseZavroViewController.h"
#include "app/screens/ZavroLinesArray.h"
#include "core/tunnel/ZavroAcceManagerDelegate.h"
#include "platform/ui/NavigationControllerDelegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class HomeZavroBottomView;
class HomeZavroSetView;
class ZavroLinesDataInfoModel;

namespace dispatch {
class TimerSource;
}

namespace ui {
class Button;
class ImageView;
class Label;
}

// The connection screen, root of the window's navigation controller for the rest of the
// process: it loads the visitor record and the lines, connects to the chosen line, shows the
// elapsed time and the speed, and reports failed connections to the service.
class HomeZavroViewController final : public BaseZavroViewController,
                                      public ui::NavigationControllerDelegate,
                                      public ZavroAcceManagerDelegate {
public:
    // Values of zavroOpenStatus: connecting and connected share the busy value.
    static constexpr std::int64_t zavroIdleStatus = 1;
    static constexpr std::int64_t zavroBusyStatus = 2;
    // Values of zavroPattern.
    static constexpr std::int64_t zavroGlobalPattern = 1;
    static constexpr std::int64_t zavroSpeedPattern = 2;

    // Makes the free-acceleration centre; each opening asks for a new one.
    using MemberScreenFactory = std::function<std::shared_ptr<ui::ViewController>()>;

    explicit HomeZavroViewController(MemberScreenFactory memberScreenFactory);

    std::int64_t zavroOpenStatus() const { return m_zavroOpenStatus; }
    void setZavroOpenStatus(std::int64_t zavroOpenStatus) { m_zavroOpenStatus = zavroOpenStatus; }
    std::int64_t zavroPattern() const { return m_zavroPattern; }
    void setZavroPattern(std::int64_t zavroPattern) { m_zavroPattern = zavroPattern; }
    // One of the records of dataZavroArray; absent until the first list with lines arrives.
    const std::shared_ptr<ZavroLinesDataInfoModel>& zavroSelectLineModel() const { return m_zavroSelectLineModel; }
    void setZavroSelectLineModel(std::shared_ptr<ZavroLinesDataInfoModel> line) { m_zavroSelectLineModel = std::move(line); }
    // Made empty on first read.
    const std::shared_ptr<ZavroLinesArray>& dataZavroArray();
    void setDataZavroArray(std::shared_ptr<ZavroLinesArray> lines) { m_dataZavroArray = std::move(lines); }

    // Each view is made, with its frame, on first read; a view's frame follows the one above.
    const std::shared_ptr<ui::ImageView>& zavroBgImageView();
    const std::shared_ptr<ui::Button>& zavroSetButton();
    const std::shared_ptr<ui::Label>& zavroTimeLabel();
    const std::shared_ptr<ui::Label>& zavroConnetLabel();
    const std::shared_ptr<ui::ImageView>& zavroRImageView();
    const std::shared_ptr<HomeZavroBottomView>& homeZavroBottomView();
    // The settings side panel, made hidden on first read; it lies over the whole screen.
    const std::shared_ptr<HomeZavroSetView>& homeZavroSetView();
    void setHomeZavroSetView(std::shared_ptr<HomeZavroSetView> panel) { m_homeZavroSetView = std::move(panel); }

    // Refreshes the stored visitor or user record, then loads the lines.
    void zavroGetUserDataAction();
    // Loads the lines; the first list with lines chooses line 0 and draws the figures.
    void zavroGetLinesListAction();
    void zavroUpdateUIDataAction();
    void zavroUpdateHomeLinesDataAction();
    // Asks the store for a rating on the first launch and every third.
    void alertZavroScoreAction();

    // Shows the side panel.
    void zavroSetButtonClick();
    void pushLinesZavroViewController();
    // Pushes a new free-acceleration centre; the side panel stays shown under it.
    void pushMemberZavroViewController();

    // The lower panel's start/stop button: connect when idle, else disconnect.
    void zavroOpenAction();
    void zavroConnetAddressAction();
    // Starts a new connection timer from "00:00:00", replacing the running one.
    void zavroChangeTime();
    void zavroHomeNetNumData();
    // Takes the shared reachability monitor over for one status and reports the failed
    // connection with it.
    void zavroConnectFailedReportAction();
    void zavroConnectFidldWithStatus(const std::string& netStatus);

    // Reports may come on any thread; they are handled on the main queue.
    void statusZavroDidChanged(ZavroAcceManager& manager, int status) override;
    void statusZavroStartFail(ZavroAcceManager& manager) override;

    void viewWillAppear(ui::Animated animated) override;
    void viewWillDisappear(ui::Animated animated) override;
    void willShowViewController(ui::NavigationController& navigationController,
        ui::ViewController& viewController, ui::Animated animated) override;

protected:
    void viewDidLoad() override;

private:
    void zavroAcceleratorSetUI();
    void zavroHandleStatus(int status);
    void zavroHandleStartFail();
    std::shared_ptr<HomeZavroViewController> strongSelf();
    std::weak_ptr<HomeZavroViewController> weakSelf() { return strongSelf(); }

    MemberScreenFactory m_memberScreenFactory;
    std::int64_t m_zavroOpenStatus { zavroIdleStatus };
    std::int64_t m_zavroPattern { zavroGlobalPattern };
    std::shared_ptr<ZavroLinesDataInfoModel> m_zavroSelectLineModel;
    std::shared_ptr<ZavroLinesArray> m_dataZavroArray;
    std::shared_ptr<dispatch::TimerSource> m_timerZavro;

    std::shared_ptr<ui::ImageView> m_zavroBgImageView;
    std::shared_ptr<ui::Button> m_zavroSetButton;
    std::shared_ptr<ui::Label> m_zavroTimeLabel;
    std::shared_ptr<ui::Label> m_zavroConnetLabel;
    std::shared_ptr<ui::ImageView> m_zavroRImageView;
    std::shared_ptr<HomeZavroBottomView> m_homeZavroBottomView;
    std::shared_ptr<HomeZavroSetView> m_homeZavroSetView;
};
