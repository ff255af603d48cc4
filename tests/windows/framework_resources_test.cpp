// The compiled resources, read back from this program's own image: the dialog templates as the
// dialog manager sees them (with the captions that the pages give their boxes), the pop-up menu,
// the icon sizes and the manifest.
#include <gtest/gtest.h>
#include <windows.h>
// commctrl.h needs windows.h before it.
#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "base/text.h"
#include "framework/app.h"
#include "framework/gdi.h"
#include "resources/resource.h"
#include "tests/windows/pages_window_harness.h"

namespace {

// One control of a template, positions in dialog units.
struct TemplateItem {
    std::uint32_t id = 0;
    DWORD style = 0;
    std::wstring windowClass;  // in capitals: the system compares class names without case
    std::wstring text;
    int x = 0, y = 0, width = 0, height = 0;
};

// valid stays false when the resource is missing, when it is not in the extended form, or when a
// read ran past the end. The other fields may then be partly filled, so a test asserts valid
// before looking at them.
struct DialogTemplate {
    bool valid = false;
    DWORD style = 0, exStyle = 0;
    int x = 0, y = 0, width = 0, height = 0;
    std::wstring caption, fontFace;
    int pointSize = 0;
    std::vector<TemplateItem> items;
};

// Reads an extended dialog template (DLGTEMPLATEEX and its DLGITEMTEMPLATEEX items) from the
// resource bytes, checking every read against the end.
class TemplateReader {
public:
    // Keeps the pointer without copying, so the bytes must outlive the reader.
    TemplateReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool ok() const { return ok_; }

