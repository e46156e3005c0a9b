// A sentence in each language the product can speak, with the letters of its alphabet that
// a plain Latin font lacks, lays out and draws with no glyph missing.
#include <gtest/gtest.h>

#include "text_fixture.h"

namespace {

struct Sentence {
  // Shown only in failure messages, so a failing row of the table can be found; the tests never
  // choose anything by it.
  const char* language;
  const char* text;
};

// UTF-8 text. Each entry has to be longer than ten glyphs and, at size 20, fit a single line of
// 1000 pixels, because the first test checks both. Keep that in mind when adding or lengthening a
// sentence.
const Sentence kSentences[] = {
    {"Arabic", "مرحبا بك في اللعبة، اركل العلبة! ١٢٣"},
    {"Basque", "Ongi etorri jokora, bota lata! Ñaño."},
    {"Belarusian", "Сардэчна запрашаем у гульню, ўдар па слоіку!"},
    {"Bulgarian", "Добре дошли в играта, ритнете кутията! Щъркел."},
    {"Catalan", "Benvingut al joc, llença la llauna! Col·lecció, àvia, què."},
    {"Chinese", "欢迎来到游戏，踢罐子吧！简体中文。"},
    {"Czech", "Příliš žluťoučký kůň úpěl ďábelské ódy."},
    {"Danish", "Velkommen til spillet, spark til dåsen! Æblegrød og øl."},
    {"Dutch", "Welkom bij het spel, schop het blik! Één ĳsje."},
    {"English", "Welcome to the game, kick the can!"},
    {"Estonian", "Tere tulemast mängu, löö purki! Šokolaad, žürii, õun."},
    {"Faroese", "Vælkomin í spælið, spark dósina! Ðú ert góður."},
    {"Finnish", "Tervetuloa peliin, potkaise tölkkiä! Äiti ja öljy."},
    {"French", "Bienvenue dans le jeu, frappez la canette ! Œuvre, ça, où, Noël, naïf."},
    {"German", "Willkommen im Spiel, tritt die Dose! Größe, übermäßig, ẞ."},
    {"Greek", "Καλώς ήρθατε στο παιχνίδι, κλωτσήστε το κουτάκι! ΐΰ"},
    {"Hebrew", "ברוכים הבאים למשחק, בעטו בפחית! שָׁלוֹם"},
    {"Hungarian", "Üdvözöljük a játékban! Árvíztűrő tükörfúrógép."},
    {"Icelandic", "Velkomin í leikinn, sparkaðu í dósina! Þorp, æði, ýmis."},
    {"Indonesian", "Selamat datang di permainan, tendang kalengnya!"},
    {"Italian", "Benvenuto nel gioco, calcia la lattina! Perché è così?"},
    {"Japanese", "ゲームへようこそ、缶を蹴ろう！カタカナとひらがな。"},
    {"Korean", "게임에 오신 것을 환영합니다, 캔을 차세요!"},
    {"Latvian", "Laipni lūdzam spēlē, iesper bundžai! Ģimene, ķēde, ļoti, ņemt."},
    {"Lithuanian", "Sveiki atvykę į žaidimą, spirkite skardinę! Ąžuolas ėjo."},
    {"Norwegian", "Velkommen til spillet, spark boksen! Blåbærsyltetøy."},
    {"Polish", "Witamy w grze, kopnij puszkę! Zażółć gęślą jaźń."},
    {"Portuguese", "Bem-vindo ao jogo, chute a lata! Ação, não, você, à."},
    {"Romanian", "Bun venit în joc, lovește cutia! Șarpe, țară, ăsta, încă."},
    {"Russian", "Добро пожаловать в игру, пни банку! Ёжик съел щи."},
    {"SerboCroatian", "Dobro došli u igru, šutni limenku! Čćđšž. Добро дошли, ђак љуља џеп."},
    {"Slovak", "Vitajte v hre, kopnite do plechovky! Ľúbostné ôsmy, ŕ, ĺ, ä."},
    {"Slovenian", "Dobrodošli v igri, brcni pločevinko! Čšž."},
    {"Spanish", "¡Bienvenido al juego, patea la lata! ¿Año? Ñandú."},
    {"Swedish", "Välkommen till spelet, sparka burken! Åsa, älg, öl."},
    {"Thai", "ยินดีต้อนรับสู่เกม เตะกระป๋องเลย!"},
    {"Turkish", "Oyuna hoş geldiniz, kutuyu tekmeleyin! Iğdır, Şişli, çünkü, İstanbul."},
    {"Ukrainian", "Ласкаво просимо до гри, копни банку! Їжак, ґанок, єнот, і."},
    {"Vietnamese", "Chào mừng đến với trò chơi, hãy đá cái lon! Tiếng Việt: ắ ằ ẳ ẵ ặ ề ổ ữ ự ỹ."},
    {"Hindi", "खेल में आपका स्वागत है, डिब्बे को किक करें! क्षत्रिय"},
    {"Filipino", "Maligayang pagdating sa laro, sipain ang lata! Niño."},
    {"Kazakh", "Ойынға қош келдіңіз, банканы тебіңіз! Әә Ғғ Ққ Ңң Өө Ұұ Үү Һһ Іі."},
    {"Taiwanese", "歡迎來到遊戲，踢罐子吧！臺灣繁體中文。"},
};

// Works on the layout alone, with no renderer. A character no font covers shows up as a laid glyph
// with id 0 or a negative face, and MissingGlyphs counts those.
TEST(Languages, EverySentenceFindsAGlyphForEveryCharacter) {
  for (const Sentence& s : kSentences) {
    // The plain style and the one furthest from it, so a character that is found only in the
    // upright face still fails.
    for (eng::FontStyle style : {eng::FontStyle::Normal, eng::FontStyle::BoldAndItalic}) {
      // Far wider than a sentence needs at size 20, so wrapping cannot interfere with the
      // single-line check below.
      eng::TextSettings settings = test::Settings(1000, 100, 20);
      settings.fontStyle = style;
      eng::TextLayout layout = test::Layout(s.text, settings);
      // An empty layout would also have no missing glyphs, so this keeps the next check from
      // passing on nothing.
      EXPECT_GT(layout.glyphs().size(), 10u) << s.language;
      EXPECT_EQ(test::MissingGlyphs(layout), 0) << s.language << " style " << int(style);
      EXPECT_EQ(layout.lines().size(), 1u) << s.language;
    }
  }
}

// Brings in the offscreen window, 320 by 200, with its software renderer shared by the whole
// suite.
class LanguagesDrawn : public test::RenderTest {};

// Finding a glyph does not prove that it rasterises, so this compares the pixels really drawn with
// the width that the layout claims.
TEST_F(LanguagesDrawn, EverySentenceDrawsInkAcrossItsLine) {
  // One block serves all the sentences, so each pass also replaces the text of the pass before it.
  eng::TextBlock block;
  for (const Sentence& s : kSentences) {
    block.SetText(s.text);
    block.SetSettings(test::Settings(kWidth, 40, 14));
    block.Update();
    // Wipes the previous sentence; its leftover pixels would otherwise count as ink. The default
    // black is also the background that Lit compares against.
    Clear();
    block.Draw(renderer_, {eng::PlaceText({0, 0}, {0, 0}, {kWidth, 40})});
    Box ink = Lit(Pixels());
    // At size 14 a long sentence may wrap, so the first line stands for the text. The ink box
    // spans every drawn line and so should be about as wide as this one or wider.
    float width = std::min<float>(kWidth, block.layout().lines()[0].width);
    EXPECT_GT(ink.count, 200) << s.language;
    // A fifth of the width is left as slack for blank margins at the ends of the line. A 300 pixel
    // line must show ink more than 240 pixels wide, which fails if a stretch at either end is not
    // drawn.
    EXPECT_GT(ink.width(), width * 0.8f) << s.language;
    EXPECT_LE(ink.y1, 40) << s.language;
  }
}

}  // namespace
