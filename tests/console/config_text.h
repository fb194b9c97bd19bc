// Test helpers: configuration texts as open files, and whole configurations read from a text.
#pragma once

#include <cstdio>
#include <string>

#include "console/config_reader.h"
#include "console/tokens.h"
#include "tests/support/capture.h"

// A text opened as a file with byte positions, as the record readers need.
class TextFile {
  public:
    explicit TextFile(const std::string& text) : text_(text) {
        static char none[1];
        file_ = fmemopen(text_.empty() ? none : &text_[0], text_.size(), "r");
        resetTokenReader();
    }
    ~TextFile() { fclose(file_); }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    FILE* get() const { return file_; }
    long pos() const { return ftell(file_); }

    // The next token, or "<end>" when there is none.
    std::string next() const { return readToken(file_) ? std::string(buf) : std::string("<end>"); }

  private:
    std::string text_;
    FILE* file_;
};

// What reading a whole configuration gave: whether it was accepted, and what it printed.
struct Loaded {
    bool ok;
    std::string out;
};

// A case of the readers' tables: the text read, whether it is accepted and what reading it prints.
struct TextCase {
    std::string text;
    bool ok;
    std::string out;
};

// Reads the text as a configuration, every setting and configuration global reset first.
inline Loaded loadText(const std::string& text) {
    resetConfig();
    TextFile file(text);
    Loaded result{false, ""};
    result.out = captureStdout([&] { result.ok = loadConfig(file.get()); });
    return result;
}

// The user's PC of most cases: level 10, no attribute bonus (36 attribute points), no gear, no aura.
inline const char* kUserPc = "MO 10 0 1 0 6 6 6 6 6 6 NONE NONE NONE NONE 0\n";

// A configuration with the aura budget 100, the user's PC above, and then the text.
inline std::string withUser(const std::string& rest) {
    return std::string("100\n") + kUserPc + rest;
}
