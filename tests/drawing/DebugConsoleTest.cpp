/*
 * Checks the debug console two ways: through a real window, by sending it a key event and counting
 * the pixels it lights, and through the page registry alone, which needs no GL. Pages are found by
 * name through static calls, so each test removes the page it made, and the first also puts the
 * enabled switch back as it found it.
 */
#include <SDL.h>

#include "engine/backend/DebugConsole.h"
#include "engine/debug/DebugPages.h"
#include "tests/drawing/GlFixture.h"

using namespace engine;

namespace {

using DebugConsoleTest = GlFixture;

TEST_F(DebugConsoleTest, OpensWithItsKeyAndDrawsItsButton) {
    int level = 3;
    bool wasEnabled = DebugConsolePages::Enabled();
    DebugConsolePages::SetEnabled(true);  // other suites switch the console off, as the game does
    DebugConsolePages::Page("Game").AddInt("Level", [&] { return level; }, [&](int v) { level = v; });
    {
        DebugConsole console(*window);
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_F1;
        EXPECT_TRUE(console.HandleEvent(key)) << "the console key is not passed to the game";
        EXPECT_TRUE(console.IsOpen());
        RenderTarget::BindWindow();
        glViewport(0, 0, W, H);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        console.Draw(1.0f / 60, RenderStats{});
        console.Draw(1.0f / 60, RenderStats{});
        auto px = ReadFramebuffer(0, 0, W, H);
        int lit = 0;
        // Adds 0 or 1 per pixel: the bytes are summed as ints, so (30, 20, 11) = 61 counts as lit
        // and the black clear does not.
        for (size_t i = 0; i < px.size(); i += 4) lit += px[i] + px[i + 1] + px[i + 2] > 60;
        EXPECT_GT(lit, 100) << "the console window and its button show";
        EXPECT_TRUE(console.HandleEvent(key));
        EXPECT_FALSE(console.IsOpen());
    }
    // The page's callbacks refer to the local `level`, so the page has to go before this function
    // returns.
    DebugConsolePages::Remove("Game");
    DebugConsolePages::SetEnabled(wasEnabled);
    EXPECT_EQ(level, 3);
}

TEST(DebugPagesTest, PagesKeepTheirOptionsInOrderAndCallThrough) {
    bool sound = true;
    int calls = 0;
    DebugPage& page = DebugConsolePages::Page("Tools");
    page.AddAction("Reset", [&] { ++calls; }).AddBool("Sound", [&] { return sound; }, [&](bool v) { sound = v; });
    EXPECT_EQ(&DebugConsolePages::Page("Tools"), &page) << "one page per name";
    ASSERT_EQ(page.Options().size(), 2u);
    page.Options()[0].action();
    page.Options()[1].setBool(false);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(page.Options()[1].getBool());
    DebugConsolePages::Remove("Tools");
}

}  // namespace
