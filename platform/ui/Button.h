#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/View.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class Image;
class Label;

enum class ControlState { Normal, Highlighted, Selected };

// A control with a title and a background picture per state. Highlighted while a touch that
// began on it is inside; its touch-up-inside actions run when that touch ends inside.
// States without their own title, colour or picture use the normal state's.
class Button : public View {
public:
    Button();
    explicit Button(const Rect& frame);

    void setTitle(const std::string& title, ControlState state);
    std::string title(ControlState state) const;
    void setTitleColor(const Color& color, ControlState state);
    Color titleColor(ControlState state) const;
    void setBackgroundImage(std::shared_ptr<Image> image, ControlState state);
    std::shared_ptr<Image> backgroundImage(ControlState state) const;
    const Font& titleFont() const;
    void setTitleFont(const Font& font);
    // The label that shows the current title.
    const std::shared_ptr<Label>& titleLabel() const { return m_titleLabel; }

    bool isHighlighted() const { return m_highlighted; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    ControlState state() const;

    void addTouchUpInsideAction(std::function<void()> action);

    void touchBegan(Point windowPoint) override;
    void touchMoved(Point windowPoint) override;
    void touchEnded(Point windowPoint) override;
    void touchCancelled() override;
    void drawContent(cairo_t* cr) const override;

protected:
    void layoutSubviews() override;

private:
    void setHighlighted(bool highlighted);
    void updateTitle();
    template<typename T>
    static T forState(const std::map<ControlState, T>& values, ControlState state, T fallback);

    std::map<ControlState, std::string> m_titles;
    std::map<ControlState, Color> m_titleColors;
    std::map<ControlState, std::shared_ptr<Image>> m_backgroundImages;
    std::shared_ptr<Label> m_titleLabel;
    std::vector<std::function<void()>> m_touchUpInsideActions;
    bool m_highlighted { false };
    bool m_selected { false };
    bool m_tracking { false };
};

}
