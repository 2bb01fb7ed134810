#pragma once
// A value or the error text that explains why there is none: how expected failures travel
// through the host without exceptions.

#include <string>
#include <utility>
#include <variant>

namespace velmirano {

/// The failing side of an `Expected`; build it with `fail(text)`.
struct Failure {
    std::string text;
};

inline Failure fail(std::string text) {
    return Failure{std::move(text)};
}

/// Either a `T` or an error text. Converts implicitly from a `T` and from `fail(...)`, so a
/// function returning `Expected<T>` can `return value;` or `return fail("why");`.
template <class T>
class [[nodiscard]] Expected {
  public:
    Expected(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    Expected(Failure f) : v_(std::in_place_index<1>, std::move(f.text)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return std::get<0>(v_); }
    T& value() & { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    const std::string& error() const { return std::get<1>(v_); }

  private:
    std::variant<T, std::string> v_;
};

/// Success without a value, or an error text.
template <>
class [[nodiscard]] Expected<void> {
  public:
    Expected() = default;
    Expected(Failure f) : error_(std::move(f.text)), ok_(false) {}

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const std::string& error() const { return error_; }

  private:
    std::string error_;
    bool ok_ = true;
};

}  // namespace velmirano
