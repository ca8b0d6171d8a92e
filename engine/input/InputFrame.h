#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {

#define ENGINE_KEYS(X)                                                                                         \
    X(None) X(Space) X(Enter) X(Escape) X(Tab) X(Backspace) X(Delete) X(LeftArrow) X(RightArrow) X(UpArrow)  \
    X(DownArrow) X(LeftShift) X(RightShift) X(LeftControl) X(RightControl) X(LeftAlt) X(RightAlt) X(A) X(B) \
    X(C) X(D) X(E) X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M) X(N) X(O) X(P) X(Q) X(R) X(S) X(T) X(U) X(V) X(W) \
    X(X) X(Y) X(Z) X(Alpha0) X(Alpha1) X(Alpha2) X(Alpha3) X(Alpha4) X(Alpha5) X(Alpha6) X(Alpha7) X(Alpha8) \
    X(Alpha9) X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11) X(F12) X(BackQuote)

enum class Key : uint16_t {
#define ENGINE_KEY_ENUM(name) name,
    ENGINE_KEYS(ENGINE_KEY_ENUM)
#undef ENGINE_KEY_ENUM
        Count
};

// "Space", "A", "Alpha1", "LeftArrow"...; Key::None for an unknown name.
const char* KeyName(Key key);
Key KeyFromName(std::string_view name);

namespace MouseButton {
constexpr int Left = 0, Right = 1, Middle = 2;
constexpr int Count = 8;  // buttons 0 to 7 are tracked
}

struct TouchPoint {
    int id = 0;
    Vector2 position{0, 0};
    friend bool operator==(const TouchPoint&, const TouchPoint&) = default;
};

// A mouse button or a finger going down or up, where it happened. A quick tap
// is a press and a release inside one frame: both are kept, in order.
struct PressChange {
    enum class Source : uint8_t { Button, Touch };
    Source source = Source::Button;
    int id = 0;  // the mouse button (MouseButton::Left...) or the touch id
    bool down = false;
    Vector2 position{0, 0};
    friend bool operator==(const PressChange&, const PressChange&) = default;
};

// Everything the player did in one frame, as the window's event pump or a
// replay hands it in. Pixels have their origin at the bottom left. `buttons`
// and `touches` say what is held at the end of the frame; `changes` say how it
// got there. A frame that gives only the end state (a test, an old script) is
// read as if each change happened at the end of the frame.
struct InputFrame {
    Vector2 pointer{0, 0};
    uint8_t buttons = 0;  // held at the end of the frame: bit 0 left, 1 right, 2 middle
    std::vector<PressChange> changes;  // every press and release of the frame, in the order they happened
    Vector2 scroll{0, 0};
    std::vector<Key> keysDown;  // in the order they happened
    std::vector<Key> keysUp;
    std::vector<TouchPoint> touches;  // fingers on the screen at the end of the frame

    friend bool operator==(const InputFrame&, const InputFrame&) = default;
};

// Compact JSON: members at their defaults are left out.
nlohmann::json ToJson(const InputFrame& frame);
// Reads a frame written by ToJson; false with `error` naming the problem.
bool FromJson(const nlohmann::json& json, InputFrame& frame, std::string& error);

}  // namespace engine
