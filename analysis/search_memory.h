// Where a search and the ranking take their memory: one allocation function for their tables and
// containers, so that a test can make it fail, and a standard allocator that uses it.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

// Hands out `count` zeroed objects of `size` bytes, or null when the memory is not there; calloc
// unless a test puts a failing one here. Whatever it returns goes back with free.
extern void* (*searchAllocate)(size_t count, size_t size);

// A standard allocator over searchAllocate: a refusal reaches the container as std::bad_alloc.
template <class T>
struct SearchAllocator {
    using value_type = T;

    SearchAllocator() = default;
    template <class U>
    SearchAllocator(const SearchAllocator<U>&) {}

    T* allocate(size_t n) {
        void* p = searchAllocate(n, sizeof(T));
        if (p == nullptr) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t) { free(p); }
};

template <class T, class U>
bool operator==(const SearchAllocator<T>&, const SearchAllocator<U>&) {
    return true;
}
template <class T, class U>
bool operator!=(const SearchAllocator<T>&, const SearchAllocator<U>&) {
    return false;
}
