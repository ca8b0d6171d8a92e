/*
 * Turns input frames into JSON and back, and keys into their names and back. Reading starts from a
 * default frame, so a member absent from the JSON keeps its default. It is strict: the Read
 * helpers check a value's type and range before converting it, and the first problem ends the
 * parse with a message in `error`. Both directions use one table of key names, generated from the
 * same list as the Key enum.
 */
#include "engine/input/InputFrame.h"

#include <array>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// Expanding ENGINE_KEYS in the enum's own order makes a Key's numeric value its index here:
// Key::Space is 1 and names[1] is "Space".
constexpr std::array<const char*, static_cast<size_t>(Key::Count)> names = {
#define ENGINE_KEY_NAME(name) #name,
    ENGINE_KEYS(ENGINE_KEY_NAME)
#undef ENGINE_KEY_NAME
};

nlohmann::json Pair(const Vector2& v) { return nlohmann::json::array({v.x, v.y}); }

// A number a float holds (a larger one would be undefined behaviour to convert).
bool FitsFloat(const nlohmann::json& v) {
    // The comparison is made in double, before narrowing: 1e39 is a valid double but exceeds the
    // float limit of about 3.4e38, so it is refused. is_number must come first, because
    // get<double> throws on a string.
    return v.is_number() && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max();
}

bool ReadPair(const nlohmann::json& j, const char* what, Vector2& out, std::string& error) {
    if (!j.is_array() || j.size() != 2 || !FitsFloat(j[0]) || !FitsFloat(j[1])) {
        error = std::string("\"") + what + "\" must be two numbers";
        return false;
    }
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

bool ReadMask(const nlohmann::json& j, const char* what, uint8_t& out, std::string& error) {
    // Read as long long so that 256 or -1 is refused instead of wrapping in the uint8_t. A value
    // written as 3.0 is refused too, since JSON parsing stores it as a floating-point number.
    if (!j.is_number_integer() || j.get<long long>() < 0 || j.get<long long>() > 255) {
        error = std::string("\"") + what + "\" must be a whole number from 0 to 255";
        return false;
    }
    out = static_cast<uint8_t>(j.get<int>());
    return true;
}

bool ReadKeys(const nlohmann::json& j, const char* what, std::vector<Key>& out, std::string& error) {
    if (!j.is_array()) {
        error = std::string("\"") + what + "\" must be a list of key names";
        return false;
    }
    out.clear();
    for (const auto& k : j) {
        // Anything that is not a string becomes Key::None and so takes the unknown-key path below.
        // The name "None" ends there as well, because KeyFromName never matches it.
        Key key = k.is_string() ? KeyFromName(k.get<std::string>()) : Key::None;
        if (key == Key::None) {
            error = std::string("unknown key ") + k.dump() + " in \"" + what + "\"";
            return false;
        }
        out.push_back(key);
    }
    return true;
}
}  // namespace

const char* KeyName(Key key) {
    auto i = static_cast<size_t>(key);
    // The bounds check covers Key::Count and any value cast from outside the enum.
    return i < names.size() ? names[i] : "None";
}

Key KeyFromName(std::string_view name) {
    // Starts at 1 to skip "None", so a result of Key::None means only that no real key matched.
    for (size_t i = 1; i < names.size(); ++i)
        if (name == names[i]) return static_cast<Key>(i);
    return Key::None;
}

nlohmann::json ToJson(const InputFrame& f) {
    nlohmann::json j = nlohmann::json::object();
    j["pointer"] = Pair(f.pointer);
    if (f.buttons) j["buttons"] = f.buttons;
    if (f.buttonsPressed) j["pressed"] = f.buttonsPressed;
    if (f.buttonsReleased) j["released"] = f.buttonsReleased;
    if (f.scroll != Vector2(0)) j["scroll"] = Pair(f.scroll);
    auto keys = [](const std::vector<Key>& ks) {
        nlohmann::json a = nlohmann::json::array();
        for (Key k : ks) a.push_back(KeyName(k));
        return a;
    };
    if (!f.keysDown.empty()) j["keysDown"] = keys(f.keysDown);
    if (!f.keysUp.empty()) j["keysUp"] = keys(f.keysUp);
    if (!f.touches.empty()) {
        nlohmann::json a = nlohmann::json::array();
        // Each inner pair starts with a string, so the nested braces build a JSON object rather
        // than an array of arrays.
        for (const auto& t : f.touches) a.push_back({{"id", t.id}, {"position", Pair(t.position)}});
        j["touches"] = a;
    }
    return j;
}

bool FromJson(const nlohmann::json& j, InputFrame& f, std::string& error) {
    // Clears what the caller's frame held before. After a failure the frame keeps the members read
    // up to that point, so use it only when this returns true.
    f = InputFrame{};
    if (!j.is_object()) {
        error = "an input frame must be a JSON object";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const auto& v = it.value();
        bool ok = true;
        if (k == "pointer") ok = ReadPair(v, "pointer", f.pointer, error);
        else if (k == "buttons") ok = ReadMask(v, "buttons", f.buttons, error);
        else if (k == "pressed") ok = ReadMask(v, "pressed", f.buttonsPressed, error);
        else if (k == "released") ok = ReadMask(v, "released", f.buttonsReleased, error);
        else if (k == "scroll") ok = ReadPair(v, "scroll", f.scroll, error);
        else if (k == "keysDown") ok = ReadKeys(v, "keysDown", f.keysDown, error);
        else if (k == "keysUp") ok = ReadKeys(v, "keysUp", f.keysUp, error);
        else if (k == "touches") {
            if (!v.is_array()) {
                error = "\"touches\" must be a list";
                return false;
            }
            for (const auto& t : v) {
                TouchPoint p;
                // The order matters: indexing a const JSON object with a missing key is undefined
                // behaviour, so contains comes before each lookup. The limits are compared as
                // doubles, which hold every int exactly, before get<int> narrows the id.
                if (!t.is_object() || !t.contains("id") || !t["id"].is_number_integer() || !t.contains("position") ||
                    t["id"].get<double>() < std::numeric_limits<int>::min() ||
                    t["id"].get<double>() > std::numeric_limits<int>::max()) {
                    error = "each touch needs a whole-number \"id\" and a \"position\"";
                    return false;
                }
                p.id = t["id"].get<int>();
                if (!ReadPair(t["position"], "position", p.position, error)) return false;
                f.touches.push_back(p);
            }
        } else {
            // Refusing unknown members makes a misspelt name, such as "button" for "buttons", an
            // error instead of input that is silently lost.
            error = "unknown member \"" + k + "\" in an input frame";
            return false;
        }
        if (!ok) return false;
    }
    return true;
}

}  // namespace engine
