#pragma once
// Serialized fields, declared once per type.
//
//   class ContainerController : public engine::Component {
//   public:
//       float health = 10;
//       engine::Ref<engine::Transform> hpRoot;
//       ENGINE_FIELDS(ContainerController, health, hpRoot)
//   };
//
// From that one declaration come the copy made by Instantiate (with references
// into the copied tree remapped), reading and writing content files, and the
// read-only view of the debug console.
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/EnumRange.h"
#include "engine/core/FieldsMacro.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/ShortList.h"
#include "engine/core/TreeCopy.h"

namespace engine {

class GameObject;
class Component;
class Asset;

// Hooks that content loading provides while it reads fields; see engine/content.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    // A reference field names a scene object (a path inside the file) or an asset.
    // Resolution may be deferred until the whole tree exists, so `assign` is
    // called later with the object found (or null when the value is null).
    virtual void ReadReference(const nlohmann::json& value, std::type_index wanted,
                               std::function<void(Object*)> assign) = 0;
    // An asset field names a content path; `assign` receives the loaded asset (or null).
    virtual void ReadAsset(const nlohmann::json& value, std::type_index wanted,
                           std::function<void(std::shared_ptr<Asset>)> assign) = 0;
    // As above, with a test of whether a candidate has the field's type, so that a
    // reference to the wrong kind of object or asset can be reported instead of
    // silently reading as null. Field kinds call these.
    virtual void ReadReferenceOf(const nlohmann::json& value, std::type_index wanted, bool (*)(Object*),
                                 std::function<void(Object*)> assign) {
        ReadReference(value, wanted, std::move(assign));
    }
    virtual void ReadAssetOf(const nlohmann::json& value, std::type_index wanted, bool (*)(const Asset*),
                             std::function<void(std::shared_ptr<Asset>)> assign) {
        ReadAsset(value, wanted, std::move(assign));
    }
    // A value of the wrong kind or out of range.
    virtual void Error(const std::string& message) = 0;
    // A value that reads but makes no sense and has been replaced by a sane one.
    virtual void Warning(const std::string& message) = 0;
    // A member of a nested record that no field takes: content files warn, parameter text ignores it.
    virtual void UnknownMember(const std::string&) {}
    // Current field path, for messages ("health", "parts[2]").
    virtual void PushField(const std::string& name) = 0;
    virtual void PopField() = 0;
};

class WriteContext {
public:
    virtual ~WriteContext() = default;
    virtual nlohmann::json WriteReference(const Object* object) = 0;
    virtual nlohmann::json WriteAsset(const Asset* asset) = 0;
};

// Per-kind operations. Specialise for new field kinds (assets, records...).
template <class T, class Enable = void>
struct FieldTraits;

// The type-erased view of one field kind.
struct FieldOps {
    void (*copy)(void* dst, const void* src);
    void (*remap)(void* value, const Remapper& map);
    void (*read)(void* value, const nlohmann::json& json, ReadContext& ctx);
    nlohmann::json (*write)(const void* value, WriteContext& ctx);
};

template <class V>
const FieldOps* OpsFor() {
    static const FieldOps ops{
        [](void* d, const void* s) { *static_cast<V*>(d) = *static_cast<const V*>(s); },
        [](void* v, const Remapper& m) { FieldTraits<V>::Remap(*static_cast<V*>(v), m); },
        [](void* v, const nlohmann::json& j, ReadContext& c) { FieldTraits<V>::Read(*static_cast<V*>(v), j, c); },
        [](const void* v, WriteContext& c) { return FieldTraits<V>::Write(*static_cast<const V*>(v), c); },
    };
    return &ops;
}

struct FieldInfo {
    const char* name;
    void* (*access)(void* owner);
    const FieldOps* ops;
    bool hasRefs;
};

template <class V>
constexpr bool FieldHasRefs() {
    if constexpr (requires { FieldTraits<V>::HasRefs; }) return FieldTraits<V>::HasRefs;
    return false;
}

// The fields of type Owner (including its bases' declared fields), in order.
template <class Owner>
class FieldList {
public:
    template <auto Member>
    void Add(const char* name) {
        using V = std::remove_cvref_t<decltype(std::declval<Owner&>().*Member)>;
        fields.push_back(FieldInfo{name, &Access<Member>, OpsFor<V>(), FieldHasRefs<V>()});
    }
    std::vector<FieldInfo> fields;

private:
    template <auto Member>
    static void* Access(void* owner) {
        return &(static_cast<Owner*>(owner)->*Member);
    }
};

