#pragma once

#include <cstddef>

// The links a list keeps inside its members. The hook remembers which list holds the object, so
// an object can unlink itself and a list never mends another list's ends.
template <class T> struct ListHook {
    T* previous = nullptr;
    T* next = nullptr;
    const void* list = nullptr;
};

// A doubly linked list whose links live in the objects (one ListHook member per list an object can
// be in). An object is in at most one list per hook.
template <class T, ListHook<T> T::*Hook> class IntrusiveList {
  public:
    IntrusiveList() = default;
    IntrusiveList(const IntrusiveList&) = delete;
    IntrusiveList& operator=(const IntrusiveList&) = delete;
    ~IntrusiveList() { Clear(); }

    T* Front() const { return front_; }
    T* Back() const { return back_; }
    size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    bool Contains(const T& object) const { return (object.*Hook).list == this; }
    static bool IsLinked(const T& object) { return (object.*Hook).list != nullptr; }
    static T* Next(const T& object) { return (object.*Hook).next; }
    static T* Previous(const T& object) { return (object.*Hook).previous; }

    // An object still in another list through the same hook leaves that list first.
    void PushFront(T& object) {
        Unlink(object);
        ListHook<T>& hook = object.*Hook;
        hook.next = front_;
        if (front_ != nullptr) {
            (front_->*Hook).previous = &object;
        } else {
            back_ = &object;
        }
        front_ = &object;
        Adopt(hook);
    }

    void PushBack(T& object) {
        Unlink(object);
        ListHook<T>& hook = object.*Hook;
        hook.previous = back_;
        if (back_ != nullptr) {
            (back_->*Hook).next = &object;
        } else {
            front_ = &object;
        }
        back_ = &object;
        Adopt(hook);
    }

    // position must be in this list; otherwise the object goes to the back.
    void InsertBefore(T& position, T& object) {
        if (&position == &object) {
            return;
        }
        if (!Contains(position)) {
            PushBack(object);
            return;
        }
        Unlink(object);
        ListHook<T>& hook = object.*Hook;
        ListHook<T>& after = position.*Hook;
        hook.next = &position;
        hook.previous = after.previous;
        if (after.previous != nullptr) {
            (after.previous->*Hook).next = &object;
        } else {
            front_ = &object;
        }
        after.previous = &object;
        Adopt(hook);
    }

    // Nothing happens for an object that is not in this list.
    void Remove(T& object) {
        ListHook<T>& hook = object.*Hook;
        if (hook.list != this) {
            return;
        }
        if (hook.previous != nullptr) {
            (hook.previous->*Hook).next = hook.next;
        } else {
            front_ = hook.next;
        }
        if (hook.next != nullptr) {
            (hook.next->*Hook).previous = hook.previous;
        } else {
            back_ = hook.previous;
        }
        hook = {};
        --size_;
    }

    // Takes the object out of whichever list holds it through this hook.
    static void Unlink(T& object) {
        if (const void* list = (object.*Hook).list) {
            const_cast<IntrusiveList*>(static_cast<const IntrusiveList*>(list))->Remove(object);
        }
    }

    void Clear() {
        while (front_ != nullptr) {
            Remove(*front_);
        }
    }

    class Iterator {
      public:
        explicit Iterator(T* object) : object_(object) {}
        T& operator*() const { return *object_; }
        T* operator->() const { return object_; }
        Iterator& operator++() {
            object_ = (object_->*Hook).next;
            return *this;
        }
        bool operator==(const Iterator& other) const { return object_ == other.object_; }

      private:
        T* object_;
    };
    Iterator begin() const { return Iterator(front_); }
    Iterator end() const { return Iterator(nullptr); }

  private:
    void Adopt(ListHook<T>& hook) {
        hook.list = this;
        ++size_;
    }

    T* front_ = nullptr;
    T* back_ = nullptr;
    size_t size_ = 0;
};
