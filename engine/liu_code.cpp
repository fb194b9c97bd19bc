#include "engine/liu_code.h"

#include <cstdio>
#include <cstring>

#include "engine/number_text.h"

namespace {

constexpr int decimalDigits(int n) {
    return n < 10 ? 1 : 1 + decimalDigits(n / 10);
}

// The fields follow one another without gaps, their groups fill the text, every known value is
// below the unknown one, every stored value but the unknown one is written with the group's digits,
// and together they make the 30-bit all-unknown code.
constexpr bool fieldTableHolds() {
    int shift = 0;
    int digits = 0;
    int allUnknown = 0;
    for (const LiuField& f : liuFields) {
        if (f.shift != shift || f.count > liuUnknown(f)) return false;
        if (decimalDigits(f.base) != f.digits || decimalDigits(f.base + liuUnknown(f) - 1) != f.digits)
            return false;
        shift += f.bits;
        digits += f.digits;
        allUnknown |= liuUnknown(f) << f.shift;
    }
    return shift == 30 && digits == kLiuTextLength && allUnknown == kLiuUnknownCode;
}
static_assert(fieldTableHolds(), "the LIU field table packs the text form into 30 bits");

// One group of the text form into its stored value: all "?", or digits alone naming a known value.
bool parseGroup(const char* text, const LiuField& f, int& value) {
    int questions = 0;
    for (int i = 0; i < f.digits; ++i)
        if (text[i] == '?') ++questions;
    if (questions == f.digits) {
        value = liuUnknown(f);
        return true;
    }
    int number = 0;
    if (!digitsUpTo(text, static_cast<size_t>(f.digits), f.base + f.count - 1, number) || number < f.base)
        return false;
    value = number - f.base;
    return true;
}

}  // namespace

bool parseLiuCode(const char* text, int& code) {
    if (strlen(text) != kLiuTextLength) return false;
    int packed = 0;
    for (const LiuField& f : liuFields) {
        int value;
        if (!parseGroup(text, f, value)) return false;
        packed |= value << f.shift;
        text += f.digits;
    }
    code = packed;
    return true;
}

void formatLiuCode(int code, char (&text)[kLiuTextLength + 1]) {
    char* out = text;
    for (int field = 0; field < kLiuFieldCount; ++field) {
        const LiuField& f = liuFields[field];
        const int value = liuFieldValue(code, field);
        if (value == liuUnknown(f)) {
            for (int i = 0; i < f.digits; ++i) *out++ = '?';
        } else {
            out += snprintf(out, static_cast<size_t>(text + sizeof text - out), "%d", f.base + value);
        }
    }
    *out = '\0';
}