// A field of a template copy's component: copied from the original's, with its
// references pointing into the copy where the walk has made their target already;
// the others wait for the whole tree (see TreeCopy). A kind with references may
// say how in its traits' CopyInto; one without copies and is remapped afterwards.
template <class V>
void CopyFieldInto(V& dst, const V& src, TreeCopy& copy) {
    if constexpr (!FieldHasRefs<V>()) {
        dst = src;
    } else if constexpr (requires { FieldTraits<V>::CopyInto(dst, src, copy); }) {
        FieldTraits<V>::CopyInto(dst, src, copy);
    } else {
        dst = src;
        copy.Later(&dst, [](void* v, const Remapper& m) { FieldTraits<V>::Remap(*static_cast<V*>(v), m); });
    }
}

// The same declaration walked at compile time: copying every field of a T
// without a call through the field table per field (template copies do this
// for every component they make).
template <class T>
struct CopyEveryField {};
template <class T>
class FieldList<CopyEveryField<T>> {
public:
    FieldList(T& d, const T& s, TreeCopy& c) : dst(d), src(s), copy(c) {}
    template <auto Member>
    void Add(const char*) {
        CopyFieldInto(dst.*Member, src.*Member, copy);
    }

private:
    T& dst;
    const T& src;
    TreeCopy& copy;
};

// A type declares fields when it has ENGINE_FIELDS in its body.
template <class T>
concept HasDeclaredFields = requires(FieldList<T>& f) { T::template DeclareFields<T>(f); };

template <class T>
void CopyDeclaredFields(T& dst, const T& src, TreeCopy& copy) {
    if constexpr (HasDeclaredFields<T>) {
        FieldList<CopyEveryField<T>> list(dst, src, copy);
        T::template DeclareFields<CopyEveryField<T>>(list);
    }
}

template <class T>
const std::vector<FieldInfo>& FieldsOf() {
    static const std::vector<FieldInfo> fields = [] {
        FieldList<T> list;
        if constexpr (HasDeclaredFields<T>) T::template DeclareFields<T>(list);
        return list.fields;
    }();
    return fields;
}

inline bool AnyFieldHasRefs(const std::vector<FieldInfo>& fields) {
    for (const auto& f : fields)
        if (f.hasRefs) return true;
    return false;
}

// Reads every field the JSON object names; unknown members are reported through
// `unknown` so callers can warn (content files) or ignore them (parameter text).
void ReadFields(const std::vector<FieldInfo>& fields, void* owner, const nlohmann::json& object, ReadContext& ctx,
                const std::function<void(const std::string&)>& unknown);
nlohmann::json WriteFields(const std::vector<FieldInfo>& fields, const void* owner, WriteContext& ctx);
void RemapFields(const std::vector<FieldInfo>& fields, void* owner, const Remapper& map);
void CopyFields(const std::vector<FieldInfo>& fields, void* dst, const void* src);

// A type with fields may put right values that read but make no sense (a hit-point
// total of 0) by declaring `void CheckFields(engine::FieldCheck& check)`; it runs
// after the type's fields are read, and every change is a warning naming the field.
class FieldCheck {
public:
    explicit FieldCheck(ReadContext& ctx) : ctx(ctx) {}
    // Not above `bound`: warns and uses `fallback`.
    template <class T>
    void Above(const char* field, T& value, T bound, T fallback) {
        if (value > bound) return;
        Fix(field, "must be above " + Text(bound) + "; " + Text(fallback) + " is used", value, fallback);
    }
    // Outside `low` to `high` (both allowed): warns and uses `fallback`.
    template <class T>
    void Within(const char* field, T& value, T low, T high, T fallback) {
        if (value >= low && value <= high) return;
        Fix(field, "must be from " + Text(low) + " to " + Text(high) + "; " + Text(fallback) + " is used", value,
            fallback);
    }
    // A problem the type found itself (a sound file that does not decode).
    void Warn(const char* field, const std::string& problem) {
        ctx.PushField(field);
        ctx.Warning(problem);
        ctx.PopField();
    }

private:
    template <class T>
    static std::string Text(T v) {
        if constexpr (std::is_floating_point_v<T>) {
            std::string s = std::to_string(v);
            while (s.size() > 1 && s.back() == '0') s.pop_back();
            if (s.back() == '.') s.pop_back();
            return s;
        } else {
            return std::to_string(v);
        }
    }
    template <class T>
    void Fix(const char* field, const std::string& problem, T& value, T fallback) {
        ctx.PushField(field);
        ctx.Warning(Text(value) + " " + problem);
        ctx.PopField();
        value = fallback;
    }
    ReadContext& ctx;
};

