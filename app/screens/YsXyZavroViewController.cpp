/*
 * Builds a privacy consent card on top of a full-screen background view and, when the view loads,
 * stores a consent-pending flag that only the agree button clears. Every view is made lazily by
 * its getter, and any getter that places its view below another one calls that other getter, so
 * the first read of a view builds the whole chain above it. zavroOpenSetUI then sizes the card
 * from the last button and centres it. Tapping a highlighted name in the link line opens a service
 * page. Agreeing clears the flag and puts the factory's screen at the window's root; refusing
 * removes the launch counter and terminates the process.
 */
#include "app/screens/YsXyZavroViewController.h"

#include "app/ZavroConsentPendingKey.h"
#include "app/ZavroLaunchCounterKey.h"
#include "app/categories/ZavroDesignUnits.h"
#include "app/categories/ZavroRoundCorners.h"
#include "app/categories/ZavroServicePage.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/TextMeasurement.h"
#include "platform/ui/Window.h"

#include <string>
#include <string_view>

namespace {

constexpr std::string_view kTitle = "用户隐私政策";
constexpr std::string_view kLinkLine = "请充分阅读并理解《用户协议》和《隐私政策》";
constexpr std::string_view kInfoTitle = "信息获取与匿名访问";
constexpr std::string_view kInfoText =
    "-隐私优先:我们不会记录或存储任何用户的个人资料，包括姓名、联系信息、设备详情等。"
    "这意味着从您开始使用服务的那-刻起，您的隐私就得到了充分的保护。"
    "\n\n"
    "-隐形体验:您可以享受我们提供的所有功能和服务，而无需透露任何能够识别您身份的信息。"
    "我们的设计使得用户可以在完全不暴露个人信息的情况下使用平台。";
constexpr std::string_view kAgreeTitle = "同意并继续";
constexpr std::string_view kNoTitle = "不同意";

// The two page names in the link line, in UTF-16 units.
constexpr std::size_t kAgreementLocation = 8;
constexpr std::size_t kPolicyLocation = 15;
// Each name spans 6 units including its two brackets, so the agreement covers units 8 to 13 and
// the policy covers 15 to 20, the last unit of the 21-unit line.
constexpr std::size_t kNameLength = 6;

constexpr ui::Color kBlack = ui::Color::hex("#000000");
constexpr ui::Color kBlue = ui::Color::hex("#5B94EF");
constexpr ui::Color kGrey = ui::Color::hex("#999999");

// The card is 300 wide in the design; tablets take it from the height.
double cardWidth(const ZavroDesignUnits& units)
{
    return units.tabletW(300);
}

std::shared_ptr<ui::Label> makeBlackLabel(const ui::Rect& frame, const ui::Font& font, std::string_view text,
    ui::TextAlignment alignment)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(font);
    label->setText(std::string(text));
    label->setTextAlignment(alignment);
    label->setTextColor(kBlack);
    return label;
}

}

YsXyZavroViewController::YsXyZavroViewController(NextScreenFactory nextScreenFactory)
    : m_nextScreenFactory(std::move(nextScreenFactory))
{
}

void YsXyZavroViewController::viewDidLoad()
{
    BaseZavroViewController::viewDidLoad();
    auto& defaults = foundation::UserDefaults::standard();
    // The flag is stored before any choice is made, so a launch that ends without agreeing leaves
    // it set, and the launch screen's routing brings this screen back next time.
    defaults.setBool(true, kZavroConsentPendingKey);
    // The write is flushed at once so the flag survives the process being killed while the card is
    // up.
    defaults.synchronize();
    zavroOpenSetUI();
}

void YsXyZavroViewController::zavroOpenSetUI()
{
    // The background goes in first so that the card lies above it; the card's own getter also
    // reads the background's centre.
    view()->addSubview(zavroBgView());
    view()->addSubview(zavroWhiteView());
    const auto& card = zavroWhiteView();
    card->addSubview(zavroTitleLabel());
    card->addSubview(zavroYsXyLabel());
    card->addSubview(zavroInfoTitleLabel());
    card->addSubview(zavroInfoLabel());
    card->addSubview(zavroAgreeButton());
    card->addSubview(zavroNoButton());

    // The information text's measured height decides the card's, so it is centred only now.
    card->setHeight(zavroNoButton()->bottom() + ZavroDesignUnits::current().h(10));
    card->setCenterY(zavroBgView()->centerY());
}

void YsXyZavroViewController::viewWillAppear(ui::Animated animated)
{
    BaseZavroViewController::viewWillAppear(animated);
    // The navigation controller holds this screen only weakly as its delegate, so the screen still
    // goes away when the root is replaced.
    if (auto navigation = navigationController())
        navigation->setDelegate(std::weak_ptr<ui::NavigationControllerDelegate>(weakSelf()));
}

