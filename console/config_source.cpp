#include "console/config_source.h"

#include <utility>

bool ConfigSource::readBlock() {
    if (ended_) return false;
    const size_t offset = size_ % kBlockSize;
    if (offset == 0) {
        std::unique_ptr<unsigned char[]> block(new unsigned char[kBlockSize]);
        blocks_.push_back(std::move(block));
    }
    const size_t wanted = kBlockSize - offset;
    const size_t read = fread(blocks_.back().get() + offset, 1, wanted, file_);
    // fread comes back short only at the end of the file or on an error, and either ends the file.
    if (read < wanted) ended_ = true;
    size_ += read;
    return read > 0;
}