template <class T>
void CheckFieldsOf(T& value, ReadContext& ctx) {
    if constexpr (requires(FieldCheck& check) { value.CheckFields(check); }) {
        FieldCheck check(ctx);
        value.CheckFields(check);
    }
}

// ---- Field kinds ---------------------------------------------------------

namespace detail {
// The integer a JSON value holds exactly (an integer, or a float with no fraction
// that fits), or nothing.
std::optional<long long> WholeNumber(const nlohmann::json& j);
// A number as text for messages: 3000000000, 1e+300.
std::string NumberText(double d);
// The shortest decimal text that reads back as the same float (0.1f is written 0.1).
nlohmann::json FloatJson(float v);
bool ReadNumber(const nlohmann::json& j, ReadContext& c, double& out);
bool ReadComponent(const nlohmann::json& j, const char* key, int index, ReadContext& c, float& out);
}  // namespace detail

// Numbers must fit the field: a whole number within the integer type's range, or a
// float a float can hold (converting anything else would be undefined).
template <class T>
bool NumberFits(double d) {
    if (!std::isfinite(d)) return false;
    if constexpr (std::is_integral_v<T>) {
        // Both limits are powers of two, so exact as doubles.
        constexpr double above = static_cast<double>(1ULL << (std::numeric_limits<T>::digits - 1)) * 2.0;
        constexpr double below = std::is_signed_v<T> ? -above : 0.0;
        return d == std::trunc(d) && d >= below && d < above;
    } else if constexpr (std::is_same_v<T, float>) {
        return std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max());
    }
    return true;
}

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void Remap(T&, const Remapper&) {}
    static void Read(T& v, const nlohmann::json& j, ReadContext& c) {
        double d = 0;
        if (!detail::ReadNumber(j, c, d)) return;
        if constexpr (std::is_integral_v<T>) {
            if (d != std::trunc(d)) {
                c.Error("expected a whole number, not " + detail::NumberText(d));
                return;
            }
            if (!NumberFits<T>(d)) {
                c.Error(detail::NumberText(d) + " is out of range (" + std::to_string(std::numeric_limits<T>::min()) +
                        " to " + std::to_string(std::numeric_limits<T>::max()) + ")");
                return;
            }
        } else if (!NumberFits<T>(d)) {
            c.Error(detail::NumberText(d) + " is too large for this field");
            return;
        }
        v = static_cast<T>(d);
    }
    static nlohmann::json Write(const T& v, WriteContext&) {
        if constexpr (std::is_same_v<T, float>) return detail::FloatJson(v);
        else return v;
    }
};

template <>
struct FieldTraits<bool> {
    static void Remap(bool&, const Remapper&) {}
    static void Read(bool& v, const nlohmann::json& j, ReadContext& c) {
        if (j.is_boolean()) v = j.get<bool>();
        else if (j.is_number_integer()) v = j.get<long long>() != 0;
        else c.Error("expected true or false");
    }
    static nlohmann::json Write(const bool& v, WriteContext&) { return v; }
};

// Enumerations are stored as their integer values; a value outside the range
// declared with ENGINE_ENUM_RANGE is an error, never a value the code can index with.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static_assert(requires { EngineEnumBounds(T{}); },
                  "an enumeration read from content needs ENGINE_ENUM_RANGE next to its declaration");
    static void Remap(T&, const Remapper&) {}
    static void Read(T& v, const nlohmann::json& j, ReadContext& c) {
        constexpr EnumBounds bounds = EngineEnumBounds(T{});
        auto n = detail::WholeNumber(j);
        if (!j.is_number() || !n || *n < bounds.first || *n > bounds.last) {
            c.Error(std::string(j.is_number() ? detail::NumberText(j.get<double>()) + " is not a " : "expected a ") +
                    bounds.name + " value (" + std::to_string(bounds.first) + " to " + std::to_string(bounds.last) +
                    ")");
            return;
        }
        v = static_cast<T>(*n);
    }
    static nlohmann::json Write(const T& v, WriteContext&) { return static_cast<long long>(v); }
};

