/*
 * Tests the reader that cuts configuration text into tokens. TextFile wraps a text, and next()
 * returns its next token, or "<end>" when none is left. readInt and readDouble must give scanf's
 * "%d" and "%lf" results, and they must take the same characters, so the token after a number
 * shows where the reader stopped. A "//" token starts a comment, and skipRestOfLine puts the rest
 * of that line into buf. A token longer than 9999 characters puts the reader into a failed state,
 * which lasts until resetTokenReader.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "console/command_line.h"
#include "console/settings.h"
#include "console/tokens.h"
#include "tests/console/config_text.h"

namespace {

// Space, tab, CR, LF, vertical tab and form feed all separate tokens, and once the text is used up
// every further call returns "<end>".
TEST(Tokens, SplitAtEveryKindOfWhiteSpace) {
    TextFile f("  one\ttwo\r\nthree\vfour\ffive\n\n");
    for (const char* want : {"one", "two", "three", "four", "five", "<end>", "<end>"})
        EXPECT_EQ(f.next(), want);
}

// After "abc" the position is 3, so the line feed is still unread and skipRestOfLine takes just
// that "\n".
TEST(Tokens, TheCharacterAfterATokenIsLeftInTheFile) {
    TextFile f("abc\nrest");
    EXPECT_EQ(f.next(), "abc");
    EXPECT_EQ(f.pos(), 3u);
    skipRestOfLine(f.get());
    EXPECT_STREQ(buf, "\n");
    EXPECT_EQ(f.next(), "rest");
}

struct IntCase {
    const char* text;
    bool ok;
    int value;
    // On success this is the token after the number; on failure it shows how far the failed read
    // got.
    const char* next;  // the token after the number (or, on failure, at the same place)
};

// The table is shared by the file reader test and the command argument test. "10abc" gives 10 and
// leaves "abc", and "12.5" stops at the '.'. Leading zeros do not count towards overflow, so
// "00000000002147483647" is INT_MAX. Out of range values are refused, but all their digits are
// still taken, so after "4294967297x" the next token is "x". A sign with no digit after it is
// taken and then refused: "-x" leaves "x", and "+-1" leaves "-1".
const IntCase intCases[] = {
    {"42 x", true, 42, "x"},
    {" \n\t-7", true, -7, "<end>"},
    {"+8", true, 8, "<end>"},
    {"10abc", true, 10, "abc"},
    {"12.5", true, 12, ".5"},
    {"007", true, 7, "<end>"},
    {"2147483647 z", true, INT_MAX, "z"},
    {"-2147483648 z", true, INT_MIN, "z"},
    {"00000000002147483647 z", true, INT_MAX, "z"},
    {"-00000000002147483648 z", true, INT_MIN, "z"},
    // Beyond the int range: refused, its digits read to their end.
    {"2147483648", false, 0, "<end>"},
    {"+2147483648 z", false, 0, "z"},
    {"4294967297x", false, 0, "x"},
    {"99999999999999999999999999", false, 0, "<end>"},
    {"-99999999999999999999999999", false, 0, "<end>"},
    {"abc", false, 0, "abc"},
    {"//5", false, 0, "//5"},
    {"", false, 0, "<end>"},
    {"   \n", false, 0, "<end>"},
    {"-x", false, 0, "x"},
    {"-0", true, 0, "<end>"},
    {"-2147483649", false, 0, "<end>"},
    {"-2147483649 z", false, 0, "z"},
    {"-", false, 0, "<end>"},
    {"+-1", false, 0, "-1"},
};

TEST(Tokens, IntegersReadAsPercentD) {
    for (const IntCase& c : intCases) {
        SCOPED_TRACE(c.text);
        TextFile f(c.text);
        int v = 0;
        // On failure v is not compared; only the return value and the position after the read are
        // checked.
        EXPECT_EQ(readInt(f.get(), v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
        EXPECT_EQ(f.next(), c.next);
    }
}

// A command's argument converts as the same number in the configuration file does; its tokens
// never begin with white space.
TEST(Tokens, CommandArgumentsConvertAsTheFileReaderDoes) {
    for (const IntCase& c : intCases) {
        // Only the two texts that begin with a space are skipped; "" begins with its terminator
        // and stays in.
        if (c.text[0] == ' ') continue;
        SCOPED_TRACE(c.text);
        int v = 99;
        EXPECT_EQ(parseIntArg(c.text, v), c.ok);
        EXPECT_EQ(v, c.ok ? c.value : 99);  // nothing stored on failure
    }
    int v = 99;
    // A null argument is refused.
    EXPECT_FALSE(parseIntArg(nullptr, v));
}

TEST(Tokens, DecimalsReadAsPercentLf) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {{"0.5", true, 0.5}, {"5e-1", true, 0.5}, {" 100", true, 100},
                 {"-1", true, -1},   {"x1", false, 0},    {"", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextFile f(c.text);
        double v = 0;
        EXPECT_EQ(readDouble(f.get(), v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
}

// Whatever fscanf's "%lf" makes of a text, the reader makes of it too: the same value, and the same
// characters taken, so that the file goes on from the same byte.
TEST(Tokens, DecimalsTakeWhatFscanfTakes) {
    // The texts cover hexadecimal floats, partial exponents, the spellings of inf and nan,
    // overflow and underflow, very long digit runs, embedded NUL bytes, non-ASCII bytes and empty
    // input.
    const std::string texts[] = {"0.5 x",
                                 "0x10END",
                                 "0X1P-2",
                                 "0x1p3",
                                 "0x1p",
                                 "0x1p+ 5",
                                 "0x1.8px",
                                 "0x.p1",
                                 "0xp1",
                                 "0x",
                                 "0x g",
                                 "00x1",
                                 "1e",
                                 "1e ",
                                 "1e+THREADS",
                                 "1e- 2",
                                 "1ex",
                                 "1.e+",
                                 "1e1e1",
                                 "1p3",
                                 "1,5",
                                 "1..2",
                                 "-.e1",
                                 ".",
                                 ".5",
                                 "5.",
                                 "+.5e+1x",
                                 "-0",
                                 "inf",
                                 "INFINITY x",
                                 "infx",
                                 "infinit",
                                 "in",
                                 "nan",
                                 "nan(123)",
                                 "nanx",
                                 "-inf",
                                 "+nan",
                                 "1e99999",
                                 "-1e400",
                                 "1e-400",
                                 "4.9e-324",
                                 "2.4703282292062327e-324",
                                 "0x1.fffffffffffffp1023",
                                 "1" + std::string(400, '0') + " 2",
                                 std::string(10000, '0') + "1 x",
                                 "\v1\f2",
                                 "  \n 0.25\r\nnext",
                                 std::string("1\0 2", 4),
                                 std::string("1e\0", 3),
                                 std::string("\0", 1),
                                 "\xef\xbb\xbf"
                                 "1",
                                 "1\xa0",
                                 "x1",
                                 "",
                                 "   "};
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        std::string copy = text;
        // The C library reads the same bytes from a FILE, and its result is the reference the
        // reader must match.
        FILE* file = openText(copy);
        double wanted = -7;
        // fscanf returns 1 only when it stored a value; -7 marks one that was not stored.
        const bool wantedOk = fscanf(file, "%lf", &wanted) == 1;
        std::string wantedRest;
        // Whatever fscanf left in the file is what the reader must leave as well.
        for (int c; (c = getc(file)) != EOF;) wantedRest += static_cast<char>(c);
        fclose(file);

        TextFile f(text);
        double value = -7;
        EXPECT_EQ(readDouble(f.get(), value), wantedOk);
        // When the read fails, how much it took is not compared.
        if (!wantedOk) continue;
        // Comparing the bytes, not the values, tells -0 from 0 and lets a NaN match a NaN, where
        // EXPECT_EQ on doubles would do neither.
        EXPECT_EQ(memcmp(&value, &wanted, sizeof value), 0) << value << " " << wanted;
        std::string rest;
        for (int c; (c = f.get().get()) != EOF;) rest += static_cast<char>(c);
        EXPECT_EQ(rest, wantedRest);
    }
}

// A line ends only at its LF, so the CR before it is kept in buf as part of the comment, and a
// token such as "//x" starts a comment too.
TEST(Tokens, CommentLinesEndAtTheirLineFeed) {
    TextFile f("// a comment\r\nNEXT //x\nLAST");
    EXPECT_EQ(f.next(), "//");
    skipRestOfLine(f.get());
    EXPECT_STREQ(buf, " a comment\r\n");
    EXPECT_EQ(f.next(), "NEXT");
    EXPECT_EQ(f.next(), "//x");
    skipRestOfLine(f.get());
    EXPECT_EQ(f.next(), "LAST");
}

// With no line feed before the end, buf takes the rest of the text, " words", and the next token
// is "<end>".
TEST(Tokens, ACommentLineAtTheEndOfTheFile) {
    TextFile f("//last words");
    EXPECT_EQ(f.next(), "//last");
    skipRestOfLine(f.get());
    EXPECT_STREQ(buf, " words");
    EXPECT_EQ(f.next(), "<end>");
}

// The tab and the 9998 b's fill buf's 9999 characters, so "TAIL" is left unread and comes back as
// an ordinary token.
TEST(Tokens, ALongCommentLineIsDiscardedOnlyUpTo9999Characters) {
    TextFile g("//\t" + std::string(9998, 'b') + "TAIL\nNEXT");
    EXPECT_EQ(g.next(), "//");
    skipRestOfLine(g.get());
    EXPECT_EQ(strlen(buf), 9999u);
    EXPECT_EQ(g.next(), "TAIL");
    EXPECT_EQ(g.next(), "NEXT");
}

// 9999 characters still fit. The token made of "fits" and "y" is 10000 characters long, so next()
// gives "<end>" and sets tokenTooLong.
TEST(Tokens, ATokenOf9999CharactersFitsAndOneMoreIsRefused) {
    std::string fits(9999, 'x');
    TextFile f(fits + " after");
    EXPECT_EQ(f.next(), fits);
    EXPECT_EQ(f.next(), "after");
    EXPECT_FALSE(tokenTooLong());

    TextFile g("before " + fits + "y 12 after");
    EXPECT_EQ(g.next(), "before");
    EXPECT_EQ(g.next(), "<end>");
    EXPECT_TRUE(tokenTooLong());
    // Every read after it fails, whatever the file holds.
    int v;
    double d;
    EXPECT_FALSE(readInt(g.get(), v));
    EXPECT_FALSE(readDouble(g.get(), d));
    EXPECT_EQ(g.next(), "<end>");
    // While the reader is in this state, configError prints nothing.
    std::string out = captureStdout([] { configError("Error reading %s\n", "something"); });
    EXPECT_EQ(out, "");
    // Clearing the state lets configError print its message again.
    resetTokenReader();
    EXPECT_FALSE(tokenTooLong());
    EXPECT_EQ(captureStdout([] { configError("Error reading %s\n", "something"); }),
              "Error reading something\n");
}

// Each comment line before the record calls the callback once. start ends up just past the last
// comment's LF, as "  // one\n" is 9 bytes and "//two\r\n" is 7, which gives 16.
TEST(Tokens, ARecordStartsAfterItsCommentLines) {
    TextFile f("  // one\n//two\r\n  REC 1");
    size_t start = 99;
    int comments = 0;
    // The callback captures nothing, so it reaches the local count through a static pointer.
    static int* counter;
    counter = &comments;
    ASSERT_TRUE(readRecordStart(f.get(), start, [] { ++*counter; }));
    EXPECT_STREQ(buf, "REC");
    EXPECT_EQ(start, 16u);  // just after the second comment's line feed
    EXPECT_EQ(comments, 2);
    // After refuseRecord, reading starts again from start, so the next token is "REC" once more.
    EXPECT_FALSE(refuseRecord(f.get(), start));
    EXPECT_EQ(f.next(), "REC");

    TextFile g("// only a comment\n");
    EXPECT_FALSE(readRecordStart(g.get(), start));
    // A text with only a comment has no record, and start lies past its 18 bytes.
    EXPECT_EQ(start, 18u);
}

TEST(Tokens, CommentTokens) {
    // A token is a comment only when it begins with two slashes.
    EXPECT_TRUE(isComment("//"));
    EXPECT_TRUE(isComment("//x"));
    EXPECT_FALSE(isComment("/x"));
    EXPECT_FALSE(isComment("/"));
    EXPECT_FALSE(isComment("x//"));
}

}  // namespace
