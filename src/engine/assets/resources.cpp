#include "engine/assets/resources.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/files.h"

#ifndef SKY_ASSETS_DIR
#define SKY_ASSETS_DIR "assets"
#endif

namespace engine {
namespace {

std::string& RootRef() {
    static std::string root = [] {
        if (const char* env = std::getenv("SKYRUNNER_ASSETS"); env && *env) return std::string(env);
        return std::string(SKY_ASSETS_DIR);
    }();
    return root;
}

struct TemplateRegistry : WorldSystem {
    std::unordered_map<std::string, Resources::TemplateBuilder> builders;
};

}  // namespace

const std::string& Resources::Root() {
    return RootRef();
}
void Resources::SetRoot(std::string root) {
    RootRef() = std::move(root);
}

std::string Resources::PathOf(std::string_view relative) {
    return Root() + "/" + std::string(relative);
}

std::optional<std::string> Resources::LoadText(std::string_view path, std::string_view ext) {
    const std::string full = PathOf(std::string(path) + std::string(ext));
    ReadResult r = Files::Read(full);
    if (r.status == ReadStatus::Missing) {
        Log::Error("Resources: asset '" + std::string(path) + "' not found (" + full + ")");
        return std::nullopt;
    }
    if (!r) {
        Log::Error("Resources: asset '" + std::string(path) + "' cannot be read (" + full +
                   "): " + r.error);
        return std::nullopt;
    }
    return std::move(r.text);
}

std::optional<nlohmann::json> Resources::LoadJson(std::string_view path) {
    auto text = LoadText(path);
    if (!text) return std::nullopt;
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        ReportBadAsset(path, "not valid JSON");
        return std::nullopt;
    }
    return j;
}

void Resources::ReportBadAsset(std::string_view path, const std::string& error) {
    Log::Error("Resources: asset '" + std::string(path) + "' is damaged: " + error);
}

std::shared_ptr<Texture> Resources::LoadTexture(std::string_view path) {
    const std::string full = PathOf(std::string(path) + ".png");
    // Read through Files, which refuses pipes and devices, then decode from memory.
    const ReadResult file = Files::Read(full);
    if (file.status != ReadStatus::Missing && !file) {
        Log::Error("Resources: texture '" + std::string(path) + "' cannot be read (" + full +
                   "): " + file.error);
        return nullptr;
    }
    SDL_Surface* surface =
        file ? IMG_Load_RW(SDL_RWFromConstMem(file.text.data(), static_cast<int>(file.text.size())),
                           1)
             : nullptr;
    if (!surface) {
        Log::Error("Resources: texture '" + std::string(path) + "' not found (" + full + ")");
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) {
        Log::Error("Resources: texture '" + std::string(path) + "' could not be converted");
        return nullptr;
    }
    auto tex = std::make_shared<Texture>();
    tex->path = std::string(path);
    tex->width = rgba->w;
    tex->height = rgba->h;
    tex->rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        std::copy(row, row + rgba->w * 4,
                  tex->rgba.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return tex;
}

void Resources::RegisterTemplate(const std::string& path, TemplateBuilder builder) {
    World::Current().System<TemplateRegistry>().builders[path] = std::move(builder);
}

bool Resources::HasTemplate(std::string_view path) {
    return World::Current().System<TemplateRegistry>().builders.contains(std::string(path));
}

GameObject* Resources::Instantiate(std::string_view path, Transform* parent) {
    World& w = World::Current();
    auto& builders = w.System<TemplateRegistry>().builders;
    auto it = builders.find(std::string(path));
    if (it == builders.end()) {
        Log::Error("Resources: template '" + std::string(path) + "' not found");
        return nullptr;
    }
    TemplateBuilder builder = it->second;
    w.BeginBuild();
    GameObject* root = nullptr;
    try {
        root = builder();
        if (root && parent) root->transform().SetParent(parent, false);
    } catch (const std::exception& e) {
        Log::Error("Exception while building template '" + std::string(path) + "': " + e.what());
    }
    w.EndBuild();
    return root;
}

}  // namespace engine
