// Tests of the game link's portable parts: result messages and their cutting, address values, the
// address file's path, image reads, and opening and closing the link, a failed read included.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gamelink/address_file.h"
#include "gamelink/game_link.h"
#include "gamelink/game_memory.h"
#include "gamelink/image_memory.h"
#include "gamelink/result_code.h"

namespace {

// Filling the buffer with 0x7F makes a missing terminator visible: the returned string would then
// trail 0x7F bytes up to the given size and differ from the expected text.
std::string Message(ResultCode code, std::size_t size = 256) {
    std::string buffer(size, '\x7F');
    EXPECT_EQ(FormatResultMessage(code, buffer.data(), size), 0);
    return std::string(buffer.c_str());
}

// Codes -11 and -12 share one text, 0 gives an empty text, and a code without a text of its own
// comes out as its decimal number. The literals are compared byte for byte, so they must be
// compiled into the same encoding the formatter writes.
TEST(ResultMessage, TextsOfEveryCode) {
    const struct {
        // Kept as an int so that the table can hold numbers that may have no enumerator, such as
        // -6 and 1. The smallest int is written as a subtraction because 2147483648 does not fit
        // in an int.
        int code;
        const char* text;
    } cases[] = {
        {-1, "予期せぬエラーです。"},
        {-2, "WinningPost8のプロセスが見つかりません。"},
        {-3, "メモリの読み込みに失敗しました。"},
        {-4, "メモリの確保に失敗しました。"},
        {-5,
         "Zelkor.datがありません。システムメニューの「Zelkor.datを探す…」で、"
         "動いているゲームから作れます。"},
        {-11, "ファイルの出力に失敗しました。"},
        {-12, "ファイルの出力に失敗しました。"},
        {-21,
         "クリップボードを他のプログラムが使用中のため、コピーできませんでした。"
         "もう一度お試しください。"},
        {-22, "クリップボードへのコピーに失敗しました。"},
        {-6, "-6"},
        {1, "1"},
        {0, ""},
        {-2147483647 - 1, "-2147483648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Message(static_cast<ResultCode>(c.code)), c.text) << c.code;
    }
}

TEST(ResultMessage, CutsToTheBufferAndAlwaysTerminates) {
    // 16 bytes take the first 15 bytes of the text, even in the middle of a two-byte character.
    char buffer[20];
    // The X bytes mark what the call leaves alone. The cut text is twelve ASCII bytes, the two
    // bytes 82 CC of の and the lone lead byte 83, which makes 15, with the terminator at index 15.
    std::memset(buffer, 'X', sizeof buffer);
    ASSERT_EQ(FormatResultMessage(ResultCode::ProcessNotFound, buffer, 16), 0);
    EXPECT_EQ(std::string(buffer), std::string("WinningPost8\x82\xCC\x83"));
    EXPECT_EQ(buffer[15], '\0');
    EXPECT_EQ(buffer[16], 'X') << "wrote past the given size";

    // With size 1 there is room for the terminator alone. Size 0 still counts as success, while a
    // null buffer gives -1 even though the size passed with it is 256.
    char one = 'X';
    EXPECT_EQ(FormatResultMessage(ResultCode::UnexpectedError, &one, 1), 0);
    EXPECT_EQ(one, '\0');
    EXPECT_EQ(FormatResultMessage(ResultCode::UnexpectedError, &one, 0), 0);
    EXPECT_EQ(FormatResultMessage(ResultCode::UnexpectedError, nullptr, 256), -1);
}

// A 32-bit strtol answers an overflow with its largest or smallest value, and both of those
// results become 0 here. A genuine 7FFFFFFF or -80000000 is therefore lost too, and 7FFFFFFE is
// the largest address that can be written without a sign.
TEST(AddressValue, ConvertsLikeA32BitStrtolWithBase16) {
    const struct {
        const char* text;
        std::uint32_t value;
    } cases[] = {
        {"1A2B3C", 0x1A2B3C},
        {"0x1a2b3c", 0x1A2B3C},
        {"0X1A2B3C", 0x1A2B3C},
        {"  \t+ff", 0xFF},
        {"12zz34", 0x12},  // stops at the first character that is no hex digit
        {"0x", 0},         // the prefix alone is the number 0
        {"", 0},
        {"xyz", 0},
        {"7FFFFFFE", 0x7FFFFFFE},
        {"7FFFFFFF", 0},  // the overflow values of a signed conversion give 0
        {"80000000", 0},
        {"FFFFFFFF", 0},
        {"123456789ABCDEF", 0},
        {"-1", 0xFFFFFFFF},  // a negative value wraps as the signed result does
        {"-80000000", 0},
        {"-80000001", 0},
        {"000000000001234", 0x1234},
        {"0000000000012345", 0x1234},  // only the first 15 characters count
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseAddressValue(c.text), c.value) << '"' << c.text << '"';
    }
    // Null behaves like empty text. Keys count from 1 and are padded to two digits, so index 0 of
    // an address array belongs to DATA01.
    EXPECT_EQ(ParseAddressValue(nullptr), 0u);
    EXPECT_STREQ(AddressKey(1), "DATA01");
    EXPECT_STREQ(AddressKey(15), "DATA15");
}

// The folder ends after the last backslash, slash or drive colon, and what follows is replaced by
// the data file's name. A bare file name has no such separator and is refused.
TEST(AddressFilePath, SitsBesideTheExecutableAndIsNeverCut) {
    char out[32];
    ASSERT_TRUE(BuildAddressFilePath("C:\\Games\\Zelkor.exe", out, sizeof out));
    EXPECT_STREQ(out, "C:\\Games\\Zelkor.dat");
    ASSERT_TRUE(BuildAddressFilePath("C:Zelkor.exe", out, sizeof out));
    EXPECT_STREQ(out, "C:Zelkor.dat");
    ASSERT_TRUE(BuildAddressFilePath("/opt/zelkor/zelkor", out, sizeof out));
    EXPECT_STREQ(out, "/opt/zelkor/Zelkor.dat");

    // Exactly fits: 21 characters of folder, 10 of name, the terminator.
    const char* folder21 = "C:\\abcdefghijklmnopq\\x.exe";
    ASSERT_TRUE(BuildAddressFilePath(folder21, out, 32));
    EXPECT_STREQ(out, "C:\\abcdefghijklmnopq\\Zelkor.dat");
    // Refilling the array proves that the empty string below was written by the failing call and
    // is not left over from the success before it.
    std::memset(out, 'X', sizeof out);
    EXPECT_FALSE(BuildAddressFilePath(folder21, out, 31));
    EXPECT_STREQ(out, "") << "a path that does not fit must not be used";
    EXPECT_FALSE(BuildAddressFilePath("Zelkor.exe", out, sizeof out));

    // The wide form takes its size in characters, hence 32 and not sizeof, which would count
    // bytes.
    wchar_t wide[32];
    ASSERT_TRUE(BuildAddressFilePath(L"D:\\\x5E7C\x99D2\\Zelkor.exe", wide, 32));
    EXPECT_EQ(std::wstring(wide), std::wstring(L"D:\\\x5E7C\x99D2\\Zelkor.dat"));
}

TEST(ImageMemory, ReadsInsideRegionsOnly) {
    ImageMemory image;
    // The returned pointers are the storage that Read copies from. They are written after further
    // Map calls, so adding a region must not move the earlier ones.
    std::uint8_t* a = image.Map(0x1000, 0x10);
    std::uint8_t* b = image.Map(0x1010, 0x10);  // touches the first
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(image.Map(0x3000, 4), nullptr);
    // The first region covers 0x1000 to 0x100F, so this one would share its last byte. The next
    // would end at 0x100000010, which wraps to 0x10 in 32 bits.
    EXPECT_EQ(image.Map(0x100F, 4), nullptr) << "overlap";
    EXPECT_EQ(image.Map(0xFFFFFFF0u, 0x20), nullptr) << "past 4 GiB";
    a[0x0F] = 0x11;
    b[0x00] = 0x22;

    std::uint8_t buffer[4] = {};
    // One read may cross from a region into the one touching it. The two regions end at 0x1020, so
    // four bytes from 0x101C just fit and four from 0x101D run one byte over.
    EXPECT_TRUE(image.Read(0x100F, buffer, 2));
    EXPECT_EQ(buffer[0], 0x11);
    EXPECT_EQ(buffer[1], 0x22);
    EXPECT_TRUE(image.Read(0x101C, buffer, 4));
    EXPECT_FALSE(image.Read(0x101D, buffer, 4)) << "runs past the end";
    EXPECT_FALSE(image.Read(0x0FFF, buffer, 2)) << "starts before";
    EXPECT_FALSE(image.Read(0x2000, buffer, 1));
    EXPECT_FALSE(image.Read(0x3002, buffer, 4)) << "a gap follows";
}

// The mapped part of a stretch is read to the byte, wherever the mapping ends (one byte, one
// record or one page past a page boundary, or short of one) and however its regions are split.
TEST(ReadMappedPrefix, ReadsExactlyAsFarAsMemoryIsMapped) {
    constexpr std::uint32_t kStart = 0x20000000;
    const struct {
        const char* name;
        std::uint32_t mapped;  // bytes mapped from kStart on
        std::uint32_t split;   // where the mapping is cut into two touching regions; 0: none
    } cases[] = {
        {"one byte past a page", kGamePageSize * 3 + 1, 0},
        {"one record past a page", kGamePageSize * 3 + 24, 0},
        {"one page past a page", kGamePageSize * 4, 0},
        {"one byte short of a page", kGamePageSize * 3 - 1, 0},
        {"inside the first page", 0x60, 0},
        {"split inside a page", kGamePageSize * 3 + 24, kGamePageSize + 5},
        {"split at the last page", kGamePageSize * 3 + 24, kGamePageSize * 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageMemory image;
        const std::uint32_t first = c.split != 0 ? c.split : c.mapped;
        std::uint8_t* a = image.Map(kStart, first);
        ASSERT_NE(a, nullptr);
        for (std::uint32_t i = 0; i < first; ++i) a[i] = static_cast<std::uint8_t>(i * 7 + 1);
        if (c.split != 0) {
            std::uint8_t* b = image.Map(kStart + first, c.mapped - first);
            ASSERT_NE(b, nullptr);
            for (std::uint32_t i = first; i < c.mapped; ++i)
                b[i - first] = static_cast<std::uint8_t>(i * 7 + 1);
        }
        // From the start, from inside the first page, and asking for exactly what is mapped.
        for (const std::uint32_t from : {0u, 0x30u}) {
            for (const std::uint32_t asked :
                 {c.mapped - from + kGamePageSize * 2, c.mapped - from}) {
                std::vector<std::uint8_t> buffer(asked, 0xEE);
                const std::size_t got =
                    ReadMappedPrefix(image, kStart + from, buffer.data(), buffer.size());
                ASSERT_EQ(got, c.mapped - from) << "from " << from << ", asked " << asked;
                for (std::uint32_t i = 0; i < got; ++i) {
                    ASSERT_EQ(buffer[i], static_cast<std::uint8_t>((from + i) * 7 + 1)) << i;
                }
            }
        }
    }
    ImageMemory none;
    std::uint8_t byte = 0;
    EXPECT_EQ(ReadMappedPrefix(none, kStart, &byte, 1), 0u);
}

// An image holding the fifteen values at the given addresses.
struct LinkFixture : ::testing::Test {
    ImageMemory image;
    std::uint32_t addresses[kGameValueCount] = {};

    void SetUp() override {
        std::uint8_t* page = image.Map(0x400000, 0x100);
        for (int n = 0; n < kGameValueCount; ++n) {
            addresses[n] = 0x400000 + 0x10 * static_cast<std::uint32_t>(n);
            // The top byte carries the one-based number of the value, so a mix-up of two values
            // shows at once and none of them is 0, the mark of a value not read.
            const std::uint32_t value = 0x1000000u * static_cast<std::uint32_t>(n + 1) + 0xABCD;
            std::memcpy(page + 0x10 * n, &value, 4);
        }
    }
    // The link is global state. TearDown runs before the fixture's members are destroyed, so the
    // link is closed while the image still exists and nothing leaks into the next test.
    void TearDown() override { CloseGame(); }
};

TEST_F(LinkFixture, OpenReadsTheFifteenValuesAndCloseResetsEverything) {
    ASSERT_EQ(OpenGameOn(image, 1234, addresses), ResultCode::Success);
    EXPECT_TRUE(IsGameOpen());
    EXPECT_EQ(gameLink.gameProcessId, 1234u);
    for (int n = 1; n <= kGameValueCount; ++n) {
        EXPECT_EQ(GameValue(gameLink, n), 0x1000000u * n + 0xABCD) << "data" << n;
    }
    std::uint32_t word = 0;
    EXPECT_TRUE(ReadGameMemory(0x400010, &word, 4));
    EXPECT_EQ(word, 0x2000000u + 0xABCD);

    // A setting is changed first to show that closing resets it along with the process id and the
    // values.
    gameLink.kanaNamesOnly = 1;
    CloseGame();
    EXPECT_FALSE(IsGameOpen());
    EXPECT_EQ(gameLink.gameProcessId, 0u);
    EXPECT_EQ(gameLink.kanaNamesOnly, 0);
    for (int n = 1; n <= kGameValueCount; ++n) EXPECT_EQ(GameValue(gameLink, n), 0u);
    EXPECT_FALSE(ReadGameMemory(0x400010, &word, 4)) << "no reads through a closed link";
}

TEST_F(LinkFixture, AFailedReadStopsInReadOrderAndLeavesTheLinkClosed) {
    // DATA07 is read ninth, after DATA10: the eight before it hold values, the rest stay 0.
    addresses[6] = 0x500000;
    // Set before the opening to show that a failed opening clears it as well. The values already
    // read stay in place, so they do not tell whether the link is open; IsGameOpen does.
    gameLink.kanaNamesOnly = 1;
    EXPECT_EQ(OpenGameOn(image, 99, addresses), ResultCode::MemoryReadFailed);
    EXPECT_FALSE(IsGameOpen());
    EXPECT_EQ(gameLink.kanaNamesOnly, 0);
    for (int n : {1, 2, 3, 4, 5, 6, 8, 10}) EXPECT_NE(GameValue(gameLink, n), 0u) << n;
    for (int n : {7, 9, 11, 12, 13, 14, 15}) EXPECT_EQ(GameValue(gameLink, n), 0u) << n;
    EXPECT_EQ(image.ReadCount(), 9u) << "reads stop at the first failure";
}

}  // namespace
