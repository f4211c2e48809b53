/*
 * Keeps four layer attributes for any view in one process-wide map keyed by weak view pointers.
 * Readers get a default-built entry for unknown views and never insert. Writers purge entries of
 * released views and then create or update the entry. awakeFromNib reads the entry and pushes all
 * four values to the view's layer.
 */
#include "app/categories/ViewZavroAttributes.h"

#include "platform/ui/View.h"

#include <map>

namespace {

// Default values here are what a view with nothing set reads.
struct Attributes {
    double radius { 0 };
    std::optional<ui::Color> borderColor;
    double borderWidth { 0 };
    bool masksToBounds { false };
};

// Keyed weakly, so the values go with their view; entries of released views are dropped on
// the next write.
using Table = std::map<std::weak_ptr<ui::View>, Attributes, std::owner_less<std::weak_ptr<ui::View>>>;

Table& table()
{
    // Built on first use and shared by every view.
    static Table attributes;
    return attributes;
}

Attributes read(const std::shared_ptr<ui::View>& view)
{
    // The shared pointer becomes a weak key; owner_less orders by ownership, so an entry keeps its
    // place in the map even after its view expires.
    auto found = table().find(view);
    // Answers a copy, so a read never adds an entry.
    return found == table().end() ? Attributes {} : found->second;
}

Attributes& write(const std::shared_ptr<ui::View>& view)
{
    // Expired entries are removed only on writes; a process that only reads keeps them.
    std::erase_if(table(), [](const auto& entry) { return entry.first.expired(); });
    // operator[] default-builds the entry on a first write, so setting one attribute leaves the
    // other three at their defaults.
    return table()[view];
}

}

double radius(const std::shared_ptr<ui::View>& view)
{
    return read(view).radius;
}

void setRadius(const std::shared_ptr<ui::View>& view, double radius)
{
    write(view).radius = radius;
}

std::optional<ui::Color> borderColor(const std::shared_ptr<ui::View>& view)
{
    return read(view).borderColor;
}

void setBorderColor(const std::shared_ptr<ui::View>& view, std::optional<ui::Color> color)
{
    write(view).borderColor = color;
}

double borderWidth(const std::shared_ptr<ui::View>& view)
{
    return read(view).borderWidth;
}

void setBorderWidth(const std::shared_ptr<ui::View>& view, double width)
{
    write(view).borderWidth = width;
}

bool masksToBounds(const std::shared_ptr<ui::View>& view)
{
    return read(view).masksToBounds;
}

void setMasksToBounds(const std::shared_ptr<ui::View>& view, bool masks)
{
    write(view).masksToBounds = masks;
}

void awakeFromNib(const std::shared_ptr<ui::View>& view)
{
    Attributes values = read(view);
    auto& layer = view->layer();
    layer.setCornerRadius(values.radius);
    layer.setMasksToBounds(values.masksToBounds);
    // No stored colour means a clear border.
    layer.setBorderColor(values.borderColor.value_or(ui::Color::clear()));
    layer.setBorderWidth(values.borderWidth);
}
