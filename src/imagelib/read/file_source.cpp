#include "read/file_source.h"

#include "core/error.h"

#include <cerrno>
#include <cstring>
#include <new>

#include <sys/stat.h>

IflSource::~IflSource() {
    if (file != nullptr) std::fclose(file);
}

namespace orvantix::imagelib {

std::unique_ptr<IflSource> openFileSource(const std::string& path) {
    auto source = std::make_unique<IflSource>();
    source->path = path;
    source->file = std::fopen(path.c_str(), "rb");
    if (source->file == nullptr) {
        fail(IFL_ERROR_OPEN, "cannot open " + path + ": " + std::strerror(errno));
        return nullptr;
    }
    struct stat status {};
    if (fstat(fileno(source->file), &status) != 0) {
        fail(IFL_ERROR_OPEN, "cannot open " + path + ": " + std::strerror(errno));
        return nullptr;
    }
    if (S_ISDIR(status.st_mode)) {
        fail(IFL_ERROR_OPEN, "cannot open " + path + ": it is a folder, not a file");
        return nullptr;
    }
    if (!S_ISREG(status.st_mode)) {
        fail(IFL_ERROR_OPEN, "cannot open " + path + ": it is not a regular file");
        return nullptr;
    }
    if (status.st_size > kMaxPictureFileBytes) {
        fail(IFL_ERROR_TOO_LARGE, "cannot open " + path + ": the file is larger than 2 GiB");
        return nullptr;
    }
    source->size = status.st_size;
    return source;
}

bool seekSource(IflSource& source, int64_t offset, int whence) {
    int64_t base = 0;
    if (whence == SEEK_CUR) base = source.position;
    else if (whence == SEEK_END) base = source.size;
    else if (whence != SEEK_SET) return fail(IFL_ERROR_ARGUMENT, "unknown seek origin");
    if (offset < -base || offset > source.size - base)
        return fail(IFL_ERROR_ARGUMENT, "seek outside the file");
    source.position = base + offset;
    return true;
}

bool sourceBytes(IflSource& source, std::span<const uint8_t>& bytes) {
    if (!source.loaded) {
        const auto size = static_cast<std::size_t>(source.size);
        source.content.reset(new (std::nothrow) uint8_t[size == 0 ? 1 : size]);
        if (source.content == nullptr)
            return fail(IFL_ERROR_MEMORY, "not enough memory to read " + source.path);
        if (std::fseek(source.file, 0, SEEK_SET) != 0 ||
            std::fread(source.content.get(), 1, size, source.file) != size)
            return fail(IFL_ERROR_READ, "cannot read " + source.path +
                                            (std::ferror(source.file) ? ": " + std::string(std::strerror(errno))
                                                                      : ": the file became shorter"));
        source.loaded = true;
    }
    bytes = std::span<const uint8_t>(source.content.get(), static_cast<std::size_t>(source.size))
                .subspan(static_cast<std::size_t>(source.position));
    return true;
}

}  // namespace orvantix::imagelib
