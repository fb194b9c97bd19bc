// The bytes of the configuration file as its readers go through them. Every byte read from the file is
// kept, so a record reader can go back to where its record began whatever the file is: a file on disk,
// a pipe, a FIFO or a terminal all read the same. The file is read as far as the readers ask, in blocks,
// so a device that never ends is read no further than the first token that fails. The bytes take one
// byte of memory each, and their blocks are allocated as the file is read.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <vector>

class ConfigSource {
  public:
    // Reads the open file from where it stands; the file stays the caller's to close.
    explicit ConfigSource(FILE* file) : file_(file) {}

    // The next byte (0..255), or EOF at the end of the file. A read error ends the file there, and
    // failed then tells the two apart. A file that has ended is not read again: on a terminal the end
    // is a Ctrl-D, and what is typed after it is the next reader's.
    int get() {
        if (pos_ == size_ && !readBlock()) return EOF;
        const unsigned char c = blocks_[pos_ / kBlockSize][pos_ % kBlockSize];
        ++pos_;
        return c;
    }

    // Gives back the byte that get returned last, to be read again; EOF gives nothing back.
    void putBack(int c) {
        if (c != EOF) --pos_;
    }

    // The count of bytes taken so far: the position of the next byte.
    size_t tell() const { return pos_; }

    // Goes back to a position that tell gave.
    void seek(size_t pos) { pos_ = pos; }

    // True once get has returned EOF where the file could not be read: what the file holds from there
    // on is unknown. A read error beyond the last byte the readers asked for goes unnoticed.
    bool failed() const { return failed_; }

    // Reads the rest of a pipe, a FIFO or a terminal and drops it, unless the file has ended already;
    // a file that can seek is left where it is.
    void readToEnd();

  private:
    static constexpr size_t kBlockSize = 65536;

    // Appends the next block of the file; false when the file has ended.
    bool readBlock();

    FILE* file_;
    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
    size_t size_ = 0;  // bytes read from the file
    size_t pos_ = 0;
    bool ended_ = false;
    bool readError_ = false;  // the file ended in a read error
    bool failed_ = false;
};
