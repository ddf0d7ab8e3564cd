// A move-only array on the heap whose elements are left uninitialised: the
// terrain's arrays run to hundreds of megabytes, which value-initialising
// would touch once more before they are filled. Running out of memory is a
// returned failure, never an exception.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

template <typename T>
class HeapArray {
    // Elements are made by malloc and filled by assignment, never constructed.
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    HeapArray() = default;
    HeapArray(const HeapArray&) = delete;
    HeapArray& operator=(const HeapArray&) = delete;
    HeapArray(HeapArray&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    HeapArray& operator=(HeapArray&& other) noexcept {
        if (this != &other) {
            std::free(data_);
            data_ = std::exchange(other.data_, nullptr);
            size_ = std::exchange(other.size_, 0);
        }
        return *this;
    }
    ~HeapArray() { std::free(data_); }

    // Frees what is held, then holds count uninitialised elements. An array
    // of none still exists (not empty()), as a mesh without faces has its
    // faces. Returns false, holding nothing, when memory runs out.
    bool Allocate(std::size_t count) {
        Reset();
        if (count > SIZE_MAX / sizeof(T)) return false;
        data_ = static_cast<T*>(std::malloc(count > 0 ? count * sizeof(T) : 1));
        if (data_ == nullptr) return false;
        size_ = count;
        return true;
    }

    // Frees what is held, then holds a copy of count elements. Returns false,
    // holding nothing, when memory runs out.
    bool Assign(const T* elements, std::size_t count) {
        if (!Allocate(count)) return false;
        if (count > 0) std::memcpy(data_, elements, count * sizeof(T));
        return true;
    }

    // Frees what is held, then takes count elements that malloc made.
    void Adopt(T* elements, std::size_t count) {
        Reset();
        data_ = elements;
        size_ = elements != nullptr ? count : 0;
    }

    // Frees what is held; the array is then empty.
    void Reset() {
        std::free(data_);
        data_ = nullptr;
        size_ = 0;
    }

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return size_; }
    // True when nothing is held.
    bool empty() const { return data_ == nullptr; }
    explicit operator bool() const { return data_ != nullptr; }
    bool operator==(std::nullptr_t) const { return data_ == nullptr; }

    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

private:
    T* data_ = nullptr;
    std::size_t size_ = 0;
};
