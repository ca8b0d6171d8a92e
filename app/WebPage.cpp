// What the page around the browser build can ask the game (the browser check
// reads the stored progress through it). Nothing of it exists on the desktop.
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <string>

#include "engine/settings/Settings.h"

extern "C" {

// The stored settings and progress as JSON, with how they are kept ("saved"
// when the store is on the page's persistent folder).
EMSCRIPTEN_KEEPALIVE const char* BombtrailStoredSettings() {
    static std::string text;
    const auto& store = engine::Settings::Store();
    nlohmann::json answer = {{"saved", store.IsPersistent()},
                             {"problem", store.Problem()},
                             {"values", store.Snapshot()}};
    text = answer.dump();
    return text.c_str();
}
}
#endif
