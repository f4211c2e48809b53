/*
 * Holds the line list as an optional vector of shared lines, so every holder of the list works on
 * the same line objects.
 */
#pragma once

#include "core/api/ZavroLinesDataInfoModel.h"
#include "core/api/ZavroRecord.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The data of the line-list answer.
class ZavroLinesDataModel final : public ZavroRecord {
public:
    // An absent list differs from an empty one, so test has_value() first.
    const std::optional<std::vector<std::shared_ptr<ZavroLinesDataInfoModel>>>& server() const { return m_server; }
    void setServer(std::optional<std::vector<std::shared_ptr<ZavroLinesDataInfoModel>>> server) { m_server = std::move(server); }

    std::span<const ZavroRecordProperty> properties() const override;

private:
    std::optional<std::vector<std::shared_ptr<ZavroLinesDataInfoModel>>> m_server;
};
