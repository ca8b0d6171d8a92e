#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/services/RemoteConfig.h"
#include "game/meta/UpgradeData.h"

using Tessarin::Tools::UpgradeSystem::UpgradeData;

namespace {

// A remote price list of a million entries, read the way a purchase reads it
// (the price of the step, then the list again to charge it): the list is parsed
// once for each reading of the remote configuration, not on every purchase.
void BM_PriceOfAStepFromAMillionEntryRemoteList(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "bombtrail-bench-XXXXXX").string();
    std::filesystem::path folder = mkdtemp(pattern.data());
    std::string prices;
    for (int i = 0; i < 1'000'000; ++i) prices += (i ? "*" : "") + std::to_string(i);
    std::ofstream(folder / "remote_config.json") << "{\"BenchPrices\": \"" << prices << "\"}";
    engine::RemoteConfig::SetFile(folder / "remote_config.json");
    UpgradeData upgrade;
    upgrade.pricesRemoteKey = "BenchPrices";
    upgrade.defaultUpgradeData.resize(3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(upgrade.PricesPerLevel()[2]);
        benchmark::DoNotOptimize(upgrade.PricesPerLevel().size());
    }
    engine::RemoteConfig::SetFile({});
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PriceOfAStepFromAMillionEntryRemoteList);

}  // namespace
