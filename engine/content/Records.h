#pragma once
// Parameter records (the PrefabData blocks of level objects) as JSON text, from
// the same ENGINE_FIELDS declaration:
//
//   struct PrefabData { float Health = 10; ENGINE_FIELDS(PrefabData, Health) };
//   std::string text = engine::Records::Write(data);   // {\n    "Health": 10.0\n}
//   engine::Records::Overwrite(data, text);
//
// Write gives indented JSON, field names as member names: numbers, true/false,
// enumerations as integers, lists as arrays, nested records and vectors as
// objects ("x", "y", "z"). Overwrite sets every field whose member is present,
// keeps the others, ignores unknown members and does nothing for an empty text;
// malformed text, or a member of the wrong kind or out of range, throws
// RecordError and leaves the record as it was. A record's CheckFields puts right
// values that make no sense, with a warning in the debug log.
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"

namespace engine {

class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Records {
nlohmann::json ToJson(const std::vector<FieldInfo>& fields, const void* record);
std::string Write(const std::vector<FieldInfo>& fields, const void* record);
// The record's own check of its values (see FieldCheck), run after a clean read.
using CheckFn = void (*)(void* record, ReadContext& ctx);
// Reads `text` into `record` (which is changed even when an error is thrown).
void OverwriteInPlace(const std::vector<FieldInfo>& fields, void* record, std::string_view text,
                      CheckFn check = nullptr);

// While one lives, warnings about values put right name this place first (the
// level layout entry whose parameters are being read).
class Place {
public:
    explicit Place(std::string where);
    ~Place();
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;
};

template <class T>
std::string Write(const T& record) {
    return Write(FieldsOf<T>(), &record);
}

template <class T>
void Overwrite(T& record, std::string_view text) {
    if (text.empty()) return;
    T updated = record;  // all or nothing: a bad member leaves the record untouched
    OverwriteInPlace(FieldsOf<T>(), &updated, text,
                     [](void* r, ReadContext& ctx) { CheckFieldsOf(*static_cast<T*>(r), ctx); });
    record = std::move(updated);
}
}  // namespace Records

}  // namespace engine
