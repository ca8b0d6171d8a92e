/*
 * Stores a callable of any type behind two function pointers: `invoke` calls it, `manage` moves or
 * destroys it. Emplace chooses between the inline buffer and the heap when the object is built and
 * sets both pointers to match. Moves go through TakeFrom, which leaves the source empty, so one
 * object at a time owns the callable. A null `invoke` means empty; a null `manage` means plain
 * bytes, or nothing, to look after.
 */
#pragma once
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

// A move-only callable that keeps small callables (up to `Capacity` bytes of
// captures) inside itself, so storing a lambda costs no heap allocation.
// Larger callables still work; they are kept on the heap.
template <class Signature, std::size_t Capacity = 48>
class SmallFunction;

template <class R, class... Args, std::size_t Capacity>
class SmallFunction<R(Args...), Capacity> {
public:
    SmallFunction() = default;
    SmallFunction(std::nullptr_t) {}

    // The own type is excluded so that a SmallFunction is never wrapped inside another of the same
    // type.
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, SmallFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    SmallFunction(F&& f) {
        Emplace<D>(std::forward<F>(f));
    }

    SmallFunction(SmallFunction&& other) noexcept { TakeFrom(other); }
    SmallFunction& operator=(SmallFunction&& other) noexcept {
        // Without this test a self-move would destroy the callable before taking it.
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { Reset(); }

    explicit operator bool() const { return invoke != nullptr; }
    // Must not be called while empty: `invoke` is null then and is not tested here.
    R operator()(Args... args) { return invoke(buffer, std::forward<Args>(args)...); }

    // May be called repeatedly: once the pointers are null there is nothing left to destroy.
    void Reset() {
        if (manage) manage(Op::Destroy, buffer, nullptr);
        invoke = nullptr;
        manage = nullptr;
    }

    // True when F is stored without a heap allocation.
    template <class F>
    static constexpr bool StoresInline() {
        // The move must not throw because TakeFrom is noexcept. With the default capacity, 48
        // bytes of pointers fit inline and 56 go to the heap.
        return sizeof(F) <= Capacity && alignof(F) <= alignof(void*) && std::is_nothrow_move_constructible_v<F>;
    }

private:
    enum class Op { MoveTo, Destroy };
    using Invoke = R (*)(void*, Args&&...);
    using Manage = void (*)(Op, void* self, void* destination);

    template <class F, class Arg>
    void Emplace(Arg&& f) {
        if constexpr (StoresInline<F>()) {
            ::new (static_cast<void*>(buffer)) F(std::forward<Arg>(f));
            invoke = [](void* b, Args&&... a) -> R { return (*std::launder(static_cast<F*>(b)))(std::forward<Args>(a)...); };
            // Trivial captures (pointers, numbers) move as bytes and need no clean-up.
            if constexpr (!std::is_trivially_copyable_v<F> || !std::is_trivially_destructible_v<F>) {
                // MoveTo runs on into the destructor, so the source object is already gone when
                // TakeFrom clears its pointers.
                manage = [](Op op, void* self, void* dst) {
                    F* obj = std::launder(static_cast<F*>(self));
                    if (op == Op::MoveTo) ::new (dst) F(std::move(*obj));
                    obj->~F();
                };
            }
        } else {
            F* heap = new F(std::forward<Arg>(f));
            // The buffer holds only the pointer here, copied as bytes in and out.
            std::memcpy(buffer, &heap, sizeof heap);
            invoke = [](void* b, Args&&... a) -> R {
                F* obj;
                std::memcpy(&obj, b, sizeof obj);
                return (*obj)(std::forward<Args>(a)...);
            };
            // A move hands over the pointer and leaves the callable where it is; only Destroy
            // deletes it.
            manage = [](Op op, void* self, void* dst) {
                if (op == Op::MoveTo) {
                    std::memcpy(dst, self, sizeof(F*));
                    return;
                }
                F* obj;
                std::memcpy(&obj, self, sizeof obj);
                delete obj;
            };
        }
    }

    // Expects this object to be empty, since whatever it held is overwritten without being
    // destroyed.
    void TakeFrom(SmallFunction& other) noexcept {
        invoke = other.invoke;
        manage = other.manage;
        // The type is unknown here, so a trivial callable is moved by copying the whole buffer.
        if (manage) manage(Op::MoveTo, other.buffer, buffer);
        else if (invoke) std::memcpy(buffer, other.buffer, Capacity);
        other.invoke = nullptr;
        other.manage = nullptr;
    }

    alignas(void*) unsigned char buffer[Capacity];
    Invoke invoke = nullptr;
    Manage manage = nullptr;
};

}  // namespace engine
