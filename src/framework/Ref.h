// Object references and arrays that fail the way the game's code expects: using a
// reference to nothing raises NilObjectException and an index outside an array raises
// OutOfBoundsException, both of which reach the unhandled-error report instead of
// crashing the program.
#pragma once

#include "framework/Failure.h"

#include <QList>
#include <memory>

namespace framework {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(std::shared_ptr<T> p) : ptr(std::move(p)) {}
    template <class U>
    Ref(const Ref<U> &other) : ptr(other.shared()) {}

    T *operator->() const
    {
        if (!ptr)
            raiseNilObject();
        return ptr.get();
    }
    T &operator*() const { return *operator->(); }
    T *get() const { return ptr.get(); }
    explicit operator bool() const { return bool(ptr); }
    bool operator==(const Ref &o) const { return ptr == o.ptr; }
    const std::shared_ptr<T> &shared() const { return ptr; }
    void reset() { ptr.reset(); }

private:
    std::shared_ptr<T> ptr;
};

template <class T, class... Args>
Ref<T> makeRef(Args &&...args)
{
    return Ref<T>(std::make_shared<T>(std::forward<Args>(args)...));
}

// A growable array indexed from 0 whose index operator checks its bounds.
template <class T>
class Array : public QList<T> {
public:
    using QList<T>::QList;
    Array() = default;

    T &operator[](qint64 i)
    {
        if (i < 0 || i >= this->size())
            raiseOutOfBounds(i, ubound());
        return QList<T>::operator[](i);
    }
    const T &operator[](qint64 i) const
    {
        if (i < 0 || i >= this->size())
            raiseOutOfBounds(i, ubound());
        return QList<T>::operator[](i);
    }
    qint64 ubound() const { return qint64(this->size()) - 1; }
    void removeAt(qint64 i)
    {
        (void)operator[](i);
        QList<T>::removeAt(i);
    }
};

} // namespace framework
