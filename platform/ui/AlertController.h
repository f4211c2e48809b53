#pragma once

#include "platform/ui/AlertAction.h"
#include "platform/ui/ViewController.h"

#include <string>
#include <vector>

namespace ui {

// A system-style alert: a title, a message and a row of action buttons on a rounded card
// over a dimmed screen. Choosing an action dismisses the alert, then runs the action's
// handler.
class AlertController final : public ViewController {
public:
    AlertController(std::string title, std::string message);

    const std::string& title() const { return m_title; }
    const std::string& message() const { return m_message; }
    void addAction(AlertAction action);
    const std::vector<AlertAction>& actions() const { return m_actions; }

protected:
    void loadView() override;

private:
    void choose(std::size_t index);

    std::string m_title;
    std::string m_message;
    std::vector<AlertAction> m_actions;
};

}
