// One fresh instance of the plug-in, loaded from the built file.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "tests/host/test_host.h"

class PluginTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(host.effect(), nullptr) << "cannot load " << testhost::pluginPath(); }

    AEffect *effect() { return host.effect(); }

    testhost::TestHost host;
};

// A buffer prefilled with a marker byte, to see exactly which bytes a
// request wrote.
template <size_t N> struct MarkedBuffer {
    static constexpr char kMarker = '\x5a';
    MarkedBuffer() { bytes.fill(kMarker); }
    char *data() { return bytes.data(); }
    // The bytes up to the first untouched marker byte.
    size_t writtenLength() const
    {
        size_t n = 0;
        while (n < N && bytes[n] != kMarker)
            ++n;
        return n;
    }
    bool untouchedFrom(size_t first) const
    {
        for (size_t i = first; i < N; ++i)
            if (bytes[i] != kMarker) return false;
        return true;
    }
    // The text, then NUL bytes up to and including byte `bytesWritten`.
    ::testing::AssertionResult holds(const std::string &text, size_t bytesWritten) const
    {
        for (size_t i = 0; i < bytesWritten; ++i) {
            const char expected = i < text.size() ? text[i] : '\0';
            if (bytes[i] != expected)
                return ::testing::AssertionFailure()
                       << "byte " << i << " is " << int(bytes[i]) << ", expected " << int(expected);
        }
        if (!untouchedFrom(bytesWritten))
            return ::testing::AssertionFailure() << "bytes beyond " << bytesWritten << " were written";
        return ::testing::AssertionSuccess();
    }
    std::array<char, N> bytes;
};
