/*
 * Checks which font file the glyphs of a laid-out text come from, and when a style is synthesised
 * for lack of a face. Each test lays out text without a running engine and follows a glyph's face
 * index back to its file. The fixture gathers log lines, so that a font that cannot be read can be
 * shown to be reported once and then passed over for the next in the chain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "font_face.h"
#include "text_fixture.h"

namespace {

// Returns the path after its last slash. With no slash, rfind gives npos, which wraps to 0 when 1
// is added, and the whole path is returned.
std::string FileOf(const eng::LaidGlyph& g) {
  std::string path = eng::FontFaces::Get(g.face.face).path;
  return path.substr(path.rfind('/') + 1);
}

class Fonts : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::log::SetConsole(false);
    // The listener holds `this`, so it must be gone before the fixture is; TearDown sees to that.
    // The line is a view and is copied into a string to be kept.
    eng::log::AddListener(
        [this](eng::log::Level, std::string_view line) { lines_.emplace_back(line); });
  }
  // No engine runs here: the test's end clears what it made, the log's listener among it.
  void TearDown() override { eng::ProcessState::Clear(); }
  int Logged(std::string_view text) const {
    int n = 0;
    // The comparison adds 1 for each line containing the text, whatever its level.
    for (const std::string& l : lines_) n += l.find(text) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines_;
};

TEST_F(Fonts, EachScriptTakesItsFace) {
  struct Case {
    const char* text;
    const char* file;
  };
  // Chinese, Japanese and Korean samples share one file, while Latin, Cyrillic and Greek share
  // another.
  const Case cases[] = {
      {"Ďábelské", "NotoSans-Regular.ttf"},   {"Ёжик", "NotoSans-Regular.ttf"},
      {"Καλώς", "NotoSans-Regular.ttf"},      {"مرحبا", "NotoSansArabic-Regular.ttf"},
      {"שלום", "NotoSansHebrew-Regular.ttf"}, {"स्वागत", "NotoSansDevanagari-Regular.ttf"},
      {"สวัสดี", "NotoSansThai-Regular.ttf"},   {"欢迎", "wqy-microhei.ttc"},
      {"歡迎", "wqy-microhei.ttc"},           {"ようこそ", "wqy-microhei.ttc"},
      {"환영", "wqy-microhei.ttc"},
  };
  for (const Case& c : cases) {
    eng::TextLayout layout = test::Layout(c.text, test::Settings());
    // Without this an empty layout would pass, as the loop below would check nothing.
    ASSERT_FALSE(layout.glyphs().empty()) << c.text;
    for (const eng::LaidGlyph& g : layout.glyphs()) EXPECT_EQ(FileOf(g), c.file) << c.text;
  }
}

TEST_F(Fonts, StylesUseTheFamilysFacesOrAreSynthesised) {
  struct Case {
    const char* text;
    eng::FontStyle style;
    const char* file;
    uint8_t synth;
  };
  // A real face is preferred and only the missing part of the style is synthesised. Hebrew bold
  // italic takes the bold file and slants it; the Chinese text has no bold file, so its weight is
  // synthesised.
  const Case cases[] = {
      {"Kick", eng::FontStyle::Bold, "NotoSans-Bold.ttf", 0},
      {"Kick", eng::FontStyle::Italic, "NotoSans-Italic.ttf", 0},
      {"Kick", eng::FontStyle::BoldAndItalic, "NotoSans-BoldItalic.ttf", 0},
      {"مرحبا", eng::FontStyle::Bold, "NotoSansArabic-Bold.ttf", 0},
      {"مرحبا", eng::FontStyle::Italic, "NotoSansArabic-Regular.ttf", eng::kSynthItalic},
      {"שלום", eng::FontStyle::BoldAndItalic, "NotoSansHebrew-Bold.ttf", eng::kSynthItalic},
      {"欢迎", eng::FontStyle::Bold, "wqy-microhei.ttc", eng::kSynthBold},
  };
  for (const Case& c : cases) {
    eng::TextSettings s = test::Settings();
    s.fontStyle = c.style;
    eng::TextLayout layout = test::Layout(c.text, s);
    for (const eng::LaidGlyph& g : layout.glyphs()) {
      EXPECT_EQ(FileOf(g), c.file) << c.text << " " << int(c.style);
      EXPECT_EQ(g.face.synth, c.synth) << c.text << " " << int(c.style);
    }
  }
  // Tags pick the same faces as the settings.
  eng::TextLayout tagged = test::Layout("a<b>b</b><i>c</i>", test::Settings());
  ASSERT_EQ(tagged.glyphs().size(), 3u);
  EXPECT_EQ(FileOf(tagged.glyphs()[0]), "NotoSans-Regular.ttf");
  EXPECT_EQ(FileOf(tagged.glyphs()[1]), "NotoSans-Bold.ttf");
  EXPECT_EQ(FileOf(tagged.glyphs()[2]), "NotoSans-Italic.ttf");
}

TEST_F(Fonts, SynthesisedBoldIsWider) {
  eng::TextSettings s = test::Settings();
  eng::TextLayout regular = test::Layout("欢迎欢迎", s);
  s.fontStyle = eng::FontStyle::Bold;
  eng::TextLayout bold = test::Layout("欢迎欢迎", s);
  // Each of the four glyphs grows by 20 / 24, about 0.83, so the line gains about 3.33.
  EXPECT_NEAR(bold.lines()[0].width - regular.lines()[0].width, 4 * 20 / 24.f, 0.01f);
}

TEST_F(Fonts, AMissingFontLogsOnceAndTheChainGoesOn) {
  eng::FontChain chain(
      {{"/nonexistent/Missing-Regular.ttf"}, {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}});
  eng::TextSettings s = test::Settings();
  // The settings keep only a pointer, so the chain is declared first and outlives the block.
  s.font = &chain;
  eng::TextBlock block;
  block.SetSettings(s);
  // Several texts are laid out with the same chain, to show that the unreadable file is reported
  // on the first need and not again.
  for (const char* text : {"Hello", "World", "Hello again", "欢迎"}) {
    block.SetText(text);
    block.Update();
    EXPECT_EQ(test::MissingGlyphs(block.layout()), 0) << text;
  }
  EXPECT_EQ(Logged("Missing-Regular.ttf"), 1);
  // The chain's readable font lacks these characters, so the search goes on into the default
  // chain.
  EXPECT_EQ(FileOf(block.layout().glyphs()[0]), "wqy-microhei.ttc");  // past the chain's own
  block.SetText("Hello");
  block.Update();
  EXPECT_EQ(FileOf(block.layout().glyphs()[0]), "DejaVuSans.ttf");

  // A chain with nothing readable falls back to the default chain.
  eng::FontChain none({{"/nonexistent/A.ttf"}, {"/nonexistent/B.otf", "/nonexistent/B-Bold"}});
  s.font = &none;
  s.fontStyle = eng::FontStyle::Bold;
  eng::TextLayout layout = test::Layout("Kick مرحبا", s);
  EXPECT_EQ(test::MissingGlyphs(layout), 0);
  // The style still applies after the fallback: bold is asked for, and the default chain's bold
  // file is used.
  EXPECT_EQ(FileOf(layout.glyphs()[0]), "NotoSans-Bold.ttf");
  EXPECT_EQ(Logged("/nonexistent/A.ttf"), 1);
  EXPECT_EQ(Logged("/nonexistent/B.otf"), 1);
}

// The literal is split before "b" because a hex escape takes in every hex digit that follows, and
// b is one.
TEST_F(Fonts, ACharacterNoFontHasShowsTheNotdefBox) {
  // U+10FFFD is a private-use character that no installed face maps.
  eng::TextLayout layout = test::Layout(
      "a\xF4\x8F\xBF\xBD"
      "b",
      test::Settings());
  ASSERT_EQ(layout.glyphs().size(), 3u);
  // Glyph 0 is the font's box for characters it does not have.
  EXPECT_EQ(layout.glyphs()[1].id, 0u);
  // The box still needs a valid face to be drawn from.
  EXPECT_GE(layout.glyphs()[1].face.face, 0);
}

}  // namespace
