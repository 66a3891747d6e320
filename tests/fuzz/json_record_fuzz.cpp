// libFuzzer target for the lenient backend reader. Beyond not crashing, whatever it reads must
// write out as text the exact reader takes back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "engine/io/json_record.h"

namespace {

enum class Kind : uint8_t { A, B, C };

struct Leaf {
    std::string name;
    std::optional<int> count;
    float weight = 0;
    Kind kind = Kind::A;
    SKY_JSON_FIELDS(Leaf, name, count, weight, kind)
};

struct Node {
    std::string id;
    bool on = false;
    int8_t small = 0;
    uint16_t medium = 0;
    int64_t big = 0;
    uint64_t huge = 0;
    double ratio = 0;
    std::optional<Leaf> leaf;
    std::vector<Leaf> leaves;
    std::optional<std::vector<int>> numbers;
    std::vector<std::string> texts;
    SKY_JSON_FIELDS(Node, id, on, small, medium, big, huge, ratio, leaf, leaves, numbers, texts)
};

struct Root {
    std::string project;
    std::vector<Node> nodes;
    std::optional<Node> main;
    SKY_JSON_FIELDS(Root, project, nodes, main)
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Root rec;
    if (!engine::Json::ReadBackend(text, rec).ok) return 0;
    const std::string written = engine::Json::Write(rec);
    Root back;
    const engine::JsonResult again = engine::Json::Read(written, back);
    if (!again.ok || engine::Json::Write(back) != written) std::abort();
    // The exact reader on the same input must not crash either.
    Root exact;
    (void)engine::Json::Read(text, exact);
    return 0;
}
