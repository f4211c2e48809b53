#include "app/categories/ZavroServicePage.h"

#include "platform/foundation/Settings.h"
#include "platform/ui/Application.h"

#include <string>

void zavroOpenServicePage(std::string_view page)
{
    ui::Application::shared().openURL("https://" + foundation::serviceHost() + "/" + std::string(page));
}