template <>
struct FieldTraits<std::string> {
    static void Remap(std::string&, const Remapper&) {}
    static void Read(std::string& v, const nlohmann::json& j, ReadContext& c) {
        if (j.is_string()) v = j.get<std::string>();
        else c.Error("expected a string");
    }
    static nlohmann::json Write(const std::string& v, WriteContext&) { return v; }
};

// Vectors, quaternions and colours are objects with named members ("x", "y",
// "z", "w" / "r", "g", "b", "a"); arrays of numbers are accepted when reading.
template <class T, int N>
struct VectorLikeTraits {
    static void Remap(T&, const Remapper&) {}
    static float& At(T& v, int i);
    static float At(const T& v, int i);
    static constexpr const char* Keys(int i);
    static void Read(T& v, const nlohmann::json& j, ReadContext& c) {
        if (!j.is_object() && !j.is_array()) {
            c.Error("expected an object with members " + KeyList());
            return;
        }
        if (j.is_array() && j.size() != static_cast<size_t>(N)) {
            c.Error("expected " + std::to_string(N) + " numbers");
            return;
        }
        for (int i = 0; i < N; ++i) detail::ReadComponent(j, Keys(i), i, c, At(v, i));
    }
    static nlohmann::json Write(const T& v, WriteContext&) {
        nlohmann::json o = nlohmann::json::object();
        for (int i = 0; i < N; ++i) o[Keys(i)] = detail::FloatJson(At(v, i));
        return o;
    }
    static std::string KeyList() {
        std::string s;
        for (int i = 0; i < N; ++i) s += std::string(i ? ", " : "") + "\"" + Keys(i) + "\"";
        return s;
    }
};

template <class T, int N>
float& VectorLikeTraits<T, N>::At(T& v, int i) {
    if constexpr (std::is_same_v<T, Color>) return i == 0 ? v.r : i == 1 ? v.g : i == 2 ? v.b : v.a;
    else return v[i];
}
template <class T, int N>
float VectorLikeTraits<T, N>::At(const T& v, int i) {
    return At(const_cast<T&>(v), i);
}
template <class T, int N>
constexpr const char* VectorLikeTraits<T, N>::Keys(int i) {
    if constexpr (std::is_same_v<T, Color>) {
        constexpr const char* k[] = {"r", "g", "b", "a"};
        return k[i];
    } else {
        constexpr const char* k[] = {"x", "y", "z", "w"};
        return k[i];
    }
}

template <> struct FieldTraits<Vector2> : VectorLikeTraits<Vector2, 2> {};
template <> struct FieldTraits<Vector3> : VectorLikeTraits<Vector3, 3> {};
template <> struct FieldTraits<Vector4> : VectorLikeTraits<Vector4, 4> {};
template <> struct FieldTraits<Color> : VectorLikeTraits<Color, 4> {};
template <>
struct FieldTraits<Quaternion> {
    static void Remap(Quaternion&, const Remapper&) {}
    static void Read(Quaternion& q, const nlohmann::json& j, ReadContext& c) {
        if (j.is_object() && j.contains("euler")) {
            Vector3 e{};
            FieldTraits<Vector3>::Read(e, j["euler"], c);
            q = EulerToQuaternion(e);
            return;
        }
        Vector4 v{q.x, q.y, q.z, q.w};
        FieldTraits<Vector4>::Read(v, j, c);
        // A rotation of length zero has no direction; normalising it gives NaN.
        if (!(glm::length(v) > 1e-6f)) {
            c.Error("a rotation cannot be all zeros");
            return;
        }
        q = Quaternion(v.w, v.x, v.y, v.z);
    }
    static nlohmann::json Write(const Quaternion& q, WriteContext& c) {
        return FieldTraits<Vector4>::Write(Vector4{q.x, q.y, q.z, q.w}, c);
    }
};

