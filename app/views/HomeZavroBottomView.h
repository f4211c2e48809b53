#pragma once

#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class ZavroLinesDataInfoModel;

namespace ui {
class Button;
class ImageView;
class Label;
}

// The home screen's lower panel: the start/stop pill above a white card with the three
// figures, the line card and the mode card. It shows what its owner sets and reports taps as
// action codes; it knows nothing of the connection.
class HomeZavroBottomView final : public ui::View {
public:
    // Codes passed to the callback.
    static constexpr std::int64_t zavroChooseActionCode = 1; // the mode card: open the line list
    static constexpr std::int64_t zavroOpenActionCode = 2;   // the pill: connect or disconnect

    // A clear panel with its whole view tree built for the given frame.
    static std::shared_ptr<HomeZavroBottomView> initWithFrame(const ui::Rect& frame);

    // Where taps are reported. The owner passes a callback that holds it weakly.
    const std::function<void(std::int64_t)>& homeZavroBottomBlock() const { return m_homeZavroBottomBlock; }
    void setHomeZavroBottomBlock(std::function<void(std::int64_t)> block) { m_homeZavroBottomBlock = std::move(block); }

    // The owner's connection state: 1 idle, anything else (absent too) busy.
    const std::optional<std::int64_t>& zavroOpenStatus() const { return m_zavroOpenStatus; }
    void setZavroOpenStatus(std::optional<std::int64_t> zavroOpenStatus);
    // The chosen line; absent before the first list arrives.
    const std::shared_ptr<ZavroLinesDataInfoModel>& model() const { return m_model; }
    void setModel(std::shared_ptr<ZavroLinesDataInfoModel> model);
    // The mode: 1 global, anything else (absent too) speed.
    const std::optional<std::int64_t>& zavroPattern() const { return m_zavroPattern; }
    void setZavroPattern(std::optional<std::int64_t> zavroPattern);
    const std::optional<std::string>& zavroSpeedString() const { return m_zavroSpeedString; }
    void setZavroSpeedString(std::optional<std::string> zavroSpeedString);

    // The flag picture's asset name for a country, or the empty name for none.
    static std::string zavroGetCountryImgWithZavroServerCountry(const std::optional<std::string>& country);

    // Each view is made on first read and kept.
    const std::shared_ptr<ui::View>& zavroWhiteView();
    const std::shared_ptr<ui::View>& zavroWhiteSmallView();
    const std::shared_ptr<ui::View>& zavroLineView();
    const std::shared_ptr<ui::View>& zavroLineBoldView();
    const std::shared_ptr<ui::View>& zavroStatusImgBgView();
    const std::shared_ptr<ui::ImageView>& zavroStatusImgView();
    const std::shared_ptr<ui::Label>& zavroStatusLabel();
    const std::shared_ptr<ui::Button>& zavroButton();
    const std::shared_ptr<ui::Label>& zavroYanChiNumLabel();
    const std::shared_ptr<ui::Label>& zavroDiuBaoNumLabel();
    const std::shared_ptr<ui::Label>& zavroSpeedNumLabel();
    const std::shared_ptr<ui::Label>& zavroYanChiLabel();
    const std::shared_ptr<ui::Label>& zavroDiuBaoLabel();
    const std::shared_ptr<ui::Label>& zavroSpeedLabel();
    const std::shared_ptr<ui::Button>& zavroUpdateButton();
    const std::shared_ptr<ui::View>& zavroCountryBgView();
    const std::shared_ptr<ui::ImageView>& zavroNetImgView();
    const std::shared_ptr<ui::Label>& zavroCountryLabel();
    const std::shared_ptr<ui::ImageView>& zavroSignalImgView();
    const std::shared_ptr<ui::View>& zavroChooseBgView();
    const std::shared_ptr<ui::ImageView>& zavroNetWImgView();
    const std::shared_ptr<ui::Label>& zavroChooseTitleLabel();
    const std::shared_ptr<ui::ImageView>& zavroArrImgView();
    const std::shared_ptr<ui::Button>& zavroChooseButton();

private:
    explicit HomeZavroBottomView(const ui::Rect& frame);

    void zavroButtonClick();
    void zavroChooseButtonClick();
    void zavroUpdateButtonClick();
    void report(std::int64_t code) const;
    // Binds a button's touch-up-inside to a member without keeping the panel alive.
    void bindTouchUpInside(ui::Button& button, void (HomeZavroBottomView::*action)());
    std::shared_ptr<ui::Label> makeCaptionLabel(const char* text, const ui::Label& figure);

    std::function<void(std::int64_t)> m_homeZavroBottomBlock;
    std::optional<std::int64_t> m_zavroOpenStatus;
    std::shared_ptr<ZavroLinesDataInfoModel> m_model;
    std::optional<std::int64_t> m_zavroPattern;
    std::optional<std::string> m_zavroSpeedString;

    std::shared_ptr<ui::View> m_zavroWhiteView;
    std::shared_ptr<ui::View> m_zavroWhiteSmallView;
    std::shared_ptr<ui::View> m_zavroLineView;
    std::shared_ptr<ui::View> m_zavroLineBoldView;
    std::shared_ptr<ui::View> m_zavroStatusImgBgView;
    std::shared_ptr<ui::ImageView> m_zavroStatusImgView;
    std::shared_ptr<ui::Label> m_zavroStatusLabel;
    std::shared_ptr<ui::Button> m_zavroButton;
    std::shared_ptr<ui::Label> m_zavroYanChiNumLabel;
    std::shared_ptr<ui::Label> m_zavroDiuBaoNumLabel;
    std::shared_ptr<ui::Label> m_zavroSpeedNumLabel;
    std::shared_ptr<ui::Label> m_zavroYanChiLabel;
    std::shared_ptr<ui::Label> m_zavroDiuBaoLabel;
    std::shared_ptr<ui::Label> m_zavroSpeedLabel;
    std::shared_ptr<ui::Button> m_zavroUpdateButton;
    std::shared_ptr<ui::View> m_zavroCountryBgView;
    std::shared_ptr<ui::ImageView> m_zavroNetImgView;
    std::shared_ptr<ui::Label> m_zavroCountryLabel;
    std::shared_ptr<ui::ImageView> m_zavroSignalImgView;
    std::shared_ptr<ui::View> m_zavroChooseBgView;
    std::shared_ptr<ui::ImageView> m_zavroNetWImgView;
    std::shared_ptr<ui::Label> m_zavroChooseTitleLabel;
    std::shared_ptr<ui::ImageView> m_zavroArrImgView;
    std::shared_ptr<ui::Button> m_zavroChooseButton;
};
