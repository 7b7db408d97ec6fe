/*
 * Checks that three painting activities still open on a renderer without custom blend functions,
 * and that each logs a message saying so.
 */
#include <algorithm>
#include <memory>

#include "GameFixture.h"

using namespace engine;

namespace {

// a renderer like SDL's software one: it draws, but knows no custom blend functions
class PlainBlendRenderer final : public Renderer {
public:
    void drawTriangles(Texture*, const std::vector<Vertex>&, const std::vector<int>&, BlendFunc) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void beginTarget(Texture*) override {}
    void clearTarget(Color4F) override {}
    void endTarget() override {}
    // So large that no drawing falls outside the target.
    [[nodiscard]] Rect currentTargetRect() const override { return {-1e9f, -1e9f, 2e9f, 2e9f}; }
    [[nodiscard]] Image readTarget(Texture* t) override { return NullRenderer().readTarget(t); }
    [[nodiscard]] bool supportsCustomBlends() const override { return false; }
};

}  // namespace

TEST_F(GameFixture, PaintingActivitiesSayWhenTheRendererCannotErase) {
    const std::pair<int, const char*> activities[] = {{4, "Color_book"}, {10, "Scracht_view"}, {14, "CakeView"}};
    for (const auto& [entry, name] : activities) {
        // The renderer is replaced before the activity opens, so that opening already meets the
        // missing support.
        Director::instance().setRenderer(std::make_unique<PlainBlendRenderer>());
        ASSERT_NE(openActivity(entry), nullptr) << name;
        const auto lines = logLines();
        const bool said = std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            // The activity's name is part of the text searched for, so a line logged by one opened
            // earlier cannot satisfy the check.
            return l.find(std::string(name) + ": this renderer has no custom blend functions") != l.npos;
        });
        EXPECT_TRUE(said) << name;
    }
}
