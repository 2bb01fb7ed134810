#pragma once
// A value or the reason there is none: how a use-case answers an expected failure.

#include <utility>
#include <variant>

namespace velmirano::app {

/// The failure side of a `Result`, kept apart so a Result whose two sides are alike still knows
/// which one it holds.
template <class E>
struct Failed {
    E error;
};

template <class E>
Failed<E> fail(E error) {
    return {std::move(error)};
}

template <class T, class E>
class Result {
  public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    template <class F>
    Result(Failed<F> failed) : state_(std::in_place_index<1>, std::move(failed.error)) {}

    bool has_value() const { return state_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() { return std::get<0>(state_); }
    const T& value() const { return std::get<0>(state_); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    const E& error() const { return std::get<1>(state_); }

  private:
    std::variant<T, E> state_;
};

}  // namespace velmirano::app
