// The world's timing, frame by frame: the director's states in render's
// frame log against the independent model of the random stream, on several
// clocks; and the default run's log against the fixture kept in the tests,
// so that any change to the world's timing shows in review.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/world_model.h"

namespace {
struct Clock {
    const char* name;
    uint32_t start, interval;
    long frames;
};

// Runs render on the clock (once per clock and test process) and returns
// the folder with its frames.tsv.
std::string RenderedLog(const Clock& clock) {
    static std::map<std::string, std::string> rendered;
    if (rendered.count(clock.name) != 0) return rendered[clock.name];
    const std::string out = rendered[clock.name] = FreshFolder(std::string("contract-") + clock.name);
    const Outcome run = RunVorlune({"render", "--frames", std::to_string(clock.frames), "--size", "8x8", "--every",
                                    std::to_string(clock.frames), "--start-tick", std::to_string(clock.start),
                                    "--interval", std::to_string(clock.interval), "--out", out, "--quiet"});
    EXPECT_EQ(run.code, 0) << run.err;
    return out;
}

const Clock kDefaultClock = {"default", 0, 20, 2500};

// The render log on the clock must be what the model presents.
void ExpectTheModelsStates(const Clock& clock) {
    const std::vector<LogLine> log = ReadLog(RenderedLog(clock));
    ASSERT_EQ(long(log.size()), clock.frames);

    WorldModel model(clock.start);
    size_t line = 0;
    int scenes = 0, previous = -1;
    for (long call = 1; line < log.size(); ++call) {
        const uint32_t tick = clock.start + uint32_t(call) * clock.interval;
        for (const ModelFrame& frame : model.Timer(tick)) {
            if (line == log.size()) break;
            const LogLine& got = log[line];
            ASSERT_EQ(got.frame, long(line + 1));
            ASSERT_EQ(got.call, call) << clock.name << ": frame " << got.frame;
            ASSERT_EQ(got.tick, tick) << clock.name << ": frame " << got.frame;
            ASSERT_EQ(got.state, frame.state) << clock.name << ": frame " << got.frame << " (call " << call << ")";
            ASSERT_EQ(got.state_i, frame.state_i) << clock.name << ": frame " << got.frame << " (call " << call << ")";
            if (frame.state != previous) ++scenes, previous = frame.state;
            ++line;
        }
    }
    // The run must reach both scenes and their fades, or it proves little.
    EXPECT_GE(scenes, 5) << clock.name << ": too short a run to cross the scenes";
}
}  // namespace

TEST(WorldContract, TheDirectorFollowsTheModelOnEveryClock) {
    const Clock clocks[] = {
        kDefaultClock,
        // The 32-bit tick count wraps about 400 calls in.
        {"wrapping", 4294967295u - 8000u, 20, 1600},
        // A slower timer: three or four steps a frame, longer scenes in frames.
        {"slow", 0, 70, 900},
    };
    for (const Clock& clock : clocks) ExpectTheModelsStates(clock);
}

// The default run's frame log, kept as a fixture: a change to the world's
// timing changes this file, and so shows in review. When a change is meant,
// regenerate it as the README says.
TEST(WorldContract, TheDefaultRunsLogIsTheFixture) {
    std::ifstream got(RenderedLog(kDefaultClock) + "/frames.tsv"), want(std::string(VORLUNE_FIXTURES) + "/frames-default.tsv");
    ASSERT_TRUE(want.good()) << "no fixture";
    std::string a, b;
    for (int line = 1; std::getline(want, b); ++line) {
        ASSERT_TRUE(std::getline(got, a)) << "the log ends before line " << line;
        ASSERT_EQ(a, b) << "line " << line;
    }
    EXPECT_FALSE(std::getline(got, a)) << "the log has more lines than the fixture";
}
