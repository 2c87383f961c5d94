// The team rules: one vector of work per thread at most, never more than the default team,
// and the stack size read from the environment as the OpenMP runtime reads it.
#include "thread_team.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cstdlib>
#include <string>

namespace fsx {
namespace {

TEST(ThreadTeam, NoMoreThreadsThanWorkOrTheDefaultTeam) {
    const int saved = omp_get_max_threads();
    omp_set_num_threads(8);
    EXPECT_EQ(teamForWork(0), 1);
    EXPECT_EQ(teamForWork(3), 3);
    EXPECT_EQ(teamForWork(8), 8);
    EXPECT_EQ(teamForWork(1000), 8);
    omp_set_num_threads(saved);
}

TEST(ThreadTeam, StartsWhatItIsAskedForWhenThreadsCanStart) {
    EXPECT_EQ(startableTeam(1), 1);
    EXPECT_EQ(startableTeam(0), 1);
    EXPECT_EQ(startableTeam(6), 6);
}

// Sets an environment variable for its scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (had_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(ThreadTeam, StackSizeAsTheRuntimeReadsIt) {
    const ScopedEnv noGomp("GOMP_STACKSIZE", nullptr);
    std::uint64_t systemDefault = 0;
    {
        const ScopedEnv none("OMP_STACKSIZE", nullptr);
        systemDefault = workerStackSize();
    }
    EXPECT_GT(systemDefault, 0u);
    const struct {
        const char* text;
        std::uint64_t bytes;
    } cases[] = {
        {"512", 512u << 10},  // kilobytes when no unit is given
        {" 4 M ", 4u << 20},   {"3g", 3ull << 30},       {"65536B", 65536},
        {"16k", 16u << 10},    {"12 MB", systemDefault},  // not the runtime's syntax: ignored
        {"-5", systemDefault}, {"", systemDefault},
    };
    for (const auto& c : cases) {
        const ScopedEnv env("OMP_STACKSIZE", c.text);
        EXPECT_EQ(workerStackSize(), c.bytes) << '"' << c.text << '"';
    }
    const ScopedEnv bad("OMP_STACKSIZE", "lots");
    const ScopedEnv gomp("GOMP_STACKSIZE", "2M");
    EXPECT_EQ(workerStackSize(), 2u << 20) << "the second name when the first is no size";
}

}  // namespace
}  // namespace fsx
