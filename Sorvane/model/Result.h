#pragma once

#include <cassert>
#include <utility>
#include <variant>

// A value or a typed error. Operations that can fail return this instead of throwing across
// Qt's event boundaries or filling out-parameters.
template<typename T, typename E> class [[nodiscard]] Result {
public:
    Result(T value)
        : m_storage(std::in_place_index<0>, std::move(value))
    {
    }
    Result(E error)
        : m_storage(std::in_place_index<1>, std::move(error))
    {
    }

    bool hasValue() const { return m_storage.index() == 0; }
    explicit operator bool() const { return hasValue(); }

    T& value() &
    {
        assert(hasValue());
        return std::get<0>(m_storage);
    }
    const T& value() const&
    {
        assert(hasValue());
        return std::get<0>(m_storage);
    }
    T&& value() &&
    {
        assert(hasValue());
        return std::get<0>(std::move(m_storage));
    }
    const E& error() const
    {
        assert(!hasValue());
        return std::get<1>(m_storage);
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

private:
    std::variant<T, E> m_storage;
};

// For operations that return nothing on success.
struct Success { };

template<typename E> using Status = Result<Success, E>;
