/*
 * Moves field values between objects and JSON, or from one object to another, through tables of
 * type-erased fields. Each entry turns the owner pointer into a field's address and hands it to
 * the operations for that field's type, so the owner must really be of the type the table was
 * built for. The detail helpers convert and check numbers for those operations, and leave the
 * target untouched when they refuse a value.
 */
#include "engine/core/Fields.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <version>

namespace engine {

void ReadFields(const std::vector<FieldInfo>& fields, void* owner, const nlohmann::json& object, ReadContext& ctx,
                const std::function<void(const std::string&)>& unknown) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const FieldInfo* field = nullptr;
        // The scan doesn't stop at a match, so when two fields share a name the later one takes
        // the value, which is also the one WriteFields keeps.
        for (const auto& f : fields)
            if (it.key() == f.name) field = &f;
        if (!field) {
            unknown(it.key());
            continue;
        }
        ctx.PushField(field->name);
        field->ops->read(field->access(owner), it.value(), ctx);
        ctx.PopField();
    }
}

nlohmann::json WriteFields(const std::vector<FieldInfo>& fields, const void* owner, WriteContext& ctx) {
    nlohmann::json o = nlohmann::json::object();
    for (const auto& f : fields) o[f.name] = f.ops->write(f.access(const_cast<void*>(owner)), ctx);
    return o;
}

void RemapFields(const std::vector<FieldInfo>& fields, void* owner, const Remapper& map) {
    // Fields without references skip the indirect call, as their remap would do nothing.
    for (const auto& f : fields)
        if (f.hasRefs) f.ops->remap(f.access(owner), map);
}

void CopyFields(const std::vector<FieldInfo>& fields, void* dst, const void* src) {
    for (const auto& f : fields) f.ops->copy(f.access(dst), f.access(const_cast<void*>(src)));
}

namespace detail {

nlohmann::json FloatJson(float v) {
    // JSON has no NaN or infinity; these skip the digit conversion and the library dumps them as
    // null.
    if (!std::isfinite(v)) return static_cast<double>(v);
#if defined(__cpp_lib_to_chars)
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    // Widening alone would turn 0.1f into 0.10000000149011612; reading back its shortest digits
    // gives 0.1.
    double d = v;
    if (ec == std::errc()) std::from_chars(buf, end, d);
    return d;
#else
    // The browser build's C++ library has no floating-point to_chars; fmt
    // writes the same shortest digits that read back as this float.
    return std::strtod(fmt::format("{}", v).c_str(), nullptr);
#endif
}

std::optional<long long> WholeNumber(const nlohmann::json& j) {
    // Tested first because is_number_integer is also true for unsigned values, and 2^63 would then
    // wrap to a negative number.
    if (j.is_number_unsigned()) {
        auto u = j.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return std::nullopt;
        return static_cast<long long>(u);
    }
    if (j.is_number_integer()) return j.get<long long>();
    if (!j.is_number_float()) return std::nullopt;
    double d = j.get<double>();
    if (!NumberFits<long long>(d)) return std::nullopt;
    return static_cast<long long>(d);
}

std::string NumberText(double d) {
    // Below 1e15 the cast is exact and fits, so 3e9 prints as 3000000000 with no exponent.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
    return fmt::format("{}", d);  // the shortest digits that read back as d
}

bool ReadNumber(const nlohmann::json& j, ReadContext& c, double& out) {
    if (!j.is_number()) {
        c.Error("expected a number");
        return false;
    }
    out = j.get<double>();
    return true;
}

bool ReadComponent(const nlohmann::json& j, const char* key, int index, ReadContext& c, float& out) {
    const nlohmann::json* v = nullptr;
    // This index has no bounds check: the caller must already have matched the array's length.
    if (j.is_array()) v = &j[static_cast<size_t>(index)];
    else if (j.contains(key)) v = &j[key];
    if (!v) return false;  // absent members keep their values
    if (!v->is_number()) {
        c.Error(std::string("member \"") + key + "\" must be a number");
        return false;
    }
    double d = v->get<double>();
    if (!NumberFits<float>(d)) {
        c.Error(std::string("member \"") + key + "\" is " + NumberText(d) + ", too large for a float");
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

}  // namespace detail
}  // namespace engine
