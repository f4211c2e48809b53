#pragma once

#include "platform/foundation/Value.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class ImageView;
class Label;
}

// One row of the settings side panel: an icon and a white title on the panel's blue.
class ZavroSetTableCell final : public ui::TableViewCell {
public:
    explicit ZavroSetTableCell(std::string reuseIdentifier);

    // The row dictionary ("ZavroId", "ZavroTitle", "ZavroImg") last set, if any.
    const std::optional<foundation::Value>& model() const { return m_model; }
    // Rewrites the title, its width and the icon, so nothing of a reused row survives.
    void setModel(foundation::Value model);

    // Each view is made on first read and kept.
    const std::shared_ptr<ui::ImageView>& zavroImageView();
    const std::shared_ptr<ui::Label>& zavroTitleLabel();

private:
    std::shared_ptr<ui::ImageView> m_zavroImageView;
    std::shared_ptr<ui::Label> m_zavroTitleLabel;
    std::optional<foundation::Value> m_model;
};
