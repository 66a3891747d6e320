#pragma once
#include <string>

namespace engine {

// A shared library loaded on first use, so that a process which never needs what it wraps (a
// window, a sound device, a media decoder, the network) never maps it and what it links. It stays
// loaded until the process ends: objects it made may outlive every handle to it.
class DynamicLibrary {
  public:
    // One of our own modules (e.g. "sky_audio") from the module folder; false with dlopen's
    // reason when it is missing or one of its symbols cannot be bound.
    bool OpenModule(const std::string& name, std::string& error);
    // A system library by its file name (e.g. "libcurl.so.4"), found as the dynamic linker does.
    bool OpenLibrary(const std::string& file, std::string& error);
    bool isOpen() const { return handle_ != nullptr; }

    // The address of an exported symbol; null with the reason when the module lacks it.
    void* Symbol(const char* name, std::string& error) const;
    template <typename Fn>
    Fn* Function(const char* name, std::string& error) const {
        return reinterpret_cast<Fn*>(Symbol(name, error));
    }

    // Where modules are looked for: $SKYRUNNER_MODULES, else the build's module folder.
    static std::string ModuleDir();
    static std::string PathOf(const std::string& name);

  private:
    void* handle_ = nullptr;
};

}  // namespace engine
