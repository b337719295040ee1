// The browser build's program. The page (site/index.html) mounts the persistent store, then calls main with
// its address's query as the one argument; main turns it into `citydrive play`'s command line and runs it,
// with the window's loop handed to the browser's frame callback.
#include <emscripten.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/browser_display_choice.h"
#include "app/citydrive_command.h"
#include "app/page_address_options.h"
#include "app/play_window.h"
#include "web/browser_session.h"

namespace {

constexpr const char* kStorePath = "/persist/citydrive.db";  // under the page's IndexedDB mount
constexpr const char* kUnkeptStorePath = "/tmp/citydrive.db";
constexpr const char* kScriptPath = "/tmp/address-script.json";

// The samples the device gets, unless the page's address asked for some (CITYDRIVE_SAMPLES, set by it).
void ChooseSamples() {
    if (std::getenv("CITYDRIVE_SAMPLES")) return;
    citydrive::BrowserDevice device;
    device.devicePixelRatio = emscripten_get_device_pixel_ratio();
    device.touchScreen = EM_ASM_INT({ return Module.citydriveTouchScreen ? 1 : 0; }) != 0;
    const char* renderer = std::getenv("CITYDRIVE_WEBGL_RENDERER");
    device.renderer = renderer ? renderer : "";
    const citydrive::BrowserDisplayChoice choice = citydrive::BrowserDisplayChoice::For(device);
    setenv("CITYDRIVE_SAMPLES", std::to_string(choice.samples).c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "emscripten", 1);
    ChooseSamples();
    citydrive::PageAddressOptions options = citydrive::PageAddressOptions::Read(argc > 1 ? argv[1] : "");
    std::vector<std::string>& line = options.commandLine;
    for (const std::string& key : options.ignored)
        std::cerr << "citydrive: the page's address option '" << key << "' is not taken\n";
    if (!options.script.empty()) {
        std::ofstream(kScriptPath) << options.script;
        line.push_back("--script");
        line.push_back(kScriptPath);
    }
    // A refused store (a private window, no quota) still plays, on a file in memory the page says is not
    // kept.
    const bool refused = EM_ASM_INT({ return Module.citydriveStoreRefused ? 1 : 0; }) != 0;
    line.push_back("--prefs");
    line.push_back(refused ? kUnkeptStorePath : kStorePath);
    std::vector<char*> args{argv[0]};
    for (std::string& arg : line) args.push_back(arg.data());
    citydrive::SetSessionDriver(&citydrive::BrowserSession::Drive);
    citydrive::CitydriveCommand command(std::cout, std::cerr, std::cin);
    return command.Run(static_cast<int>(args.size()), args.data());
}
