#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

namespace engine {

/// Base of every engine object that is shared by reference count: nodes, actions,
/// listeners, textures. Objects start with a count of 0 and are deleted when the
/// last RefPtr lets go. Never delete a Ref yourself.
class Ref {
public:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    /// Adds one holder.
    void retain() const noexcept { ++refCount_; }
    /// Drops one holder; deletes the object when none is left.
    void release() const noexcept;
    /// Number of holders right now.
    [[nodiscard]] std::uint32_t referenceCount() const noexcept { return refCount_; }

    /// Number of Ref objects alive in the process (for leak tests).
    [[nodiscard]] static std::int64_t liveCount() noexcept;

private:
    mutable std::uint32_t refCount_ = 0;
};

/// Owning smart pointer for Ref-derived objects. Copying retains, destruction releases.
template <class T>
class RefPtr {
public:
    RefPtr() noexcept = default;
    RefPtr(std::nullptr_t) noexcept {}
    RefPtr(T* p) noexcept : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) noexcept : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) noexcept : RefPtr(static_cast<T*>(o.get())) {}
    ~RefPtr() { if (p_) p_->release(); }

    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }

    [[nodiscard]] T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    operator T*() const noexcept { return p_; }

    void reset() noexcept { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

private:
    T* p_ = nullptr;
};

/// Creates a T held by a RefPtr.
template <class T, class... Args>
RefPtr<T> make(Args&&... args) {
    return RefPtr<T>(new T(std::forward<Args>(args)...));
}

}  // namespace engine
