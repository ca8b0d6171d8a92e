#include "app/Play.h"

#include <SDL.h>
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <stdexcept>

#include "app/FrameSplit.h"
#include "app/RenderCheck.h"
#include "app/StartUp.h"
#include "engine/Engine.h"
#include "engine/backend/AudioDevice.h"
#include "engine/backend/DebugConsole.h"
#include "engine/backend/Gl.h"
#include "engine/backend/RenderTarget.h"
#include "engine/backend/SceneRenderer.h"
#include "engine/backend/SdlInput.h"
#include "engine/backend/Window.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/Picture.h"
#include "engine/render/ResolutionController.h"
#include "engine/run/FrameInput.h"
#include "engine/run/ReplayDataFolder.h"
#include "engine/run/RunReport.h"
#include "engine/run/StopSignal.h"
#include "engine/services/RemoteConfig.h"
#include "engine/settings/DataFolder.h"
#include "engine/settings/Settings.h"
#include "game/Game.h"
#include "game/autoplay/AutoPlay.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/core/GameReport.h"
#include "engine/input/Input.h"
#include <future>
#include <memory>

using namespace engine;

namespace bombtrail {

namespace {

constexpr float FixedStep = 1.0f / 60.0f;
using Clock = std::chrono::steady_clock;

bool HasDisplay() {
    auto set = [](const char* v) { return v && *v; };
    return set(std::getenv("DISPLAY")) || set(std::getenv("WAYLAND_DISPLAY"));
}

// How long a run lasts: a number of frames, seconds of game clock, or until it
// ends otherwise (the window closes, the replay runs out). A stop signal ends any run.
class RunLength {
public:
    explicit RunLength(const RunOptions& o)
        : frames(o.hasFrames ? o.frames : -1), seconds(o.hasSeconds ? o.seconds : -1) {}
    bool Reached(const Runtime& runtime, long long framesRun) const {
        if (StopSignal::Requested()) return true;
        if (frames >= 0 && framesRun >= frames) return true;
        // A hair of slack so 0.5 s of 1/60 s float frames is 30 frames, not 31.
        return seconds >= 0 && runtime.Time().unscaledTime + 1e-6 >= seconds;
    }

private:
    long long frames;
    double seconds;
};

// 0 only for a run that ended as asked; see the exit status in --help.
int ExitCode(const RunOptions& o) {
    if (StopSignal::Requested()) return 128 + StopSignal::Received();
    // Progress that could not be stored outweighs a win: the report's "notSaved" says why.
    if (!Settings::Store().Unsaved().empty()) return 3;
    if (o.autoplay && o.screenshot.empty()) return Tessarin::Main::LevelWon() ? 0 : 2;
    return 0;
}

// The options checked the name, so it is one the game knows.
Tessarin::AutoplayProfile Profile(const RunOptions& o) {
    return Tessarin::AutoplayProfile::Named(o.autoplayProfile).value_or(Tessarin::AutoplayProfile::Expert());
}

// Nothing reads the events of a screenshot run's hidden window but this.
bool WindowClosed() {
    SDL_Event e;
    bool closed = false;
    while (SDL_PollEvent(&e))
        if (e.type == SDL_QUIT) closed = true;
    return closed;
}

// The frames a run takes its input from: a replay, or fixed steps with no input.
class FrameSource {
public:
    explicit FrameSource(const InputReplay* r) : replay(r) {}
    bool Next(FrameInput& f) {
        if (!replay) {
            f = FrameInput{};
            f.dt = FixedStep;
            return true;
        }
        if (index >= replay->Frames().size()) return false;
        f = replay->Frames()[index++];
        return true;
    }
    bool Replaying() const { return replay != nullptr; }

private:
    const InputReplay* replay;
    size_t index = 0;
};

struct Session {
    std::unique_ptr<ReplayDataFolder> replayFolder;  // outlives the runtime, whose last writes land in it
    Runtime runtime;
    InputReplay replay;
    InputRecorder recorder;
    bool recording = false;
    bool replaying = false;
    int width = 720, height = 1280;

