// Which installed face to use where the font the system gives cannot show the program's texts:
// the order of the faces to try for a dialog's font and for a fixed-pitch list's, and the choice
// among them. Portable, so that the order is tested without a system; the Windows side
// (readable_font.cpp) lists the faces and tries each one.
#pragma once

#include <functional>
#include <string>
#include <vector>

// What a font is for: the text of a dialog and its controls, or a list laid out in columns.
enum class FontUse { Dialog, FixedPitchList };

// A face that the system lists for the Japanese (Shift-JIS) character set.
struct InstalledFace {
    std::wstring name;
    bool fixedPitch = false;
};

// The faces to try for `use`, best first. The faces Windows ships for that use come first where
// they are installed (for a dialog Meiryo UI, Yu Gothic UI and MS UI Gothic; for a list MS Gothic,
// under its English or its Japanese name), then every other installed face of the use's pitch in
// the order the system listed them, then those of the other pitch: Japanese in the wrong pitch
// still reads better than empty boxes. Vertical faces (named with a leading "@") and names listed
// twice are left out.
std::vector<std::wstring> FacesToTry(FontUse use, const std::vector<InstalledFace>& installed);

struct FontChoice {
    enum class Outcome {
        KeepGiven,  // the font the system gave shows the texts
        UseFace,    // it does not; `face` does
        NoneShows,  // no installed face does: the given font stays
    };
    Outcome outcome = Outcome::KeepGiven;
    std::wstring face;
};

// The choice for a font the system gave for `use`: kept when it shows the texts (`givenShows`),
// else the first of FacesToTry for which `faceShows` is true.
FontChoice ChooseFontFace(FontUse use, bool givenShows, const std::vector<InstalledFace>& installed,
                          const std::function<bool(const std::wstring& face)>& faceShows);
