#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace engine {

// A list that keeps up to N elements inside itself and takes a heap block only
// beyond N. Most lists of a template's parts hold a handful of references (a
// crate's pieces, a gate's planks, a card's stars), and a copy of such a
// template made one heap block per list, about a third of the copy's time.
//
// It reads, writes and copies as a field exactly as std::vector does (the same
// JSON array), and offers the part of std::vector's interface the game uses.
// Its elements are contiguous; growing past the room it has moves them, and so
// does moving a list that keeps them in place, so a pointer to an element is
// good only while the list is neither grown nor moved (a component's fields are
// never moved: components stay where they were made).
template <class T, size_t N>
class ShortList {
    static_assert(N > 0 && N < UINT32_MAX, "a short list keeps at least one element in place");

public:
    using value_type = T;
    using size_type = size_t;
    using difference_type = std::ptrdiff_t;
    using reference = T&;
    using const_reference = const T&;
    using pointer = T*;
    using const_pointer = const T*;
    using iterator = T*;
    using const_iterator = const T*;

    ShortList() noexcept {}
    ShortList(std::initializer_list<T> items) { Append(items.begin(), items.end()); }
    template <std::input_iterator It>
    ShortList(It from, It to) {
        Append(from, to);
    }
    ShortList(const ShortList& other) { Append(other.begin(), other.end()); }
    ShortList(ShortList&& other) noexcept(std::is_nothrow_move_constructible_v<T>) { Take(other); }
    ShortList& operator=(const ShortList& other) {
        if (this != &other) {
            clear();
            Append(other.begin(), other.end());
        }
        return *this;
    }
    ShortList& operator=(ShortList&& other) noexcept(std::is_nothrow_move_constructible_v<T>) {
        if (this != &other) {
            Release();
            Take(other);
        }
        return *this;
    }
    ShortList& operator=(std::initializer_list<T> items) {
        clear();
        Append(items.begin(), items.end());
        return *this;
    }
    ~ShortList() { Release(); }

    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    size_t capacity() const { return room; }
    // Whether the elements are kept inside the list (no heap block of its own).
    bool InPlace() const { return first == local.items; }

    T* data() { return first; }
    const T* data() const { return first; }
    T* begin() { return first; }
    T* end() { return first + count; }
    const T* begin() const { return first; }
    const T* end() const { return first + count; }
    const T* cbegin() const { return first; }
    const T* cend() const { return first + count; }
    T& operator[](size_t i) { return first[i]; }
    const T& operator[](size_t i) const { return first[i]; }
    T& at(size_t i) { return first[Checked(i)]; }
    const T& at(size_t i) const { return first[Checked(i)]; }
    T& front() { return first[0]; }
    const T& front() const { return first[0]; }
    T& back() { return first[count - 1]; }
    const T& back() const { return first[count - 1]; }

    void push_back(const T& value) { emplace_back(value); }
    void push_back(T&& value) { emplace_back(std::move(value)); }
    template <class... Args>
    T& emplace_back(Args&&... args) {
        if (count < room) {
            ::new (static_cast<void*>(first + count)) T(std::forward<Args>(args)...);
        } else {
            // Made before growing: the arguments may be elements of this list.
            T made(std::forward<Args>(args)...);
            Grow(count + 1);
            ::new (static_cast<void*>(first + count)) T(std::move(made));
        }
        return first[count++];
    }
    void pop_back() { std::destroy_at(first + --count); }
    T* erase(const T* at) { return erase(at, at + 1); }
    T* erase(const T* from, const T* to) {
        T* gap = first + (from - first);
        T* kept = first + (to - first);
        if (gap == kept) return gap;
        T* last = std::move(kept, end(), gap);
        std::destroy(last, end());
        count = static_cast<uint32_t>(last - first);
        return gap;
    }
    // Keeps the room taken, as std::vector does.
    void clear() {
        std::destroy(begin(), end());
        count = 0;
    }
    void reserve(size_t n) {
        if (n > room) Grow(n);
    }
    void resize(size_t n) {
        if (n <= count) {
            std::destroy(first + n, end());
        } else {
            reserve(n);
            std::uninitialized_value_construct(end(), first + n);
        }
        count = static_cast<uint32_t>(n);
    }

    friend bool operator==(const ShortList& a, const ShortList& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    size_t Checked(size_t i) const {
        if (i >= count) throw std::out_of_range("short list index " + std::to_string(i) + " of " + std::to_string(count));
        return i;
    }
    template <class It>
    void Append(It from, It to) {
        if constexpr (std::forward_iterator<It>) reserve(count + static_cast<size_t>(std::distance(from, to)));
        for (; from != to; ++from) emplace_back(*from);
    }
    void Grow(size_t needed) {
        if (needed >= UINT32_MAX) throw std::length_error("a short list cannot hold that many elements");
        size_t more = std::min<size_t>(std::max<size_t>(needed, size_t{room} * 2), UINT32_MAX - 1);
        T* block = std::allocator<T>().allocate(more);
        std::uninitialized_move(begin(), end(), block);
        std::destroy(begin(), end());
        FreeBlock();
        first = block;
        room = static_cast<uint32_t>(more);
    }
    void FreeBlock() {
        if (!InPlace()) std::allocator<T>().deallocate(first, room);
    }
    // Back to an empty list with its elements in place.
    void Release() {
        clear();
        FreeBlock();
        first = local.items;
        room = N;
    }
    // `other`'s elements, its block taken over if it has one; `other` is left
    // empty. This list is empty and in place.
    void Take(ShortList& other) {
        if (!other.InPlace()) {
            first = other.first;
            room = other.room;
            count = other.count;
            other.first = other.local.items;
            other.room = N;
            other.count = 0;
            return;
        }
        std::uninitialized_move(other.begin(), other.end(), first);
        count = other.count;
        other.clear();
    }

    // Raw room for N elements: only the first `count` are alive while in place.
    union Slots {
        Slots() {}
        ~Slots() {}
        T items[N];
    };

    Slots local;
    T* first = local.items;
    uint32_t count = 0;
    uint32_t room = N;
};

}  // namespace engine