    explicit Session(const RunOptions& o) : width(o.width), height(o.height) {
        InstallSubsystems(runtime);
        Tessarin::RegisterGame(runtime);
        RegisterRenderCheck(runtime);
        int scene = o.scene;
        uint64_t seed = o.seed;
        if (!o.replay.empty()) {
            std::string error;
            if (!replay.Load(o.replay, error)) throw std::runtime_error(error);
            replaying = true;
            scene = replay.Header().scene;
            // The built-in player and the steering read the screen: replay on the recorded one.
            width = replay.Header().width;
            height = replay.Header().height;
            if (!o.hasSeed) seed = replay.Header().seed;
        } else if (!o.hasSeed) {
            seed = std::random_device{}();
        }
        if (!runtime.HasScene(scene)) throw std::runtime_error("no scene has build index " + std::to_string(scene));
        Random::Seed(seed);
        if (!o.dataDir.empty()) DataFolder::Set(o.dataDir);
        // A second copy on the same data folder could save nothing: it refuses to start rather than play unsaved.
        if (Settings::Store().Mode() == StoreMode::InUse)
            throw std::runtime_error("the data folder " + DataFolder::Path().string() +
                                     " is in use by another copy of the game; close that copy first, or give this "
                                     "one its own --data-dir");
        if (!o.remoteConfig.empty()) RemoteConfig::SetFile(o.remoteConfig);
        Screen::SetSize(width, height);
        // A replay starts from what the recorded run started from, in a folder of
        // its own: the player's stored progress is neither read nor changed.
        if (replaying) replayFolder = std::make_unique<ReplayDataFolder>(replay.Header());
        if (!o.record.empty()) {
            RecordHeader header{seed, scene, width, height};
            CaptureStoredState(header);
            std::string error;
            if (!recorder.Open(o.record, header, error)) throw std::runtime_error(error);
            recording = true;
        }
        runtime.LoadSceneNow(scene);
        if (o.autoplay) autoplay = std::make_unique<Tessarin::AutoPlayer>(o.shop, Profile(o));
    }
    // One frame: the built-in player, when it plays, taps and drags through the
    // input module as a person would, in place of the window's input.
    void Step(const FrameInput& f) {
        FrameInput frame = f;
        if (autoplay) {
            autoplay->Feed(runtime);
            if (auto* input = runtime.Get<Input>()) frame.input = input->Pending();
        }
        Run(frame);
    }
    // Whatever feeds the input module (the window, the built-in player, a
    // replay) passes here, so the record holds exactly what the run was fed.
    void Run(const FrameInput& frame) {
        if (recording) recorder.Write(frame);
        StepWithInput(runtime, frame);
    }
    // The run's exit status, made an error when the record did not reach its file whole.
    int Finish(int exitCode) {
        if (!recording) return exitCode;
        recording = false;
        std::string error;
        if (recorder.Close(error)) return exitCode;
        std::fprintf(stderr, "bombtrail: %s\n", error.c_str());
        return StopSignal::Requested() ? exitCode : 1;
    }
    std::unique_ptr<Tessarin::AutoPlayer> autoplay;
};

// A session loaded alongside the window, with what its first frame would make.
struct Loaded {
    std::unique_ptr<Session> session;
    std::vector<TextureLevels> textures;
};

// The GL driver and the session load while the caller opens the window (see
// LoadAlongside); `o` must outlive the load. Its errors come out of get().
std::future<Loaded> LoadSession(const RunOptions& o) {
    Window::LoadDriverAhead();
    return std::async(LoadAlongside, [&o] {
        Loaded loaded{std::make_unique<Session>(o), {}};
        loaded.textures = MakeAheadOfTheFirstFrame(loaded.session->runtime.ActiveScene());
        return loaded;
    });
}

// The session, its textures made ahead handed to the renderer that draws it.
std::unique_ptr<Session> Take(std::future<Loaded>& loading, SceneRenderer& renderer) {
    Loaded loaded = loading.get();
    for (auto& t : loaded.textures) renderer.Textures().Expect(std::move(t));
    return std::move(loaded.session);
}

void PrintReport(const Session& s, Clock::time_point start) {
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    nlohmann::json report = RunReport::Build(s.runtime, ms, Tessarin::Main::GameReport());
    // Only a run that lost progress carries it (and exits 3).
    if (const std::string& why = Settings::Store().Unsaved(); !why.empty()) report["notSaved"] = why;
    std::printf("%s\n", report.dump().c_str());
    std::fflush(stdout);
}

int RunHeadless(const RunOptions& o) {
    Session s(o);
    auto start = Clock::now();
    if (o.autoplay) {
        double limit = o.hasSeconds ? o.seconds : o.hasFrames ? static_cast<double>(o.frames) * FixedStep : 600.0;
        auto run = [&s](const FrameInput& f) { s.Run(f); };
        const Tessarin::AutoplayProfile profile = Profile(o);
        bool won = false;
        try {
            won = Tessarin::PlayLevelToItsEnd(s.runtime, limit, run, o.shop, profile);
        } catch (const Tessarin::NothingToWin& e) {
            throw std::runtime_error("--autoplay plays a level to its end, and in scene " + std::to_string(o.scene) +
                                     " " + e.what());
        }
        // A won level ends on the reward wheel, which the player claims for the next level.
        if (won) Tessarin::ClaimTheWheel(s.runtime, limit, run, profile);
    } else {
        FrameSource source(s.replaying ? &s.replay : nullptr);
        RunLength length(o);
        FrameInput f;
        for (long long i = 0; !length.Reached(s.runtime, i) && source.Next(f); ++i) s.Step(f);
    }
    PrintReport(s, start);
    return s.Finish(ExitCode(o));
}

// Steps to the picture's moment (at least one frame): "" once there, else why not.
std::string StepToThePicture(Session& s, const RunOptions& o, long long& frames) {
    FrameSource source(s.replaying ? &s.replay : nullptr);
    FrameInput f;
    while (frames == 0 || s.runtime.Time().unscaledTime + 1e-6 < o.at) {
        if (StopSignal::Requested()) return "stopped by a signal";
        if (WindowClosed()) return "the window was closed";
        if (!source.Next(f)) return "the replay ended after " + std::to_string(frames) + " frames";
        s.Step(f);
        ++frames;
    }
    return "";
}

int RunScreenshot(const RunOptions& o) {
    if (!HasDisplay() && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto loading = LoadSession(o);
    WindowOptions wo;
    wo.visible = false;
    wo.vsync = false;
    std::string error;
    auto window = Window::Create(wo, error);
    if (!window) throw std::runtime_error(error);
    SceneRenderer renderer;
    auto session = Take(loading, renderer);
    Session& s = *session;
    RenderTarget target(o.width, o.height);
    if (!target.Complete()) throw std::runtime_error("cannot make an offscreen surface of that size");
    long long frames = 0;
    auto start = Clock::now();
    std::string cutShort = StepToThePicture(s, o, frames);
    if (!cutShort.empty()) {
        std::fprintf(stderr, "bombtrail: %s before the picture's moment (--at %g); %s was not written\n",
                     cutShort.c_str(), o.at, o.screenshot.c_str());
        PrintReport(s, start);
        return s.Finish(StopSignal::Requested() ? ExitCode(o) : 1);
    }
    target.Bind();
    renderer.Render(s.runtime.ActiveScene(), o.width, o.height);
    auto pixels = target.ReadPixels();
    if (!Pictures::SavePng(o.screenshot, o.width, o.height, pixels, true))
        throw std::runtime_error("cannot write " + o.screenshot);
    std::printf("screenshot %s (%dx%d) after %lld frames, %.3f s, on %s\n", o.screenshot.c_str(), o.width, o.height,
                frames, s.runtime.Time().time, window->Renderer().c_str());
    PrintReport(s, start);
    return s.Finish(ExitCode(o));
}

// The first frame is on screen once the swap returns: the software driver
// finishes drawing before it hands the picture to the display.
// The processor time spent so far, by every thread (the GL driver's too) or by this one.
double CpuMs(clockid_t which) {
    timespec t{};
    clock_gettime(which, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The processor times say what the start costs when other programs share the machine.
void ReportFirstFrame(Clock::time_point started) {
    glFinish();
    auto now = Clock::now();
    double ms = std::chrono::duration<double, std::milli>(now - started).count();
    double clock = std::chrono::duration<double>(now.time_since_epoch()).count();
    std::fprintf(stderr,
                 "first frame shown %.1f ms after start (steady clock %.6f s); processor time %.1f ms, %.1f ms of it "
                 "on the main thread\n",
                 ms, clock, CpuMs(CLOCK_PROCESS_CPUTIME_ID), CpuMs(CLOCK_THREAD_CPUTIME_ID));
}

std::unique_ptr<Window> OpenWindow(const RunOptions& o) {
    WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    std::string error;
    auto window = Window::Create(wo, error);
    if (!window) throw std::runtime_error(error);
    return window;
}

// A run in a window, one frame at a time: the desktop loops over Frame itself,
// the browser has it called once per animation frame.
class WindowRun {
public:
    // The renderer (its shaders) is made while the session may still be loading.
    explicit WindowRun(const RunOptions& o)
        : options(o), loading(LoadSession(options)), window(OpenWindow(o)), session(Take(loading, renderer)),
          console(*window), source(session->replaying ? &session->replay : nullptr), length(o), split(o.frameSplit) {
        input.SetListener([this](const SDL_Event& e) { return console.HandleEvent(e); });
        if (o.dynamicResolutionFps > 0) {
            ResolutionController::Options r;
            r.goalSeconds = 1.0f / static_cast<float>(o.dynamicResolutionFps);
            resolution = ResolutionController(r);
        }
        start = last = Clock::now();
    }
    // False once the run is over.
    bool Frame() {
        // --frames or --seconds end a windowed run too (handy for trying a build).
        if (length.Reached(session->runtime, frame)) return false;
        split.Begin();
        if (!input.Poll(*window, live)) return false;
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        FrameInput f = live;
        f.dt = std::min(dt, 0.25f);
        if (source.Replaying() && !source.Next(f)) return false;
        int w = 0, h = 0;
        window->DrawableSize(w, h);
        Screen::SetSize(w, h);
        split.Mark(FrameSplit::Input);
        session->Step(f);
        split.Mark(FrameSplit::Step);
        if (options.dynamicResolutionFps > 0) renderer.SetViewScale(resolution.Tell(dt));
        RenderTarget::BindWindow();
        renderer.Render(session->runtime.ActiveScene(), w, h);
        console.Draw(f.dt, renderer.Stats());
        Show();
        if (frame == 0) FirstFrameShown();
        ++frame;
        return true;
    }
    int Finish() {
        if (split.On()) std::fprintf(stderr, "%s\n", split.Summary().c_str());
        PrintReport(*session, start);
        return session->Finish(ExitCode(options));
    }

private:
    void Show() {
        split.Mark(FrameSplit::Submit);
        if (split.On()) window->WaitForDrawing();
        split.Mark(FrameSplit::Drawing);
        window->Swap();
        split.Mark(FrameSplit::Present);
        split.FrameDone();
    }
    // What can wait for the first frame is done once it is on screen; the
    // game's clock does not count the wait.
    void FirstFrameShown() {
        if (options.timeToFirstFrame) ReportFirstFrame(options.started);
        auto before = Clock::now();
        audio.Open();
        last += Clock::now() - before;
    }

    RunOptions options;
    std::future<Loaded> loading;
    std::unique_ptr<Window> window;
    SceneRenderer renderer;
    std::unique_ptr<Session> session;
    AudioDevice audio;
    DebugConsole console;
    SdlInput input;
    FrameSource source;
    RunLength length;
    FrameSplit split;
    ResolutionController resolution;
    Clock::time_point start, last;
    FrameInput live;
    long long frame = 0;
};

#if defined(__EMSCRIPTEN__)
// The page owns the loop: Run returns at once and the browser calls a frame
// per animation frame until the run ends.
int RunWindow(const RunOptions& o) {
    static std::unique_ptr<WindowRun> run;
    run = std::make_unique<WindowRun>(o);
    emscripten_set_main_loop(
        [] {
            if (run->Frame()) return;
            run->Finish();
            emscripten_cancel_main_loop();
        },
        0, false);
    return 0;
}
#else
int RunWindow(const RunOptions& o) {
    if (!HasDisplay() && !std::getenv("SDL_VIDEODRIVER"))
        throw std::runtime_error("no display (DISPLAY is not set): use --headless or --screenshot, or run under xvfb-run");
    WindowRun run(o);
    while (run.Frame()) {
    }
    return run.Finish();
}
#endif

}  // namespace

int Run(const RunOptions& o) {
    if (!o.screenshot.empty()) return RunScreenshot(o);
    if (o.headless) return RunHeadless(o);
    return RunWindow(o);
}

}  // namespace bombtrail
