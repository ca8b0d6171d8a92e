#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/settings/DataFolder.h"
#include "engine/settings/Settings.h"

using namespace engine;

namespace {

struct BenchFolder {
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bombtrail-bench-XXXXXX").string();
        path = mkdtemp(pattern.data());
        Settings::Close();
        DataFolder::Set(path);
    }
    ~BenchFolder() {
        Settings::Close();
        DataFolder::Clear();
        std::filesystem::remove_all(path);
    }
    std::filesystem::path path;
};

// A read of a present key through the facade, as the game reads on every use.
void BM_SettingsReadPresentKey(benchmark::State& state) {
    BenchFolder folder;
    for (int i = 0; i < 40; ++i) Settings::SetInt("StarCount" + std::to_string(i), i);
    Settings::SetInt("Money", 130);
    for (auto _ : state) benchmark::DoNotOptimize(Settings::GetInt("Money", 0));
}
BENCHMARK(BM_SettingsReadPresentKey);

// A durable write (committed and synced before it returns).
void BM_SettingsWrite(benchmark::State& state) {
    BenchFolder folder;
    int v = 0;
    for (auto _ : state) Settings::SetInt("Money", ++v);
}
BENCHMARK(BM_SettingsWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
