/*
 * Finds packaged assets under one root folder and loads them as text, JSON or textures, and builds
 * objects from registered templates. Text, JSON and texture failures are logged here and come back
 * as an empty optional or null, so callers need only test the result. LoadJson builds on LoadText,
 * and all file paths go through PathOf. Templates live in the current world rather than in static
 * state, so they must be registered there before Instantiate can find them.
 */
#include "engine/assets/resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/core/dynamic_library.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/io/files.h"

#ifndef SKY_ASSETS_DIR
// Used when the build defines no folder; being relative, it depends on the working directory.
#define SKY_ASSETS_DIR "assets"
#endif

namespace engine {
namespace {

std::string& RootRef() {
    // The environment is read once, on the first use; an unset or empty variable falls back to the
    // built-in folder. SetRoot later replaces the stored string.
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
    // A missing file is told apart from an unreadable one only for the log; the caller gets
    // nullopt for both.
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
    // The last argument turns exceptions off, so bad syntax comes back as a discarded value,
    // tested next.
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

namespace {

using DecodeImage = bool(const char* file, int* width, int* height, std::vector<uint8_t>* rgba,
                         std::string* error);

// The image decoder lives in a module of its own, loaded by the first texture.
DecodeImage* ImageDecoder(std::string& error) {
    // Static, because the function pointer kept beside it points into the module. A failure leaves
    // decode null, so the next texture tries again.
    static DynamicLibrary module;
    static DecodeImage* decode = nullptr;
    if (!decode && module.OpenModule("sky_image", error))
        decode = module.Function<DecodeImage>("SkyDecodeImage", error);
    return decode;
}

}  // namespace

std::shared_ptr<Texture> Resources::LoadTexture(std::string_view path) {
    const std::string full = PathOf(std::string(path) + ".png");
    std::error_code ec;
    // Checked before the decoder is fetched, so a wrong path is reported as not found without
    // loading the module. The error_code overload reports file system errors without throwing.
    if (!std::filesystem::is_regular_file(full, ec)) {
        Log::Error("Resources: texture '" + std::string(path) + "' not found (" + full + ")");
        return nullptr;
    }
    std::string error;
    DecodeImage* decode = ImageDecoder(error);
    auto tex = std::make_shared<Texture>();
    // The error text comes from whichever step failed: loading the module or decoding the file.
    if (!decode || !decode(full.c_str(), &tex->width, &tex->height, &tex->rgba, &error)) {
        Log::Error("Resources: texture '" + std::string(path) + "' cannot be read (" + full +
                   "): " + error);
        return nullptr;
    }
    tex->path = std::string(path);
    return tex;
}

void Resources::RegisterTemplate(const std::string& path, TemplateBuilder builder) {
    // Registering a path again replaces its earlier builder.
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
    // Runs a copy, since a builder may itself register templates, and replacing its own entry
    // would destroy the function while it runs.
    TemplateBuilder builder = it->second;
    w.BeginBuild();
    GameObject* root = nullptr;
    Guard(
        nullptr, [path] { return "template builder '" + std::string(path) + "'"; },
        [&] {
            root = builder();
            // Parenting comes before EndBuild, so the held Awake and OnEnable calls already find
            // the object in its place. A builder that returns null makes the result null too.
            if (root && parent) root->transform().SetParent(parent, false);
        });
    w.EndBuild();
    return root;
}

}  // namespace engine
