#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, LinuxEditor, Android, IPhonePlayer };

struct ApplicationState {
    std::string productName = "Skyrunner";
    std::string version = "1.0.0";
    std::string identifier = "com.zelvikgames.skyrunner";
    std::string persistentDataPath;
    bool headless = true;
    bool device = false;  // --device: behave as a phone
    int targetFrameRate = 60;
    int qualityLevel = 2;
    int screenWidth = 1920;
    int screenHeight = 1080;
    float screenDpi = 160.0f;
    bool focused = true;
    bool paused = false;
    std::vector<std::string> openedUrls;
    // Headless stand-in for the system's browser: off, every open fails as with none installed.
    bool canOpenUrls = true;
};

// Facts about the running application; reads and writes the current world's state.
class Application {
  public:
    static const std::string& productName();
    static const std::string& version();
    static const std::string& identifier();
    static RuntimePlatform platform();
    // Desktop runs count as the development editor unless --device made them a phone.
    static bool isEditor();
    static bool isMobilePlatform();
    static bool isHeadless();
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool isFocused();
    static void Quit();
    // Opens a web or app-store URL outside the application; false if refused. Defined with the
    // native services (UrlOpener), which do the opening.
    static bool OpenURL(std::string_view url);

    // Default persistent folder: $XDG_DATA_HOME/skyrunner, else ~/.local/share/skyrunner.
    static std::string DefaultPersistentDataPath();
};

// Graphics quality levels by index into Names().
class QualitySettings {
  public:
    static const std::vector<std::string>& names();
    static int GetQualityLevel();
    static void SetQualityLevel(int level);
};

// The screen in the engine's units (pixels headless; windowed, the front end fits them to the
// window and converts the display's density into the same units). Settable headless, for tests.
class Screen {
  public:
    static int width();
    static int height();
    static float dpi();
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi);
};

}  // namespace engine
