#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/settings/DataFolder.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/Game.h"
#include "game/core/CORE.h"
#include "game/core/LevelManager.h"
#include "game/core/UIManager.h"

using namespace engine;

namespace {

// The shipped game scene a few seconds into level 0, its HUD up, in a data
// folder of its own; the benchmarks below time the UI's share of a frame.
class GameHud {
public:
    explicit GameHud(benchmark::State& state)
        : data(std::filesystem::temp_directory_path() / ("bombtrail-uibench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(data);
        Settings::Close();
        DataFolder::Set(data);
        Screen::SetSize(720, 1280);
        rt = std::make_unique<Runtime>();
        InstallSubsystems(*rt);
        Tessarin::RegisterGame(*rt);
        rt->LoadSceneNow(1);
        rt->Step(1.0f / 60.0f);
        if (!Tessarin::Main::CORE::LEVELMANAGER || !Tessarin::Main::CORE::UI) {
            state.SkipWithError("the game scene did not load");
            return;
        }
        Tessarin::Main::CORE::LEVELMANAGER->StartGame();
        for (int i = 0; i < 3 * 60; ++i) rt->Step(1.0f / 60.0f);
        ui = rt->Get<UISystem>();
    }
    ~GameHud() {
        rt.reset();
        Settings::Close();
        DataFolder::Clear();
        std::filesystem::remove_all(data);
    }
    // What the UI does in a frame without a touch: the layout passes before the
    // updates and after the late updates.
    void Frame() {
        ui->BeforeUpdate();
        ui->AfterLateUpdate();
    }
    // The HUD's money label, or null (the benchmark then stops with the reason).
    Text* MoneyLabel(benchmark::State& state) {
        if (!ui) return nullptr;
        Text* money = Tessarin::Main::CORE::UI->moneyText.Get();
        if (!money) state.SkipWithError("the HUD has no money label");
        return money;
    }

    std::filesystem::path data;
    std::unique_ptr<Runtime> rt;
    UISystem* ui = nullptr;
};

// A frame of the HUD with nothing on it changing.
void BM_UiStaticHudFrame(benchmark::State& state) {
    GameHud hud(state);
    if (!hud.ui) return;
    for (auto _ : state) hud.Frame();
}
BENCHMARK(BM_UiStaticHudFrame);

// A frame of the HUD in which the money label shows a new number.
void BM_UiHudFrameOneLabelChanging(benchmark::State& state) {
    GameHud hud(state);
    Text* money = hud.MoneyLabel(state);
    if (!money) return;
    const std::string numbers[2] = {"120", "135"};
    int i = 0;
    for (auto _ : state) {
        money->SetText(numbers[i ^= 1]);
        hud.Frame();
    }
}
BENCHMARK(BM_UiHudFrameOneLabelChanging);

// A frame of the HUD in which one element slides (a tween's step).
void BM_UiHudFrameOneElementMoving(benchmark::State& state) {
    GameHud hud(state);
    Text* money = hud.MoneyLabel(state);
    if (!money) return;
    RectTransform& rect = money->Rect();
    Vector2 at = rect.AnchoredPosition();
    float dx = 0;
    for (auto _ : state) {
        dx = dx > 10 ? 0 : dx + 0.5f;
        rect.SetAnchoredPosition({at.x + dx, at.y});
        hud.Frame();
    }
}
BENCHMARK(BM_UiHudFrameOneElementMoving);

// The HUD's triangles for the window, built once a drawn frame.
void BM_UiHudDrawList(benchmark::State& state) {
    GameHud hud(state);
    if (!hud.ui) return;
    size_t vertices = 0;
    for (auto _ : state) {
        auto batches = UISystem::BuildDrawList(hud.rt->ActiveScene());
        vertices = 0;
        for (const auto& b : batches) vertices += b.vertices.size();
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_UiHudDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
