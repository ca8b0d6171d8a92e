#include "engine/backend/Window.h"

#include <SDL.h>

#include "engine/backend/Gl.h"

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#endif

namespace engine {

namespace {
// Each window holds a reference on SDL's video part (SDL counts them), so the
// last window to go shuts the GL driver down and joins its threads before the
// process exits; a driver thread still running at exit trips the leak checker.
bool StartVideo(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    error = std::string("cannot open a display (") + SDL_GetError() + ")";
    if (!driver) error += "; set SDL_VIDEODRIVER=offscreen to run without one";
    return false;
}

// The GL driver and the libraries it brings are loaded with the first context
// and unloaded when the video part shuts down, while their globals still point
// at blocks they allocated: once unmapped, the leak checker can no longer see
// those pointers and reports the blocks. Keeping every library mapped until the
// process ends (it ends soon after its last window) avoids that.
void KeepGlDriverMapped() {
#if defined(__linux__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

#if defined(__linux__)
// Much of opening the first window is the dynamic loader binding Mesa's driver
// and the LLVM it brings (its software rasteriser compiles shaders with it):
// tens of milliseconds of one core. The loader serves one thread at a time (SDL's
// own library look-ups wait for it), but what a start does meanwhile without it
// (loading its content, connecting to the display) overlaps the load. Mesa's
// drivers are one library installed under each driver's name (the loader knows
// it by its file, whichever name opens it), in a "dri" folder beside Mesa's GLX
// library unless LIBGL_DRIVERS_PATH names another; the software one is there
// on every Mesa.
std::filesystem::path MesaDriver() {
    const char* folders = std::getenv("LIBGL_DRIVERS_PATH");
    if (folders && *folders) {
        std::string first(folders, std::strcspn(folders, ":"));
        return std::filesystem::path(first) / "swrast_dri.so";
    }
    void* glx = dlopen("libGLX_mesa.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!glx) glx = dlopen("libEGL_mesa.so.0", RTLD_LAZY | RTLD_LOCAL);
    link_map* map = nullptr;
    if (!glx || dlinfo(glx, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return {};
    return std::filesystem::path(map->l_name).parent_path() / "dri" / "swrast_dri.so";
}

// The load under way, if any; its handles are never closed (see KeepGlDriverMapped).
std::future<void>& DriverLoad() {
    static std::future<void> load;
    return load;
}

void AwaitDriver() {
    if (DriverLoad().valid()) DriverLoad().get();
}
#else
void AwaitDriver() {}
#endif

}  // namespace

void Window::LoadDriverAhead() {
#if defined(__linux__)
    if (DriverLoad().valid()) return;
    DriverLoad() = std::async(std::launch::async, [] {
        std::error_code ec;
        if (auto driver = MesaDriver(); !driver.empty() && std::filesystem::is_regular_file(driver, ec))
            dlopen(driver.c_str(), RTLD_NOW | RTLD_LOCAL);
    });
#endif
}

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string& error) {
    if (!StartVideo(error)) return nullptr;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
#if defined(__EMSCRIPTEN__)
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Unused, but a depth buffer with stencil beside it is cleared whole (see SceneRenderer::DrawCamera).
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;

    std::unique_ptr<Window> w(new Window());
    w->ownsVideo = true;
    w->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                 options.height, flags);
    if (!w->window) {
        error = std::string("cannot create a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context = SDL_GL_CreateContext(w->window);
    if (!w->context) {
        error = std::string("cannot get an OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(w->window);
        w->window = nullptr;
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window, w->context);
    AwaitDriver();
    KeepGlDriverMapped();
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    const char* driver = SDL_GetCurrentVideoDriver();
    w->presents = !(driver && SDL_strcasecmp(driver, "offscreen") == 0);
    return w;
}

Window::~Window() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window, &width, &height); }

void Window::WaitForDrawing() { glFinish(); }

void Window::Swap() {
    SDL_GL_SwapWindow(window);
    // The offscreen driver's swap neither flushes nor waits: without this the
    // queued frames pile up in the driver (about a megabyte a frame).
    if (!presents) glFinish();
}

std::string Window::Renderer() const {
    const GLubyte* name = glGetString(GL_RENDERER);
    return name ? reinterpret_cast<const char*>(name) : "unknown";
}

}  // namespace engine
