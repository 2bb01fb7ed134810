#pragma once
// Owning references to GObjects: one unref per ref, whatever path a function leaves by.

#include <glib-object.h>

#include <utility>

namespace velmirano::shell::gtk {

template <class T>
class GObjectPtr {
  public:
    GObjectPtr() = default;
    /// Takes over a reference the caller already owns (a `_new` result).
    explicit GObjectPtr(T* owned) : p_(owned) {}
    GObjectPtr(const GObjectPtr& o) : p_(o.p_) {
        if (p_) g_object_ref(p_);
    }
    GObjectPtr(GObjectPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    GObjectPtr& operator=(GObjectPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~GObjectPtr() {
        if (p_) g_object_unref(p_);
    }

    /// Adds a reference to an object the caller does not own.
    static GObjectPtr ref(T* borrowed) {
        if (borrowed) g_object_ref(borrowed);
        return GObjectPtr(borrowed);
    }

    T* get() const { return p_; }
    /// Gives the reference up without releasing it: the object is left to the process's end.
    [[nodiscard]] T* release() { return std::exchange(p_, nullptr); }
    explicit operator bool() const { return p_ != nullptr; }

  private:
    T* p_ = nullptr;
};

}  // namespace velmirano::shell::gtk
