// The choice of a face for text the system's font cannot show: installed faces, which of them
// have the glyphs, and the face chosen for a dialog and for a fixed-pitch list.
#include "framework/font_choice.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A face as the system lists it, and whether it has the glyphs of the program's texts.
struct Face {
    const wchar_t* name;
    bool fixedPitch;
    bool hasGlyphs;
};

// Names for the bare bools in the tables of faces below, where the pitch stands right beside the
// glyph flag.
constexpr bool kFixed = true, kProportional = false;

// What a choice comes to, in one text: "keep", "none" or the face chosen.
std::wstring Chosen(FontUse use, bool givenShows, const std::vector<Face>& faces,
                    std::vector<std::wstring>* tried = nullptr) {
    // The choice is given only names and pitches. Which faces have the glyphs is kept apart in a
    // set and can be learned only through the callback, as it would be by asking the system.
    std::vector<InstalledFace> installed;
    std::set<std::wstring> withGlyphs;
    for (const Face& face : faces) {
        installed.push_back({face.name, face.fixedPitch});
        if (face.hasGlyphs) withGlyphs.insert(face.name);
    }
    const FontChoice choice =
        ChooseFontFace(use, givenShows, installed, [&](const std::wstring& face) {
            // Noted before the answer is given, so the list holds the refused faces too, in the
            // order they were asked about. Names are appended: a caller that reuses the vector has
            // to clear it.
            if (tried != nullptr) tried->push_back(face);
            return withGlyphs.count(face) > 0;
        });
    switch (choice.outcome) {
        case FontChoice::Outcome::KeepGiven:
            return L"keep";
        case FontChoice::Outcome::NoneShows:
            return L"none";
        case FontChoice::Outcome::UseFace:
            break;
    }
    // Reached only for UseFace; the other two outcomes have returned their word above, so the face
    // is never read for them.
    return choice.face;
}

TEST(FontChoice, TheFaceChosenForADialogAndForTheListFollowsTheInstalledFacesAndTheirGlyphs) {
    const Face ipaP{L"IPAPGothic", kProportional, true};
    const Face ipa{L"IPAGothic", kFixed, true};
    // One row gives the same installed faces to both uses, with the result expected for the dialog
    // and for the list.
    struct Case {
        const char* name;
        bool givenShows;
        std::vector<Face> installed;
        const wchar_t* dialog;
        const wchar_t* list;
    } const cases[] = {
        {"a Japanese Windows: the fonts given show the texts and stay",
         true,
         {{L"MS UI Gothic", kProportional, true}, {L"ＭＳ ゴシック", kFixed, true}},
         L"keep",
         L"keep"},
        {"a fresh Wine prefix with the IPA fonts", false, {ipaP, ipa}, L"IPAPGothic", L"IPAGothic"},
        {"the system's order decides among faces of the same pitch",
         false,
         {{L"VL PGothic", kProportional, true}, ipa, ipaP, {L"VL Gothic", kFixed, true}},
         L"VL PGothic",
         L"IPAGothic"},
        {"the faces Windows ships go first, wherever they are listed",
         false,
         {ipaP,
          ipa,
          {L"MS UI Gothic", kProportional, true},
          {L"Yu Gothic UI", kProportional, true},
          {L"Meiryo UI", kProportional, true},
          {L"MS Gothic", kFixed, true}},
         L"Meiryo UI",
         L"MS Gothic"},
        {"a list asked for ＭＳ ゴシック takes it under its Japanese name",
         false,
         {ipa, {L"ＭＳ ゴシック", kFixed, true}},
         L"IPAGothic",
         L"ＭＳ ゴシック"},
        {"a shipped face without the glyphs is passed over",
         false,
         {{L"Meiryo UI", kProportional, false}, ipaP, {L"MS Gothic", kFixed, false}, ipa},
         L"IPAPGothic",
         L"IPAGothic"},
        {"only a fixed-pitch face: the dialog takes it too",
         false,
         {{L"Noto Sans Mono CJK JP", kFixed, true}},
         L"Noto Sans Mono CJK JP",
         L"Noto Sans Mono CJK JP"},
        {"only a proportional face: the list takes it too",
         false,
         {{L"Noto Sans CJK JP", kProportional, true}},
         L"Noto Sans CJK JP",
         L"Noto Sans CJK JP"},
        {"vertical faces are never taken",
         false,
         {{L"@IPAPGothic", kProportional, true}, {L"@IPAGothic", kFixed, true}},
         L"none",
         L"none"},
        {"faces of the character set without the glyphs",
         false,
         {{L"Broken Gothic", kProportional, false}},
         L"none",
         L"none"},
        {"nothing installed", false, {}, L"none", L"none"},
    };
    // EXPECT lets the remaining rows run after a failure, and the row's name tells which one it
    // was. The results are compared as text, a wstring against a literal.
    for (const Case& c : cases) {
        EXPECT_EQ(Chosen(FontUse::Dialog, c.givenShows, c.installed), c.dialog) << c.name;
        EXPECT_EQ(Chosen(FontUse::FixedPitchList, c.givenShows, c.installed), c.list) << c.name;
    }
}

TEST(FontChoice, EachFaceIsTriedOnceInOrderAndNoneOnceOneShows) {
    // The order is mixed on purpose: a fixed-pitch face comes first, its name returns in small
    // letters, the shipped face stands fourth, and two faces at the end have the glyphs.
    const std::vector<Face> installed = {
        {L"A Mono", kFixed, false},       {L"B Sans", kProportional, false},
        {L"a mono", kFixed, false},       {L"MS UI Gothic", kProportional, false},
        {L"C Sans", kProportional, true}, {L"D Sans", kProportional, true}};
    std::vector<std::wstring> tried;
    EXPECT_EQ(Chosen(FontUse::Dialog, false, installed, &tried), L"C Sans");
    // MS UI Gothic is asked about first although it is listed fourth, then the proportional faces
    // as listed. C Sans has the glyphs, so D Sans is never reached, nor is A Mono, whose pitch
    // puts it behind them.
    EXPECT_EQ(tried, (std::vector<std::wstring>{L"MS UI Gothic", L"B Sans", L"C Sans"}));

    // A name listed twice, whatever its letters' case, is tried once.
    tried.clear();
    EXPECT_EQ(Chosen(FontUse::FixedPitchList, false, installed, &tried), L"C Sans");
    // The list begins with the fixed-pitch A Mono and skips "a mono". With no fixed-pitch face
    // left it goes on to the proportional ones in their listed order, so here MS UI Gothic gets no
    // precedence and follows B Sans.
    EXPECT_EQ(tried, (std::vector<std::wstring>{L"A Mono", L"B Sans", L"MS UI Gothic", L"C Sans"}));

    tried.clear();
    // When the given font shows the texts the choice ends before the callback is used, although C
    // Sans and D Sans would have the glyphs.
    EXPECT_EQ(Chosen(FontUse::Dialog, true, installed, &tried), L"keep");
    EXPECT_TRUE(tried.empty()) << "a font that shows the texts is not compared with others";
}

}  // namespace