void YsXyZavroViewController::willShowViewController(ui::NavigationController& navigationController,
    ui::ViewController&, ui::Animated)
{
    // The shown view controller is ignored, so the bar is hidden for any screen shown while this
    // one is the delegate.
    navigationController.setNavigationBarHidden(true, ui::Animated::Yes);
}

const std::shared_ptr<ui::View>& YsXyZavroViewController::zavroBgView()
{
    if (!m_zavroBgView) {
        auto units = ZavroDesignUnits::current();
        m_zavroBgView = std::make_shared<ui::View>(ui::Rect { 0, 0, units.screenWidth(), units.screenHeight() });
        m_zavroBgView->setBackgroundColor(ui::Color::white(0, 0.5));
    }
    return m_zavroBgView;
}

const std::shared_ptr<ui::View>& YsXyZavroViewController::zavroWhiteView()
{
    if (!m_zavroWhiteView) {
        auto units = ZavroDesignUnits::current();
        m_zavroWhiteView = std::make_shared<ui::View>(ui::Rect { 0, 0, cardWidth(units), units.h(490) });
        // The card is centred horizontally on the background, which builds the background first if
        // it does not exist yet.
        m_zavroWhiteView->setCenterX(zavroBgView()->centerX());
        m_zavroWhiteView->setBackgroundColor(ui::Color::white());
        // The corner radius scales with height units, like the card's spacing.
        zavroRoundCorners(*m_zavroWhiteView, units.h(10));
    }
    return m_zavroWhiteView;
}

const std::shared_ptr<ui::Label>& YsXyZavroViewController::zavroTitleLabel()
{
    if (!m_zavroTitleLabel) {
        auto units = ZavroDesignUnits::current();
        m_zavroTitleLabel = makeBlackLabel({ 0, units.h(20), cardWidth(units), units.h(29) },
            ui::Font::boldSystemFont(units.h(18)), kTitle, ui::TextAlignment::Center);
    }
    return m_zavroTitleLabel;
}

const std::shared_ptr<ui::RichTextLabel>& YsXyZavroViewController::zavroYsXyLabel()
{
    if (!m_zavroYsXyLabel) {
        auto units = ZavroDesignUnits::current();
        // The line sits 20 units below the title, so the title label is built first.
        double top = zavroTitleLabel()->bottom() + units.h(20);
        m_zavroYsXyLabel = std::make_shared<ui::RichTextLabel>(
            ui::Rect { 0, top, cardWidth(units), units.h(14) });
        m_zavroYsXyLabel->setText(std::string(kLinkLine), kBlack);
        // Both colour runs are 6 units long, which covers each name together with its brackets.
        m_zavroYsXyLabel->setColor(kBlue, kAgreementLocation, kNameLength);
        m_zavroYsXyLabel->setColor(kBlue, kPolicyLocation, kNameLength);
        // The label passes the tapped character's index, and the weak capture lets the screen go
        // while the label still exists.
        m_zavroYsXyLabel->setTapHandler([weakSelf = weakSelf()](std::size_t characterIndex) {
            if (auto self = weakSelf.lock())
                self->zavroLinkTapped(characterIndex);
        });
        m_zavroYsXyLabel->setTextAlignment(ui::TextAlignment::Center);
        m_zavroYsXyLabel->setFont(ui::Font::systemFont(units.h(11)));
    }
    return m_zavroYsXyLabel;
}

const std::shared_ptr<ui::Label>& YsXyZavroViewController::zavroInfoTitleLabel()
{
    if (!m_zavroInfoTitleLabel) {
        auto units = ZavroDesignUnits::current();
        // The inset is on the left only: the width runs from the inset to the card's right edge.
        double inset = units.tabletW(24);
        double top = zavroYsXyLabel()->bottom() + units.h(24);
        m_zavroInfoTitleLabel = makeBlackLabel({ inset, top, cardWidth(units) - inset, units.h(16) },
            ui::Font::boldSystemFont(units.h(14)), kInfoTitle, ui::TextAlignment::Left);
    }
    return m_zavroInfoTitleLabel;
}

