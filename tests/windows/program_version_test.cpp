// The version resources of the two programs a player gets, read from their files beside this
// test program the way Explorer reads them, against the version this build was made with.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "base/version.h"

namespace {

std::wstring BesideThisProgram(const wchar_t* name) {
    std::vector<wchar_t> path(32768);
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    std::wstring folder(path.data(), length);
    folder.erase(folder.find_last_of(L"\\/") + 1);
    return folder + name;
}

// The whole version resource of a file; empty when it has none.
std::vector<BYTE> VersionResourceOf(const std::wstring& file) {
    DWORD unused = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &unused);
    if (size == 0) return {};
    std::vector<BYTE> data(size);
    if (!GetFileVersionInfoW(file.c_str(), 0, size, data.data())) return {};
    return data;
}

// One text of the Japanese, Unicode string table; "(none)" when it is missing.
std::wstring TextOf(std::vector<BYTE>& resource, const wchar_t* name) {
    const std::wstring key = std::wstring(L"\\StringFileInfo\\041104B0\\") + name;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(resource.data(), key.c_str(), &value, &length) || value == nullptr)
        return L"(none)";
    return static_cast<const wchar_t*>(value);
}

TEST(ProgramVersion, BothProgramsCarryTheVersionOfThisBuild) {
    const struct {
        const wchar_t* file;
        const wchar_t* internalName;
    } programs[] = {
        {L"Zelkor.exe", L"Zelkor"},
        {L"zelkor-cli.exe", L"zelkor-cli"},
    };
    const DWORD versionHigh = MAKELONG(ZELKOR_VERSION_MINOR, ZELKOR_VERSION_MAJOR);
    const DWORD versionLow = MAKELONG(0, ZELKOR_VERSION_PATCH);
    const std::wstring versionText = WideFromCp932(ZELKOR_VERSION_TEXT);
    for (const auto& program : programs) {
        SCOPED_TRACE(Utf8FromWide(program.file));
        std::vector<BYTE> resource = VersionResourceOf(BesideThisProgram(program.file));
        ASSERT_FALSE(resource.empty());

        void* value = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueW(resource.data(), L"\\", &value, &length));
        ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
        const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
        EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
        EXPECT_EQ(fixed->dwFileVersionMS, versionHigh);
        EXPECT_EQ(fixed->dwFileVersionLS, versionLow);
        EXPECT_EQ(fixed->dwProductVersionMS, versionHigh);
        EXPECT_EQ(fixed->dwProductVersionLS, versionLow);
        EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

        ASSERT_TRUE(
            VerQueryValueW(resource.data(), L"\\VarFileInfo\\Translation", &value, &length));
        ASSERT_GE(length, 2 * sizeof(WORD));
        EXPECT_EQ(static_cast<const WORD*>(value)[0], 0x0411);  // Japanese
        EXPECT_EQ(static_cast<const WORD*>(value)[1], 1200);    // Unicode texts

        EXPECT_EQ(TextOf(resource, L"ProductName"), WideFromCp932(ZELKOR_PRODUCT_NAME));
        EXPECT_EQ(TextOf(resource, L"ProductVersion"), versionText);
        EXPECT_EQ(TextOf(resource, L"FileVersion"), versionText);
        EXPECT_EQ(TextOf(resource, L"LegalCopyright"), WideFromCp932(ZELKOR_COPYRIGHT));
        EXPECT_EQ(TextOf(resource, L"OriginalFilename"), program.file);
        EXPECT_EQ(TextOf(resource, L"InternalName"), program.internalName);
        // The description is Japanese: it must arrive as the characters, not as bytes of UTF-8.
        const std::wstring description = TextOf(resource, L"FileDescription");
        EXPECT_NE(description.find(L"WinningPost8 の馬データ一覧"), std::wstring::npos)
            << Utf8FromWide(description);
    }
}

}  // namespace
