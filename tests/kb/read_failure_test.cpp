// Names that lead to something other than a file: the reader must refuse
// them at once, without waiting for a writer or reading for ever.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "kb/kbfile.h"
#include "kb/model.h"
#include "kbfile_helpers.h"
#include "support/model_fixture.h"

namespace infero {
namespace {

// Reads in a child that an alarm ends, so that a reader that blocks fails
// the test instead of stopping it.
bool refusedPromptly(const std::string& path) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(10);
        const bool refused = readKnowledgeBase(path.c_str()) == 0;
        ::_exit(refused && std::strcmp(errorText, "Could not open file!") == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(ReadFailureTest, PipesAndDevicesAreRefusedAtOnce) {
    testing::TempDir dir;
    const std::string pipe = dir.file("model.rkb");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_TRUE(refusedPromptly(pipe)) << "a named pipe without a writer";
    EXPECT_TRUE(refusedPromptly("/dev/zero"));
}

}  // namespace
}  // namespace infero
