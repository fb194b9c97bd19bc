// Test helpers: configuration texts as open files, and whole configurations read from a text.
#pragma once

#include <cstdio>
#include <string>

#include "console/config_reader.h"
#include "console/config_source.h"
#include "console/tokens.h"
#include "tests/support/capture.h"

// The text as a file open for reading; the text must outlive the file.
inline FILE* openText(std::string& text) {
    static char none[1];
    return fmemopen(text.empty() ? none : &text[0], text.size(), "r");
}

// A text opened as a file, read by the record readers as the configuration reader reads its file.
class TextFile {
  public:
    explicit TextFile(const std::string& text) : text_(text), file_(openText(text_)), source_(file_) {
        resetTokenReader();
    }
    ~TextFile() { fclose(file_); }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    ConfigSource& get() { return source_; }
    size_t pos() const { return source_.tell(); }

    // The next token, or "<end>" when there is none.
    std::string next() { return readToken(source_) ? std::string(buf) : std::string("<end>"); }

  private:
    std::string text_;
    FILE* file_;
    ConfigSource source_;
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
    std::string bytes = text;
    FILE* file = openText(bytes);
    Loaded result{false, ""};
    result.out = captureStdout([&] { result.ok = loadConfig(file, "config"); });
    fclose(file);
    return result;
}

// The user's PC of most cases: level 10, no attribute bonus (36 attribute points), no gear, no aura.
inline const char* kUserPc = "MO 10 0 1 0 6 6 6 6 6 6 NONE NONE NONE NONE 0\n";

// A configuration with the aura budget 100, the user's PC above, and then the text.
inline std::string withUser(const std::string& rest) {
    return std::string("100\n") + kUserPc + rest;
}
