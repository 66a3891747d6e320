/*
 * Loads the front-end module by name at run time and has its exported function open the window.
 */
#include "app/windowed_front_end.h"

#include "engine/core/dynamic_library.h"

namespace app {

std::unique_ptr<WindowedFrontEnd> OpenWindowedFrontEnd(const std::string& title, int width,
                                                       int height, std::string& error) {
    using Open = WindowedFrontEnd*(const std::string&, int, int);
    // Static because the returned object's code, its destructor included, lives in the module,
    // which must stay loaded after this call.
    static engine::DynamicLibrary module;
    if (!module.OpenModule("skyrunner_front_end", error)) return nullptr;
    auto* open = module.Function<Open>("SkyOpenFrontEnd", error);
    if (!open) return nullptr;
    return std::unique_ptr<WindowedFrontEnd>(open(title, width, height));
}

}  // namespace app
