// platform_skip.h — a test that needs what one system does not have says so and is skipped there
// (the Windows test program runs the same tests as the Linux one otherwise).
#pragma once

#include <gtest/gtest.h>

#ifdef _WIN32
#define SKIP_ON_WINDOWS(why) GTEST_SKIP() << "not on Windows: " << (why)
#else
#define SKIP_ON_WINDOWS(why) static_cast<void>(0)
#endif

// The reasons, said once.
#define NO_FIFOS                                                                                   \
    "Windows has no FIFOs under a file's name (its pipes have a namespace of their own)"
#define NO_SYMLINKS "Windows makes symbolic links for administrators only"
#define NO_FILE_SIZE_LIMIT "Windows has no limit on a file's size to stand for a full disk"
