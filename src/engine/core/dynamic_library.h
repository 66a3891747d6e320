#pragma once
#include <string>

namespace engine {

// One of our own shared modules, loaded on first use so that a process which never needs what
// it wraps (a window, a sound device, a media decoder) never maps its libraries. A module stays
// loaded until the process ends: objects it made may outlive every handle to it.
class DynamicLibrary {
  public:
    // Loads `name` (e.g. "sky_audio") from the module folder; false with dlopen's reason when
    // it is missing or one of its symbols cannot be bound.
    bool Open(const std::string& name, std::string& error);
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
