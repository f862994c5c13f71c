// machine_reset.h — every test that drives the platform starts from a freshly switched-on PC.
#pragma once

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/pc/machine.h"
#include "platform/platform.h"

class FreshMachine : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::resetBackend();
        pc::reset();
        platform::init();
    }
    void TearDown() override {
        platform::shutdown();
        headless::resetBackend();
        pc::reset();
    }
};
