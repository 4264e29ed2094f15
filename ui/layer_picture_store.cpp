#include "ui/layer_picture_store.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// Oldest first. Room for a full list is made once, so keeping and handing out pictures never
// allocates: windows open and close all the time.
using KeptPictures = std::vector<std::unique_ptr<Image16>>;

void MakeRoom(KeptPictures& kept, KeptPictures& keptSmall) {
    kept.reserve(KeptLayerPictures);
    keptSmall.reserve(KeptSmallLayerPictures);
}

struct PictureStore {
    PictureStore() { MakeRoom(kept, keptSmall); }

    std::mutex lock;
    KeptPictures kept;
    KeptPictures keptSmall;
};

PictureStore& Store() {
    static PictureStore store;
    return store;
}

// The list a picture of that many pixels is kept in and how many it holds, or null for none.
KeptPictures* ListFor(PictureStore& store, size_t pixels, size_t& capacity) {
    if (pixels >= MinKeptLayerPixels) {
        capacity = KeptLayerPictures;
        return &store.kept;
    }
    if (pixels >= MinKeptSmallLayerPixels) {
        capacity = KeptSmallLayerPictures;
        return &store.keptSmall;
    }
    return nullptr;
}

} // namespace

std::unique_ptr<Image16> MakeLayerPicture(uint16_t width, uint16_t height, PixelLayout layout) {
    const size_t pixels = static_cast<size_t>(width) * height;
    PictureStore& store = Store();
    size_t capacity = 0;
    if (KeptPictures* kept = ListFor(store, pixels, capacity)) {
        std::unique_lock guard(store.lock);
        const auto fits = std::find_if(kept->begin(), kept->end(), [pixels](const auto& picture) {
            return picture->pixels.size() == pixels;
        });
        if (fits != kept->end()) {
            std::unique_ptr<Image16> picture = std::move(*fits);
            kept->erase(fits);
            guard.unlock();
            picture->width = width;
            picture->height = height;
            picture->layout = layout;
            std::fill(picture->pixels.begin(), picture->pixels.end(), uint16_t{0});
            return picture;
        }
    }
    return std::make_unique<Image16>(width, height, layout);
}

void KeepLayerPicture(std::unique_ptr<Image16> picture) {
    if (picture == nullptr) {
        return;
    }
    PictureStore& store = Store();
    size_t capacity = 0;
    KeptPictures* kept = ListFor(store, picture->pixels.size(), capacity);
    if (kept == nullptr) {
        return;
    }
    std::unique_ptr<Image16> dropped;
    std::lock_guard guard(store.lock);
    if (kept->size() >= capacity) {
        // Freed outside the lock, when `dropped` goes.
        dropped = std::move(kept->front());
        kept->erase(kept->begin());
    }
    kept->push_back(std::move(picture));
}

void ReleaseKeptLayerPictures() {
    KeptPictures released, releasedSmall;
    PictureStore& store = Store();
    std::lock_guard guard(store.lock);
    released.swap(store.kept);
    releasedSmall.swap(store.keptSmall);
    MakeRoom(store.kept, store.keptSmall);
}
