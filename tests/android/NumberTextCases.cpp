// NumberText's strict reading of numbers against a table of texts. A program of its own, without
// GoogleTest, so that the same table also runs built against LLVM's standard library, where
// NumberText reads doubles another way (the Android NDK's has no floating-point from_chars).
// Prints each case that fails and "N passed, N failed"; exits 1 on a failure.
#include <cstdint>
#include <cstdio>
#include <string>

#include "NumberText.h"

namespace {
struct DoubleCase {
    const char* text;
    bool read;
    double value;
};

struct IntegerCase {
    const char* text;
    bool read;
    std::int64_t value;
};

int passed = 0;
int failed = 0;

void Expect(bool holds, const std::string& what) {
    if (holds) {
        ++passed;
        return;
    }
    ++failed;
    std::printf("FAILED: %s\n", what.c_str());
}
}  // namespace

int main() {
    const DoubleCase doubles[] = {
        {"0.5", true, 0.5}, {"-3", true, -3}, {"1e-2", true, 0.01}, {"2.5E+3", true, 2500}, {".25", true, 0.25},
        {"1.", true, 1}, {"00.5", true, 0.5}, {"0.016666666666666666", true, 1.0 / 60},
        {"0.1", true, 0.1}, {"1e-320", true, 1e-320},  // a subnormal number is still a number
        {"", false, 0}, {"+1", false, 0}, {" 1", false, 0}, {"1 ", false, 0}, {"5x", false, 0}, {"0x10", false, 0},
        {"1e", false, 0}, {"1e+", false, 0}, {"-", false, 0}, {".", false, 0}, {"-.", false, 0}, {"1..2", false, 0},
        {"--1", false, 0}, {"inf", false, 0}, {"-infinity", false, 0}, {"nan", false, 0}, {"1e400", false, 0},
        {"1e-400", false, 0}, {"1,5", false, 0},
    };
    for (const DoubleCase& c : doubles) {
        double value = -12345;
        const bool read = NumberText::ToDouble(c.text, value);
        Expect(read == c.read, std::string("ToDouble(\"") + c.text + "\") " + (read ? "read" : "refused"));
        if (read && c.read) Expect(value == c.value, std::string("ToDouble(\"") + c.text + "\") = " + std::to_string(value));
        if (!read) Expect(value == -12345, std::string("ToDouble(\"") + c.text + "\") changed its result when refusing");
    }

    const IntegerCase integers[] = {
        {"42", true, 42}, {"-7", true, -7}, {"9223372036854775807", true, INT64_MAX},
        {"9223372036854775808", false, 0}, {"+1", false, 0}, {"1.5", false, 0}, {"", false, 0}, {"1e3", false, 0},
    };
    for (const IntegerCase& c : integers) {
        std::int64_t value = -12345;
        const bool read = NumberText::ToInt64(c.text, value);
        Expect(read == c.read, std::string("ToInt64(\"") + c.text + "\") " + (read ? "read" : "refused"));
        if (read && c.read) Expect(value == c.value, std::string("ToInt64(\"") + c.text + "\") = " + std::to_string(value));
    }

    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
