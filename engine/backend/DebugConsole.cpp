/*
 * Draws the debug pages and the frame-time overlay with ImGui on top of the game's picture. Events
 * pass through HandleEvent first, which feeds ImGui and tells the caller whether the game should
 * be denied them. Draw then builds and renders one ImGui frame from the options in
 * DebugConsolePages, calling their getters and setters directly. Both methods ask Shows whether
 * there is anything on screen.
 */
#include "engine/backend/DebugConsole.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui/backends/imgui_impl_opengl3.h>
#include <imgui/backends/imgui_impl_sdl.h>

#include "engine/backend/Gl.h"
#include "engine/backend/SceneRenderer.h"
#include "engine/backend/Window.h"
#include "engine/debug/DebugPages.h"

namespace engine {

// The window and its GL context must exist already, and the ImGui context must be made before the
// two backends that attach to it.
DebugConsole::DebugConsole(Window& w) : window(w) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing written next to the game
    ImGui::StyleColorsDark();
    ImGui::GetStyle().ScaleAllSizes(1.5f);
    ImGui::GetIO().FontGlobalScale = 1.5f;
    ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.GlContext());
    ImGui_ImplOpenGL3_Init(gl::ShaderVersion);
    DebugConsolePages::Page("Engine").AddBool("Frame-time overlay", [] { return DebugConsolePages::FrameTimeOverlay(); },
                                              [](bool v) { DebugConsolePages::SetFrameTimeOverlay(v); });
}

// Takes things down in reverse: the backends need the ImGui context, so it goes after them. The GL
// context must still be alive here.
DebugConsole::~DebugConsole() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    DebugConsolePages::Remove("Engine");
}

bool DebugConsole::HandleEvent(const SDL_Event& e) {
    // Key repeat is ignored so that holding the key does not flip the console open and shut. The
    // key is swallowed only while the console is enabled; otherwise it goes on like any other.
    if (e.type == SDL_KEYDOWN && !e.key.repeat && (e.key.keysym.sym == SDLK_F1 || e.key.keysym.sym == SDLK_BACKQUOTE) &&
        DebugConsolePages::Enabled()) {
        open = !open;
        return true;
    }
    // ImGui sees the event before the decision below, so its picture of buttons and keys stays
    // right even for events the game gets as well.
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    bool mouse = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEWHEEL ||
                 e.type == SDL_MOUSEMOTION;
    bool keys = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT;
    // A release always reaches the game, so a press it saw is never left held.
    if (e.type == SDL_MOUSEBUTTONUP || !Shows()) return false;
    // The capture flags come from the latest ImGui frame, so they tell where the mouse or keyboard
    // focus was when that frame was built.
    return (mouse && io.WantCaptureMouse) || (keys && io.WantCaptureKeyboard);
}

bool DebugConsole::Shows() { return DebugConsolePages::Enabled() || DebugConsolePages::FrameTimeOverlay(); }

void DebugConsole::Draw(float dt, const RenderStats& stats) {
    // Moves a tenth of the way to the new frame time: from 16 ms, one frame of 26 ms gives 17 ms.
    // It runs even when nothing is shown, so the overlay starts with a settled value.
    smoothed += (dt - smoothed) * 0.1f;
    // Nothing to show (the console is switched off for players): no ImGui
    // frame, so its font and shaders are made when first shown, not in the
    // game's first frame.
    if (!Shows()) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const ImGuiIO& io = ImGui::GetIO();
    constexpr ImGuiWindowFlags bare = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                      ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                      ImGuiWindowFlags_NoNav;
    if (DebugConsolePages::Enabled()) {
        // The last argument is the pivot: (0, 1) puts the window's bottom left corner 6 units from
        // the screen's left and bottom edges.
        ImGui::SetNextWindowPos(ImVec2(6, io.DisplaySize.y - 6), ImGuiCond_Always, ImVec2(0, 1));
        ImGui::SetNextWindowBgAlpha(0.35f);
        if (ImGui::Begin("##debug-button", nullptr, bare)) {
            if (ImGui::SmallButton("DBG")) open = !open;
        }
        ImGui::End();
    }
    if (open && DebugConsolePages::Enabled()) {
        // Only a starting size and place, so the window can be moved and resized. With no ini file
        // the choice lasts until the program ends.
        ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x * 0.8f, io.DisplaySize.y * 0.45f), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.1f, io.DisplaySize.y * 0.1f), ImGuiCond_FirstUseEver);
        // Passing the flag adds a close button that clears it. End is called whatever Begin
        // returned, but EndTabBar only when BeginTabBar succeeded; ImGui requires both.
        if (ImGui::Begin("Debug console", &open) && ImGui::BeginTabBar("pages")) {
            for (const auto& page : DebugConsolePages::All()) {
                if (!ImGui::BeginTabItem(page->Name().c_str())) continue;
                int id = 0;
                for (const DebugOption& o : page->Options()) {
                    // ImGui tells widgets apart by label, so the index keeps two options with the
                    // same label from acting as one.
                    ImGui::PushID(id++);
                    switch (o.kind) {
                        case DebugOption::Kind::Action:
                            if (ImGui::Button(o.label.c_str()) && o.action) o.action();
                            break;
                        case DebugOption::Kind::Int: {
                            // A fresh copy is read each frame and handed to the setter only when
                            // edited, so changes made by the game show up here. An option without
                            // a getter shows 0.
                            int v = o.getInt ? o.getInt() : 0;
                            if (ImGui::InputInt(o.label.c_str(), &v) && o.setInt) o.setInt(v);
                            break;
                        }
                        case DebugOption::Kind::Bool: {
                            bool v = o.getBool ? o.getBool() : false;
                            if (ImGui::Checkbox(o.label.c_str(), &v) && o.setBool) o.setBool(v);
                            break;
                        }
                    }
                    ImGui::PopID();
                }
                ImGui::EndTabItem();
            }
            ImGui::EndTabBar();
        }
        ImGui::End();
    }
    if (DebugConsolePages::FrameTimeOverlay()) {
        ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - 6, 6), ImGuiCond_Always, ImVec2(1, 0));
        ImGui::SetNextWindowBgAlpha(0.45f);
        // Without inputs the overlay never captures the mouse, so clicks on it reach the game.
        if (ImGui::Begin("##frame-time", nullptr, bare | ImGuiWindowFlags_NoInputs)) {
            // A smoothed time of 0.02 s reads as 20.0 ms and 50 fps; zero is kept out of the
            // division.
            ImGui::Text("%.1f ms  %.0f fps", smoothed * 1000, smoothed > 0 ? 1 / smoothed : 0);
            ImGui::Text("%d objects  %d draws  %d particles", stats.objects, stats.drawCalls, stats.particles);
        }
        ImGui::End();
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
