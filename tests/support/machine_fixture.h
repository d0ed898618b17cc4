// A fresh headless machine for tests that call the system's procedures
// directly; nothing here may end the process.
#pragma once

#include <gtest/gtest.h>

#include "display/console.h"
#include "pc/machine.h"

namespace testing_support {

class MachineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::HostOptions options;
        options.clock = pc::ClockKind::VIRTUAL;
        pc::InitMachine(options);
        pc::TheMachine().moreKeysMayCome = true;  // never end the run from a test
        display::InitConsole();
    }
    pc::TextDevice& Device() { return pc::TheMachine().device; }
    uint8_t CharAt(int column, int row) { return Device().cells[display::CellOffset(column, row)]; }
    uint8_t AttrAt(int column, int row) { return Device().cells[display::CellOffset(column, row) + 1]; }
    void Type(uint8_t ch, uint8_t scan) { pc::TypeKey({ch, scan, false}); }
};

}  // namespace testing_support
