// The judgement of a font by its glyphs, the listing of the Japanese faces, and the fonts made
// of the face chosen, kept for the rest of the process. Everything runs on the user-interface
// thread.
#include "framework/readable_font.h"

#include <cwchar>
#include <memory>
#include <optional>
#include <vector>

namespace {

// A font this file made; deleted at the end of the process, after every window is gone.
struct OwnedFont {
    explicit OwnedFont(HFONT made) : font(made) {}
    ~OwnedFont() { ::DeleteObject(font); }
    OwnedFont(const OwnedFont&) = delete;
    OwnedFont& operator=(const OwnedFont&) = delete;
    HFONT font;
};

struct MadeFont {
    LOGFONTW description;
    std::unique_ptr<OwnedFont> font;
};

struct FontState {
    std::wstring texts;
    // The face chosen for each use once it was looked for; empty when none shows the texts.
    std::optional<std::wstring> chosen[2];
    std::vector<MadeFont> made;
};

FontState& State() {
    static FontState state;
    return state;
}

// A memory device context of the screen, for measuring; deleted with the object.
class MeasuringDc {
public:
    MeasuringDc() : dc_(::CreateCompatibleDC(nullptr)) {}
    ~MeasuringDc() {
        if (dc_ != nullptr) ::DeleteDC(dc_);
    }
    MeasuringDc(const MeasuringDc&) = delete;
    MeasuringDc& operator=(const MeasuringDc&) = delete;
    HDC Get() const { return dc_; }

private:
    HDC dc_;
};

// Selects `font` into `dc` while the object lives.
class SelectedFont {
public:
    SelectedFont(HDC dc, HFONT font) : dc_(dc), previous_(::SelectObject(dc, font)) {}
    ~SelectedFont() { ::SelectObject(dc_, previous_); }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

LOGFONTW DescriptionOf(HFONT font) {
    LOGFONTW description{};
    if (font == nullptr || ::GetObjectW(font, sizeof description, &description) == 0)
        description = LOGFONTW{};
    return description;
}

LOGFONTW WithFace(LOGFONTW description, const std::wstring& face) {
    const std::size_t length = face.size() < LF_FACESIZE - 1 ? face.size() : LF_FACESIZE - 1;
    std::wmemcpy(description.lfFaceName, face.data(), length);
    description.lfFaceName[length] = L'\0';
    // The face decides; the character set of the request could only make the system pick another.
    description.lfCharSet = DEFAULT_CHARSET;
    return description;
}

bool SameDescription(const LOGFONTW& a, const LOGFONTW& b) {
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfWeight == b.lfWeight &&
           a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline &&
           a.lfStrikeOut == b.lfStrikeOut && a.lfQuality == b.lfQuality &&
           std::wcscmp(a.lfFaceName, b.lfFaceName) == 0;
}

int CALLBACK CollectFace(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD, LPARAM context) {
    auto* faces = reinterpret_cast<std::vector<InstalledFace>*>(context);
    // The bit is named the other way round: set, it means a font of variable pitch.
    faces->push_back({font->lfFaceName, (metrics->tmPitchAndFamily & TMPF_FIXED_PITCH) == 0});
    return 1;
}

// The faces the system lists for the Japanese character set, in its order.
std::vector<InstalledFace> JapaneseFaces() {
    std::vector<InstalledFace> faces;
    MeasuringDc dc;
    if (dc.Get() == nullptr) return faces;
    LOGFONTW request{};
    request.lfCharSet = SHIFTJIS_CHARSET;
    ::EnumFontFamiliesExW(dc.Get(), &request, &CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
    return faces;
}

bool FaceShowsTexts(const LOGFONTW& description) {
    HFONT font = ::CreateFontIndirectW(&description);
    const bool shows = FontHasGlyphs(font, State().texts);
    if (font != nullptr) ::DeleteObject(font);
    return shows;
}

// The face chosen for `use`, looked for once; empty when no installed face shows the texts.
const std::wstring& ChosenFace(FontUse use, const LOGFONTW& like) {
    std::optional<std::wstring>& chosen = State().chosen[use == FontUse::Dialog ? 0 : 1];
    if (!chosen) {
        const FontChoice choice = ChooseFontFace(
            use, false, JapaneseFaces(),
            [&](const std::wstring& face) { return FaceShowsTexts(WithFace(like, face)); });
        chosen = choice.outcome == FontChoice::Outcome::UseFace ? choice.face : std::wstring();
    }
    return *chosen;
}

}  // namespace

void SetTextsToShow(std::wstring texts) {
    FontState& state = State();
    if (state.texts == texts) return;
    state.texts = std::move(texts);
    state.chosen[0].reset();
    state.chosen[1].reset();
}

const std::wstring& TextsToShow() {
    return State().texts;
}

std::wstring GivenFace(HFONT font) {
    MeasuringDc dc;
    if (dc.Get() == nullptr || font == nullptr) return std::wstring();
    SelectedFont selected(dc.Get(), font);
    wchar_t face[LF_FACESIZE] = {};
    ::GetTextFaceW(dc.Get(), LF_FACESIZE, face);
    return face;
}

bool FontHasGlyphs(HFONT font, std::wstring_view texts) {
    if (font == nullptr) return false;
    MeasuringDc dc;
    if (dc.Get() == nullptr) return false;
    SelectedFont selected(dc.Get(), font);
    std::vector<WORD> glyphs(texts.size() + 1, 0);
    const DWORD count = ::GetGlyphIndicesW(dc.Get(), texts.data(), static_cast<int>(texts.size()),
                                           glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    if (count == GDI_ERROR || count != texts.size()) return false;
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (glyphs[i] == 0xFFFF) return false;
    return true;
}

HFONT ReadableFont(HFONT given, FontUse use) {
    FontState& state = State();
    if (given == nullptr || state.texts.empty() || FontHasGlyphs(given, state.texts)) return given;
    const LOGFONTW like = DescriptionOf(given);
    const std::wstring& face = ChosenFace(use, like);
    if (face.empty()) return given;
    const LOGFONTW description = WithFace(like, face);
    for (const MadeFont& made : state.made)
        if (SameDescription(made.description, description)) return made.font->font;
    HFONT font = ::CreateFontIndirectW(&description);
    if (font == nullptr) return given;
    state.made.push_back({description, std::make_unique<OwnedFont>(font)});
    return font;
}

HFONT UseReadableDialogFont(HWND dialog) {
    const auto given = reinterpret_cast<HFONT>(::SendMessageW(dialog, WM_GETFONT, 0, 0));
    HFONT readable = ReadableFont(given, FontUse::Dialog);
    if (readable == given) return given;
    ::SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(readable), FALSE);
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (reinterpret_cast<HFONT>(::SendMessageW(child, WM_GETFONT, 0, 0)) == given)
            ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(readable), TRUE);
    }
    return readable;
}

bool SomeFontShowsTexts() {
    FontState& state = State();
    if (state.texts.empty()) return true;
    // The dialogs' own font first: the system may show the texts through a face it lists for no
    // Japanese character set (a substitute, a linked font).
    LOGFONTW like{};
    like.lfHeight = -12;
    like.lfWeight = FW_NORMAL;
    if (FaceShowsTexts(WithFace(like, L"MS Shell Dlg"))) return true;
    return !ChosenFace(FontUse::Dialog, like).empty();
}
