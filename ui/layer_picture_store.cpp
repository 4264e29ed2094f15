#include "ui/layer_picture_store.h"

#include <algorithm>
#include <deque>
#include <mutex>

namespace {

struct PictureStore {
    std::mutex lock;
    std::deque<std::unique_ptr<Image16>> kept;
};

PictureStore& Store() {
    static PictureStore store;
    return store;
}

} // namespace

std::unique_ptr<Image16> MakeLayerPicture(uint16_t width, uint16_t height, PixelLayout layout) {
    const size_t pixels = static_cast<size_t>(width) * height;
    if (pixels >= MinKeptLayerPixels) {
        PictureStore& store = Store();
        std::unique_lock guard(store.lock);
        const auto fits = std::find_if(store.kept.begin(), store.kept.end(), [pixels](const auto& picture) {
            return picture->pixels.size() == pixels;
        });
        if (fits != store.kept.end()) {
            std::unique_ptr<Image16> picture = std::move(*fits);
            store.kept.erase(fits);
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
    if (picture == nullptr || picture->pixels.size() < MinKeptLayerPixels) {
        return;
    }
    std::unique_ptr<Image16> dropped;
    PictureStore& store = Store();
    std::lock_guard guard(store.lock);
    if (store.kept.size() >= KeptLayerPictures) {
        // Freed outside the lock, when `dropped` goes.
        dropped = std::move(store.kept.front());
        store.kept.pop_front();
    }
    store.kept.push_back(std::move(picture));
}

void ReleaseKeptLayerPictures() {
    std::deque<std::unique_ptr<Image16>> released;
    PictureStore& store = Store();
    std::lock_guard guard(store.lock);
    released.swap(store.kept);
}
