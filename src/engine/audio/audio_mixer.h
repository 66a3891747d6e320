#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;

// A bus of the mixer that sources play into; its gain is the exposed parameter tied to it.
class AudioMixerGroup {
  public:
    const std::string& name() const { return name_; }
    // Linear gain 0 (silent) to 1 (full) from the mixer's parameter; 1 when it has none.
    float gain() const;

  private:
    friend class AudioMixer;
    struct Params;
    std::string name_;
    std::string parameter_;
    std::shared_ptr<Params> params_;
};

// A mixer with exposed float parameters. A group's volume parameter is a linear gain (0 silent to
// 1 full; values outside are held to that range when applied).
class AudioMixer {
  public:
    explicit AudioMixer(std::string name = "Mixer");

    const std::string& name() const { return name_; }
    // A group whose gain is exposed as `volumeParameter` (starting at 1); empty: no parameter.
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string name, std::string volumeParameter = {});
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;

    // False (and nothing changes) for a name that is not exposed or a value that is not finite.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;
    // Back to the parameter's start value.
    bool ClearFloat(std::string_view name);

  private:
    std::string name_;
    std::shared_ptr<AudioMixerGroup::Params> params_;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
};

struct AudioMixerGroup::Params {
    std::map<std::string, float, std::less<>> values;
};

}  // namespace engine