const std::shared_ptr<ui::Label>& YsXyZavroViewController::zavroInfoLabel()
{
    if (!m_zavroInfoLabel) {
        auto units = ZavroDesignUnits::current();
        double inset = units.tabletW(24);
        // This label is inset by the same amount on both sides.
        double width = cardWidth(units) - 2 * inset;
        double top = zavroInfoTitleLabel()->bottom() + units.h(26);
        auto font = ui::Font::systemFont(units.h(13));
        // The height is the text's bounding height at this width and font; it pushes the buttons
        // down and, through them, sets the card's height.
        m_zavroInfoLabel = makeBlackLabel({ inset, top, width, ui::boundingHeight(kInfoText, font, width) },
            font, kInfoText, ui::TextAlignment::Left);
        m_zavroInfoLabel->setNumberOfLines(0);
    }
    return m_zavroInfoLabel;
}

const std::shared_ptr<ui::Button>& YsXyZavroViewController::zavroAgreeButton()
{
    if (!m_zavroAgreeButton) {
        auto units = ZavroDesignUnits::current();
        double inset = units.tabletW(20);
        // The button is placed 27 units below the measured text, so its position depends on that
        // measurement.
        double top = zavroInfoLabel()->bottom() + units.h(27);
        m_zavroAgreeButton = std::make_shared<ui::Button>(
            ui::Rect { inset, top, cardWidth(units) - 2 * inset, units.h(44) });
        m_zavroAgreeButton->setTitle(std::string(kAgreeTitle), ui::ControlState::Normal);
        m_zavroAgreeButton->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
        m_zavroAgreeButton->setTitleFont(ui::Font::boldSystemFont(units.h(17)));
        m_zavroAgreeButton->setBackgroundColor(kBlue);
        // A radius of 22 is half of the 44-unit height, so both ends of the button are fully
        // round.
        zavroRoundCorners(*m_zavroAgreeButton, units.h(22));
        // The weak capture keeps the button from holding its screen; a tap after the screen is
        // gone does nothing.
        m_zavroAgreeButton->addTouchUpInsideAction([weakSelf = weakSelf()] {
            if (auto self = weakSelf.lock())
                self->zavroAgreeButtonClick();
        });
    }
    return m_zavroAgreeButton;
}

const std::shared_ptr<ui::Button>& YsXyZavroViewController::zavroNoButton()
{
    if (!m_zavroNoButton) {
        auto units = ZavroDesignUnits::current();
        double inset = units.tabletW(20);
        m_zavroNoButton = std::make_shared<ui::Button>(
            ui::Rect { inset, zavroAgreeButton()->bottom(), cardWidth(units) - 2 * inset, units.h(37) });
        m_zavroNoButton->setTitle(std::string(kNoTitle), ui::ControlState::Normal);
        m_zavroNoButton->setTitleColor(kGrey, ui::ControlState::Normal);
        m_zavroNoButton->setTitleFont(ui::Font::systemFont(units.h(14)));
        m_zavroNoButton->addTouchUpInsideAction([weakSelf = weakSelf()] {
            if (auto self = weakSelf.lock())
                self->zavroNoButtonClick();
        });
    }
    return m_zavroNoButton;
}

std::weak_ptr<YsXyZavroViewController> YsXyZavroViewController::weakSelf()
{
    // The shared pointer is returned as a weak one, so callers keep no ownership.
    return std::static_pointer_cast<YsXyZavroViewController>(shared_from_this());
}

void YsXyZavroViewController::zavroLinkTapped(std::size_t characterIndex)
{
    // For example, index 10 opens the agreement page, index 18 opens the policy page, and indices
    // 3 and 14 open nothing. Any index from 15 up is treated as the policy, which here runs to the
    // end of the line.
    if (characterIndex >= kAgreementLocation && characterIndex < kAgreementLocation + kNameLength)
        zavroOpenServicePage("vofw.html");
    else if (characterIndex >= kPolicyLocation)
        zavroOpenServicePage("voys.html");
}

void YsXyZavroViewController::zavroAgreeButtonClick()
{
    auto& defaults = foundation::UserDefaults::standard();
    // With the flag gone, the next launch routes by the counter alone.
    defaults.removeObjectForKey(kZavroConsentPendingKey);
    defaults.synchronize();
    // If the window is gone, the flag is already cleared but the card stays on screen.
    pushHomeZavroViewController();
}

void YsXyZavroViewController::pushHomeZavroViewController()
{
    auto window = m_window.lock();
    if (!window)
        return;
    // Replacing the root releases this screen, so nothing of it is touched afterwards.
    window->setRootViewController(ui::NavigationController::create(m_nextScreenFactory()));
    window->makeKeyAndVisible();
}

void YsXyZavroViewController::zavroNoButtonClick()
{
    // Only the counter is removed; the pending flag set at view load stays, so the next launch's
    // routing shows this card again.
    foundation::UserDefaults::standard().removeObjectForKey(kAppOpenZavroNumberKey);
    // Ending through the application flushes the store first, so the next launch counts 1.
    ui::Application::shared().terminate(0);
}
