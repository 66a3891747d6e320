#include "engine/core/dynamic_library.h"

#include <dlfcn.h>

#include <cstdlib>

namespace engine {

std::string DynamicLibrary::ModuleDir() {
    if (const char* dir = std::getenv("SKYRUNNER_MODULES"); dir && *dir) return dir;
    return SKY_MODULE_DIR;
}

std::string DynamicLibrary::PathOf(const std::string& name) {
    return ModuleDir() + "/lib" + name + ".so";
}

bool DynamicLibrary::OpenModule(const std::string& name, std::string& error) {
    return OpenLibrary(PathOf(name), error);
}

bool DynamicLibrary::OpenLibrary(const std::string& file, std::string& error) {
    if (handle_) return true;
    // Bound at once: a symbol missing from the library or those under it fails here, not
    // mid-frame.
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error = why ? why : "cannot load " + file;
        return false;
    }
    return true;
}

void* DynamicLibrary::Symbol(const char* name, std::string& error) const {
    if (!handle_) {
        error = "module not loaded";
        return nullptr;
    }
    dlerror();
    void* address = dlsym(handle_, name);
    if (!address) {
        const char* why = dlerror();
        error = why ? why : std::string("no symbol ") + name;
    }
    return address;
}

}  // namespace engine
