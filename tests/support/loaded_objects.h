#pragma once
// What shared objects a process of ours mapped, read from the dynamic loader's trace
// (LD_DEBUG=files LD_DEBUG_OUTPUT=<dir>/<prefix>: one file <prefix>.<pid> per process).
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

inline std::set<std::string> LoadedObjects(const std::filesystem::path& dir,
                                           const std::string& prefix) {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.path().filename().string().starts_with(prefix + ".")) continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            const auto at = line.find("file=");
            const auto end = line.find(" [0];  generating link map");
            if (at != std::string::npos && end != std::string::npos)
                files.insert(line.substr(at + 5, end - at - 5));
        }
    }
    return files;
}
