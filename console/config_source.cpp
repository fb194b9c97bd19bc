#include "console/config_source.h"

#include <utility>

bool ConfigSource::readBlock() {
    if (!ended_) {
        const size_t offset = size_ % kBlockSize;
        if (offset == 0) {
            std::unique_ptr<unsigned char[]> block(new unsigned char[kBlockSize]);
            blocks_.push_back(std::move(block));
        }
        const size_t wanted = kBlockSize - offset;
        const size_t read = fread(blocks_.back().get() + offset, 1, wanted, file_);
        // fread comes back short only at the end of the file or on an error, and either ends the file;
        // the bytes before an error are good.
        if (read < wanted) {
            ended_ = true;
            readError_ = ferror(file_) != 0;
        }
        size_ += read;
        if (read > 0) return true;
    }
    // The readers want a byte beyond the last one the file gave.
    if (readError_) failed_ = true;
    return false;
}

void ConfigSource::readToEnd() {
    if (ended_ || ftell(file_) >= 0) return;
    char rest[4096];
    while (fread(rest, 1, sizeof rest, file_) == sizeof rest) continue;
}