    // A read that would pass the end returns zero, leaves the position where it was and clears
    // ok_. Nothing sets ok_ again, so a caller can read a whole run of fields and ask once at the
    // end. memcpy lets a value start at an unaligned position.
    template <class T>
    T Read() {
        T value{};
        if (at_ + sizeof(T) > size_) {
            ok_ = false;
            return value;
        }
        std::memcpy(&value, data_ + at_, sizeof(T));
        at_ += sizeof(T);
        return value;
    }
    // Takes the closing zero as well, leaving the position at the next field. A failed Read also
    // returns zero and clears ok_, so a text without its end stops at the last whole character.
    std::wstring ReadText() {
        std::wstring text;
        for (wchar_t c = Read<wchar_t>(); ok_ && c != L'\0'; c = Read<wchar_t>()) text += c;
        return text;
    }
    // A name or ordinal: 0xFFFF then a number, or a text.
    std::wstring ReadNameOrOrdinal() {
        const std::uint16_t first = Read<std::uint16_t>();
        // A zero word is a complete empty field, with nothing after it to read. A failed read ends
        // here too, since it also gives zero.
        if (first == 0) return std::wstring();
        if (first == 0xFFFF) {
            // These numbers name the system's predefined window classes. The other ordinals share
            // one placeholder, which equals no class name the tests expect.
            switch (Read<std::uint16_t>()) {
                case 0x80:
                    return L"BUTTON";
                case 0x81:
                    return L"EDIT";
                case 0x82:
                    return L"STATIC";
                default:
                    return L"#ordinal";
            }
        }
        // The word just read was the text's first character, so step back and read it again as
        // part of the text. That read succeeded, or first would be zero, so the position is at
        // least 2 here.
        at_ -= 2;
        return ReadText();
    }
    // Rounds the offset up to a multiple of four: 26 becomes 28, and 28 stays. The offset counts
    // from the start of the resource.
    void AlignTo4() { at_ = (at_ + 3) & ~static_cast<std::size_t>(3); }
    // Moves without a check of its own; a Read from beyond the end is what clears ok_.
    void Skip(std::size_t count) { at_ += count; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// Reads the fields strictly in the order they are stored. Values no test needs are still read and
// dropped, because each read moves the position to the next field.
DialogTemplate LoadTemplate(int id) {
    DialogTemplate result;
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(self, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(5));  // RT_DIALOG
    if (found == nullptr) return result;
    const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(self, found)));
    TemplateReader in(data, SizeofResource(self, found));
    // The version word 1 and then the signature 0xFFFF mark the extended form. The || fixes the
    // order of the two reads. A template in the older form begins with its style instead and comes
    // back as not valid.
    if (in.Read<std::uint16_t>() != 1 || in.Read<std::uint16_t>() != 0xFFFF) return result;
    in.Read<DWORD>();  // help id
    result.exStyle = in.Read<DWORD>();
    result.style = in.Read<DWORD>();
    const int count = in.Read<std::uint16_t>();
    result.x = in.Read<std::int16_t>();
    result.y = in.Read<std::int16_t>();
    result.width = in.Read<std::int16_t>();
    result.height = in.Read<std::int16_t>();
    in.ReadNameOrOrdinal();  // menu
    in.ReadNameOrOrdinal();  // class
    result.caption = in.ReadText();
    // The font fields are stored only when this style bit is set. Reading them without it would
    // consume the first bytes of the items.
    if (result.style & DS_SETFONT) {
        result.pointSize = in.Read<std::uint16_t>();
        in.Read<std::uint16_t>();  // weight
        in.Read<std::uint8_t>();   // italic
        in.Read<std::uint8_t>();   // character set
        result.fontFace = in.ReadText();
    }
    // The count comes from the resource itself, so ok() also ends the loop when the data runs out
    // early.
    for (int i = 0; i < count && in.ok(); ++i) {
        // Each item starts on a four-byte boundary, while the texts and creation data before it
        // can end anywhere.
        in.AlignTo4();
        TemplateItem item;
        in.Read<DWORD>();  // help id
        in.Read<DWORD>();  // extended style
        item.style = in.Read<DWORD>();
        item.x = in.Read<std::int16_t>();
        item.y = in.Read<std::int16_t>();
        item.width = in.Read<std::int16_t>();
        item.height = in.Read<std::int16_t>();
        item.id = in.Read<std::uint32_t>();
        item.windowClass = in.ReadNameOrOrdinal();
        CharUpperBuffW(item.windowClass.data(), static_cast<DWORD>(item.windowClass.size()));
        item.text = in.ReadNameOrOrdinal();
        // The inner read takes the byte count and moves past it; Skip then passes over that many
        // bytes.
        in.Skip(in.Read<std::uint16_t>());  // creation data
        result.items.push_back(item);
    }
    result.valid = in.ok();
    return result;
}

TEST(FrameworkResources, MainDialogTemplate) {
    const DialogTemplate main = LoadTemplate(IDD_ZELKOR_DIALOG);
    ASSERT_TRUE(main.valid);
    // The whole style is compared, so an extra bit fails the test just as a missing one does.
    EXPECT_EQ(main.style,
              static_cast<DWORD>(DS_SETFONT | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU |
                                 WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_EQ(main.exStyle, static_cast<DWORD>(WS_EX_APPWINDOW));
    EXPECT_EQ(main.caption, L"Zelkor");
    EXPECT_EQ((std::vector<int>{main.x, main.y, main.width, main.height}),
              (std::vector<int>{0, 0, 402, 243}));
    EXPECT_EQ(main.pointSize, 9);
    EXPECT_EQ(Cp932FromWide(main.fontFace), "MS UI Gothic");
    ASSERT_EQ(main.items.size(), 1u);
    const TemplateItem& tab = main.items[0];
    EXPECT_EQ(tab.id, static_cast<std::uint32_t>(IDC_TAB_CONTROL));
    EXPECT_EQ(tab.windowClass, L"SYSTABCONTROL32");
    EXPECT_EQ(tab.style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE));
    EXPECT_EQ((std::vector<int>{tab.x, tab.y, tab.width, tab.height}),
              (std::vector<int>{5, 5, 135, 65}));
}

// Only what differs between boxes is listed; the top edge and the height are 10 for each and are
// checked in the loop.
struct CheckBox {
    int id;
    const char* text;
    int x, width;
    bool group;
};

struct PageShape {
    int templateId;
    int width;
    int frameWidth;
    std::vector<CheckBox> boxes;  // in template (tab) order
};

// The position in pages is also the tab number given to window.dialog.Page, so the entries must
// stay in the order of the tabs.
TEST(FrameworkResources, PageTemplatesInTabOrder) {
    const PageShape pages[] = {
        {IDD_TAB_PAGE01,
         401,
         223,
         {{IDC_CHK4, "自", 62, 25, true},
          {IDC_CHK1, "日", 96, 25, true},
          {IDC_CHK2, "米", 122, 25, false},
          {IDC_CHK3, "欧", 148, 25, false},
          {IDC_CHK5, "0", 182, 20, true},
          {IDC_CHK6, "1", 208, 20, false},
          {IDC_CHK7, "セ", 242, 25, true},
          {IDC_CHK8, "成長反映", 293, 50, true},
          {IDC_CHK9, "海外馬カナ", 353, 50, true}}},
        {IDD_TAB_PAGE02,
         401,
         215,
         {{IDC_CHK4, "自", 62, 25, true},
          {IDC_CHK1, "日", 96, 25, true},
          {IDC_CHK2, "米", 122, 25, false},
          {IDC_CHK3, "欧", 148, 25, false},
          {IDC_CHK5, "2", 182, 20, true},
          {IDC_CHK6, "3", 208, 20, false},
          {IDC_CHK7, "古", 234, 20, false},
          {IDC_CHK8, "成長反映", 285, 50, true},
          {IDC_CHK9, "海外馬カナ", 345, 50, true}}},
        {IDD_TAB_PAGE03,
         401,
         130,
         {{IDC_CHK4, "自", 62, 25, true},
          {IDC_CHK1, "日", 96, 25, true},
          {IDC_CHK2, "米", 122, 25, false},
          {IDC_CHK3, "欧", 148, 25, false},
          {IDC_CHK9, "海外馬カナ", 200, 50, true}}},
        {IDD_TAB_PAGE04,
         301,
         130,
         {{IDC_CHK4, "自", 62, 25, true},
          {IDC_CHK1, "日", 96, 25, true},
          {IDC_CHK2, "米", 122, 25, false},
          {IDC_CHK3, "欧", 148, 25, false},
          {IDC_CHK9, "海外馬カナ", 200, 50, true}}},
    };
    // The templates leave the boxes' captions to the pages, which set them when they are created.
    ZelkorWindow window(FreshSettingsFile());
    ASSERT_TRUE(window.opened);
    for (int tab = 0; tab < static_cast<int>(std::size(pages)); ++tab) {
        const PageShape& page = pages[tab];
        SCOPED_TRACE(page.templateId);
        const DialogTemplate t = LoadTemplate(page.templateId);
        ASSERT_TRUE(t.valid);
        // A child without caption or border that starts hidden.
        EXPECT_EQ(t.style, static_cast<DWORD>(DS_SETFONT | WS_CHILD));
        EXPECT_EQ((std::vector<int>{t.x, t.y, t.width, t.height}),
                  (std::vector<int>{0, 0, page.width, 136}));
        EXPECT_EQ(t.pointSize, 8);
        EXPECT_EQ(Cp932FromWide(t.fontFace), "MS Shell Dlg");
        // Besides the boxes there are the refresh button, the list and the frame: nine boxes make
        // 12 items, five make 8. This has to stop the test on failure, because the indexing below
        // relies on it.
        ASSERT_EQ(t.items.size(), page.boxes.size() + 3);

        const TemplateItem& refresh = t.items.front();
        EXPECT_EQ(refresh.id, static_cast<std::uint32_t>(IDC_REFRESH));
        EXPECT_EQ(Cp932FromWide(refresh.text), "更新");
        // The low four bits of a button's style hold its kind, so the mask leaves the other style
        // bits out of the comparison.
        EXPECT_EQ(refresh.style & 0x0F, static_cast<DWORD>(BS_DEFPUSHBUTTON));
        EXPECT_EQ((std::vector<int>{refresh.x, refresh.y, refresh.width, refresh.height}),
                  (std::vector<int>{5, 4, 35, 20}));

        for (std::size_t i = 0; i < page.boxes.size(); ++i) {
            const CheckBox& want = page.boxes[i];
            // Item 0 is the refresh button, so box i is item i + 1.
            const TemplateItem& box = t.items[i + 1];
            SCOPED_TRACE(want.text);
            EXPECT_EQ(box.id, static_cast<std::uint32_t>(want.id));
            EXPECT_EQ(box.text, L"");
            EXPECT_EQ(Cp932FromWide(
                          ZelkorWindow::WindowTextW(window.dialog.Page(tab).GetDlgItem(want.id))),
                      want.text);
            EXPECT_EQ(box.windowClass, L"BUTTON");
            EXPECT_EQ(box.style & 0x0F, static_cast<DWORD>(BS_AUTOCHECKBOX));
            EXPECT_TRUE(box.style & BS_FLAT);
            EXPECT_TRUE(box.style & WS_TABSTOP);
            // WS_GROUP starts a group that runs until the next control with that bit. On the first
            // page 日 starts one that takes in 米 and 欧, and "0" starts the next.
            EXPECT_EQ((box.style & WS_GROUP) != 0, want.group);
            EXPECT_EQ((std::vector<int>{box.x, box.y, box.width, box.height}),
                      (std::vector<int>{want.x, 10, want.width, 10}));
        }

        // The list comes just before the frame: item 10 of 12 on the first page.
        const TemplateItem& list = t.items[t.items.size() - 2];
        EXPECT_EQ(list.id, static_cast<std::uint32_t>(IDC_HORSE_LIST));
        EXPECT_EQ(list.windowClass, L"SYSLISTVIEW32");
        // LVS_OWNERDATA means the control stores no rows and asks its owner for the texts it
        // shows.
        EXPECT_EQ(list.style,
                  static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT |
                                     LVS_OWNERDATA | LVS_SHOWSELALWAYS | LVS_ALIGNLEFT));
        EXPECT_EQ((std::vector<int>{list.x, list.y, list.width, list.height}),
                  (std::vector<int>{1, 30, 235, 105}));

        const TemplateItem& frame = t.items.back();
        EXPECT_EQ(Cp932FromWide(frame.text), "条件");
        EXPECT_EQ(frame.style & 0x0F, static_cast<DWORD>(BS_GROUPBOX));
        EXPECT_EQ((std::vector<int>{frame.x, frame.y, frame.width, frame.height}),
                  (std::vector<int>{50, 0, page.frameWidth, 25}));
    }
}

TEST(FrameworkResources, PopupMenuHasTheExportCommand) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_LIST_MENU));
    // A pop-up in a menu resource hangs below a top-level item, so the menu to show is the first
    // submenu.
    HMENU popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(GetMenuItemCount(popup), 1);
    EXPECT_EQ(GetMenuItemID(popup, 0), static_cast<UINT>(ID_EXPORT_TO_FILE));
    wchar_t text[64] = {};
    // MF_BYPOSITION makes the 0 a position; without it, it would be taken as a command id.
    GetMenuStringW(popup, 0, text, 64, MF_BYPOSITION);
    EXPECT_EQ(Cp932FromWide(text), "ファイルへ出力");
}

