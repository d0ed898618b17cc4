// A fresh headless machine for tests that call the system's procedures
// directly; nothing here may end the process.
#pragma once

#include <gtest/gtest.h>

#include "display/console.h"
#include "host/machine.h"

namespace testing_support {

class MachineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::HostOptions options;
        options.clock = host::ClockKind::VIRTUAL;
        host::InitMachine(options);
        host::TheMachine().moreKeysMayCome = true;  // never end the run from a test
        display::InitConsole();
    }
    host::TextDevice& Device() { return host::TheMachine().device; }
    uint8_t CharAt(int column, int row) { return Device().cells[display::CellOffset(column, row)]; }
    uint8_t AttrAt(int column, int row) { return Device().cells[display::CellOffset(column, row) + 1]; }
    void Type(uint8_t ch, uint8_t scan) { host::TypeKey({ch, scan, false}); }
};

}  // namespace testing_support
