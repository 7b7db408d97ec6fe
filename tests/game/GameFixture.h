#pragma once

#include <memory>
#include <string>
#include <vector>

#include "frame/ActivityTable.h"
#include "GameTest.h"
#include "frame/Globals.h"
#include "Host.h"
#include "frame/Levelscreen.h"
#include "frame/Loading_Screen.h"
#include "frame/Mainscreen.h"
#include "frame/Setting_panel.h"
#include "engine/Engine.h"

/// The game's test fixture: everything GameTest gives, plus the game's globals back at their
/// start values and a recording host installed for each test.
///
///     TEST_F(GameFixture, BackKeyLeavesThroughLoadingScreen) {
///         auto* abc = openActivity<Abc_View>(17);
///         ASSERT_NE(abc, nullptr);
///         pressBack();
///         EXPECT_NE(screen<Loading_Screen>(), nullptr);
///     }
class GameFixture : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        resetGlobals();
        host::setHost(std::make_unique<host::RecordingHost>());
        host::clearCallHistory();
    }

    void TearDown() override {
        host::setHost(nullptr);
        GameTest::TearDown();
    }

    // ---- host ----------------------------------------------------------------------------
    /// The recording host of this test.
    [[nodiscard]] host::RecordingHost& recordedHost() const {
        if (auto* r = host::recordingHost()) return *r;
        // a test that installed another host asked for the recording one
        ADD_FAILURE() << "no recording host is installed";
        static host::RecordingHost none;
        return none;
    }
    /// Host method names called so far, in order ("showFullAd", "showExitDialog", …).
    [[nodiscard]] std::vector<std::string> hostCalls() const { return recordedHost().methods(); }
    [[nodiscard]] int hostCallCount(const std::string& method) const { return recordedHost().count(method); }

    // ---- opening screens -----------------------------------------------------------------
    /// Runs the activity of menu entry `number` directly, as the menu's dispatch does
    /// (level_selection set; entries 23 to 26 set Math_sign; isRunAction set, as after a first
    /// menu, so the back key's menu starts ready). Returns its screen as T, or nullptr when the
    /// entry has no activity (or its screen is not a T).
    template <class T = engine::Node>
    T* openActivity(int number) {
        level_selection = number;
        isRunAction = true;
        auto scene = createActivityScene(number);
        if (!scene) return nullptr;
        runScene(scene.get());
        return screen<T>();
    }

    /// Runs a menu that is ready at once (a later visit, showing the end of the list where
    /// `number` is), taps entry `number` and waits until the dispatch has happened. Returns
    /// whether the running screen is no longer the menu.
    bool openFromMenu(int number) {
        isRunAction = true;
        level_selection = number;
        runScene(Levelscreen::createScene().get());
        tap(entryPointOnScreen(number));
        advance(0.45);
        stepFrames(2);
        return screen<Levelscreen>() == nullptr;
    }

    /// Where entry `number` of the running menu is, in design coordinates (as scrolled now).
    [[nodiscard]] engine::Vec2 entryPointOnScreen(int number) const {
        auto* entry = findByTag(Levelscreen::kEntryTagBase + number);
        if (!entry || !entry->getParent()) return {-1000, -1000};
        return entry->getParent()->convertToWorldSpace(entry->getPosition());
    }

    // ---- the settings overlay ------------------------------------------------------------
    /// The settings button of the overlay, in design coordinates (portrait).
    static constexpr engine::Vec2 kSettingsButtonPoint{64, 977};

    /// The running activity's overlay, or nullptr.
    [[nodiscard]] Setting_panel* overlay() const {
        for (auto* p : findAll<Setting_panel>()) return p;
        return nullptr;
    }
    /// Centre of an overlay button (Setting_panel::kTag…) in design coordinates, as it stands now.
    [[nodiscard]] engine::Vec2 overlayButtonPoint(int tag) const {
        auto* panel = overlay();
        auto* item = panel ? panel->item(tag) : nullptr;
        if (!item) return {-1000, -1000};
        auto r = item->worldRect();
        return {r.midX(), r.midY()};
    }
    // ---- assets --------------------------------------------------------------------------
    /// Every problem with the game's files so far: log lines of a picture, sound, font or particle
    /// file that is missing or does not decode, and every file the game asked the audio service to
    /// play that does not exist (the test audio service plays nothing, so it cannot tell).
    [[nodiscard]] std::vector<std::string> assetProblems() const {
        static const char* const kSigns[] = {"not found", "cannot decode", "cannot read image", "cannot open font",
                                             "picture missing"};
        std::vector<std::string> out;
        for (const auto& line : logLines()) {
            for (const char* sign : kSigns) {
                if (line.find(sign) != std::string::npos) {
                    out.push_back(line);
                    break;
                }
            }
        }
        for (const auto& call : audio().calls()) {
            if (!call.file.empty() && !engine::FileUtils::instance().exists(call.file))
                out.push_back("audio " + call.call + ": no such file " + call.file);
        }
        return out;
    }

    /// Opens the overlay and waits until its buttons stand still (1 s).
    void openOverlay() {
        tap(kSettingsButtonPoint);
        advance(1.0);
    }
};
