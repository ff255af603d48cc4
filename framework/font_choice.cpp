// The order of the faces to try and the choice among them.
#include "framework/font_choice.h"

#include <algorithm>
#include <iterator>

namespace {

// The faces Windows ships for Japanese text, by use, best first.
const wchar_t* const kDialogFaces[] = {L"Meiryo UI", L"Yu Gothic UI", L"MS UI Gothic"};
const wchar_t* const kListFaces[] = {L"MS Gothic", L"ＭＳ ゴシック"};

// Face names compare without regard to the case of ASCII letters, as the system's do.
bool SameFace(const std::wstring& a, const std::wstring& b) {
    const auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [&](wchar_t x, wchar_t y) { return lower(x) == lower(y); });
}

void AddOnce(std::vector<std::wstring>& faces, const std::wstring& face) {
    if (face.empty() || face.front() == L'@') return;
    for (const std::wstring& listed : faces)
        if (SameFace(listed, face)) return;
    faces.push_back(face);
}

}  // namespace

std::vector<std::wstring> FacesToTry(FontUse use, const std::vector<InstalledFace>& installed) {
    std::vector<std::wstring> faces;
    const bool fixed = use == FontUse::FixedPitchList;
    const auto begin = fixed ? std::begin(kListFaces) : std::begin(kDialogFaces);
    const auto end = fixed ? std::end(kListFaces) : std::end(kDialogFaces);
    for (auto shipped = begin; shipped != end; ++shipped)
        for (const InstalledFace& face : installed)
            if (SameFace(face.name, *shipped)) AddOnce(faces, face.name);
    for (const bool pitch : {fixed, !fixed})
        for (const InstalledFace& face : installed)
            if (face.fixedPitch == pitch) AddOnce(faces, face.name);
    return faces;
}

FontChoice ChooseFontFace(FontUse use, bool givenShows, const std::vector<InstalledFace>& installed,
                          const std::function<bool(const std::wstring& face)>& faceShows) {
    if (givenShows) return {FontChoice::Outcome::KeepGiven, {}};
    for (const std::wstring& face : FacesToTry(use, installed))
        if (faceShows(face)) return {FontChoice::Outcome::UseFace, face};
    return {FontChoice::Outcome::NoneShows, {}};
}