// Lists are JSON arrays, element by element; std::vector and ShortList read,
// write and copy alike.
template <class List, class T>
struct ListTraits {
    static constexpr bool HasRefs = FieldHasRefs<T>();
    static void Remap(List& v, const Remapper& m) {
        if constexpr (HasRefs)
            for (auto& e : v) FieldTraits<T>::Remap(e, m);
    }
    // Only for elements with references: the elements of `dst` do not move again
    // before the copy is finished, so any of them may wait.
    static void CopyInto(List& dst, const List& src, TreeCopy& copy)
        requires HasRefs
    {
        dst.clear();
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) CopyFieldInto(dst[i], src[i], copy);
    }
    static void Read(List& v, const nlohmann::json& j, ReadContext& c) {
        if (!j.is_array()) {
            c.Error("expected an array");
            return;
        }
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            c.PushField("[" + std::to_string(i) + "]");
            FieldTraits<T>::Read(v[i], j[i], c);
            c.PopField();
        }
    }
    static nlohmann::json Write(const List& v, WriteContext& c) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(FieldTraits<T>::Write(e, c));
        return a;
    }
};

template <class T>
struct FieldTraits<std::vector<T>> : ListTraits<std::vector<T>, T> {};
template <class T, size_t N>
struct FieldTraits<ShortList<T, N>> : ListTraits<ShortList<T, N>, T> {};

template <class T>
struct FieldTraits<std::map<std::string, T>> {
    static constexpr bool HasRefs = FieldHasRefs<T>();
    static void Remap(std::map<std::string, T>& v, const Remapper& m) {
        if constexpr (HasRefs)
            for (auto& [k, e] : v) FieldTraits<T>::Remap(e, m);
    }
    static void Read(std::map<std::string, T>& v, const nlohmann::json& j, ReadContext& c) {
        if (!j.is_object()) {
            c.Error("expected an object (a dictionary)");
            return;
        }
        v.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            c.PushField("[\"" + it.key() + "\"]");
            FieldTraits<T>::Read(v[it.key()], it.value(), c);
            c.PopField();
        }
    }
    static nlohmann::json Write(const std::map<std::string, T>& v, WriteContext& c) {
        nlohmann::json o = nlohmann::json::object();
        for (const auto& [k, e] : v) o[k] = FieldTraits<T>::Write(e, c);
        return o;
    }
};

// Checked references to scene objects and components.
template <class T>
struct FieldTraits<Ref<T>> {
    static constexpr bool HasRefs = true;
    static void Remap(Ref<T>& r, const Remapper& m) {
        if (T* obj = r.Get()) r.Reset(static_cast<T*>(m.Map(obj)));
    }
    static void CopyInto(Ref<T>& dst, const Ref<T>& src, TreeCopy& copy) {
        T* obj = src.Get();
        if (Object* made = obj ? copy.CopyOf(obj) : nullptr) {
            dst.Reset(static_cast<T*>(made));
            return;
        }
        dst = src;  // unset, gone, not reached yet or outside the tree
        if (obj) copy.Later(&dst, [](void* v, const Remapper& m) { Remap(*static_cast<Ref<T>*>(v), m); });
    }
    static void Read(Ref<T>& r, const nlohmann::json& j, ReadContext& c) {
        if (j.is_null()) {
            r.Reset();
            return;
        }
        Ref<T>* target = &r;
        c.ReadReferenceOf(
            j, std::type_index(typeid(T)), [](Object* o) { return dynamic_cast<T*>(o) != nullptr; },
            [target](Object* o) { target->Reset(o ? dynamic_cast<T*>(o) : nullptr); });
    }
    static nlohmann::json Write(const Ref<T>& r, WriteContext& c) { return c.WriteReference(r.Get()); }
};

// Plain records with ENGINE_FIELDS (parameter blocks, nested data).
template <class T>
struct FieldTraits<T, std::enable_if_t<HasDeclaredFields<T> && !std::is_base_of_v<Object, T>>> {
    static constexpr bool HasRefs = true;  // conservative: records may hold references
    static void Remap(T& v, const Remapper& m) { RemapFields(FieldsOf<T>(), &v, m); }
    static void Read(T& v, const nlohmann::json& j, ReadContext& c) {
        if (!j.is_object()) {
            c.Error("expected an object");
            return;
        }
        ReadFields(FieldsOf<T>(), &v, j, c, [&c](const std::string& name) { c.UnknownMember(name); });
        CheckFieldsOf(v, c);
    }
    static nlohmann::json Write(const T& v, WriteContext& c) { return WriteFields(FieldsOf<T>(), &v, c); }
};

}  // namespace engine
