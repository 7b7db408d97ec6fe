// The input recorder writes scripts whose waits put every event back before the same step.

#include <gtest/gtest.h>

#include <string>

#include "Recorder.h"
#include "Script.h"

using Kind = tiara::ScriptCommand::Kind;

namespace {

TEST(InputRecorder, WrittenScriptPutsEveryEventBeforeTheSameStep) {
    const double dt = 1.0 / 60.0;
    tiara::InputRecorder rec;
    rec.setHeader({"made by a test"});
    rec.down(0, {10.25f, 20.5f});
    rec.move(1, {11, 21});
    rec.move(1, {12.123456f, 22});      // two moves before one step stay two moves
    rec.up(7, {13, 23});
    rec.keyBack(7);
    rec.down(12345, {0.1f, 1023.9f});  // a long pause: the wait must still count exactly
    rec.up(12346, {0.1f, 1023.9f});

    const std::string text = rec.script(20000, dt);
    EXPECT_EQ(text.rfind("# made by a test\n", 0), 0u) << text;
    auto parsed = tiara::parseScript(text);
    ASSERT_TRUE(parsed.ok()) << parsed.error << "\n" << text;

    // play the script back on a counter of steps and note the step of each event
    long long frame = 0;
    std::vector<std::pair<long long, Kind>> events;
    std::vector<tiara::ScriptCommand> points;
    for (const auto& c : parsed.commands) {
        if (c.kind == Kind::Wait) {
            frame += tiara::stepsFor(c.seconds, dt);
        } else if (c.kind != Kind::Quit) {
            events.emplace_back(frame, c.kind);
            points.push_back(c);
        }
    }
    EXPECT_EQ(frame, 20000);
    const std::vector<std::pair<long long, Kind>> expected = {
        {0, Kind::Down}, {1, Kind::Move}, {1, Kind::Move}, {7, Kind::Up},
        {7, Kind::KeyBack}, {12345, Kind::Down}, {12346, Kind::Up}};
    EXPECT_EQ(events, expected);
    // points come back as the very same floats
    EXPECT_EQ(points[0].from.x, 10.25f);
    EXPECT_EQ(points[2].from.x, 12.123456f);
    EXPECT_EQ(points[5].from.y, 1023.9f);
    EXPECT_EQ(parsed.commands.back().kind, Kind::Quit);
}

TEST(InputRecorder, NothingRecordedIsJustTheWaitAndQuit) {
    tiara::InputRecorder rec;
    EXPECT_EQ(rec.script(0, 1.0 / 60.0), "quit\n");
    EXPECT_EQ(rec.script(90, 1.0 / 60.0), "wait 1.5\nquit\n");
}

}  // namespace
