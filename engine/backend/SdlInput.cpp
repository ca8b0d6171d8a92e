/*
 * Drains SDL's event queue into one frame's input record, translating SDL's key and button codes
 * into the engine's and window coordinates into drawable pixels. The listener sees each event
 * before the game's handling and can take it. Pointer position, held buttons and the quit flag
 * live on between polls, while key changes, press changes and scroll start afresh with each one.
 */
#include "engine/backend/SdlInput.h"

#include <SDL.h>

#include "engine/backend/Window.h"

namespace engine {

// Letters, digits and F1 to F12 are mapped by offset, so each of those runs must be consecutive in
// Key and in the same order: SDLK_c lies 2 past SDLK_a and gives Key::A + 2. Unlisted keys give
// Key::None, which Poll drops.
Key KeyFromSdl(int k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Enter;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        case SDLK_BACKQUOTE: return Key::BackQuote;
        default: return Key::None;
    }
}

namespace {
// The engine's button number, or -1 for buttons the game does not use.
int ButtonOf(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return MouseButton::Left;
        case SDL_BUTTON_RIGHT: return MouseButton::Right;
        case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
        default: return -1;
    }
}
}  // namespace

bool SdlInput::Poll(const Window& window, FrameInput& frame) {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window.Handle(), &ww, &wh);
    window.DrawableSize(dw, dh);
    float sx = static_cast<float>(dw) / static_cast<float>(ww > 0 ? ww : 1);
    float sy = static_cast<float>(dh) / static_cast<float>(wh > 0 ? wh : 1);
    // SDL counts the mouse in window units from the top left, so y is scaled and then flipped. In
    // an 800×600 window with a 1600×1200 drawable, (100, 50) becomes (200, 1100).
    auto toPixels = [&](float x, float y) { return Vector2(x * sx, static_cast<float>(dh) - y * sy); };

    InputFrame& in = frame.input;
    in = InputFrame{};
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Noted before the listener runs, so taking the event cannot hold back the close. The flag
        // is not reset, so later polls return false too.
        if (e.type == SDL_QUIT) quit = true;
        if (listener && listener(e)) continue;
        switch (e.type) {
            case SDL_MOUSEMOTION: pointer = toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Each press and release is kept with where it happened: a quick
                // click arrives as both inside one frame.
                pointer = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                int button = ButtonOf(e.button.button);
                if (button < 0) break;
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                auto bit = static_cast<uint8_t>(1u << button);
                if (down) buttons |= bit;
                else buttons &= static_cast<uint8_t>(~bit);
                in.changes.push_back({PressChange::Source::Button, button, down, pointer});
                break;
            }
            case SDL_MOUSEWHEEL: in.scroll.y += static_cast<float>(e.wheel.y); break;
            case SDL_KEYDOWN:
                // A held key's auto-repeats are skipped: one press gives one entry.
                if (!e.key.repeat)
                    if (Key k = KeyFromSdl(e.key.keysym.sym); k != Key::None) in.keysDown.push_back(k);
                break;
            case SDL_KEYUP:
                if (Key k = KeyFromSdl(e.key.keysym.sym); k != Key::None) in.keysUp.push_back(k);
                break;
            default: break;
        }
    }
    // Written after the loop, so a frame without events still carries the last known position and
    // buttons.
    in.pointer = pointer;
    in.buttons = buttons;
    return !quit;
}

}  // namespace engine
