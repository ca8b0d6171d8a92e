/*
 * Turns a list of member names into a static template that calls Add once per name on the
 * FieldList it is given, so one declaration serves both the runtime table and the compile-time
 * copy. The list is walked by a macro that defers its own next call to a later rescan.
 */
#pragma once
// ENGINE_FIELDS(Type, a, b, c) declares the serialized fields of Type in order.
// ENGINE_FIELDS_WITH_BASE(Type, Base, a, b) first lists Base's fields.

#define ENGINE_PP_PARENS ()
// Four levels of four give 256 uses of EXPAND1, which bounds how long a list can unroll.
#define ENGINE_PP_EXPAND(...) ENGINE_PP_EXPAND4(ENGINE_PP_EXPAND4(ENGINE_PP_EXPAND4(ENGINE_PP_EXPAND4(__VA_ARGS__))))
#define ENGINE_PP_EXPAND4(...) ENGINE_PP_EXPAND3(ENGINE_PP_EXPAND3(ENGINE_PP_EXPAND3(ENGINE_PP_EXPAND3(__VA_ARGS__))))
#define ENGINE_PP_EXPAND3(...) ENGINE_PP_EXPAND2(ENGINE_PP_EXPAND2(ENGINE_PP_EXPAND2(ENGINE_PP_EXPAND2(__VA_ARGS__))))
#define ENGINE_PP_EXPAND2(...) ENGINE_PP_EXPAND1(ENGINE_PP_EXPAND1(ENGINE_PP_EXPAND1(ENGINE_PP_EXPAND1(__VA_ARGS__))))
#define ENGINE_PP_EXPAND1(...) __VA_ARGS__

#define ENGINE_PP_FOR_EACH(macro, ...) __VA_OPT__(ENGINE_PP_EXPAND(ENGINE_PP_FOR_EACH_HELPER(macro, __VA_ARGS__)))
// A direct self-call would not expand. For (a, b) one scan leaves macro(a) AGAIN ()(macro, b), and
// the next takes b.
#define ENGINE_PP_FOR_EACH_HELPER(macro, a1, ...) \
    macro(a1) __VA_OPT__(ENGINE_PP_FOR_EACH_AGAIN ENGINE_PP_PARENS(macro, __VA_ARGS__))
#define ENGINE_PP_FOR_EACH_AGAIN() ENGINE_PP_FOR_EACH_HELPER

// The member's name becomes its JSON key, so renaming it changes the content format.
#define ENGINE_FIELD_ADD(name) f.template Add<&EngineFieldSelf::name>(#name);

#define ENGINE_FIELDS(Type, ...)                                        \
    using EngineFieldSelf = Type;                                       \
    template <class EngineOwner>                                        \
    static void DeclareFields([[maybe_unused]] ::engine::FieldList<EngineOwner>& f) { \
        ENGINE_PP_FOR_EACH(ENGINE_FIELD_ADD, __VA_ARGS__)               \
    }

// Base adds its members under the derived EngineOwner, so access starts from the whole object.
#define ENGINE_FIELDS_WITH_BASE(Type, Base, ...)                        \
    using EngineFieldSelf = Type;                                       \
    template <class EngineOwner>                                        \
    static void DeclareFields([[maybe_unused]] ::engine::FieldList<EngineOwner>& f) { \
        Base::template DeclareFields<EngineOwner>(f);                   \
        ENGINE_PP_FOR_EACH(ENGINE_FIELD_ADD, __VA_ARGS__)               \
    }
