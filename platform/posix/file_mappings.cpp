/*
 * Maps files into memory, either an existing file for reading or a file of a given size for shared
 * writing. Both Open methods first close what the object held, and set data_ and size_ only once
 * mmap has succeeded, so Close can go by data_ and a failed Open leaves nothing mapped. The reader
 * needs no descriptor once mapped; the writer keeps its own until Close.
 */
#include "platform/files.h"
#include "platform/outside_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int descriptor = -1;
    do {
        descriptor = open(path, flags, mode);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

} // namespace

ReadOnlyMapping::Result ReadOnlyMapping::Open(const std::string& path, uint64_t sizeLimit) {
    Close();
    OutsideFile file = OutsideFile::Open(path, {sizeLimit, FileAccess::Read, true});
    lastError_ = file.Error();
    switch (file.Refusal()) {
    case FileRefusal::None:
        break;
    case FileRefusal::NotRegularFile:
        return Result::NotRegularFile;
    case FileRefusal::TooLarge:
        return Result::TooLarge;
    case FileRefusal::Missing:
    case FileRefusal::Unreadable:
        return lastError_ == ENOMEM ? Result::OutOfMemory : Result::OpenFailed;
    }
    // The size comes from the same descriptor that is mapped, so the two always agree.
    if (file.Size() == 0) {
        return Result::Empty;
    }
    const size_t size = static_cast<size_t>(file.Size());
    // The mapping stays valid after the file object closes its descriptor at the end of this
    // method.
    void* view = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.Descriptor(), 0);
    lastError_ = view == MAP_FAILED ? errno : 0;
    if (view == MAP_FAILED) {
        return lastError_ == ENOMEM ? Result::OutOfMemory : Result::MapFailed;
    }
    // The hint tells the kernel that reads will be scattered, so reading ahead would fetch pages
    // nobody wants.
    madvise(view, size, MADV_RANDOM);
    data_ = static_cast<const uint8_t*>(view);
    size_ = size;
    return Result::Mapped;
}

void ReadOnlyMapping::Close() {
    if (data_ != nullptr) {
        munmap(const_cast<uint8_t*>(data_), size_);
        data_ = nullptr;
        size_ = 0;
    }
}

WritableMapping::Result WritableMapping::Open(const std::string& path, size_t size, Creation creation) {
    Close();
    int flags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW;
    if (creation == Creation::FreshPrivate) {
        // unlink removes a link itself, never its target; the exclusive create then refuses
        // anything that appears in between.
        unlink(path.c_str());
        flags |= O_EXCL;
    }
    const int descriptor = OpenRetrying(path.c_str(), flags, 0600);
    if (descriptor < 0) {
        lastError_ = errno;
        return lastError_ == ENOMEM ? Result::OutOfMemory : Result::OpenFailed;
    }
    struct stat info {};
    // Asked of the open descriptor, so the answer is about the very file that is then sized and
    // mapped.
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        lastError_ = EINVAL;
        close(descriptor);
        return Result::OpenFailed;
    }
    // A fixed size: the new space reads as zeros without writing them.
    if (ftruncate(descriptor, static_cast<off_t>(size)) != 0) {
        lastError_ = errno;
        close(descriptor);
        return Result::SizeFailed;
    }
    // mmap refuses a length of zero, so size 0 takes the failure path directly and reports EINVAL.
    // MAP_SHARED carries writes through to the file.
    void* view =
        size == 0 ? MAP_FAILED : mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    if (view == MAP_FAILED) {
        lastError_ = size == 0 ? EINVAL : errno;
        close(descriptor);
        return lastError_ == ENOMEM ? Result::OutOfMemory : Result::MapFailed;
    }
    data_ = static_cast<uint8_t*>(view);
    size_ = size;
    descriptor_ = descriptor;
    lastError_ = 0;
    return Result::Mapped;
}

// MS_SYNC makes the call wait until the changed pages are written out.
void WritableMapping::Flush() {
    if (data_ != nullptr) {
        msync(data_, size_, MS_SYNC);
    }
}

// The flush comes before munmap because msync needs the range still mapped. Resetting the fields
// makes a second Close do nothing.
void WritableMapping::Close() {
    if (data_ != nullptr) {
        Flush();
        munmap(data_, size_);
        data_ = nullptr;
        size_ = 0;
    }
    if (descriptor_ >= 0) {
        close(descriptor_);
        descriptor_ = -1;
    }
}

} // namespace platform
