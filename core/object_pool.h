#pragma once

#include "core/live_objects.h"

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

// Objects made in blocks of BlockSize and reused: blocks are never given back while the pool
// lives, and a released object's destructor does not run. Objects are built once by their default
// constructor when their block is made; whoever takes one sets its fields. A live object released
// to the pool leaves the live-object registry, so handles to it fail.
template <class T, size_t BlockSize> class ObjectPool {
  public:
    static constexpr size_t ObjectsPerBlock = BlockSize;

    ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    ~ObjectPool() {
        for (auto& block : blocks_) {
            for (size_t i = 0; i < BlockSize; ++i) {
                block->At(i)->~T();
            }
        }
    }

    // A block that cannot be allocated ends the program through the out-of-memory handler.
    T* Take() {
        if (free_.empty()) {
            AddBlock();
        }
        T* object = free_.back();
        free_.pop_back();
        ++live_;
        if constexpr (std::is_base_of_v<LiveObject, T>) {
            object->RejoinRegistry();
        }
        return object;
    }

    // The object becomes the next one taken.
    void Return(T* object) {
        if constexpr (std::is_base_of_v<LiveObject, T>) {
            object->LeaveRegistry();
        }
        free_.push_back(object);
        --live_;
    }

    bool Owns(const T* object) const {
        for (const auto& block : blocks_) {
            const T* first = block->At(0);
            if (object >= first && object < first + BlockSize) {
                return true;
            }
        }
        return false;
    }

    size_t LiveCount() const { return live_; }
    size_t AllocatedCount() const { return blocks_.size() * BlockSize; }
    size_t FreeCount() const { return free_.size(); }
    size_t BlockCount() const { return blocks_.size(); }

  private:
    struct Block {
        alignas(T) std::byte storage[sizeof(T) * BlockSize];
        T* At(size_t i) { return std::launder(reinterpret_cast<T*>(storage) + i); }
    };

    void AddBlock() {
        auto block = std::make_unique_for_overwrite<Block>();
        for (size_t i = 0; i < BlockSize; ++i) {
            new (block->At(i)) T();
        }
        // Pushed last to first, so that the block's first object is taken first.
        free_.reserve(free_.size() + BlockSize);
        for (size_t i = BlockSize; i-- > 0;) {
            T* object = block->At(i);
            if constexpr (std::is_base_of_v<LiveObject, T>) {
                object->LeaveRegistry();
            }
            free_.push_back(object);
        }
        blocks_.push_back(std::move(block));
    }

    std::vector<std::unique_ptr<Block>> blocks_;
    std::vector<T*> free_;
    size_t live_ = 0;
};
