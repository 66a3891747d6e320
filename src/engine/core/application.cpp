#include "engine/core/application.h"

#include <cstdlib>

#include "engine/core/world.h"

namespace engine {
namespace {
ApplicationState& A() {
    return World::Current().app();
}
}  // namespace

const std::string& Application::productName() {
    return A().productName;
}
const std::string& Application::version() {
    return A().version;
}
const std::string& Application::identifier() {
    return A().identifier;
}
RuntimePlatform Application::platform() {
    return A().device ? RuntimePlatform::Android : RuntimePlatform::LinuxEditor;
}
bool Application::isEditor() {
    return !A().device;
}
bool Application::isMobilePlatform() {
    return A().device;
}
bool Application::isHeadless() {
    return A().headless;
}
const std::string& Application::persistentDataPath() {
    return A().persistentDataPath;
}
void Application::SetPersistentDataPath(std::string path) {
    A().persistentDataPath = std::move(path);
}
int Application::targetFrameRate() {
    return A().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    A().targetFrameRate = fps;
}
bool Application::isFocused() {
    return A().focused;
}
void Application::Quit() {
    World::Current().Quit();
}

std::string Application::DefaultPersistentDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/skyrunner";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/skyrunner";
    return "skyrunner-data";
}

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> kNames = {"Low", "Medium", "High"};
    return kNames;
}
int QualitySettings::GetQualityLevel() {
    return A().qualityLevel;
}
void QualitySettings::SetQualityLevel(int level) {
    const int last = static_cast<int>(names().size()) - 1;
    A().qualityLevel = level < 0 ? 0 : (level > last ? last : level);
}

int Screen::width() {
    return A().screenWidth;
}
int Screen::height() {
    return A().screenHeight;
}
float Screen::dpi() {
    return A().screenDpi;
}
void Screen::SetResolution(int width, int height) {
    A().screenWidth = width;
    A().screenHeight = height;
}
void Screen::SetDpi(float dpi) {
    A().screenDpi = dpi;
}

}  // namespace engine
