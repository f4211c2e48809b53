/*
 * Groups the task-list answer's offers, points balance, tasks, heading texts and alert into one
 * record. The lists hold shared pointers, so copies of this record share the same offer and task
 * objects. Any member may be absent: the lists and texts as an empty optional, the alert as a null
 * pointer.
 */
#pragma once

#include "core/api/ZavroFreeAlertModel.h"
#include "core/api/ZavroFreeExchangeModel.h"
#include "core/api/ZavroFreeTaskModel.h"
#include "core/api/ZavroRecord.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The data of the task-list answer: offers, balance, tasks and the rate prompt's texts.
class ZavroFreeDataModel final : public ZavroRecord {
public:
    // An absent list and an empty list are different states, so test has_value() before iterating.
    const std::optional<std::vector<std::shared_ptr<ZavroFreeExchangeModel>>>& exchange() const { return m_exchange; }
    void setExchange(std::optional<std::vector<std::shared_ptr<ZavroFreeExchangeModel>>> exchange) { m_exchange = std::move(exchange); }
    // The balance is text, not a ZavroNumber, so any arithmetic on it needs a parse first.
    const std::optional<std::string>& score() const { return m_score; }
    void setScore(std::optional<std::string> score) { m_score = std::move(score); }
    const std::optional<std::vector<std::shared_ptr<ZavroFreeTaskModel>>>& task() const { return m_task; }
    void setTask(std::optional<std::vector<std::shared_ptr<ZavroFreeTaskModel>>> task) { m_task = std::move(task); }
    const std::optional<std::string>& title() const { return m_title; }
    void setTitle(std::optional<std::string> title) { m_title = std::move(title); }
    const std::optional<std::string>& content() const { return m_content; }
    void setContent(std::optional<std::string> content) { m_content = std::move(content); }
    const std::optional<std::string>& contentred() const { return m_contentred; }
    void setContentred(std::optional<std::string> contentred) { m_contentred = std::move(contentred); }
    // Unlike the other members, absence here is a null shared pointer rather than an empty
    // optional, so test the pointer before use.
    const std::shared_ptr<ZavroFreeAlertModel>& alert() const { return m_alert; }
    void setAlert(std::shared_ptr<ZavroFreeAlertModel> alert) { m_alert = std::move(alert); }

    std::span<const ZavroRecordProperty> properties() const override;

private:
    std::optional<std::vector<std::shared_ptr<ZavroFreeExchangeModel>>> m_exchange;
    std::optional<std::string> m_score;
    std::optional<std::vector<std::shared_ptr<ZavroFreeTaskModel>>> m_task;
    std::optional<std::string> m_title;
    std::optional<std::string> m_content;
    std::optional<std::string> m_contentred;
    std::shared_ptr<ZavroFreeAlertModel> m_alert;
};
