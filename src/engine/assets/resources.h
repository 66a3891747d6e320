#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/io/json_record.h"

namespace engine {

class GameObject;
class Transform;

// How a settings asset's JSON becomes a record. The default goes through nlohmann's from_json;
// record types specialise it.
template <class T>
struct AssetReader {
    static bool Read(const nlohmann::json& j, T& out, std::string& error) {
        try {
            out = j.get<T>();
            return true;
        } catch (const std::exception& e) {
            error = e.what();
            return false;
        }
    }
};

// Settings assets of record types load with the exact-case reader.
template <JsonRecordType T>
struct AssetReader<T> {
    static bool Read(const nlohmann::json& j, T& out, std::string& error) {
        JsonResult r = Json::ReadTree(j, out);
        if (!r.ok) error = std::move(r.error);
        return r.ok;
    }
};

class Resources {
  public:
    // Packaged assets live under this folder (the source tree's assets/ by default, or
    // $SKYRUNNER_ASSETS).
    static const std::string& Root();
    static void SetRoot(std::string root);
    // Full path of a packaged file.
    static std::string PathOf(std::string_view relative);

    // assets/<path>.json as text or parsed JSON; a missing or damaged file logs one error.
    static std::optional<std::string> LoadText(std::string_view path,
                                               std::string_view ext = ".json");
    static std::optional<nlohmann::json> LoadJson(std::string_view path);

    template <class T>
    static std::optional<T> Load(std::string_view path) {
        auto j = LoadJson(path);
        if (!j) return std::nullopt;
        T out{};
        std::string error;
        if (!AssetReader<T>::Read(*j, out, error)) {
            ReportBadAsset(path, error);
            return std::nullopt;
        }
        return out;
    }

    // assets/<path>.png through libpng (loaded by the first texture); no window needed.
    static std::shared_ptr<Texture> LoadTexture(std::string_view path);

    // Templates are builders registered by path that make and return their root object.
    using TemplateBuilder = std::function<GameObject*()>;
    static void RegisterTemplate(const std::string& path, TemplateBuilder builder);
    static bool HasTemplate(std::string_view path);
    // Builds the template (Awake/OnEnable held until it returns) under parent; null and one error
    // for an unknown path.
    static GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);

  private:
    static void ReportBadAsset(std::string_view path, const std::string& error);
};

}  // namespace engine
