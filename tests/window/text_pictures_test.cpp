// Texts' pictures rendered ahead of their first use (on the window's worker, without the GL):
// the picture a frame then gets is the one it would have rendered itself, and a text that
// changed since, or is drawn at another size or width, is rendered again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/host/desktop_host.hpp"
#include "engine/render/text_pictures.hpp"
#include "engine/ui/text.hpp"
#include "support/temp_game.hpp"
#include "window/offscreen_window.hpp"

namespace tharvos {
namespace {

using testing::PrintTo;

struct PreparedCase {
    const char* what;
    const char* prepared;  // what the text said when its picture was prepared
    int prepared_size;
    int prepared_width;
    const char* shown;  // and when a frame draws it
    int size;
    int width;
};

const PreparedCase kPrepared[] = {
    {"DrawnAsPrepared", "PLAY", 32, 300, "PLAY", 32, 300},
    {"ChangedSincePrepared", "PLAY", 32, 300, "YOUR PRIVACY MATTERS", 32, 300},
    {"DrawnLarger", "PLAY", 32, 300, "PLAY", 48, 300},
    {"WrappedNarrower", "READ POLICY", 32, 300, "READ POLICY", 32, 120},
};

using Prepared = testing::WithOffscreenWindow<::testing::TestWithParam<PreparedCase>>;

TEST_P(Prepared, GiveTheFramesOwnPicture) {
    const PreparedCase& c = GetParam();
    Text text;
    text.set_text(c.prepared);
    TextPictures ahead(testing::kWindowFont);
    ahead.prepare(text, c.prepared_size, c.prepared_width);
    text.set_text(c.shown);
    const TextPicture got = ahead.picture(text, c.size, c.width);

    TextPictures fresh(testing::kWindowFont);
    const TextPicture want = fresh.picture(text, c.size, c.width);
    EXPECT_NE(got.texture, 0u);
    EXPECT_EQ(std::tie(got.width, got.height, got.ink_x, got.ink_y, got.ink_width, got.ink_height),
              std::tie(want.width, want.height, want.ink_x, want.ink_y, want.ink_width, want.ink_height));
}

INSTANTIATE_TEST_SUITE_P(Cases, Prepared, ::testing::ValuesIn(kPrepared),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace tharvos
