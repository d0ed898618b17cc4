// Where the data files arrive after the start (the browser's page), a
// lookup first waits for its file: one that arrives meanwhile is read, one
// that never comes is missing as on a disk without it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "pc/host.h"
#include "pc/presenter.h"
#include "support/machine_fixture.h"
#include "support/run_glimmox.h"

using namespace testing_support;

namespace {

std::vector<std::string> awaited;
std::string arriving;  // the file the wait brings, if any

void AwaitFile(pc::Machine&, const std::string& name) {
    awaited.push_back(name);
    if (!arriving.empty()) WriteFile(arriving, "arrived");
}

class DataArrivalTest : public MachineTest {
  protected:
    void TearDown() override { pc::TheMachine().presenter = nullptr; }
};

TEST_F(DataArrivalTest, ALookupWaitsForItsFile) {
    const std::string path = MakeTempDir("arrival") + "/late.dat";
    for (const bool arrives : {true, false}) {
        std::filesystem::remove(path);
        awaited.clear();
        arriving = arrives ? path : "";
        pc::Presenter page;
        page.awaitFile = AwaitFile;
        pc::TheMachine().presenter = &page;
        int dosError = 0;
        std::FILE* file = pc::OpenDataFile(path, dosError);
        EXPECT_EQ(awaited, std::vector<std::string>{path}) << arrives;
        ASSERT_EQ(file != nullptr, arrives);
        if (!file) {
            EXPECT_EQ(dosError, 2);
            continue;
        }
        char text[16] = {};
        EXPECT_EQ(std::fread(text, 1, sizeof text - 1, file), 7u);
        EXPECT_STREQ(text, "arrived");
        std::fclose(file);
    }
}

}  // namespace
