#pragma once

#include "platform/foundation/Value.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace ui {
class Button;
class ImageView;
class Label;
class TableView;
}

// The settings side panel over the home screen: a blue column with the stored user's name and
// validity date above five rows (free acceleration, the two service pages, the version, the
// contact link), and a dark veil to its right that closes it. Shown and hidden at once.
class HomeZavroSetView final : public ui::View {
public:
    // Values of a row's "ZavroId"; a row's action follows its id, never its position.
    static constexpr int zavroPrivacyRowId = 1;
    static constexpr int zavroTermsRowId = 2;
    static constexpr int zavroVersionRowId = 3;
    static constexpr int zavroContactRowId = 4;
    static constexpr int zavroFreeRowId = 6;

    // The panel with its five rows and its whole view tree; its owner hides it until shown.
    static std::shared_ptr<HomeZavroSetView> initWithFrame(const ui::Rect& frame);

    // Fired by the row "免费加速". The owner passes a callback that holds it weakly.
    const std::function<void()>& zavroSetFreeBlock() const { return m_zavroSetFreeBlock; }
    void setZavroSetFreeBlock(std::function<void()> block) { m_zavroSetFreeBlock = std::move(block); }

    // The rows in display order, dictionaries of "ZavroId", "ZavroTitle" and "ZavroImg".
    const foundation::Value& dataZavroArray() const { return m_dataZavroArray; }

    // Shows the panel and rewrites its name and validity lines from the stored record.
    void homeZavroSetShowAction();
    void zavroBackButtonClick();
    // Asks the service for the contact link and has the platform open it when it is an address.
    void zavroContactUsAction();
    // The action of the row's "ZavroId"; an unknown id, or a row past the list, does nothing.
    void zavroSelectRowAction(int row);

    // Each view is made on first read and kept.
    const std::shared_ptr<ui::View>& zavroBlueView();
    const std::shared_ptr<ui::ImageView>& zavroBgImgView();
    const std::shared_ptr<ui::Button>& zavroBackButton();
    const std::shared_ptr<ui::ImageView>& zavroLogoImgView();
    const std::shared_ptr<ui::Label>& zavroNameLabel();
    const std::shared_ptr<ui::Label>& zavroTimeLabel();
    const std::shared_ptr<ui::TableView>& tableZavroView();
    const std::shared_ptr<ui::Button>& zavroHiddenButton();

private:
    explicit HomeZavroSetView(const ui::Rect& frame);

    std::weak_ptr<HomeZavroSetView> weakSelf();
    bool holdsRow(int index) const;
    // Both close buttons hide the panel on touch up inside, without keeping it alive.
    void bindClose(ui::Button& button);

    std::shared_ptr<ui::View> m_zavroBlueView;
    std::shared_ptr<ui::ImageView> m_zavroBgImgView;
    std::shared_ptr<ui::Button> m_zavroBackButton;
    std::shared_ptr<ui::ImageView> m_zavroLogoImgView;
    std::shared_ptr<ui::Label> m_zavroNameLabel;
    std::shared_ptr<ui::Label> m_zavroTimeLabel;
    std::shared_ptr<ui::TableView> m_tableZavroView;
    foundation::Value m_dataZavroArray { foundation::Value::array() };
    std::shared_ptr<ui::Button> m_zavroHiddenButton;
    std::function<void()> m_zavroSetFreeBlock;
};