TEST(FrameworkResources, IconCarriesItsSmallAndLargeImages) {
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC group = FindResourceW(self, MAKEINTRESOURCEW(IDR_MAINFRAME), MAKEINTRESOURCEW(14));
    ASSERT_NE(group, nullptr);  // RT_GROUP_ICON
    const auto* dir = static_cast<const std::uint8_t*>(LockResource(LoadResource(self, group)));
    const DWORD size = SizeofResource(self, group);
    // The directory starts with a six-byte header whose last word is the image count, so the
    // header must fit before the count is read.
    ASSERT_GE(size, 6u);
    std::uint16_t count = 0;
    std::memcpy(&count, dir + 4, 2);
    // Each image has a 14-byte entry after the header: two images need 6 + 28 = 34 bytes.
    ASSERT_LE(6u + 14u * count, size);
    std::vector<int> widths;
    // An entry's first byte is the width. One byte cannot hold 256, so the format writes that
    // width as 0.
    for (int i = 0; i < count; ++i) widths.push_back(dir[6 + 14 * i] == 0 ? 256 : dir[6 + 14 * i]);
    // Drawn at each size rather than scaled by the system.
    for (int wanted : {16, 32}) {
        EXPECT_NE(std::find(widths.begin(), widths.end(), wanted), widths.end()) << wanted;
    }
    CWinApp app;
    EXPECT_NE(app.LoadIcon(IDR_MAINFRAME), nullptr);
    EXPECT_NE(app.LoadIcon(IDR_MAINFRAME, 16), nullptr);
}

// A program gets version 6 of the common controls, with their themed look, by naming them in its
// manifest. This test keeps that dependency out.
TEST(FrameworkResources, ManifestAsksForNoCommonControlsVersion) {
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(self, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    ASSERT_NE(found, nullptr);
    const char* text = static_cast<const char*>(LockResource(LoadResource(self, found)));
    // The resource carries its own length and need not end in a zero, so the size is passed.
    const std::string manifest(text, SizeofResource(self, found));
    // Finding this first shows that the manifest was read as plain narrow text; otherwise the
    // absence checked next would prove nothing.
    EXPECT_NE(manifest.find("<assembly"), std::string::npos);
    EXPECT_EQ(manifest.find("Common-Controls"), std::string::npos);
}

}  // namespace
