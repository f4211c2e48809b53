#include "app/AppDelegate.h"
#include "sim/Simulator.h"

// The process entry: the simulator is the application loop, the delegate launches into it.
int main(int argc, char** argv)
{
    // Lives as long as the loop, and with it the application's window.
    AppDelegate delegate;
    return sim::Simulator::main(argc, argv, [&delegate](ui::Application& application) {
        delegate.didFinishLaunchingWithOptions(application);
    });
}
