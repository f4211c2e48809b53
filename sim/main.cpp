#include "app/screens/BaseZavroViewController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "sim/Simulator.h"

// A preview until the application's own entry takes over: the launch picture, full screen.
int main(int argc, char** argv)
{
    std::shared_ptr<ui::Window> window;
    return sim::Simulator::main(argc, argv, [&window](ui::Application&) {
        auto bounds = ui::Screen::main().bounds();
        auto controller = std::make_shared<BaseZavroViewController>();
        auto picture = std::make_shared<ui::ImageView>(bounds);
        picture->setImage(ui::Image::named("Zavro_Open_Image"));
        controller->view()->addSubview(picture);
        window = std::make_shared<ui::Window>(bounds);
        window->setRootViewController(controller);
        window->makeKeyAndVisible();
    });
}
