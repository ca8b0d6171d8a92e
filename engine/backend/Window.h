#pragma once
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowOptions {
    int width = 720;  // portrait, phone-shaped
    int height = 1280;
    bool visible = true;
    bool vsync = true;
    std::string title = "Bombtrail";
};

// An SDL2 window with an OpenGL 3.3 core context. With SDL_VIDEODRIVER=offscreen
// it has no display and renders through EGL.
class Window {
public:
    // Null with a message in `error` when there is no display or no GL.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);
    // Starts loading the GL driver on a thread of its own, for a start that
    // has other work to do before its first window (see Window.cpp). Create
    // waits for it; it does nothing where no such driver is installed.
    static void LoadDriverAhead();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return window; }
    void* GlContext() const { return context; }
    // Size of the drawing surface in pixels (larger than the window on high-DPI screens).
    void DrawableSize(int& width, int& height) const;
    // Ends the frame: shows it, or on a surface nobody sees (the offscreen
    // driver) waits until it is drawn, so GL's queue cannot grow without end
    // and the frame time counts the drawing.
    void Swap();
    // Waits until GL has drawn everything asked of it so far (for timing a frame's parts).
    void WaitForDrawing();
    std::string Renderer() const;  // the GL renderer's name

private:
    Window() = default;
    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool presents = true;    // false under the offscreen driver, whose swap shows nothing
    bool ownsVideo = false;  // holds one reference on SDL's video part
};

}  // namespace engine
